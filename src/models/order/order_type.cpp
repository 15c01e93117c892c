#include "models/order/order_type.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(OrderType, POS_FIELD(id), POS_FIELD(name), POS_FIELD(color))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::optional<OrderType>);
