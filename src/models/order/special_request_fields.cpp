/*
 * Builds the texts both kinds of special request inherit.
 */
#include "models/order/special_request_fields.h"

#include "models/order/order_line_text.h"

QString SpecialRequestFields::getName(std::optional<qint64> language) const {
  return OrderLineText::requestName(prefix, requestID, OrderLineText::language(language));
}

QString SpecialRequestFields::getDetailString(std::optional<qint64> language) const {
  // The price is not multiplied by the quantity: 1.5 and 3 append " ($1.50) x3".
  return getName(language) + OrderLineText::priceSuffix(price) + OrderLineText::countSuffix(quantity);
}
