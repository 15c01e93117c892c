/*
 * Maps an order line to its record fields, builds its name and send texts, and adds up its
 * options. Names and weight units are asked of CatalogueNames at each call, and the time left
 * before a send is measured against Clock, so the same line can read differently later. The option
 * totals feed originalPriceWithOptions().
 */
#include "models/order/order_detail.h"

#include "extensions/date_time_extension.h"
#include "extensions/double_extension.h"
#include "models/order/catalogue_names.h"
#include "models/order/order_line_text.h"
#include "utils/async/clock.h"
#include "utils/record_kit.h"
#include "utils/translation_hook.h"

POS_IDENTITY_RECORD_FIELDS(OrderDetail,
  POS_FIELD(id),
  POS_FIELD(orderType),
  POS_FIELD(menuID),
  POS_FIELD(menuItemID),
  POS_FIELD(menuCategory),
  POS_FIELD(salesCategory),
  POS_FIELD(variantID),
  POS_FIELD(quantity),
  POS_FIELD(splitCount),
  POS_FIELD(weight),
  POS_FIELD(note),
  POS_FIELD(breakLine),
  POS_FIELD(menuName),
  POS_FIELD(variantName),
  POS_FIELD(menuItemName),
  POS_FIELD(price),
  POS_FIELD(notePrice),
  POS_FIELD(priceOverride),
  POS_FIELD(originalPrice),
  POS_FIELD(usingMembershipPrice),
  POS_FIELD(rewardLvId),
  POS_FIELD(subtotalAmount),
  POS_FIELD(taxAmount),
  POS_FIELD(totalAmount),
  POS_FIELD(addedBy),
  POS_FIELD(itemCost),
  POS_FIELD(totalDiscountAmount),
  POS_FIELD(addedTime),
  POS_FIELD(sendStatus),
  POS_FIELD(sendTime),
  POS_FIELD(comboDetailsList),
  POS_FIELD(taxList),
  POS_FIELD(discountList),
  POS_FIELD(surchargeList),
  POS_FIELD(specialRequestList),
  POS_FIELD(promotionList),
  POS_FIELD(modifierList),
  POS_FIELD(deletedReason),
  POS_FIELD(deletedBy),
  POS_FIELD(splitRatio),
  POS_FIELD(updateTime),
  POS_FIELD(lastAddedTime),
  POS_FIELD(displayName),
  POS_FIELD(index))

// ---- texts ----

namespace {
// Send times of the order list: "2:05 PM".
const QString& _timeFormatter() {
  static const QString pattern = QStringLiteral("h:mm a");
  return pattern;
}

}  // namespace

QString OrderDetail::getName(std::optional<qint64> language, std::optional<QString> ordersType) const {
  const qint64 lang = OrderLineText::language(language);
  QString text;
  // The prefix marks a line whose type differs from the one passed in: a "to go" line asked with
  // "dinein" starts with the translated type in brackets. Without an argument there is no prefix.
  if (ordersType && orderType != ordersType) {
    text = QLatin1Char('[') + TranslationHook::tr(orderType.value_or(QString())) + QStringLiteral("] ");
  }
  // An open item's name is typed when it is ordered and travels with the line.
  if (CatalogueNames::isOpenItem(menuItemID) && menuItemName && !menuItemName->isEmpty()) {
    text += *menuItemName;
  } else {
    text += CatalogueNames::itemName(menuItemID, lang);
  }
  if (variantID) text += QStringLiteral(" (") + CatalogueNames::variantName(*variantID, lang) + QLatin1Char(')');
  if (weight > 0) {
    // The unit comes from the catalogue by item, where a combo choice always writes "lb"; with no
    // unit known, the bare number is shown.
    text += QStringLiteral(" (") + OrderLineText::weightNumber(weight) + CatalogueNames::weightUnit(menuItemID) +
            QLatin1Char(')');
  }
  return text;
}

QString OrderDetail::GetDelaySendString() const {
  // Tested before the send time, so a held line reads "Hold" even if it has one.
  if (sendStatus == QStringLiteral("hold")) return QStringLiteral("Hold");
  if (!sendTime) return QString();
  const QString at = DateTimeExtension::format(sendTime->toLocal(), _timeFormatter());
  // With a send time present, any status but "new" reads as sent; only "new" lines go on to the
  // countdown.
  if (sendStatus != QStringLiteral("new")) return QStringLiteral("Sent ") + at;
  // Whole minutes left, cut toward zero; a send due in under a minute or already past shows "<1".
  const qint64 minutesLeft = sendTime->microsSince(Clock::instance().now()) / 60'000'000;
  const QString left = minutesLeft < 1 ? QStringLiteral("<1") : QString::number(minutesLeft);
  // A send at 2:05 PM that is 150 seconds away reads "2:05 PM (in 2 mins)".
  return at + QStringLiteral(" (in ") + left + QStringLiteral(" mins)");
}

QString OrderDetail::getNoteString() const { return OrderLineText::noteWithPrice(note, notePrice); }

// ---- amounts ----

double OrderDetail::membershipDiscountAmount() const {
  // Without a regular price there is nothing to compare with, so the saving is 0.
  if (!usingMembershipPrice || !originalPrice) return 0;
  // A line read without a split count is on one check; dividing by 0 would give an
  // infinite or undefined saving.
  const double checks = splitCount >= 1 ? static_cast<double>(splitCount) : 1.0;
  const double unitDiscount = *originalPrice - price / checks;
  // An unweighed line counts as weight 1; its stored 0 would wipe out the saving.
  const double weightFactor = DoubleExtension::roundToPrecision(weight > 0 ? weight : 1);
  // Regular price 10.00, price 8.00, one check and quantity 3 give 6.00 unweighed, or 9.00 at
  // weight 1.5.
  return unitDiscount * static_cast<double>(quantity) * weightFactor;
}

// Either sign is enough: a non-empty deletedBy, or a quantity below 1. An empty deletedBy does not
// count.
bool OrderDetail::isDeleted() const { return (deletedBy && !deletedBy->isEmpty()) || quantity < 1; }

// Returns a copy of the first match. A combo choice without an id never matches, not even an empty
// comboId.
std::optional<OrderComboDetail> OrderDetail::getCombo(const QString& comboId) const {
  for (const OrderComboDetail& combo : comboDetailsList) {
    if (combo.id == comboId) return combo;
  }
  return std::nullopt;
}

double OrderDetail::modifiersTotal() const {
  double sum = 0.0;
  for (const OrderModifierDetail& modifier : modifierList) sum += modifier.totalAmount;
  return sum;
}

double OrderDetail::specialRequestTotal() const {
  double sum = 0.0;
  // A request without a total adds nothing.
  for (const OrderSpecialRequest& request : specialRequestList) sum += request.totalAmount.value_or(0.0);
  return sum;
}

double OrderDetail::comboTotal() const {
  double sum = 0.0;
  // Uses each choice's subtotal, which already covers that choice's whole quantity.
  for (const OrderComboDetail& combo : comboDetailsList) sum += combo.subtotalAmount;
  return sum;
}

// A regular price of 10.00 with modifiers 1.50, requests 0.50 and combo choices 3.00 gives 15.00.
double OrderDetail::originalPriceWithOptions() const {
  // Without a regular price the line's own price stands in (no member saving).
  return originalPrice.value_or(price) + modifiersTotal() + specialRequestTotal() + comboTotal();
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<std::shared_ptr<OrderDetail>>);
