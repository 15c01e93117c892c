/*
 * Checks how the summary report loads, filters, sorts and totals its orders. loadReport asks for
 * the last close-out time, uses it as the start of the period for the orders request, and also
 * fetches the payouts; filterReport then applies the filter holders to the loaded orders and
 * rebuilds the summary. The filters are global providers that the report reads only when it
 * filters, so a test sets them first and calls filterReport afterwards. Summing, sorting and time
 * matching are static and are tested without a server.
 */
#include "providers/summary_report_provider/summary_report.h"

#include <gtest/gtest.h>

#include <time.h>

#include "services/http/http_test_base.h"
#include "utils/async/fake_clock.h"
#include "utils/async/providers.h"
#include "support/scoped_zone.h"
#include "utils/json.h"

namespace {

// Sets TZ for the test's lifetime.
SummaryOrder::Ptr summaryRow(const char* number, const char* status, const char* type = "to go", double total = 10,
                             double paid = 10) {
  auto o = std::make_shared<SummaryOrder>();
  o->orderNumber = QString::fromLatin1(number);
  o->orderStatus = QString::fromLatin1(status);
  o->orderType = QString::fromLatin1(type);
  o->total = total;
  o->paid = paid;
  // The same tip and guest number on each row make those sums a count: a tips total of 4 means
  // that four orders were added.
  o->tip = 1;
  // Goes negative for an overpaid row: 10 less 15 gives -5.
  o->amountDue = total - paid;
  o->guestNum = 2;
  return o;
}

QList<QString> numbers(const QList<SummaryOrder::Ptr>& orders) {
  QList<QString> out;
  // A row without a number shows as "?", so it stays visible in a failed comparison.
  for (const auto& o : orders) out.append(o->orderNumber.value_or("?"));
  return out;
}

TimeRange range(int fromHour, int fromMinute, int toHour, int toMinute) {
  // The 2020 date carries no meaning, since slots are matched by time of day; the orders tested
  // against them are from 2024. An end earlier than the start, as in 22:00 to 2:00, makes a slot
  // across midnight.
  return TimeRange{.start = DateTime::fromFields(2020, 1, 1, fromHour, fromMinute),
                   .end = DateTime::fromFields(2020, 1, 1, toHour, toMinute)};
}

}  // namespace

class SummaryReportTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    // Clears what an earlier test may have left before the report and its filters are defined
    // anew.
    Providers::reset();
    SummaryReport::defineProviders();
  }
  void TearDown() override {
    Providers::reset();
    HttpTestBase::TearDown();
  }

  // A report holding `orders` as if loaded, filtered without ranges.
  std::shared_ptr<SummaryReport> loaded(const QList<SummaryOrder::Ptr>& orders, const Json& payouts = Json::array()) {
    // The answers must be in place before loadReport runs, as it requests them at once.
    server->reply("GET", "/api/report/last-closeout-time", FakeReply::json("2024-05-01 06:00:00.000"));
    Json list = Json::array();
    for (const auto& o : orders) list.push_back(o->toJson());
    server->reply("GET", "/api/report/summary/orders", FakeReply::json(list));
    server->reply("GET", "/api/payout", FakeReply::json(payouts));
    auto report = SummaryReport::read();
    run(report->loadReport());
    return report;
  }
};

TEST_F(SummaryReportTest, CountsAndSumsFollowMergedCombinedAndOverpaidRows) {
  auto merged = summaryRow("5", "paid");
  // The merged row's own total of 10 and type "to go" must not count; its two orders stand in for
  // it, one paid and one still open.
  merged->orders =
      QList<SummaryOrder::Ptr>{summaryRow("5a", "paid", "stay", 20, 20), summaryRow("5b", "open", "stay", 8, 0)};
  // A table name turns a "stay" order into a dine-in one, so 5a and 5b land in different counts.
  merged->orders->at(1)->tableName = QStringLiteral("T4");
  auto combined = summaryRow("6", "combined", "bar", 50, 50);
  auto overpaid = summaryRow("7", "paid", "pickup", 10, 15);
  auto voided = summaryRow("8", "void", "delivery", 30, 0);
  voided->surcharge = 2;
  auto stay = summaryRow("9", "open", "stay", 12, 4);
  stay->surcharge = 0.5;

  const Summary s = SummaryReport::summarize({merged, combined, overpaid, voided, stay});
  EXPECT_EQ(s.allOrderCount, 6);  // the merged row counts its two orders
  // Paid are 5a and 7, open are 5b and 9. The combined order is neither, though it is part of the
  // count of 6.
  EXPECT_EQ(s.closeOrderCount, 2);
  EXPECT_EQ(s.openOrderCount, 2);
  EXPECT_EQ(s.voidOrderCount, 1);
  EXPECT_EQ(s.stayOrderCount, 2);   // 5a and 9: no table
  EXPECT_EQ(s.dineInOrderCount, 1);  // 5b has a table
  EXPECT_EQ(s.barOrderCount, 1);     // the combined order is counted by type
  // Would be 1 if the merged row itself were counted by its type.
  EXPECT_EQ(s.togoOrderCount, 0);
  EXPECT_EQ(s.pickupOrderCount, 1);
  EXPECT_EQ(s.deliveryOrderCount, 1);
  EXPECT_EQ(s.numberOfGuests, 10);  // each row's own guests, the merged row once
  // Left out are the combined order's 50 and the void order's 30, which has its own sum below.
  EXPECT_DOUBLE_EQ(*s.orderTotals, 20 + 8 + 10 + 12);
  EXPECT_DOUBLE_EQ(*s.paidAmount, 20 + 0 + 10 + 4);  // the overpaid order adds its total only
  // One each from 5a, 5b, 7 and 9; the combined and the void order add no tip.
  EXPECT_DOUBLE_EQ(*s.tipsAmount, 4);
  // Order 5b owes 8 and order 9 owes 12 less 4. The -5 of the overpaid order does not lower the
  // sum.
  EXPECT_DOUBLE_EQ(*s.unpaidAmount, 8 + 8);
  EXPECT_DOUBLE_EQ(*s.voidAmount, 30);
  // Comes from order 9 alone; the void order's surcharge of 2 is not added.
  EXPECT_DOUBLE_EQ(*s.surchargeAmount, 0.5);
}

TEST_F(SummaryReportTest, FiltersKeepTheMatchingRowsSortedByNumber) {
  // The rows leave some fields unset on purpose of the filters: d has no server, terminal,
  // platform or payments, and must drop out as soon as one of those filters is set.
  auto a = summaryRow("10", "paid", "stay");
  a->server = "Ann";
  a->terminal = "T1";
  a->platform = "web";
  a->payments = QList<QString>{"cash", "credit"};
  auto b = summaryRow("9", "void", "bar");
  b->server = "Bob";
  b->terminal = "T2";
  b->payments = QList<QString>{"gift card"};
  auto c = summaryRow("100", "open", "to go");
  c->server = "Ann";
  c->terminal = "T2";
  c->platform = "app";
  auto d = summaryRow("2", "paid", "pickup");
  auto report = loaded({a, b, c, d});
  // Compared as text, "10" and "100" would come before "2".
  EXPECT_EQ(numbers(*report->state().orders), (QList<QString>{"2", "9", "10", "100"}));

  struct Row {
    const char* name;
    std::function<void()> set;
    QList<QString> kept;
  };
  // Values within one filter are alternatives, so "Ann" or "Zed" keeps Ann's orders, and an order
  // paid by cash and credit matches "credit". Different filters must all match, as the last row
  // shows.
  const QList<Row> rows{
      {"terminal", [] { SummaryTerminalFilter::read()->setState({"T2"}); }, {"9", "100"}},
      {"server", [] { SummaryServerFilter::read()->setState({"Ann", "Zed"}); }, {"10", "100"}},
      {"order type", [] { SummaryOrderTypeFilter::read()->setState({"bar", "pickup"}); }, {"2", "9"}},
      {"payment", [] { SummaryPaymentFilter::read()->setState({"credit", "gift card"}); }, {"9", "10"}},
      {"status", [] { SummaryOrderStatusFilter::read()->setState("paid"); }, {"2", "10"}},
      {"platform", [] { SummaryPlatformFilter::read()->setState({"app"}); }, {"100"}},
      {"status and server", [] {
         SummaryOrderStatusFilter::read()->setState("open");
         SummaryServerFilter::read()->setState({"Ann"});
       }, {"100"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The holders keep their values between rows, so a filter from the row before would narrow
    // this one too.
    SummaryReport::resetFilters();
    r.set();
    report->filterReport();
    // The rows need orders that the previous filter had removed, so filtering has to start from
    // the loaded list each time and not from the last result.
    EXPECT_EQ(numbers(*report->state().orders), r.kept);
  }

  SummaryReport::resetFilters();
  SummaryOrderStatusFilter::read()->setState("void");
  report->filterReport();
  // The only row left is void, so it is counted but adds nothing to the totals.
  EXPECT_EQ(report->state().summary->orderTotals, 0.0);
  EXPECT_EQ(report->state().summary->voidOrderCount, 1);
}

TEST_F(SummaryReportTest, ResettingPutsEveryFilterBack) {
  SummaryOrderStatusFilter::read()->setState("void");
  SummaryPlatformFilter::read()->setState({"web"});
  SummaryTerminalFilter::read()->setState({"T1"});
  SummaryReport::resetFilters();
  // Status is a single value whose neutral setting is "all"; the other two are lists, where empty
  // means no restriction.
  EXPECT_EQ(SummaryOrderStatusFilter::read()->state(), "all");
  EXPECT_TRUE(SummaryPlatformFilter::read()->state().isEmpty());
  EXPECT_TRUE(SummaryTerminalFilter::read()->state().isEmpty());
}

TEST_F(SummaryReportTest, OrderNumbersSortAsNumbersAndOthersGoLast) {
  QList<SummaryOrder::Ptr> orders{summaryRow("100", "paid"), summaryRow("x7", "paid"), summaryRow("9", "paid"),
                                  summaryRow("", "paid"),    summaryRow("10", "paid"), summaryRow("-1", "paid")};
  SummaryReport::sortByOrderNumber(orders);
  // Negative numbers count as numbers. Those that are not numbers follow in text order: "x7" was
  // given before the empty one and ends up after it.
  EXPECT_EQ(numbers(orders), (QList<QString>{"-1", "9", "10", "100", "", "x7"}));
}

// A time slot keeps the orders placed inside its hours on any day of the range, a slot that
// crosses midnight keeps the late and the early ones, and a slot without an end is left out.
TEST_F(SummaryReportTest, TimeSlotsMatchTheTimeOfDayOnEachOrdersOwnDate) {
  const DateTime now = DateTime::fromFields(2024, 5, 1, 15, 0, 20);
  auto today = summaryRow("1", "paid");
  today->orderTime = DateTime::fromFields(2024, 5, 1, 12, 30);
  auto yesterday = summaryRow("2", "paid");
  yesterday->orderTime = DateTime::fromFields(2024, 4, 30, 12, 30);
  auto late = summaryRow("3", "paid");
  late->orderTime = DateTime::fromFields(2024, 4, 30, 23, 30);
  auto early = summaryRow("4", "paid");
  early->orderTime = DateTime::fromFields(2024, 5, 1, 1, 15);
  // Has no order time, so it passes only when no usable slot is set.
  auto untimed = summaryRow("5", "paid");
  struct Row {
    const char* name;
    std::optional<QList<TimeRange>> ranges;
    bool today, yesterday, late, early, untimed;
  };
  TimeRange open = range(11, 0, 14, 0);
  // Without an end the slot cannot be matched. It is ignored beside a complete slot, and if
  // nothing else is given, the orders pass as if there were no ranges.
  open.end.reset();
  // The flags follow the order of the struct: today 12:30, yesterday 12:30, late 23:30, early
  // 1:15, untimed. In the slot from 12:30 to 23:30 the first two sit on the start and are in,
  // while the late order sits on the end and is out.
  const QList<Row> rows{
      {"no ranges", std::nullopt, true, true, true, true, true},
      {"empty list", QList<TimeRange>{}, true, true, true, true, true},
      {"11:00 to 14:00, on both days", QList<TimeRange>{range(11, 0, 14, 0)}, true, true, false, false, false},
      {"14:00 to 15:00 and 12:00 to 13:00", QList<TimeRange>{range(14, 0, 15, 0), range(12, 0, 13, 0)}, true, true,
       false, false, false},
      {"22:00 to 02:00 crosses midnight", QList<TimeRange>{range(22, 0, 2, 0)}, false, false, true, true, false},
      {"a slot holds its start and not its end", QList<TimeRange>{range(12, 30, 23, 30)}, true, true, false, false, false},
      {"a range without an end is left out", QList<TimeRange>{range(14, 0, 15, 0), open}, false, false, false, false,
       false},
      {"only ranges without an end", QList<TimeRange>{open}, true, true, true, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(SummaryReport::isOrderInTimeRage(*today, r.ranges, now), r.today);
    EXPECT_EQ(SummaryReport::isOrderInTimeRage(*yesterday, r.ranges, now), r.yesterday);
    EXPECT_EQ(SummaryReport::isOrderInTimeRage(*late, r.ranges, now), r.late);
    EXPECT_EQ(SummaryReport::isOrderInTimeRage(*early, r.ranges, now), r.early);
    EXPECT_EQ(SummaryReport::isOrderInTimeRage(*untimed, r.ranges, now), r.untimed);
  }
  // An order at a slot's very start is in that slot and not in the one that ends then; the same
  // across midnight.
  auto atEleven = summaryRow("6", "paid");
  atEleven->orderTime = DateTime::fromFields(2024, 5, 1, 11, 0);
  EXPECT_TRUE(SummaryReport::isOrderInTimeRage(*atEleven, QList<TimeRange>{range(11, 0, 14, 0)}, now));
  EXPECT_FALSE(SummaryReport::isOrderInTimeRage(*atEleven, QList<TimeRange>{range(8, 0, 11, 0)}, now));
  auto atTen = summaryRow("7", "paid");
  // Sits exactly on the start of the slot across midnight, on the evening side.
  atTen->orderTime = DateTime::fromFields(2024, 4, 30, 22, 0);
  EXPECT_TRUE(SummaryReport::isOrderInTimeRage(*atTen, QList<TimeRange>{range(22, 0, 2, 0)}, now));
}

TEST_F(SummaryReportTest, ThePeriodRunsFromTheLastCloseOutToTomorrowByTheCalendar) {
  // The expected ends depend on a zone with clock changes; in a zone without them, adding 24 hours
  // would pass as well.
  ScopedZone zone("America/New_York");
  struct Row {
    const char* name;
    DateTime now;
    const char* end;
  };
  // The end is the same clock time on the next date. Adding 24 hours would give 14:00 on March 10
  // and 12:00 on November 3 instead of 13:00.
  const QList<Row> rows{
      {"an ordinary day", DateTime::fromFields(2024, 5, 1, 13, 45), "2024-05-02 13:45:00.000"},
      {"the eve of spring forward (23 hours)", DateTime::fromFields(2024, 3, 9, 13, 0), "2024-03-10 13:00:00.000"},
      {"the eve of fall back (25 hours)", DateTime::fromFields(2024, 11, 2, 13, 0), "2024-11-03 13:00:00.000"},
  };
  // Sent with a "T" between date and time; the period and the query below must show it with a
  // space.
  server->reply("GET", "/api/report/last-closeout-time", FakeReply::json("2024-03-09T05:00:00.000"));
  server->reply("GET", "/api/report/summary/orders", FakeReply::json(Json::array()));
  server->reply("GET", "/api/payout", FakeReply::json(Json::array()));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FakeClock clock(r.now.epochMicros());
    // Has to be in force before loadReport runs, because the end of the period is taken from the
    // current time.
    ScopedClock use(clock);
    auto report = std::make_shared<SummaryReport>();
    // Removes the previous row's requests, so that the orders request looked up below is this
    // row's.
    server->clearRequests();
    run(report->loadReport());
    EXPECT_EQ(report->periodStart(), "2024-03-09 05:00:00.000");
    EXPECT_EQ(report->periodEnd(), r.end);
    const FakeRequest sent = only("GET", "/api/report/summary/orders");
    EXPECT_EQ(sent.query("start_time"), "2024-03-09 05:00:00.000");
    EXPECT_EQ(sent.query("end_time"), QString::fromLatin1(r.end));
  }
}

TEST_F(SummaryReportTest, LoadingKeepsPayoutsOldestFirstAndAFailureKeepsTheState) {
  // Given out of order and with one payout lacking a time, which has to go after the timed ones.
  const Json payouts = Json::parse(R"([{"id":"p2","isDeleted":false,"payoutTime":"2024-05-01T14:00:00"},
                                                {"id":"p0","isDeleted":false},
                                                {"id":"p1","isDeleted":false,"payoutTime":"2024-05-01T09:00:00"}])");
  auto report = loaded({summaryRow("1", "paid")}, payouts);
  ASSERT_TRUE(report->state().payouts);
  QList<QString> ids;
  for (const Payout& p : *report->state().payouts) ids.append(p.id.value_or("?"));
  EXPECT_EQ(ids, (QList<QString>{"p1", "p2", "p0"}));
  EXPECT_EQ(report->state().summary->allOrderCount, 1);

  // Replaces the good answer set by loaded(), so the second load fails at the orders request.
  server->reply("GET", "/api/report/summary/orders", FakeReply::text("down", 500));
  EXPECT_THROW(run(report->loadReport()), ApiError);
  // The first load's order is still there: a failed load must not leave an empty or half-filled
  // report.
  EXPECT_EQ(numbers(*report->state().orders), QList<QString>{"1"});
}
