#include "models/order/order_special_request.h"

#include "utils/record_kit.h"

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

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<OrderSpecialRequest>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<OrderSpecialRequest>);
