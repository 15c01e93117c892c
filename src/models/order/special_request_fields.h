#pragma once

#include <QString>
#include <optional>

// What a special request on an order line and one on a chosen modifier have alike: the
// request, its price and count, and the texts built from them. Each record adds the link to
// what it belongs to and its own total.
struct SpecialRequestFields {
  std::optional<QString> id;
  std::optional<QString> name;
  qint64 quantity = 1;
  double price = 0;
  QString prefix;  // the `type` of a store special-request prefix
  qint64 requestID = 0;
  std::optional<QString> displayName;

  // Prefix name, a blank, the request's name, in `language` (else the current language).
  QString getName(std::optional<qint64> language = std::nullopt) const;
  // The name, " ($1.50)" when priced, " x3" when more than one.
  QString getDetailString(std::optional<qint64> language = std::nullopt) const;
};
