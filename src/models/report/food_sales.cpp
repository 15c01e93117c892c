/*
 * Field tables of a sales section and its category rows; the close-out report holds two such
 * sections, `foodSales` and `salesCategory`.
 */
#include "models/report/food_sales.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(FoodSaleDetail,
  POS_FIELD(name), POS_FIELD(count), POS_FIELD(tax), POS_FIELD(subtotal), POS_FIELD(itemDiscount),
  POS_FIELD(total))

POS_RECORD_FIELDS(FoodSales,
  POS_FIELD(count), POS_FIELD(subtotal), POS_FIELD(itemDiscount), POS_FIELD(orderDisount),
  POS_FIELD(total), POS_FIELD(tax), POS_FIELD(tips), POS_FIELD(totalNetSales), POS_FIELD(details))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(FoodSales);
// Needed for `details`, the section's rows.
POS_FIELD_KIND_DEFINE(ReadOnlyList<FoodSaleDetail>);
