#include "models/report/discount_detail.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(DiscountDetail,
  POS_FIELD(type), POS_FIELD(orderNum), POS_FIELD(subtotal), POS_FIELD(discount))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<DiscountDetail>);
