/*
 * Builds a special request's display text through OrderLineText from its prefix and request id,
 * leaving the stored name and displayName unused.
 */
#include "models/general/order/order_special_request.h"

#include "models/general/order/order_line_text.h"

POS_RECORD_FIELDS(OrderSpecialRequest,
  POS_FIELD(orderDetailsID),
  POS_FIELD(id),
  POS_FIELD(name),
  POS_FIELD(quantity),
  POS_FIELD(totalAmount),
  POS_FIELD(price),
  POS_FIELD(prefix),
  POS_FIELD(requestID),
  POS_FIELD(displayName))

QString OrderSpecialRequest::getName(std::optional<qint64> language) const {
  return OrderLineText::requestName(prefix, requestID, OrderLineText::language(language));
}

QString OrderSpecialRequest::getDetailString(std::optional<qint64> language) const {
  // The parts are joined without a separator, so each suffix has to bring its own leading blank.
  return getName(language) + OrderLineText::priceSuffix(price) + OrderLineText::countSuffix(quantity);
}
