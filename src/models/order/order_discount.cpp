/*
 * Lists the discount fields for record conversion and builds a discount from a name and an amount
 * alone, leaving all its optional fields unset.
 */
#include "models/order/order_discount.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(OrderDiscount,
  POS_FIELD(id),
  POS_FIELD(discountID),
  POS_FIELD(discountCategory),
  POS_FIELD(maxDiscount),
  POS_FIELD(amount),
  POS_FIELD(discountBy),
  POS_FIELD(name),
  POS_FIELD(rate),
  POS_FIELD(discountType),
  POS_FIELD(rateModifier))

OrderDiscount OrderDiscount::named(const QString& name, double amount) {
  // Designated initialisers must follow the declaration order, so amount comes before name.
  return OrderDiscount{.amount = amount, .name = name};
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<OrderDiscount>);
