/*
 * Turns an order into what each kind of split shows and sends: the tabs it may use, preview rows
 * and subtotals, assignable units and a list of custom amounts. Dollar amounts from the order go
 * through cents() before they are summed, so the sums are integer sums. The evenly and seat
 * previews share _splitPreviewRows, while the item split rests on unitRows, which orderUnitCount
 * also counts, so panel and count agree. SplitCustomAmounts alone keeps state between calls, and
 * it works out what is left from its entries each time it is asked.
 */
#include "ui/front_ends/landscape/pages/split_check_page/split_check_rules.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "extensions/double_extension.h"
#include "local_storage/item_name_util.h"
#include "models/store/data/data.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

QString _splitMoney(qint64 cents) { return MathUtils::currencyFormat(SplitCheckRules::dollars(cents)); }

// " ($1.50)" when priced, then " x2" when more than one.
QString _splitPriceAndCount(const QString& name, double total, qint64 quantity) {
  // A total of 0 or below adds no price, so a free or negative sub-line shows its name and, from
  // two up, its count.
  QString text = name;
  if (total > 0) text += " (" + MathUtils::currencyFormat(total) + ")";
  if (quantity >= 2) text += " x" + QString::number(quantity);
  return text;
}

// A line taken off the order (by whom is recorded) is in no preview and no subtotal.
bool _splitRemoved(const OrderDetail::Ptr& line) { return !line || (line->deletedBy && !line->deletedBy->isEmpty()); }

QString _splitJoinedWithoutParentheses(const QStringList& names) {
  QString text = names.join(", ");
  // This strips parentheses inside the names as well: "Sauce (hot)" and "Rice" become "Sauce hot,
  // Rice".
  text.remove('(');
  text.remove(')');
  return text;
}

// A preview row for each line of the seat still on the order: a break line stays a bare break,
// every other row gets its quantity, name, sub-lines and amount from `fill`.
QList<SplitPreviewRow> _splitPreviewRows(const OrderSeat& seat,
                                         const std::function<void(const OrderDetail&, SplitPreviewRow&)>& fill) {
  QList<SplitPreviewRow> rows;
  for (const OrderDetail::Ptr& line : seat.detailsList) {
    if (_splitRemoved(line)) continue;
    SplitPreviewRow row;
    // The id is set for a break line too; its other texts stay empty because `fill` is not called
    // for it.
    row.lineId = line->id.value_or(QString());
    if (line->breakLine) row.breakLine = true;
    else fill(*line, row);
    rows.append(row);
  }
  return rows;
}

}  // namespace

QString toString(ESplitMethod method) {
  switch (method) {
    case ESplitMethod::evenly: return QStringLiteral("ESplitMethod.evenly");
    case ESplitMethod::seat: return QStringLiteral("ESplitMethod.seat");
    case ESplitMethod::item: return QStringLiteral("ESplitMethod.item");
    case ESplitMethod::custom: return QStringLiteral("ESplitMethod.custom");
  }
  return {};
}

QList<ESplitMethod> SplitCheckTabs::offered() const {
  QList<ESplitMethod> out;
  if (evenly) out.append(ESplitMethod::evenly);
  if (seat) out.append(ESplitMethod::seat);
  if (item) out.append(ESplitMethod::item);
  if (custom) out.append(ESplitMethod::custom);
  return out;
}

qint64 SplitCheckRules::cents(double dollars) {
  // The llround matters because the product can land just under a whole number: 0.29 * 100 is
  // 28.999999999999996 as a double, which a plain cast would cut to 28 cents.
  return qint64(std::llround(DoubleExtension::roundToPrecision(dollars) * 100.0));
}

SplitCheckTabs SplitCheckRules::offeredTabs(const Order& order) {
  SplitCheckTabs tabs;
  if (order.isCustom.value_or(false)) {
    tabs.custom = true;
    // `first` has to move as well, since its default, evenly, is not offered for a custom order.
    tabs.first = ESplitMethod::custom;
    return tabs;
  }
  tabs.evenly = true;
  tabs.item = true;
  // A missing group id counts as empty, so only an order that already belongs to a group loses the
  // custom tab.
  tabs.custom = order.orderGroupID.value_or(QString()).isEmpty();
  tabs.seat = order.seatList.size() > 2;
  return tabs;
}

qint64 SplitCheckRules::evenlyStartCount(const Order& order) { return std::max<qint64>(order.numOfGuest, 2); }

int SplitCheckRules::evenlyMaxCount(const Data* data) {
  // Missing store data, missing display settings and an unset flag all end in the limit of 99.
  const bool bySeat = data && data->posDisplaySetting && data->posDisplaySetting->orderBySeat.value_or(false);
  return bySeat ? 24 : 99;
}

qint64 SplitCheckRules::orderUnitCount(const Order& order) {
  qint64 count = 0;
  // Break rows carry a null unit, which is what keeps them out of the count.
  for (const SplitUnitRow& row : unitRows(order))
    if (row.unit) ++count;
  return count;
}

qint64 SplitCheckRules::assignedUnitCount(const QList<SplitOrderTrackerDto>& checks) {
  qint64 count = 0;
  for (const SplitOrderTrackerDto& check : checks) count += check.units.size();
  return count;
}

QList<QList<SplitItemRequest>> SplitCheckRules::itemRequests(const QList<SplitOrderTrackerDto>& checks) {
  QList<QList<SplitItemRequest>> body;
  for (const SplitOrderTrackerDto& check : checks) {
    QList<SplitItemRequest> requests;
    // A unit without its line still gives a request, only without an id, so the number of requests
    // equals assignedUnitCount for the same checks.
    for (const SplitItemTrackerDto::Ptr& unit : check.units)
      requests.append(SplitItemRequest{.id = unit->unitDetail ? unit->unitDetail->id : std::nullopt, .splits = unit->splits});
    body.append(requests);
  }
  return body;
}

qint64 SplitCheckRules::evenlyShareCents(const OrderDetail& line, qint64 n) {
  // A count of 0 or less gives the whole line instead of dividing by zero. Otherwise the share is
  // rounded on its own: 10.00 among 3 checks is 333 cents.
  if (n <= 0) return cents(line.subtotalAmount);
  return cents(line.subtotalAmount / double(n));
}

qint64 SplitCheckRules::evenlySubtotalCents(const Order& order, qint64 n) {
  // Rounding per line, not on the sum, makes the subtotal equal the amounts shown in the rows.
  // Lines of 10.00 and 5.00 among 3 checks give 333 + 167 = 500 cents; a single line of 10.00
  // gives 333, so three such checks show 9.99.
  qint64 sum = 0;
  for (const OrderSeat::Ptr& seat : order.seatList)
    for (const OrderDetail::Ptr& line : seat->detailsList)
      if (!_splitRemoved(line)) sum += evenlyShareCents(*line, n);
  return sum;
}

QList<SplitPreviewRow> SplitCheckRules::evenlyRows(const OrderSeat& seat, qint64 n, qint64 language) {
  return _splitPreviewRows(seat, [&](const OrderDetail& line, SplitPreviewRow& row) {
    // The star marks a shared line: the quantity is that of the whole line, while the amount is
    // one check's share.
    row.quantity = QString::number(line.quantity) + "*";
    row.name = itemName(line, language);
    row.subLines = _previewSubLines(line, language);
    row.amount = _splitMoney(evenlyShareCents(line, n));
  });
}

QList<OrderSeat::Ptr> SplitCheckRules::sortedSeats(const Order& order) {
  QList<OrderSeat::Ptr> seats;
  for (const OrderSeat::Ptr& seat : order.seatList)
    if (seat) seats.append(seat);
  // Null seats are dropped before sorting because the comparison dereferences both sides. The
  // stable sort keeps seats with equal numbers in the order's own sequence.
  std::stable_sort(seats.begin(), seats.end(), [](const OrderSeat::Ptr& a, const OrderSeat::Ptr& b) { return a->seat < b->seat; });
  return seats;
}

qint64 SplitCheckRules::seatSubtotalCents(const QList<OrderSeat::Ptr>& seats, qsizetype position) {
  // Position 0 is the shared seat and has no check of its own. Any position that passes means at
  // least two seats, so `guests` is at least 1 and the division below is sound. With three guests,
  // a shared line of 10.00 and an own line of 12.50 give 333 + 1250 = 1583 cents.
  if (position <= 0 || position >= seats.size()) return 0;
  const qint64 guests = seats.size() - 1;
  qint64 shared = 0;
  for (const OrderDetail::Ptr& line : seats.first()->detailsList)
    if (!_splitRemoved(line)) shared += cents(line->subtotalAmount / double(guests));
  qint64 own = 0;
  for (const OrderDetail::Ptr& line : seats[position]->detailsList)
    if (!_splitRemoved(line)) own += cents(line->subtotalAmount);
  return shared + own;
}

QList<SplitPreviewRow> SplitCheckRules::seatRows(const OrderSeat& seat, qint64 sharedBy, qint64 language) {
  return _splitPreviewRows(seat, [&](const OrderDetail& line, SplitPreviewRow& row) {
    // A `sharedBy` below 1 means the seat's own lines: no star, and the amount is not divided.
    row.quantity = QString::number(line.quantity) + (sharedBy >= 1 ? "*" : "");
    row.name = line.getName(language);
    row.subLines = _previewSubLines(line, language);
    row.amount = MathUtils::currencyFormat(sharedBy >= 1 ? line.subtotalAmount / double(sharedBy) : line.subtotalAmount);
  });
}

QList<SplitUnitRow> SplitCheckRules::unitRows(const Order& order) {
  QList<SplitUnitRow> rows;
  for (const OrderSeat::Ptr& seat : order.seatList) {
    if (!seat) continue;
    for (const OrderDetail::Ptr& line : seat->detailsList) {
      if (!line || line->isDeleted()) continue;
      if (line->breakLine) {
        rows.append(SplitUnitRow{.breakLine = true, .unit = nullptr});
        continue;
      }
      const QList<SplitItemTrackerDto::Ptr> units = SplitItemTrackerDto::unitsForLandscape(line);
      // The line is rounded to cents once, before it is divided, so the shares of its units add up
      // to this figure and not to separately rounded fractions.
      const qint64 lineCents = cents(line->subtotalAmount);
      for (qsizetype i = 0; i < units.size(); ++i)
        rows.append(SplitUnitRow{.breakLine = false, .unit = units[i],
                                 .amountCents = unitShareCents(lineCents, units.size(), i)});
    }
  }
  return rows;
}

qint64 SplitCheckRules::unitShareCents(qint64 lineCents, qint64 count, qint64 index) {
  if (count <= 1) return lineCents;
  if (index < 0 || index >= count) return 0;
  // Divide the size and carry the sign, so a negative line (a refund) splits the same way.
  const qint64 sign = lineCents < 0 ? -1 : 1;
  const qint64 whole = lineCents * sign;
  // The first `whole % count` units take one extra cent each. 1000 cents among 3 units gives 334,
  // 333, 333, and -1000 gives -334, -333, -333.
  const qint64 share = whole / count + (index < whole % count ? 1 : 0);
  return share * sign;
}

QString SplitCheckRules::itemName(const OrderDetail& line, qint64 language) {
  // The space after the name stays even when no variant follows.
  QString name = ItemNameUtil::getItemName(line.menuItemID, language) + " ";
  // A variant with an id is looked up in the requested language; one without an id shows the name
  // stored on the line. An id without a stored name shows nothing.
  if (line.variantName && line.variantID) name += "(" + ItemNameUtil::getVariantName(*line.variantID, language) + ")";
  else if (line.variantName) name += "(" + *line.variantName + ")";
  return name;
}

// Gives at most three texts, one per kind of sub-line, without prices; _previewSubLines instead
// gives one text per entry.
QStringList SplitCheckRules::unitSubLines(const OrderDetail& line, qint64 language) {
  QStringList texts;
  if (!line.modifierList.isEmpty()) {
    QStringList names;
    for (const OrderModifierDetail& m : line.modifierList) {
      QString name = ItemNameUtil::getModifierName(m.modifierItemID, language);
      if (m.quantity >= 2) name += " x" + QString::number(m.quantity);
      names.append(name);
    }
    texts.append(_splitJoinedWithoutParentheses(names));
  }
  if (!line.specialRequestList.isEmpty()) {
    QStringList names;
    for (const OrderSpecialRequest& r : line.specialRequestList)
      names.append(r.prefix + " " + ItemNameUtil::getModifierName(r.requestID, language));
    texts.append(_splitJoinedWithoutParentheses(names));
  }
  if (!line.comboDetailsList.isEmpty()) {
    QStringList names;
    for (const OrderComboDetail& c : line.comboDetailsList) names.append(ItemNameUtil::getItemName(c.menuItemID, language));
    texts.append(_splitJoinedWithoutParentheses(names));
  }
  return texts;
}

QStringList SplitCheckRules::_previewSubLines(const OrderDetail& line, qint64 language) {
  QStringList texts;
  for (const OrderSpecialRequest& r : line.specialRequestList)
    texts.append(_splitPriceAndCount(r.prefix + " " + ItemNameUtil::getModifierName(r.requestID, language),
                                     r.totalAmount.value_or(0), r.quantity));
  for (const OrderModifierDetail& m : line.modifierList)
    texts.append(_splitPriceAndCount(ItemNameUtil::getModifierName(m.modifierItemID, language), m.totalAmount, m.quantity));
  for (const OrderComboDetail& c : line.comboDetailsList)
    texts.append(_splitPriceAndCount(ItemNameUtil::getItemName(c.menuItemID, language), c.totalAmount.value_or(0), c.quantity));
  return texts;
}

// ---- custom amounts ----

qint64 SplitCustomAmounts::remainingCents() const {
  // Summed afresh from the checks, so adding or removing one needs no second figure kept in step.
  qint64 used = 0;
  for (const qint64 c : _checks) used += c;
  return _total - used;
}

QList<double> SplitCustomAmounts::amounts() const {
  QList<double> out;
  for (const qint64 c : _checks) out.append(SplitCheckRules::dollars(c));
  return out;
}

SplitCustomAmounts::AddResult SplitCustomAmounts::add(qint64 cents) {
  const qint64 left = remainingCents();
  // The order of the tests decides the answer. With nothing left, an entry of 500 exceeds the
  // remainder while an entry of 0 reports nothing remaining; with 500 left, 0 reports zero. An
  // entry equal to what is left is accepted.
  if (cents > left) return AddResult::exceedsRemaining;
  if (left <= 0) return AddResult::nothingRemaining;
  if (cents <= 0) return AddResult::zero;
  _checks.append(cents);
  return AddResult::added;
}

bool SplitCustomAmounts::takeRemainder() {
  const qint64 left = remainingCents();
  // Also refuses a total of 0 or below, so no empty or negative check is appended.
  if (left <= 0) return false;
  _checks.append(left);
  return true;
}

void SplitCustomAmounts::remove(qsizetype position) {
  if (position < 0 || position >= _checks.size()) return;
  _checks.removeAt(position);
}

}  // namespace landscape
