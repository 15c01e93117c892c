#include "models/order/order_promotion_detail.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(OrderPromotionDetail,
  POS_FIELD(name),
  POS_FIELD(promotionType),
  POS_FIELD(promotionID),
  POS_FIELD(promotionCode),
  POS_FIELD(amount),
  POS_FIELD(rate),
  POS_FIELD(maxValue),
  POS_FIELD(buyQuantity),
  POS_FIELD(getQuantity))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<OrderPromotionDetail>);
