/*
 * Field tables of an order or payment group and its rows, plus the test for the dine-in group.
 */
#include "models/report/order_summary.h"

#include "utils/record_kit.h"

namespace closeout {

// Defined inside the namespace so that the table belongs to this row type.
POS_RECORD_FIELDS(OrderSummaryDetail,
  POS_FIELD(name), POS_FIELD(count), POS_FIELD(discount), POS_FIELD(deliveryFee),
  POS_FIELD(serviceCharge), POS_FIELD(subtotal), POS_FIELD(tax), POS_FIELD(tips), POS_FIELD(total))

}  // namespace closeout

POS_RECORD_FIELDS(OrderSummary,
  POS_FIELD(name), POS_FIELD(count), POS_FIELD(discount), POS_FIELD(deliveryFee),
  POS_FIELD(serviceCharge), POS_FIELD(subtotal), POS_FIELD(tax), POS_FIELD(tips), POS_FIELD(total),
  POS_FIELD(details))

bool OrderSummary::isStay() const { return name == QStringLiteral("stay"); }

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(OrderSummary);
POS_FIELD_KIND_DEFINE(ReadOnlyList<OrderSummary>);
// The qualified name is needed because this line stands outside the namespace.
POS_FIELD_KIND_DEFINE(ReadOnlyList<closeout::OrderSummaryDetail>);
