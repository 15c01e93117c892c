/*
 * Converts chosen modifiers and their special requests as records and builds the modifier's texts.
 * The name is looked up in the catalogue, while language choice, suffixes and note format come
 * from OrderLineText, which special requests use too.
 */
#include "models/order/order_modifier_detail.h"

#include "models/order/catalogue_names.h"
#include "models/order/order_line_text.h"
#include "utils/record_kit.h"

// Apart from modifierID and totalAmt, the members listed here are inherited from
// SpecialRequestFields.
POS_RECORD_FIELDS(OrderModifierSpecialRequest,
  POS_FIELD(modifierID),
  POS_FIELD(id),
  POS_FIELD(name),
  POS_FIELD(quantity),
  POS_FIELD(totalAmt),
  POS_FIELD(price),
  POS_FIELD(prefix),
  POS_FIELD(requestID),
  POS_FIELD(displayName))

POS_RECORD_FIELDS(OrderModifierDetail,
  POS_FIELD(id),
  POS_FIELD(name),
  POS_FIELD(orderDetailsID).key("detailsID"),
  POS_FIELD(modifierItemID),
  POS_FIELD(modifierGroupID),
  POS_FIELD(menuItemQty),
  POS_FIELD(quantity),
  POS_FIELD(note),
  POS_FIELD(subtotalAmount),
  POS_FIELD(notePrice),
  POS_FIELD(totalAmount),
  POS_FIELD(orderIndex),
  POS_FIELD(specialRequestList),
  POS_FIELD(displayName))

// ---- texts ----

QString OrderModifierDetail::getName(std::optional<qint64> language) const {
  // Looks up by modifierItemID only; the record's own name and displayName are not consulted.
  return CatalogueNames::modifierName(modifierItemID, OrderLineText::language(language));
}

QString OrderModifierDetail::getDetailString(std::optional<qint64> language) const {
  // The subtotal is shown as stored, not multiplied by the quantity: 1.5 and 3 give the name and "
  // ($1.50) x3".
  return getName(language) + OrderLineText::priceSuffix(subtotalAmount) + OrderLineText::countSuffix(quantity);
}

QString OrderModifierDetail::getNoteString() const { return OrderLineText::noteWithPrice(note, notePrice); }

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<OrderModifierDetail>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<OrderModifierDetail>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<OrderModifierSpecialRequest>);
