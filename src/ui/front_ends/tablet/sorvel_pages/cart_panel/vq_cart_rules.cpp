/*
 * Turns an order and its lines into the texts, total rows and change requests of the cart panel,
 * without keeping any state. Lines are chosen by tab, named in the language id the caller passes,
 * and priced through one currency formatter. The request builders each fill a fresh
 * UpdateDetailRequest and leave the sending to the caller. Names come from ItemNameUtil by id, and
 * isEditable() looks the line up in the menu book of LocalStorage.
 */
#include "ui/front_ends/tablet/sorvel_pages/cart_panel/vq_cart_rules.h"

#include <QLocale>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_menu_item.h"
#include "ui/front_ends/tablet/pages/view_order_page/view_order_rules.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "utils/math_utils.h"

namespace tablet {
namespace VQCartRules {

// Without an order the list is empty, so a caller need not test for one first. Only kOrder selects
// the sent lines; every other tab text, an empty one included, gives the unsent ones.
QList<OrderDetail::Ptr> detailList(const Order* order, const QString& tab) {
  if (!order) return {};
  return tab == kOrder ? ViewOrderRules::sentLines(*order) : ViewOrderRules::unsentLines(*order);
}

qint64 quantityOf(const QList<OrderDetail::Ptr>& lines) {
  qint64 sum = 0;
  // A null line counts as 0. Lines with quantities 2 and 3 give 5.
  for (const OrderDetail::Ptr& line : lines) sum += line ? line->quantity : 0;
  return sum;
}

QString lineName(const OrderDetail& line, qint64 language) {
  QString name = ItemNameUtil::getItemName(line.menuItemID, language);
  // variantName only tells that the line has a variant; the text shown is looked up by variantID
  // in the asked language. Both must be set, since the id is dereferenced.
  if (line.variantName && line.variantID)
    name += QStringLiteral(" (") + ItemNameUtil::getVariantName(*line.variantID, language) + QLatin1Char(')');
  return name;
}

QString modifierText(const OrderModifierDetail& modifier, qint64 language) {
  QString text = ItemNameUtil::getModifierName(modifier.modifierItemID, language);
  // The amount is printed as the modifier holds it and is not multiplied by the quantity that
  // follows.
  if (modifier.totalAmount > 0) text += QStringLiteral(" (") + MathUtils::currencyFormat(modifier.totalAmount) + QLatin1Char(')');
  if (modifier.quantity > 1) text += QStringLiteral(" x") + QString::number(modifier.quantity);
  return text;
}

QString comboText(const OrderComboDetail& combo, qint64 language) {
  QString text = ItemNameUtil::getItemName(combo.menuItemID, language);
  if (combo.variantName && combo.variantID)
    text += QStringLiteral(" (") + ItemNameUtil::getVariantName(*combo.variantID, language) + QLatin1Char(')');
  if (combo.quantity > 1) text += QStringLiteral(" x") + QString::number(combo.quantity);
  return text;
}

// The minus sign belongs to the text, so the amount is passed as a positive number.
QString cutText(const QString& name, double amount) { return name + QStringLiteral(": -") + MathUtils::currencyFormat(amount); }

QList<TotalRow> totalRows(const Order& order) {
  QList<TotalRow> rows;
  rows << TotalRow{say("tabletOrder.menuPage.cart.subtotal", "Subtotal"), MathUtils::currencyFormat(order.preDiscountSubtotalAmount)};
  rows << TotalRow{say("tabletOrder.menuPage.cart.tax", "Tax"), MathUtils::currencyFormat(order.totalTaxAmount)};
  // An item discount of 0 gets no row, while the entries of the two lists below are shown whatever
  // their amount.
  if (order.itemDiscountAmount > 0)
    rows << TotalRow{say("itemDiscount", "Item Discount"), QStringLiteral("-") + MathUtils::currencyFormat(order.itemDiscountAmount)};
  for (const OrderDiscount& discount : order.discountList)
    rows << TotalRow{discount.name, QStringLiteral("-") + MathUtils::currencyFormat(discount.amount)};
  for (const OrderPromotionDetail& promotion : order.promotionList)
    rows << TotalRow{promotion.name, QStringLiteral("-") + MathUtils::currencyFormat(promotion.amount)};
  rows << TotalRow{say("tabletOrder.menuPage.cart.total", "Total"), MathUtils::currencyFormat(order.totalAmount), true};
  return rows;
}

UpdateDetailRequest quantityRequest(const OrderDetail& line, qint64 quantity) {
  UpdateDetailRequest request;
  request.itemID = line.id;
  request.itemType = QStringLiteral("detail");
  request.quantity = quantity;
  return request;
}

UpdateDetailRequest removeRequest(const OrderDetail& line) {
  UpdateDetailRequest request;
  request.itemID = line.id;
  request.itemType = QStringLiteral("detail");
  // Setting deletedBy is what makes this request a removal; no quantity is sent with it.
  request.deletedBy = QStringLiteral("Self order");
  return request;
}

UpdateDetailRequest noteRequest(const OrderDetail& line, const QString& note) {
  UpdateDetailRequest request;
  request.itemID = line.id;
  request.itemType = QStringLiteral("detail");
  request.note = note;
  return request;
}

bool isEditable(const OrderDetail& line) {
  if (!line.menuID) return false;
  for (const auto& entry : LocalStorage::menuBookItems()) {
    // The same item can stand in several menus, so menu and item must both match. The first
    // matching entry decides.
    if (!entry || entry->menuId != line.menuID || entry->menuItemId != line.menuItemID) continue;
    if (entry->multiPrice) return true;
    return entry->menuItem && (!entry->menuItem->modifierGroups.isEmpty() || !entry->menuItem->comboSections.isEmpty());
  }
  return false;
}

}  // namespace VQCartRules
}  // namespace tablet
