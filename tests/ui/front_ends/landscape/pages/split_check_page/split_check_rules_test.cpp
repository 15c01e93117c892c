// The arithmetic of the split-check page without widgets: the tabs an order offers, the even
// and seat shares, the units of an item split and the amounts of a custom split, as tables.
#include "ui/front_ends/landscape/pages/split_check_page/split_check_rules.h"

#include <gtest/gtest.h>

#include "models/store/data/data.h"
#include "utils/json.h"

using namespace landscape;

namespace {

// By default a line is neither deleted, shared nor a break line; the tests set deletedBy,
// splitCount or breakLine on the JSON before it is parsed.
Json _rulesLine(const QString& id, qint64 quantity, double amount) {
  return Json{{"id", id.toStdString()}, {"menuItemID", 1001}, {"quantity", quantity}, {"subtotalAmount", amount},
              {"breakLine", false}, {"splitCount", 1}};
}

Json _rulesSeat(qint64 number, Json lines) { return Json{{"seat", number}, {"detailsList", std::move(lines)}}; }

// The guests, the group and the custom flag are left out here, so a test that needs them sets them
// on the parsed order.
Order _rulesOrder(Json seats) {
  Json o{{"id", "o1"}, {"orderStatus", "open"}, {"orderType", "stay"}, {"seatList", std::move(seats)}};
  return *Order::fromJson(o);
}

}  // namespace

TEST(SplitCheckRules, TheTabsFollowTheOrdersKindGroupAndSeats) {
  // The seats are empty because the tabs depend on how many seats there are, not on what was
  // ordered.
  const Json fourSeats = Json::array({_rulesSeat(0, Json::array()), _rulesSeat(1, Json::array()), _rulesSeat(2, Json::array()),
                                      _rulesSeat(3, Json::array())});
  const Json twoSeats = Json::array({_rulesSeat(0, Json::array()), _rulesSeat(1, Json::array())});
  // A group of std::nullopt leaves the order's field unset while "" sets an empty string; both
  // must offer the custom tab. The custom flag outweighs the seats, and a real group takes only
  // the custom tab away.
  const struct {
    const char* name;
    Json seats;
    std::optional<bool> isCustom;
    std::optional<std::string> group;
    QList<ESplitMethod> offered;
    ESplitMethod first;
  } rows[] = {
      {"a custom order with four seats offers custom only", fourSeats, true, std::nullopt, {ESplitMethod::custom},
       ESplitMethod::custom},
      {"a check of a group offers evenly, seat and item", fourSeats, false, "g1",
       {ESplitMethod::evenly, ESplitMethod::seat, ESplitMethod::item}, ESplitMethod::evenly},
      {"an empty group counts as none", fourSeats, std::nullopt, "",
       {ESplitMethod::evenly, ESplitMethod::seat, ESplitMethod::item, ESplitMethod::custom}, ESplitMethod::evenly},
      {"two seats are not enough for the seat tab", twoSeats, std::nullopt, std::nullopt,
       {ESplitMethod::evenly, ESplitMethod::item, ESplitMethod::custom}, ESplitMethod::evenly},
      {"a group of two seats", twoSeats, std::nullopt, "g2", {ESplitMethod::evenly, ESplitMethod::item}, ESplitMethod::evenly},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Order order = _rulesOrder(row.seats);
    order.isCustom = row.isCustom;
    if (row.group) order.orderGroupID = QString::fromStdString(*row.group);
    const SplitCheckTabs tabs = SplitCheckRules::offeredTabs(order);
    // The lists are compared in order, so this also fixes the sequence of the tabs.
    EXPECT_EQ(tabs.offered(), row.offered);
    EXPECT_EQ(tabs.first, row.first);
  }
  EXPECT_EQ(toString(ESplitMethod::item), "ESplitMethod.item");
}

// Fewer than two checks is no split, so 0 and 1 guests both start at 2. The start count looks at
// the order alone: 30 guests give 30, even though the picker stops at 24 when the store orders by
// seat.
TEST(SplitCheckRules, TheEvenCountStartsFromTheGuestsAndThePickerStopsByTheDisplaySetting) {
  for (const auto& [guests, count] : {std::pair{0, 2}, std::pair{1, 2}, std::pair{5, 5}, std::pair{30, 30}}) {
    SCOPED_TRACE(guests);
    Order order = _rulesOrder(Json::array());
    order.numOfGuest = guests;
    EXPECT_EQ(SplitCheckRules::evenlyStartCount(order), count);
  }
  // No data, no display setting and a setting that is off all give the same limit of 99; only
  // ordering by seat lowers it to 24.
  EXPECT_EQ(SplitCheckRules::evenlyMaxCount(nullptr), 99) << "without store data";
  Data data;
  EXPECT_EQ(SplitCheckRules::evenlyMaxCount(&data), 99) << "without a display setting";
  data.posDisplaySetting = PosDisplaySetting{};
  data.posDisplaySetting->orderBySeat = false;
  EXPECT_EQ(SplitCheckRules::evenlyMaxCount(&data), 99);
  data.posDisplaySetting->orderBySeat = true;
  EXPECT_EQ(SplitCheckRules::evenlyMaxCount(&data), 24);
}

// Each line's share is rounded before the sum; deleted lines count nowhere; a break line adds
// its own share.
TEST(SplitCheckRules, EvenSharesAreRoundedLineByLine) {
  Json deleted = _rulesLine("d2", 1, 5.0);
  deleted["deletedBy"] = "Manager";
  // This break line has an amount of its own, 0.50, to show that it counts in the sum: 50 / 3 is
  // 16.67 and rounds to 17 cents.
  Json rule = _rulesLine("d3", 1, 0.5);
  rule["breakLine"] = true;
  const Order order = _rulesOrder(Json::array({_rulesSeat(0, Json::array({_rulesLine("d1", 1, 10.0), deleted, rule}))}));
  // 1000 / 3 is 333.33 and rounds down to 333.
  EXPECT_EQ(SplitCheckRules::evenlyShareCents(*order.seatList[0]->detailsList[0], 3), 333);
  // A deleted line that was counted would add 500 / 3, or 167 cents, to this sum.
  EXPECT_EQ(SplitCheckRules::evenlySubtotalCents(order, 3), 333 + 17);
  const QList<SplitPreviewRow> rows = SplitCheckRules::evenlyRows(*order.seatList[0], 3, 1);
  ASSERT_EQ(rows.size(), 2) << "the deleted line is not shown";
  // The star marks a quantity of which the check carries only a share.
  EXPECT_EQ(rows[0].quantity, "1*");
  EXPECT_EQ(rows[0].amount, "$3.33");
  // The break line keeps its row in the preview; only the deleted line is dropped.
  EXPECT_TRUE(rows[1].breakLine);
}

TEST(SplitCheckRules, PreviewSubLinesCarryTheirPriceAndCount) {
  Json line = _rulesLine("d1", 1, 12.0);
  // The same modifier twice: once free and single, so nothing is added to its name, and once with
  // a price and a count.
  line["modifierList"] = Json::array({Json{{"modifierItemID", 7}, {"quantity", 1}, {"totalAmount", 0}},
                                      Json{{"modifierItemID", 7}, {"quantity", 2}, {"totalAmount", 1.5}}});
  const Order order = _rulesOrder(Json::array({_rulesSeat(0, Json::array({line}))}));
  const QStringList subs = SplitCheckRules::evenlyRows(*order.seatList[0], 2, 1)[0].subLines;
  ASSERT_EQ(subs.size(), 2);
  EXPECT_FALSE(subs[0].contains("(")) << subs[0].toStdString();
  // The price is the modifier's total as it stands. It is divided neither by its quantity of 2 nor
  // by the two checks, which would show $0.75.
  EXPECT_TRUE(subs[1].endsWith(" ($1.50) x2")) << subs[1].toStdString();
}

// Guest seats take the shared seat's lines divided among them, each share rounded; deleted
// lines count in no seat's subtotal, shared or own.
TEST(SplitCheckRules, SeatSubtotalsShareTheFirstSeatAndLeaveDeletedLinesOut) {
  Json deletedShared = _rulesLine("s2", 1, 9.0);
  deletedShared["deletedBy"] = "Manager";
  Json deletedOwn = _rulesLine("g2", 1, 4.0);
  deletedOwn["deletedBy"] = "Manager";
  // The seats are given as 5, 0, 2, 3 so that the sorting has something to do.
  const Order order = _rulesOrder(Json::array({
      _rulesSeat(5, Json::array({_rulesLine("g5", 2, 7.0)})),
      _rulesSeat(0, Json::array({_rulesLine("s1", 1, 10.0), deletedShared})),
      _rulesSeat(2, Json::array({_rulesLine("g1", 1, 6.25), deletedOwn})),
      _rulesSeat(3, Json::array()),
  }));
  // Subtotals are asked for by position in this sorted list, not by seat number, so sorting has to
  // come first. Position 3 is seat 5 here.
  const QList<OrderSeat::Ptr> seats = SplitCheckRules::sortedSeats(order);
  ASSERT_EQ(seats.size(), 4);
  EXPECT_EQ(seats[0]->seat, 0);
  EXPECT_EQ(seats[1]->seat, 2);
  EXPECT_EQ(seats[3]->seat, 5);
  const struct {
    qsizetype position;
    qint64 cents;
  } rows[] = {{1, 333 + 625}, {2, 333}, {3, 333 + 700}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.position);
    EXPECT_EQ(SplitCheckRules::seatSubtotalCents(seats, row.position), row.cents);
  }
  // The second argument is the number of guests the lines are divided among; the 0 passed for a
  // guest's own seat below leaves the lines whole.
  const QList<SplitPreviewRow> shared = SplitCheckRules::seatRows(*seats[0], 3, 1);
  ASSERT_EQ(shared.size(), 1);
  EXPECT_EQ(shared[0].quantity, "1*");
  EXPECT_EQ(shared[0].amount, "$3.33");
  const QList<SplitPreviewRow> own = SplitCheckRules::seatRows(*seats[3], 0, 1);
  EXPECT_EQ(own[0].quantity, "2") << "an own line has no star";
  // The amount is that of the whole line of 2, not of one unit.
  EXPECT_EQ(own[0].amount, "$7.00");
}

// A line of 3 gives three units, a shared line one; deleted lines and break lines give none,
// so an order with a break line can be assigned completely.
TEST(SplitCheckRules, UnitsLeaveOutDeletedAndBreakLines) {
  Json shared = _rulesLine("d2", 2, 8.0);
  shared["splitCount"] = 2;
  Json rule = _rulesLine("d3", 1, 0);
  rule["breakLine"] = true;
  Json deleted = _rulesLine("d4", 2, 5.0);
  deleted["deletedBy"] = "Manager";
  // A quantity of 0 gives no unit, even with a split count that would otherwise mark the line as
  // shared.
  Json zero = _rulesLine("d5", 0, 0);
  zero["splitCount"] = 3;
  const Order order = _rulesOrder(Json::array({_rulesSeat(0, Json::array({_rulesLine("d1", 3, 9.0), shared, rule, deleted, zero}))}));
  const QList<SplitUnitRow> rows = SplitCheckRules::unitRows(order);
  // Three rows for d1, one for the shared d2 and one for the break line; d4 is deleted and d5 has
  // no quantity.
  ASSERT_EQ(rows.size(), 5);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i].unit->id(), "d1");
  EXPECT_EQ(rows[3].unit->id(), "d2");
  EXPECT_TRUE(rows[4].breakLine);
  // A break line has a row but no unit, so code that walks the rows must check for it before using
  // the unit.
  EXPECT_EQ(rows[4].unit, nullptr);
  // The break line is not counted. If it were, the assigned units could never reach the order's
  // count.
  EXPECT_EQ(SplitCheckRules::orderUnitCount(order), 4);

  // One unit on two checks counts twice; an empty check stays in the request.
  SplitOrderTrackerDto first{.checkNumber = "1", .units = {}};
  SplitOrderTrackerDto second{.checkNumber = "2", .units = {}};
  SplitOrderTrackerDto third{.checkNumber = "3", .units = {}};
  first.addUnit(rows[0].unit);
  first.addUnit(rows[3].unit);
  second.addUnit(rows[3].unit);
  // Two units on the first check, one on the second and none on the third; d2 is counted on both
  // of its checks.
  EXPECT_EQ(SplitCheckRules::assignedUnitCount({first, second, third}), 3);
  const QList<QList<SplitItemRequest>> body = SplitCheckRules::itemRequests({first, second, third});
  ASSERT_EQ(body.size(), 3);
  EXPECT_EQ(body[0].size(), 2);
  EXPECT_EQ(body[0][1].id, QString("d2"));
  // The number of checks that carry this unit. d2 is on two, so both of its entries say 2; the d1
  // unit below is on one check and says 1, although its line has two more units.
  EXPECT_EQ(body[0][1].splits, 2);
  EXPECT_EQ(body[1][0].splits, 2);
  EXPECT_EQ(body[0][0].splits, 1);
  // The empty check keeps its place, so the lists in the request still match the checks by
  // position.
  EXPECT_TRUE(body[2].isEmpty());
}

// Each unit of a line shows its own share, never the whole line: the line divided in whole
// cents with the cents left over on the first units, so a line's shares add up to it exactly.
TEST(SplitCheckRules, EachUnitCarriesItsOwnShareOfTheLine) {
  Json shared = _rulesLine("d3", 2, 8.0);
  shared["splitCount"] = 2;
  // For 3 units of 10.00, 1000 / 3 is 333 with 1 cent over, which goes to the first unit: 334 +
  // 333 + 333 = 1000. With 0.05 on 7 units the whole part is 0 and five units get a cent each. A
  // refund hands out its odd cent as a negative one: -34 - 33 - 33 = -100.
  const struct {
    const char* name;
    Json line;
    QList<qint64> cents;
  } rows[] = {
      {"2 x 6.95 gives 6.95 each, not 13.90", _rulesLine("d1", 2, 13.9), {695, 695}},
      {"3 units of 10.00: the odd cent on the first", _rulesLine("d2", 3, 10.0), {334, 333, 333}},
      {"7 units of 0.05: a cent each on the first five", _rulesLine("d4", 7, 0.05), {1, 1, 1, 1, 1, 0, 0}},
      {"a line already shared is one unit of the whole line", shared, {800}},
      {"a single unit keeps the line", _rulesLine("d5", 1, 4.99), {499}},
      {"a refund line splits the same way", _rulesLine("d6", 3, -1.0), {-34, -33, -33}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Order order = _rulesOrder(Json::array({_rulesSeat(0, Json::array({row.line}))}));
    QList<qint64> cents;
    for (const SplitUnitRow& unit : SplitCheckRules::unitRows(order)) cents.append(unit.amountCents);
    EXPECT_EQ(cents, row.cents);
  }
}

// The amounts of a custom split in cents: the steps of each row run in order and the checks
// and what is left are compared after the last one.
TEST(SplitCustomAmounts, ChecksAndWhatIsLeftAsATable) {
  using R = SplitCustomAmounts::AddResult;
  // The value means cents for an add and a position counted from 0 for a delete; a remainder step
  // ignores it. Only add steps have a result.
  struct Step {
    char op;  // 'a' add, 'r' remainder, 'd' delete
    qint64 value;
    std::optional<R> result;
  };
  // An amount of 0 has two answers: zero while something is left, nothingRemaining once all is
  // used up. One cent more than what is left is still exceedsRemaining, even when nothing is left.
  const struct {
    const char* name;
    qint64 total;
    QList<Step> steps;
    QList<qint64> checks;
    qint64 remaining;
  } rows[] = {
      {"three checks of 15.30 use up 45.90", 4590,
       {{'a', 1530, R::added}, {'a', 1530, R::added}, {'a', 1530, R::added}}, {1530, 1530, 1530}, 0},
      {"3.33 twice, then the remainder", 1000, {{'a', 333, R::added}, {'a', 333, R::added}, {'r', 0, std::nullopt}},
       {333, 333, 334}, 0},
      {"more than is left is refused", 1000, {{'a', 400, R::added}, {'a', 700, R::exceedsRemaining}}, {400}, 600},
      {"exactly what is left, then nothing more", 1000,
       {{'a', 1000, R::added}, {'a', 0, R::nothingRemaining}, {'a', 1, R::exceedsRemaining}, {'r', 0, std::nullopt}},
       {1000}, 0},
      {"zero is ignored", 1000, {{'a', 0, R::zero}}, {}, 1000},
      {"deleting the first of three gives its amount back", 1000,
       {{'a', 200, R::added}, {'a', 300, R::added}, {'a', 100, R::added}, {'d', 0, std::nullopt}}, {300, 100}, 600},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SplitCustomAmounts amounts(row.total);
    for (const Step& step : row.steps) {
      if (step.op == 'a') {
        // The result is read without a check, so each add step in the table must name one.
        EXPECT_EQ(amounts.add(step.value), *step.result);
      } else if (step.op == 'r') {
        // Turns what is left into one more check, 1000 - 333 - 333 = 334. With nothing left it
        // adds no check, which is why the fully used row still ends with the single 1000.
        amounts.takeRemainder();
      } else {
        // Later checks move up and the amount is free again: 200, 300, 100 without the first
        // leaves 300 and 100, and 1000 - 400 = 600.
        amounts.remove(step.value);
      }
    }
    EXPECT_EQ(amounts.checks(), row.checks);
    EXPECT_EQ(amounts.remainingCents(), row.remaining);
  }
  SplitCustomAmounts none(0);
  EXPECT_FALSE(none.takeRemainder()) << "nothing is left to take";
  SplitCustomAmounts dollars(4590);
  dollars.add(1530);
  // The sums are kept in whole cents; only this list is in dollars, the form the custom split
  // request sends.
  EXPECT_EQ(dollars.amounts(), QList<double>{15.3});
}
