#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "models/dto/split/split_tracker_dto.h"
#include "models/order/order.h"
#include "models/store/order/order_requests.h"

struct Data;

namespace landscape {

// The ways the split-check page divides an order, in the order of its tabs.
enum class ESplitMethod { evenly, seat, item, custom };
// "ESplitMethod." and the value's name.
QString toString(ESplitMethod method);

// The tabs the split-check page offers for an order, and the one selected first.
struct SplitCheckTabs {
  bool evenly = false;
  bool seat = false;
  bool item = false;
  bool custom = false;
  ESplitMethod first = ESplitMethod::evenly;

  QList<ESplitMethod> offered() const;
};

// What the split-check page sends on confirmation, for as long as it is shown. The views write
// into it; the page reads it when a confirm button is pressed.
struct SplitCheckParams {
  ESplitMethod splitMethod = ESplitMethod::evenly;
  qint64 evenlyCount = 0;
  QList<double> customAmounts;               // dollars, one per check, in entry order
  QList<SplitOrderTrackerDto> itemChecks;     // the checks of an item split with their units
};

// One row of a check preview (the evenly and seat previews): a break rule or a line with its
// quantity, name, sub-line texts and amount.
struct SplitPreviewRow {
  bool breakLine = false;
  QString lineId;
  QString quantity;
  QString name;
  QStringList subLines;
  QString amount;
};

// One row of the item split's original-order panel: a break rule or one assignable unit with
// its own share of the line in cents (the shares of a line add up to the line exactly).
struct SplitUnitRow {
  bool breakLine = false;
  SplitItemTrackerDto::Ptr unit;  // null for a break rule
  qint64 amountCents = 0;
};

// The arithmetic of the split-check page and its views, without widgets. Money is worked in
// whole cents and turned into dollars at the edge.
class SplitCheckRules {
 public:
  // Whole cents of a dollar amount, rounded as the money rounding does.
  static qint64 cents(double dollars);
  static double dollars(qint64 cents) { return double(cents) / 100.0; }

  // --- the page ---
  // A custom order offers only the custom tab; an order of a split group offers evenly and item;
  // any other order evenly, item and custom. Seat is offered beside them when the order has
  // more than two seats (the shared seat and one guest are not enough).
  static SplitCheckTabs offeredTabs(const Order& order);
  // The number of checks an even split starts from: the order's guests, at least 2.
  static qint64 evenlyStartCount(const Order& order);
  // The largest number the count picker offers: 24 for a store that orders by seat, else 99.
  static int evenlyMaxCount(const Data* data);
  // The units of an item split that the order holds: a line already shared counts once, any
  // other line by its quantity. Deleted lines and break lines hold nothing to assign.
  static qint64 orderUnitCount(const Order& order);
  // The units given to the checks; a unit on two checks counts twice.
  static qint64 assignedUnitCount(const QList<SplitOrderTrackerDto>& checks);
  // The item split's body: one list per check in check order, empty checks included, one
  // request per unit with the unit's line id and share count.
  static QList<QList<SplitItemRequest>> itemRequests(const QList<SplitOrderTrackerDto>& checks);

  // --- the evenly view ---
  // A line's share of N checks, brought to cents.
  static qint64 evenlyShareCents(const OrderDetail& line, qint64 n);
  // One preview check's subtotal: the rounded shares of every line that is not deleted (break
  // lines included); no remainder cent goes to any check.
  static qint64 evenlySubtotalCents(const Order& order, qint64 n);
  // The preview rows of one seat: deleted lines left out, break lines as rules.
  static QList<SplitPreviewRow> evenlyRows(const OrderSeat& seat, qint64 n, qint64 language);

  // --- the seat view ---
  // The seats by ascending seat number; the first is the seat shared by the table.
  static QList<OrderSeat::Ptr> sortedSeats(const Order& order);
  // The subtotal of the guest seat at `position` of the sorted seats: its own lines whole and
  // each shared line's share of the guest seats brought to cents. Deleted lines count in
  // neither part, as on the evenly view.
  static qint64 seatSubtotalCents(const QList<OrderSeat::Ptr>& seats, qsizetype position);
  // The rows of one seat: `sharedBy` is the number of guest seats a shared line is divided
  // among (0: the seat's own lines, shown whole).
  static QList<SplitPreviewRow> seatRows(const OrderSeat& seat, qint64 sharedBy, qint64 language);

  // --- the item view ---
  // The rows of the original-order panel: for each seat and line in order, a rule for a break
  // line and the line's units otherwise (deleted lines give none).
  static QList<SplitUnitRow> unitRows(const Order& order);
  // The share of unit `index` of `count` units of a line of `lineCents`: the line divided in
  // whole cents, the cents left over going one each to the first units.
  static qint64 unitShareCents(qint64 lineCents, qint64 count, qint64 index);
  // The item's name, and " (variant)" when the line has one.
  static QString itemName(const OrderDetail& line, qint64 language);
  // The modifier, special-request and combo texts of a unit row, each list joined with ", "
  // without parentheses; a list that is empty gives no text.
  static QStringList unitSubLines(const OrderDetail& line, qint64 language);

 private:
  // The preview texts of the sub-lines: requests, modifiers, combo items, each with its price
  // when above 0 and its count when above 1.
  static QStringList _previewSubLines(const OrderDetail& line, qint64 language);
};

// The amounts of a custom split, in whole cents: the order's total, the checks entered so far
// and what is left of the total. What is left is always the total less the checks, counted in
// cents, so three checks of 15.30 use up 45.90 exactly.
class SplitCustomAmounts {
 public:
  enum class AddResult { added, exceedsRemaining, nothingRemaining, zero };

  explicit SplitCustomAmounts(qint64 totalCents = 0) : _total(totalCents) {}

  qint64 totalCents() const { return _total; }
  qint64 remainingCents() const;
  const QList<qint64>& checks() const { return _checks; }
  // The checks in dollars, as the split request sends them.
  QList<double> amounts() const;

  // The entered amount as one more check, unless it exceeds what is left, nothing is left or it
  // is not above 0 (tested in that order).
  AddResult add(qint64 cents);
  // What is left as the last check; false when nothing is left.
  bool takeRemainder();
  // Drops the check at that position; what it held is left again.
  void remove(qsizetype position);

 private:
  qint64 _total = 0;
  QList<qint64> _checks;
};

}  // namespace landscape
