#include "ui/front_ends/tablet/pages/view_order_page/view_order_rules.h"

#include <cmath>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_menu_item.h"
#include "models/menu/menu_menu_item_price.h"
#include "models/menu/variant_group.h"
#include "models/store/data/data.h"
#include "services/store/option/option_rules.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "utils/math_utils.h"

namespace tablet::ViewOrderRules {

QList<OrderDetail::Ptr> firstSeatLines(const Order& order) {
  if (order.seatList.isEmpty() || !order.seatList.first()) return {};
  QList<OrderDetail::Ptr> lines;
  for (const OrderDetail::Ptr& line : order.seatList.first()->detailsList)
    if (line) lines << line;
  return lines;
}

bool isUnsent(const OrderDetail& line) { return line.sendStatus == kNew; }

QList<OrderDetail::Ptr> unsentLines(const Order& order) {
  QList<OrderDetail::Ptr> lines;
  for (const OrderDetail::Ptr& line : firstSeatLines(order))
    if (isUnsent(*line)) lines << line;
  return lines;
}

QList<OrderDetail::Ptr> sentLines(const Order& order) {
  QList<OrderDetail::Ptr> lines;
  for (const OrderDetail::Ptr& line : firstSeatLines(order))
    if (!isUnsent(*line)) lines << line;
  return lines;
}

bool hasUnsent(const Order& order) { return !unsentLines(order).isEmpty(); }

qint64 totalQuantity(const Order& order, const std::optional<QString>& status,
                     const std::optional<QString>& excludeStatus) {
  qint64 sum = 0;
  for (const OrderDetail::Ptr& line : firstSeatLines(order)) {
    const QString state = line->sendStatus.value_or(QString());
    const bool counted = (status && line->sendStatus == *status) || (excludeStatus && state != *excludeStatus);
    if (counted) sum += line->quantity;
  }
  return sum;
}

QList<TotalRow> totalRows(const Order& order) {
  QList<TotalRow> rows;
  rows.append({say("kiosk.viewOrder.subTotal", "Subtotal"), MathUtils::currencyFormat(order.subtotalAmount)});
  for (const OrderDiscount& discount : order.discountList)
    rows.append({discount.name, QStringLiteral("- ") + MathUtils::currencyFormat(discount.amount)});
  for (const OrderPromotionDetail& promotion : order.promotionList)
    rows.append({promotion.name, QStringLiteral("- ") + MathUtils::currencyFormat(promotion.amount)});
  if (order.serviceChargeAmount > 0)
    rows.append({say("kiosk.viewOrder.serviceCharge", "Service Charge"), MathUtils::currencyFormat(order.serviceChargeAmount)});
  rows.append({say("kiosk.viewOrder.tax", "Tax"), MathUtils::currencyFormat(order.totalTaxAmount)});
  if (order.gratutityAmount > 0)
    rows.append({say("kiosk.viewOrder.gratuity", "Gratuity"), MathUtils::currencyFormat(order.gratutityAmount)});
  if (order.tipsAmount > 0) rows.append({say("kiosk.viewOrder.tip", "Tip"), MathUtils::currencyFormat(order.tipsAmount)});
  rows.append({say("kiosk.viewOrder.total", "Total"), MathUtils::currencyFormat(order.totalAmount), true});
  return rows;
}

QString nameText(const OrderDetail& line, qint64 language) {
  QString name = ItemNameUtil::getItemName(line.menuItemID, language);
  if (line.variantID) name += QStringLiteral(" (") + ItemNameUtil::getVariantName(*line.variantID, language) + QLatin1Char(')');
  return name;
}

QString modifierText(const OrderDetail& line, qint64 language) {
  QStringList texts;
  for (const OrderModifierDetail& modifier : line.modifierList) {
    QString text = ItemNameUtil::getModifierName(modifier.modifierItemID, language);
    if (modifier.quantity > 1) text += QStringLiteral("* ") + QString::number(modifier.quantity);
    texts << text;
  }
  QString shown = texts.join(QStringLiteral(", "));
  shown.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
  return shown;
}

QStringList comboTexts(const OrderDetail& line, qint64 language) {
  QStringList texts;
  for (const OrderComboDetail& combo : line.comboDetailsList) {
    QString text = ItemNameUtil::getItemName(combo.menuItemID, language);
    if (combo.quantity > 1) text += QStringLiteral(" x") + QString::number(combo.quantity);
    texts << text;
  }
  return texts;
}

QStringList promotionCutRows(const OrderDetail& line) {
  QStringList rows;
  if (line.promotionList.isEmpty() || !(line.promotionList.first().amount > 0)) return rows;
  for (const OrderPromotionDetail& promotion : line.promotionList)
    rows << (promotion.amount > 0 ? QStringLiteral("- $ ") + QString::number(promotion.amount, 'f', 2) : QString());
  return rows;
}

std::shared_ptr<MenuMenuItem> menuBookEntry(const OrderDetail& line) {
  for (const std::shared_ptr<MenuMenuItem>& entry : LocalStorage::menuBookItems())
    if (entry && entry->menuItemId == line.menuItemID && entry->menuId == line.menuID) return entry;
  return nullptr;
}

bool isEditable(const MenuMenuItem* entry) {
  if (!entry || !entry->menuItem) return false;
  // The wizard's pages are the option rules' steps on a guest's device: without one there is
  // nothing to edit, and no wizard without pages opens.
  return !options::OptionRules(entry->menuItem, entry->prices, options::Policy::selfOrder()).steps().isEmpty();
}

QList<MenuMenuItemPrice> activePrices(const MenuMenuItem& entry) {
  QList<MenuMenuItemPrice> prices;
  for (const auto& price : entry.prices)
    if (price && price->isActived.value_or(false)) prices << *price;
  return prices;
}

std::shared_ptr<const VariantGroup> variantGroupOf(const Data& data, std::optional<qint64> variantId) {
  if (!variantId) return nullptr;
  std::shared_ptr<const VariantGroup> found;
  for (const auto& group : data.variantGroups) {
    if (!group || !group->isActive.value_or(false)) continue;
    bool holds = false;
    for (const auto& variant : group->variantList)
      if (variant && variant->id == *variantId) holds = true;
    if (!holds) continue;
    if (found) return nullptr;  // two groups hold it: neither is the line's
    found = group;
  }
  return found;
}

std::optional<Staff> staffByPin(const QList<Staff>& staffs, const QString& pin) {
  for (const Staff& staff : staffs)
    if (staff.posPin && *staff.posPin == pin) return staff;
  return std::nullopt;
}

}  // namespace tablet::ViewOrderRules
