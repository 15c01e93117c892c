/*
 * Maps a combo choice to its record fields and builds its texts. getDetailString() extends
 * getName() with a unit price and a count, while names come from CatalogueNames and the shared
 * formatting from OrderLineText. The stored menuItemName, variantName and displayName are not used
 * for these texts.
 */
#include "models/order/order_combo_detail.h"

#include "models/order/catalogue_names.h"
#include "models/order/order_line_text.h"
#include "utils/record_kit.h"

namespace {
// An optional that holds an empty list, not an empty optional: this keeps a record read without
// taxes distinct from one built blank.
std::optional<ReadOnlyList<OrderTax>> _emptyTaxList() { return ReadOnlyList<OrderTax>{}; }
}  // namespace

POS_RECORD_FIELDS(OrderComboDetail,
  POS_FIELD(id),
  POS_FIELD(menuItemID),
  POS_FIELD(orderDetailsID),
  POS_FIELD(comboSectionID),
  POS_FIELD(orderType),
  POS_FIELD(seat),
  POS_FIELD(addedBy),
  POS_FIELD(canceledBy),
  POS_FIELD(modifiedBy),
  POS_FIELD(deletedReason),
  POS_FIELD(priceOverride),
  POS_FIELD(itemCost),
  POS_FIELD(isOpenItem),
  POS_FIELD(addedTime),
  POS_FIELD(taxAmt),
  POS_FIELD(totalDiscountAmt),
  POS_FIELD(isCakeOrder),
  POS_FIELD(isUsingDesignFee),
  POS_FIELD(designFee),
  POS_FIELD(menuGroupId),
  POS_FIELD(weight),
  POS_FIELD(sendStatus),
  POS_FIELD(deletedBy),
  POS_FIELD(taxList).orElse(_emptyTaxList),
  POS_FIELD(modifierList),
  POS_FIELD(specialRequestList),
  POS_FIELD(isNotOriginalOrderType),
  POS_FIELD(quantity),
  POS_FIELD(price),
  POS_FIELD(note),
  POS_FIELD(notePrice),
  POS_FIELD(subtotalAmount),
  POS_FIELD(totalAmount),
  POS_FIELD(orderIndex),
  POS_FIELD(breakLine),
  POS_FIELD(menuItemName),
  POS_FIELD(menuCategoryId),
  POS_FIELD(menuCategoryName),
  POS_FIELD(salesCategoryId),
  POS_FIELD(salesCategoryName),
  POS_FIELD(variantID),
  POS_FIELD(variantName),
  POS_FIELD(displayName))

// ---- texts ----

QString OrderComboDetail::getName(std::optional<qint64> language) const {
  // Resolved once, so that the item and its variant are named in the same language.
  const qint64 lang = OrderLineText::language(language);
  QString text = CatalogueNames::itemName(menuItemID, lang);
  if (variantID) text += QStringLiteral(" (") + CatalogueNames::variantName(*variantID, lang) + QLatin1Char(')');
  // A missing weight and a weight of 0 both mean no weight text.
  if (weight && *weight > 0) {
    text += QStringLiteral(" (") + OrderLineText::weightNumber(*weight) + QStringLiteral("lb)");
  }
  return text;
}

QString OrderComboDetail::getDetailString(std::optional<qint64> language) const {
  QString text = getName(language);
  // The quantity test also keeps the division below from dividing by 0.
  if (subtotalAmount > 0 && quantity > 0) {
    // The subtotal covers the whole quantity, so 7.50 for 3 is shown as 2.50 each, followed by the
    // count.
    text += OrderLineText::priceSuffix(subtotalAmount / static_cast<double>(quantity));
  }
  return text + OrderLineText::countSuffix(quantity);
}

QString OrderComboDetail::getNoteString() const { return OrderLineText::noteWithPrice(note, notePrice); }

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<OrderComboDetail>);
