#pragma once

#include <QString>
#include <optional>

#include "utils/record_kit.h"

// A special request on an order line or on a combo entry.
struct OrderSpecialRequest {
  std::optional<QString> orderDetailsID;
  std::optional<QString> id;
  std::optional<QString> name;
  qint64 quantity = 1;
  std::optional<double> totalAmount;
  double price = 0;
  QString prefix;  // the `type` of a store special-request prefix
  qint64 requestID = 0;
  std::optional<QString> displayName;

  // Prefix name, a blank, the request's name, in `language` (else the current language).
  QString getName(std::optional<qint64> language = std::nullopt) const;
  // The name, " ($1.50)" when priced, " x3" when more than one.
  QString getDetailString(std::optional<qint64> language = std::nullopt) const;

  POS_RECORD(OrderSpecialRequest)
};
