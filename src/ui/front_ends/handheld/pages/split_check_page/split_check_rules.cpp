/*
 * Holds the rules for splitting an order's check, apart from any widget: display names, the modes
 * an order offers, the state of the page dots, and two models edited by taps and keys. In the dish
 * model the unit list, the selection and the checks point at the same shared units, so a share
 * count changed through one check is seen by all of them. The amounts model works in whole cents
 * and works out what is left again whenever its total or its list changes.
 */
#include "ui/front_ends/handheld/pages/split_check_page/split_check_rules.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

#include "ui/shared_widgets/number_entry/money_entry.h"

#include "local_storage/item_name_util.h"
#include "providers/language/language_code.h"

namespace handpos {

namespace {

}  // namespace

QString SplitNames::orderDetailName(const OrderDetail& line) {
  const qint64 lang = LanguageCode::current();
  QString name = ItemNameUtil::getItemName(line.menuItemID, lang);
  // A present variantName only decides that the brackets appear; their text is looked up by
  // variantID, with 0 when the line carries no id. The line's quantity is not part of the name,
  // because splitLineRow puts its caller's lead in front.
  if (line.variantName) name += " (" + ItemNameUtil::getVariantName(line.variantID.value_or(0), lang) + ")";
  return name;
}

QString SplitNames::modifierName(const OrderModifierDetail& modifier) {
  QString name = ItemNameUtil::getModifierName(modifier.modifierItemID, LanguageCode::current());
  if (modifier.quantity > 1) name += " x" + QString::number(modifier.quantity);
  return name;
}

QString SplitNames::comboName(const OrderComboDetail& combo) {
  const qint64 lang = LanguageCode::current();
  QString name = ItemNameUtil::getItemName(combo.menuItemID, lang);
  if (combo.variantName) name += " (" + ItemNameUtil::getVariantName(combo.variantID.value_or(0), lang) + ")";
  if (combo.quantity > 1) name += " x" + QString::number(combo.quantity);
  return name;
}

QStringList splitModesOf(const Order& order) {
  QStringList modes;
  const bool custom = order.isCustom.value_or(false);
  // An order neither split by amounts nor in a group passes both tests and offers all three modes;
  // one with a group id and isCustom unset gets only the first two.
  if (!custom) modes << QStringLiteral("evenly") << QStringLiteral("byDish");
  if (custom || order.orderGroupID.value_or(QString()).isEmpty()) modes << QStringLiteral("custom");
  return modes;
}

QList<SplitDot> splitDots(int pages, int current, std::optional<int> previous, bool changing) {
  // Pages from index 3 on share the fourth dot. With 6 pages and a move from 4 to 5, currentDot is
  // 3 and previousDot is 2, so a step forward is still visible although both pages fall on the
  // last dot.
  const int count = std::min(pages, 4);
  QList<SplitDot> dots(std::max(count, 0));
  if (dots.isEmpty()) return dots;
  const bool forward = !previous || *previous < current;
  const int currentDot = std::clamp(current > 3 ? 3 : current, 0, count - 1);
  std::optional<int> previousDot;
  if (forward) {
    if (previous) {
      const int prev = *previous;
      if (prev <= 3 && current <= 3) previousDot = prev;
      else if (prev >= 3 && current >= 3) previousDot = 2;
      else previousDot = std::clamp(prev, 0, 3);
    }
  } else if (changing) {
    // Going back from 5 to 4 gives 3 here as well as for currentDot, so that one dot is both lit
    // and wide, shifted left.
    previousDot = std::min(previous.value_or(0), 3);
  }
  dots[currentDot].lit = true;
  // The range test matters when the page count has dropped and the previous page no longer has a
  // dot.
  if (changing && previousDot && *previousDot >= 0 && *previousDot < count) {
    SplitDot& d = dots[*previousDot];
    d.lit = true;
    d.wide = true;
    d.shift = forward ? 1 : -1;
  }
  return dots;
}

SplitDishModel::SplitDishModel(const Order& order) {
  for (const OrderDetail::Ptr& line : order.detailList()) {
    if (!line) continue;
    // A shared line starts with its splitCount already in splits. Other lines start at 0 and give
    // one unit per piece: quantity 3 makes three units that can go to different checks, and
    // quantity 0 makes none.
    if (line->splitCount > 1) {
      _units.append(std::make_shared<Unit>(Unit{line, line->splitCount}));
    } else {
      for (qint64 i = 0; i < line->quantity; ++i) _units.append(std::make_shared<Unit>(Unit{line, 0}));
    }
  }
  _checks = {Check{QStringLiteral("1"), {}}, Check{QStringLiteral("2"), {}}};
}

void SplitDishModel::setCurrent(int index) {
  if (index >= 0 && index < _checks.size()) _current = index;
}

void SplitDishModel::tapUnit(const UnitPtr& unit) {
  // Units are compared by pointer, so two pieces of the same line are picked separately.
  if (!_selected.removeOne(unit)) _selected.append(unit);
}

void SplitDishModel::addSelectedToCurrent() {
  if (_selected.isEmpty() || _current < 0 || _current >= _checks.size()) return;
  Check& check = _checks[_current];
  for (const UnitPtr& unit : std::as_const(_selected)) {
    // A unit already on this check is skipped, so splits rises once per check and not once per
    // tap.
    if (check.items.contains(unit)) continue;
    ++unit->splits;
    check.items.append(unit);
  }
  _selected.clear();
}

void SplitDishModel::removeFromCurrent(const UnitPtr& unit) {
  if (!_selected.isEmpty() || _current < 0 || _current >= _checks.size()) return;
  // The count falls only if the unit really was on the check, which keeps splits in step with the
  // checks holding it.
  if (_checks[_current].items.removeOne(unit)) --unit->splits;
  _selected.clear();
}

void SplitDishModel::addNewCheck() {
  if (_checks.isEmpty()) {
    _checks.append(Check{QStringLiteral("1"), {}});
    return;
  }
  QList<qint64> numbers;
  for (const Check& c : std::as_const(_checks)) numbers.append(c.name.toLongLong());
  qint64 next = 0;
  // Names are kept ascending, so a gap shows between neighbours: with 1, 2, 4 the new check is 3
  // and is inserted before 4. With 1, 2 there is no gap and it becomes 3 at the end; with 2, 3 it
  // becomes 1 and goes to the front.
  for (int i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i + 1] - numbers[i] > 1) {
      next = numbers[i] + 1;
      break;
    }
  }
  if (next == 0) {
    // No gap: the next number after the highest (also when check 1 went: names stay unique and
    // ascending).
    next = numbers.first() == 1 ? numbers.size() + 1 : *std::max_element(numbers.begin(), numbers.end()) + 1;
    if (numbers.first() > 1) next = 1;
  }
  int at = int(_checks.size());
  for (int i = 0; i < numbers.size(); ++i) {
    if (numbers[i] >= next) {
      at = i;
      break;
    }
  }
  _checks.insert(at, Check{QString::number(next), {}});
}

void SplitDishModel::deleteCheck() {
  if (_current < 0 || _current >= _checks.size()) return;
  // The shares are given back before the check goes, since its item list is the only record of
  // which units it held.
  for (const UnitPtr& unit : std::as_const(_checks[_current].items)) --unit->splits;
  const int old = _current;
  // Deleting the last of three checks moves the index from 2 to 1; deleting the middle one leaves
  // it at 1, where the former third check now stands. With no check left it rests at 0, and the
  // other methods test it against the list size.
  if (_current == _checks.size() - 1) _current = std::max(int(_checks.size()) - 2, 0);
  _checks.removeAt(old);
  _selected.clear();
}

double SplitDishModel::worthInCheck(const Unit& unit) {
  if (!unit.line) return 0;
  const OrderDetail& line = *unit.line;
  // A line of quantity 3 and subtotal 30.00 makes a piece worth 10.00; on two checks its splits is
  // 2 and each shows 5.00. The lower bound of 1 avoids dividing by zero for a unit on no check.
  const double piece = line.splitCount > 1 || line.quantity <= 1 ? line.subtotalAmount
                                                                  : line.subtotalAmount / double(line.quantity);
  return piece / double(std::max<qint64>(unit.splits, 1));
}

double SplitDishModel::worthInPanel(const Unit& unit) {
  if (!unit.line) return 0;
  const OrderDetail& line = *unit.line;
  // The panel price ignores splits, so it stays the same while the unit is put on checks or taken
  // off.
  if (line.splitCount > 1) return line.subtotalAmount / double(line.splitCount);
  return line.quantity > 1 ? line.subtotalAmount / double(line.quantity) : line.subtotalAmount;
}

double SplitDishModel::checkTotal(int index) const {
  if (index < 0 || index >= _checks.size()) return 0;
  double total = 0;
  for (const UnitPtr& unit : _checks[index].items) total += worthInCheck(*unit);
  return total;
}

QList<QList<SplitItemRequest>> SplitDishModel::requests() const {
  QList<QList<SplitItemRequest>> out;
  for (const Check& check : _checks) {
    // Empty checks are left out, so a position in the result need not match a check's name. With
    // no unit assigned the result is empty, which SplitDishContent::split turns into a refusal.
    if (check.items.isEmpty()) continue;
    QList<SplitItemRequest> list;
    for (const UnitPtr& unit : check.items) list.append(SplitItemRequest{unit->id(), unit->splits});
    out.append(list);
  }
  return out;
}

void SplitCustomModel::setTotal(qint64 cents) {
  _total = cents;
  _recompute();
}

void SplitCustomModel::_recompute() {
  qint64 sum = 0;
  for (const qint64 a : std::as_const(_amounts)) sum += a;
  // This goes below zero when the total falls under the checks already made, and over() relies on
  // that sign.
  _remaining = _total - sum;
}

void SplitCustomModel::key(const QString& key) {
  MoneyEntry entry(MoneyEntry::Field::amount, _entry);
  if (entry.key(key)) _entry = entry.cents();
}

std::optional<QString> SplitCustomModel::add() {
  // The excess is tested first, since any entry would also be above a negative remainder and get
  // the wrong message. A refused entry is kept for correction; it is cleared only once it has
  // become a check.
  if (_remaining < 0) return overText(-_remaining);
  if (_entry > _remaining) return kExceeds;
  if (_remaining <= 0 || _entry <= 0) return std::nullopt;
  _amounts.append(_entry);
  _recompute();
  _entry = 0;
  return std::nullopt;
}

std::optional<QString> SplitCustomModel::addRemainder() {
  if (_remaining < 0) return overText(-_remaining);
  if (_remaining == 0) return std::nullopt;
  _amounts.append(_remaining);
  // Whatever was typed is dropped, because nothing is left for it to be taken from.
  _entry = 0;
  _recompute();
  return std::nullopt;
}

QString SplitCustomModel::overText(qint64 excessCents) {
  return QStringLiteral("The checks come to %1 more than the order's total: remove or change a check")
      .arg(entryText(excessCents).remove(u' '));
}

void SplitCustomModel::remove(int index) {
  if (index < 0 || index >= _amounts.size()) return;
  _amounts.removeAt(index);
  _recompute();
}

bool SplitCustomModel::addsUp() const {
  qint64 sum = 0;
  for (const qint64 a : _amounts) sum += a;
  return sum == _total;
}

QString SplitCustomModel::entryText(qint64 cents) {
  const QLocale en(QLocale::English, QLocale::UnitedStates);
  // Expects zero or more cents, as division and remainder would both carry a minus sign. The cents
  // are padded to two digits: 105 gives "$ 1.05".
  return "$ " + en.toString(qint64(cents / 100)) + "." + QStringLiteral("%1").arg(cents % 100, 2, 10, QChar('0'));
}

}  // namespace handpos
