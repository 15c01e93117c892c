#pragma once

#include <QString>
#include <optional>

class TableStatusColor {
 public:
  // Six-digit RGB text of a table status on the floor plans ("seated" and "open"
  // are "FFE600"); nullopt for an unknown status.
  static std::optional<QString> fromValue(const QString& tableStatus);
};
