#pragma once

#include <QString>

#include <optional>

// A name typed into a field (a bar tab's, a guest's): the blanks around it are cut, and a text
// of blanks only (spaces, tabs, line breaks, non-breaking spaces) is no name at all.
inline std::optional<QString> typedName(const QString& text) {
  QString name = text.trimmed();
  if (name.isEmpty()) return std::nullopt;
  return name;
}
