#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "models/order/order.h"
#include "models/store/order/order_requests.h"

namespace handpos {

// The names the split views give an order's lines, in the language of the moment: the item
// with " (variant)" when the line names one; a modifier with " x" and its quantity above 1; a
// combo item with its variant and quantity the same way.
namespace SplitNames {
QString orderDetailName(const OrderDetail& line);
QString modifierName(const OrderModifierDetail& modifier);
QString comboName(const OrderComboDetail& combo);
}  // namespace SplitNames

// The tabs an order offers: evenly and by dish unless it was split by amounts; by amount when it
// was split that way or never split.
QStringList splitModesOf(const Order& order);

// The page dots of the even split: at most four, the current one lit, the one before it lit and
// drawn wide while the page changes.
struct SplitDot {
  bool lit = false;
  bool wide = false;
  int shift = 0;  // -1 left, 1 right, 0 none
  bool operator==(const SplitDot&) const = default;
};
QList<SplitDot> splitDots(int pages, int current, std::optional<int> previous, bool changing);

// The split by dish: the order's units and the checks being built from them.
class SplitDishModel {
 public:
  struct Unit {
    OrderDetail::Ptr line;
    qint64 splits = 0;
    QString id() const { return line && line->id ? *line->id : QString(); }
  };
  using UnitPtr = std::shared_ptr<Unit>;
  struct Check {
    QString name;
    QList<UnitPtr> items;
  };

  // One unit per piece of a line; a line already shared among checks gives one unit that keeps
  // its share count. Two empty checks, "1" and "2".
  explicit SplitDishModel(const Order& order);

  const QList<UnitPtr>& units() const { return _units; }
  const QList<Check>& checks() const { return _checks; }
  const QList<UnitPtr>& selected() const { return _selected; }
  int current() const { return _current; }
  void setCurrent(int index);

  void tapUnit(const UnitPtr& unit);            // picks or drops it from the selection
  void addSelectedToCurrent();                 // drops the selection on the shown check
  void removeFromCurrent(const UnitPtr& unit);  // only while nothing is selected
  void addNewCheck();
  void deleteCheck();

  // What a unit is worth in a check, and in the order panel.
  static double worthInCheck(const Unit& unit);
  static double worthInPanel(const Unit& unit);
  double checkTotal(int index) const;
  // The request: one list per check holding units, in check order; one entry per unit.
  QList<QList<SplitItemRequest>> requests() const;

 private:
  QList<UnitPtr> _units;
  QList<Check> _checks;
  QList<UnitPtr> _selected;
  int _current = 0;
};

// The split by amounts, in cents: every check's amount, the total and what is left of it.
class SplitCustomModel {
 public:
  static inline const QString kExceeds = QStringLiteral("The split amount you entered exceeds the amount available");

  explicit SplitCustomModel(qint64 totalCents) : _total(totalCents), _remaining(totalCents) {}

  qint64 total() const { return _total; }
  void setTotal(qint64 cents);
  qint64 remaining() const { return _remaining; }
  const QList<qint64>& amounts() const { return _amounts; }
  qint64 entry() const { return _entry; }

  // A key of the pad, a MoneyEntry amount: a digit or "00" appends, "back" drops the last digit,
  // "clear" empties it; a key past the amount's limit is refused.
  void key(const QString& key);
  // The entry as a check. A message when it is above what is left; nothing for 0 or when nothing
  // is left.
  std::optional<QString> add();
  // What is left as a check. Nothing is added when nothing is left; when the checks come to more
  // than the total (the order's total dropped under them), nothing is added and the excess is
  // said.
  std::optional<QString> addRemainder();
  // The checks come to more than the total.
  bool over() const { return _remaining < 0; }
  // "The checks come to $2.00 more than the order's total: remove or change a check".
  static QString overText(qint64 excessCents);
  void remove(int index);
  // Whether the amounts add up to the total, to the cent.
  bool addsUp() const;
  // "$ 1,234.56".
  static QString entryText(qint64 cents);

 private:
  void _recompute();
  qint64 _total;
  qint64 _remaining;
  QList<qint64> _amounts;
  qint64 _entry = 0;
};

}  // namespace handpos
