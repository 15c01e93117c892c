#include "models/order/order_surcharge.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(OrderSurcharge,
  POS_FIELD(surchargeID),
  POS_FIELD(surchargeBy),
  POS_FIELD(name),
  POS_FIELD(rate),
  POS_FIELD(amount),
  POS_FIELD(surchargeType),
  POS_FIELD(creditCardSurchargeIdentifier))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<OrderSurcharge>);
