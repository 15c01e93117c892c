/*
 * Checks the all-orders holder against the fake store server: its first state, the switches that
 * start from stored preferences, filtering and sorting, and the date range sent with a row
 * request. Most of the tests load six rows with loadOrders, change a filter, the sort order, the
 * staff or a setting, and then compare the rows left in filteredOrders. The state keeps the loaded
 * rows in newOrders and the shown part of them in filteredOrders. A preference has to be stored
 * before the holder that starts from it is first read.
 */
#include "providers/all_order_provider/all_order_provider_test_support.h"

namespace {


TEST_F(AllOrderProviderTest, TheFirstStateHasNoFiltersAndNoRows) {
  const OrdersOverviewDTO& s = overview().state();
  EXPECT_EQ(s.orderType, "all");
  EXPECT_EQ(s.orderStatus, "all");
  EXPECT_EQ(s.search, "");
  EXPECT_EQ(s.dateRange, "now");
  EXPECT_FALSE(s.nameFilter);
  EXPECT_TRUE(s.isDescending);
  EXPECT_TRUE(s.newOrders.isEmpty());
  EXPECT_FALSE(s.rangeStart);
  EXPECT_FALSE(ShowScheduledOrdersOnly::read()->state());
  EXPECT_FALSE(ShowCurrentStaffOrders::read()->state());
  EXPECT_TRUE(ResetOrdersOverviewDateRange::read()->state());
}

TEST_F(AllOrderProviderTest, TheStoredSwitchesStartFromTheirPreferences) {
  for (const bool stored : {true, false}) {
    SCOPED_TRACE(stored);
    // Drops the holders built in the previous round. Without it the second round would still read
    // switches that started from true.
    Providers::reset();
    ASSERT_TRUE(LocalStorage::setShowCurrentStaffOrdersOnly(stored));
    ASSERT_TRUE(LocalStorage::setResetOrdersOverviewDateRange(stored));
    EXPECT_EQ(ShowCurrentStaffOrders::read()->state(), stored);
    EXPECT_EQ(ResetOrdersOverviewDateRange::read()->state(), stored);
    EXPECT_FALSE(ShowScheduledOrdersOnly::read()->state());
  }
}

TEST_F(AllOrderProviderTest, FiltersAndSortOrder) {
  run(overview().loadOrders());
  // Six rows are loaded, yet the unfiltered list below has four: c has the status "combined" and d
  // is a split check.
  ASSERT_EQ(overview().state().newOrders.size(), 6);
  using F = AllOrderProvider::Filters;
  struct Case {
    const char* name;
    F filters;
    QList<QString> expected;
  };
  // Combined and split checks stay hidden throughout; order numbers sort as texts, descending.
  const QList<Case> cases{
      {"nothing filtered", F{}, {"b", "e", "a", "f"}},
      {"a phone written with brackets, blanks and dashes", F{.search = "(626) 555-12"}, {"a"}},
      {"only punctuation matches every row", F{.search = "()- ."}, {"b", "e", "a", "f"}},
      {"a name in another case", F{.search = "ALICE"}, {"a"}},
      {"part of an order number", F{.search = "10"}, {"a", "f"}},
      {"the search does not run across fields", F{.search = "wong105"}, {}},
      {"a status", F{.orderStatus = "paid"}, {"b"}},
      {"a status of the hidden rows", F{.orderStatus = "combined"}, {}},
      {"the first letter of the name", F{.nameFilter = "a"}, {"e", "a"}},
      {"an empty letter filters nothing", F{.nameFilter = ""}, {"b", "e", "a", "f"}},
      {"online orders whatever their type", F{.orderType = "online"}, {"b"}},
      {"an order type", F{.orderType = "to go"}, {"a", "f"}},
      {"one of the payment types", F{.paymentTypes = QList<QString>{"Cash"}}, {"b", "e"}},
      {"a payment type nobody paid with", F{.paymentTypes = QList<QString>{"Gift Card"}}, {}},
      {"ascending as texts", F{.isDescending = false}, {"f", "a", "e", "b"}},
      {"filters together", F{.orderType = "delivery", .paymentTypes = QList<QString>{"Cash"}, .search = "555"}, {"e"}},
  };
  // Each filter is spelled out because an absent one keeps the state's value, so applying F{}
  // would leave the previous case's filters in place. Designated initialisers have to follow the
  // order in which the members are declared.
  const F none{.isDescending = true, .nameFilter = "", .orderStatus = "all", .orderType = "all",
               .paymentTypes = QList<QString>{}, .search = ""};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    overview().applyFilters(none);  // each case starts from no filters
    overview().applyFilters(c.filters);
    EXPECT_EQ(shown(), c.expected);
  }
  // A missing argument keeps the state's value.
  overview().applyFilters(none);
  overview().applyFilters(F{.search = "a"});
  // The search for "a" left e and a. The type "to go" now drops e, which is a delivery, and the
  // search still holds although this call doesn't name it.
  overview().applyFilters(F{.orderType = "to go"});
  EXPECT_EQ(overview().state().search, "a");
  EXPECT_EQ(shown(), QList<QString>{"a"});
  overview().toggleSortOrder();
  EXPECT_FALSE(overview().state().isDescending);
}

TEST_F(AllOrderProviderTest, KeystrokesKeepEveryShownRowWholeAndLeaveAWatchersCopyAlone) {
  run(overview().loadOrders());
  auto names = [](const QList<SimpleOrder>& rows) {
    QList<QString> out;
    for (const SimpleOrder& o : rows) out.append(o.customerName + "/" + o.customerPhone + "/" + o.orderNumber);
    return out;
  };
  const QList<QString> all{"bob//99", "ann's cafe/5550000/7", "Alice Wong/6265551234/105", "//1000"};
  EXPECT_EQ(names(overview().state().filteredOrders), all);
  // QList copies share their data until one of them is written to, so narrowing the holder's list
  // must not write through to this copy. The last assertion compares it with the full list.
  const QList<SimpleOrder> kept = overview().state().filteredOrders;  // a watcher's own copy
  struct Step {
    const char* typed;
    QList<QString> expected;
  };
  // The steps narrow and widen in turn. Going from "al" back to "a" has to bring e back, which
  // works only if the rows are filtered from the loaded ones and not from those last shown. "a."
  // finds the same rows as "a" because punctuation is dropped.
  const QList<Step> steps{
      {"a", {"ann's cafe/5550000/7", "Alice Wong/6265551234/105"}},
      {"al", {"Alice Wong/6265551234/105"}},
      {"a", {"ann's cafe/5550000/7", "Alice Wong/6265551234/105"}},
      {"a.", {"ann's cafe/5550000/7", "Alice Wong/6265551234/105"}},
      {"b", {"bob//99"}},
      {"", all},
      {"55", {"ann's cafe/5550000/7", "Alice Wong/6265551234/105"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.typed);
    overview().applyFilters({.search = step.typed});
    EXPECT_EQ(names(overview().state().filteredOrders), step.expected);
  }
  // The search is still "55", so two rows change places: as texts, "105" comes before "7".
  overview().toggleSortOrder();
  EXPECT_EQ(names(overview().state().filteredOrders),
            (QList<QString>{"Alice Wong/6265551234/105", "ann's cafe/5550000/7"}));
  EXPECT_EQ(names(kept), all);
}

TEST_F(AllOrderProviderTest, CombinedAndSplitChecksShowWhenTheTerminalSettingSaysSo) {
  PosTerminalSetting setting;
  setting.generalSetting.order.showCombinedSplits = true;
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  run(overview().loadOrders());
  EXPECT_EQ(shown(), (QList<QString>{"b", "e", "d", "c", "a", "f"})) << "the split check shows as \"120 - 2\"";
  // Blanks and dashes don't count in the shown number either: "120 - 2" is searched as "1202". The
  // number the row was sent with, 121, would not match.
  overview().applyFilters({.search = "1202"});
  EXPECT_EQ(shown(), QList<QString>{"d"});
}

TEST_F(AllOrderProviderTest, TheStaffSwitchKeepsTheSignedInStaffMembersRows) {
  ASSERT_TRUE(LocalStorage::setShowCurrentStaffOrdersOnly(true));  // the switch starts from its preference
  run(overview().loadOrders());
  EXPECT_EQ(shown(), (QList<QString>{"e", "a"}));
  run(StaffService::read()->setStaff(std::nullopt));
  overview().applyFilters();
  // Rows b, c and d have no server, but c and d stay hidden as a combined order and a split check,
  // which leaves b.
  EXPECT_EQ(shown(), QList<QString>{"b"}) << "nobody signed in: the rows without a server";
  ShowCurrentStaffOrders::read()->setShowCurrentStaffOrders(false);
  EXPECT_FALSE(LocalStorage::showCurrentStaffOrdersOnly());
  overview().applyFilters();
  EXPECT_EQ(shown(), (QList<QString>{"b", "e", "a", "f"}));
}

TEST_F(AllOrderProviderTest, DateRangesAndTheRowsRequestedForThem) {
  const QString closeOut = QStringLiteral("2026-12-15 04:00:00.000");
  // One day after the fixture's clock, which stands at 2026-12-16 15:30. A range without dates of
  // its own ends there, not at the present moment.
  const QString tomorrowNow = QStringLiteral("2026-12-17 15:30:00.000");
  struct Case {
    const char* name;
    std::optional<QString> range;
    QString start;
    QString end;
    QString stored;
    bool hasDates;
  };
  const QList<Case> cases{
      {"today", QStringLiteral("today"), "2026-12-16 00:00:00.000", "2026-12-17 00:00:00.000", "today", true},
      {"yesterday", QStringLiteral("yesterday"), "2026-12-15 00:00:00.000", "2026-12-16 00:00:00.000", "yesterday", true},
      {"the seven days before today, today left out", QStringLiteral("last7"), "2026-12-09 00:00:00.000",
       "2026-12-16 00:00:00.000", "last7", true},
      {"now: since the last close-out", QStringLiteral("now"), closeOut, tomorrowNow, "now", false},
      {"no range is now", std::nullopt, closeOut, tomorrowNow, "now", false},
      {"an unknown range is now", QStringLiteral("week"), closeOut, tomorrowNow, "week", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Requests of the previous case would otherwise count in the close-out check at the end of the
    // loop.
    server->clearRequests();
    run(overview().loadOrdersByDateRange(c.range));
    EXPECT_EQ(lastRange(), std::make_pair(c.start, c.end));
    // An unknown range is kept as given: "week" stays in the state although the request covers the
    // same time as "now".
    EXPECT_EQ(overview().state().dateRange, c.stored);
    EXPECT_EQ(overview().state().rangeStart.has_value(), c.hasDates);
    EXPECT_EQ(overview().state().newOrders.size(), 6);
    // The close-out time is requested just for the ranges without dates, so the request list is
    // empty exactly when hasDates is true.
    EXPECT_EQ(server->requests("GET", "/api/report/last-closeout-time").isEmpty(), c.hasDates);
  }
}

}  // namespace
