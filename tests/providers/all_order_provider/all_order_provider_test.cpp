#include "providers/all_order_provider/all_order_provider.h"

#include <gtest/gtest.h>

#include <memory>

#include "local_storage/local_storage.h"
#include "models/general/staff/staff.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/http/http_test_base.h"
#include "services/staff_service/staff_service.h"
#include "utils/async/fake_clock.h"
#include "utils/async/providers.h"
#include "services/staff_service/signed_in_staff.h"
#include "utils/json.h"

namespace {

struct Row {
  const char* id;
  const char* number;
  const char* name = "";
  const char* phone = "";
  const char* status = "open";
  const char* type = "to go";
  const char* origin = "";
  const char* parent = "";
  const char* server = "";
  QList<const char*> payments = {};
};

Json overviewRow(const Row& r) {
  Json payments = Json::array();
  for (const char* p : r.payments) payments.push_back(Json{{"paymentType", p}});
  Json out{{"id", r.id},
           {"orderStatus", r.status},
           {"orderType", r.type},
           {"orderNumber", r.number},
           {"createdTimeForDisplay", "2026-12-16T11:00:00"},
           {"created", "2026-12-16T11:00:00"},
           {"serverName", r.server},
           {"customerName", r.name},
           {"customerPhone", r.phone},
           {"origin", r.origin},
           {"paymentList", payments}};
  if (*r.parent) {
    out["orderGroupParent"] = r.parent;
    out["sequenceNumber"] = 2;
  }
  return out;
}

// The rows of the overview tests: a combined order (c) and a split check of it (d) among them.
Json storeRows() {
  return Json::array({
      overviewRow({.id = "a", .number = "105", .name = "Alice Wong", .phone = "6265551234", .server = "Ann"}),
      overviewRow({.id = "b",
                   .number = "99",
                   .name = "bob",
                   .status = "paid",
                   .type = "stay",
                   .origin = "Online Order",
                   .payments = {"Cash"}}),
      overviewRow({.id = "c", .number = "120", .name = "Carl", .status = "combined"}),
      overviewRow({.id = "d", .number = "121", .name = "Dana", .parent = "120"}),
      overviewRow({.id = "e",
                   .number = "7",
                   .name = "ann's cafe",
                   .phone = "5550000",
                   .type = "delivery",
                   .server = "Ann",
                   .payments = {"Credit Card", "Cash"}}),
      overviewRow({.id = "f", .number = "1000", .status = "voided", .server = "Ben"}),
  });
}

const QString kCloseOut = QStringLiteral("2026-12-15T04:00:00");

class AllOrderProviderTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    Providers::reset();
    StaffService::defineProvider();
    AllOrderProvider::defineProvider();
    signIn();
    server->reply("GET", "/api/report/last-closeout-time", FakeReply::text(kCloseOut));
    server->reply("GET", "/api/order/date", FakeReply::json(storeRows()));
  }
  void TearDown() override {
    Providers::reset();
    HttpTestBase::TearDown();
  }

  static void signIn() {
    run(StaffService::read()->setStaff(signedInStaff()));
  }
  static AllOrderProvider& overview() { return *AllOrderProvider::read(); }
  static QList<QString> shown() {
    QList<QString> ids;
    for (const SimpleOrder& o : overview().state().filteredOrders) ids.append(o.id);
    return ids;
  }
  // The range of the last row request, as sent.
  std::pair<QString, QString> lastRange(const QString& path = QStringLiteral("/api/order/date")) const {
    const std::optional<FakeRequest> r = server->last("GET", path);
    if (!r) return {};
    return {r->query("start").value_or(QString()), r->query("end").value_or(QString())};
  }

  // 2026-12-16 15:30 on the local clock.
  FakeClock clock{DateTime::fromFields(2026, 12, 16, 15, 30).epochMicros()};
  ScopedClock useClock{clock};
};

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
  const QList<SimpleOrder> kept = overview().state().filteredOrders;  // a watcher's own copy
  struct Step {
    const char* typed;
    QList<QString> expected;
  };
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
  overview().applyFilters({.search = "1202"});
  EXPECT_EQ(shown(), QList<QString>{"d"});
}

TEST_F(AllOrderProviderTest, TheStaffSwitchKeepsTheSignedInStaffMembersRows) {
  ASSERT_TRUE(LocalStorage::setShowCurrentStaffOrdersOnly(true));  // the switch starts from its preference
  run(overview().loadOrders());
  EXPECT_EQ(shown(), (QList<QString>{"e", "a"}));
  run(StaffService::read()->setStaff(std::nullopt));
  overview().applyFilters();
  EXPECT_EQ(shown(), QList<QString>{"b"}) << "nobody signed in: the rows without a server";
  ShowCurrentStaffOrders::read()->setShowCurrentStaffOrders(false);
  EXPECT_FALSE(LocalStorage::showCurrentStaffOrdersOnly());
  overview().applyFilters();
  EXPECT_EQ(shown(), (QList<QString>{"b", "e", "a", "f"}));
}

TEST_F(AllOrderProviderTest, DateRangesAndTheRowsRequestedForThem) {
  const QString closeOut = QStringLiteral("2026-12-15 04:00:00.000");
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
    server->clearRequests();
    run(overview().loadOrdersByDateRange(c.range));
    EXPECT_EQ(lastRange(), std::make_pair(c.start, c.end));
    EXPECT_EQ(overview().state().dateRange, c.stored);
    EXPECT_EQ(overview().state().rangeStart.has_value(), c.hasDates);
    EXPECT_EQ(overview().state().newOrders.size(), 6);
    EXPECT_EQ(server->requests("GET", "/api/report/last-closeout-time").isEmpty(), c.hasDates);
  }
}

TEST_F(AllOrderProviderTest, ACustomRangeRunsToNoonOfItsEndDayAndNamesTheDayAfter) {
  EXPECT_EQ(overview().getCustomDateRange(), "");
  run(overview().loadOrdersByDate(DateTime::fromFields(2024, 3, 1, 9, 15), DateTime::fromFields(2024, 3, 2)));
  EXPECT_EQ(lastRange(), std::make_pair(QStringLiteral("2024-03-01 09:15:00.000"), QStringLiteral("2024-03-02 12:00:00.000")));
  EXPECT_EQ(overview().state().dateRange, "custom");
  EXPECT_EQ(overview().getCustomDateRange(), "Mar 01, 2024 - Mar 03, 2024");

  // Choosing "custom" again loads the stored range once.
  server->clearRequests();
  run(overview().loadOrdersByDateRange(QStringLiteral("custom")));
  EXPECT_EQ(server->requests("GET", "/api/order/date").size(), 1);
  EXPECT_EQ(lastRange(), std::make_pair(QStringLiteral("2024-03-01 09:15:00.000"), QStringLiteral("2024-03-02 12:00:00.000")));

  // Without an end the load runs to now plus one day, and the label cannot be made.
  run(overview().loadOrdersByDate(DateTime::fromFields(2024, 3, 1), std::nullopt));
  EXPECT_EQ(lastRange().second, "2026-12-17 15:30:00.000");
  EXPECT_THROW(overview().getCustomDateRange(), std::logic_error);

  run(overview().loadOrdersByDateRange(QStringLiteral("today")));
  EXPECT_EQ(overview().getCustomDateRange(), "");
}

TEST_F(AllOrderProviderTest, ResetClearsTheRangeOnlyWhileItsSwitchIsOn) {
  struct Case {
    const char* name;
    bool resetRange;
    QString range;
    QList<QString> paymentTypes;
    bool staffSwitch;
    QString start;
  };
  const QList<Case> cases{
      {"switch on", true, "now", {}, false, "2026-12-15 04:00:00.000"},
      {"switch off", false, "today", {"Cash"}, true, "2026-12-16 00:00:00.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetOrdersOverviewDateRange::read()->setResetOrdersOverviewDateRange(c.resetRange);
    EXPECT_EQ(LocalStorage::resetOrdersOverviewDateRange(), c.resetRange);
    ShowCurrentStaffOrders::read()->setShowCurrentStaffOrders(true);
    run(overview().loadOrdersByDateRange(QStringLiteral("today")));
    overview().applyFilters({.nameFilter = "b", .orderStatus = "paid", .orderType = "stay",
                             .paymentTypes = QList<QString>{"Cash"}, .search = "bob"});
    int published = 0;
    const auto connection = QObject::connect(&overview(), &StateHolder::changed, [&] { ++published; });
    server->clearRequests();
    run(overview().reset());
    QObject::disconnect(connection);

    const OrdersOverviewDTO& s = overview().state();
    EXPECT_EQ(published, 1);
    EXPECT_EQ(s.search, "");
    EXPECT_EQ(s.orderStatus, "all");
    EXPECT_EQ(s.orderType, "all");
    EXPECT_FALSE(s.nameFilter);
    EXPECT_EQ(s.dateRange, c.range);
    EXPECT_EQ(s.paymentTypes, c.paymentTypes);
    EXPECT_EQ(ShowCurrentStaffOrders::read()->state(), c.staffSwitch);
    EXPECT_EQ(LocalStorage::showCurrentStaffOrdersOnly(), c.staffSwitch);
    EXPECT_EQ(lastRange().first, c.start);
  }
}

TEST_F(AllOrderProviderTest, TheScheduledSwitchAsksForTheScheduledRows) {
  server->reply("GET", "/v3/order/scheduled", FakeReply::json(Json::array({storeRows()[1]})));
  ShowScheduledOrdersOnly::read()->setState(true);
  run(overview().loadOrdersByDateRange(QStringLiteral("today")));
  EXPECT_TRUE(server->requests("GET", "/api/order/date").isEmpty());
  EXPECT_EQ(lastRange("/v3/order/scheduled"),
            std::make_pair(QStringLiteral("2026-12-16 00:00:00.000"), QStringLiteral("2026-12-17 00:00:00.000")));
  EXPECT_EQ(shown(), QList<QString>{"b"});
}

TEST_F(AllOrderProviderTest, AFailedLoadShowsNoRows) {
  run(overview().loadOrders());
  ASSERT_FALSE(overview().state().newOrders.isEmpty());
  struct Case {
    const char* name;
    const char* path;
    FakeReply reply;
  };
  const QList<Case> cases{
      {"the rows are not JSON", "/api/order/date", FakeReply::text("Server error", 500)},
      {"a row does not read", "/api/order/date", FakeReply::json(Json::array({Json{{"id", "x"}}}))},
      {"the close-out time is not a date", "/api/report/last-closeout-time", FakeReply::text("soon")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server->replyOnce("GET", c.path, c.reply);
    run(overview().loadOrders());
    EXPECT_TRUE(overview().state().newOrders.isEmpty());
    EXPECT_TRUE(overview().state().filteredOrders.isEmpty());
    run(overview().loadOrders());
    EXPECT_EQ(overview().state().newOrders.size(), 6) << "the next load reads again";
  }
}

TEST_F(AllOrderProviderTest, OnlyTheNewestOfOverlappingLoadsIsShown) {
  server->handle("GET", "/api/order/date", [](const FakeRequest& r) {
    // Today's rows come late, yesterday's at once.
    if (r.query("start")->startsWith("2026-12-16")) return FakeReply::json(Json::array({storeRows()[0]})).after(300);
    return FakeReply::json(Json::array({storeRows()[1]}));
  });
  QCoro::Task<> first = overview().loadOrdersByDateRange(QStringLiteral("today"));
  run(overview().loadOrdersByDateRange(QStringLiteral("yesterday")));
  run(std::move(first));
  EXPECT_EQ(overview().state().dateRange, "yesterday");
  EXPECT_EQ(shown(), QList<QString>{"b"});
}

TEST_F(AllOrderProviderTest, NameFirstLettersComeFromAllLoadedRows) {
  server->reply(
      "GET", "/api/order/date",
      FakeReply::json(Json::array({overviewRow({.id = "1", .number = "1", .name = "Anna"}),
                                   overviewRow({.id = "2", .number = "2", .name = "amy"}),
                                   overviewRow({.id = "3", .number = "3", .name = "Bob"}),
                                   overviewRow({.id = "4", .number = "4", .name = ""}),
                                   overviewRow({.id = "5", .number = "5", .name = "bea", .status = "combined"})})));
  run(overview().loadOrders());
  overview().applyFilters({.search = "anna"});
  EXPECT_EQ(overview().getNameFirstLetters(), (QList<QString>{"a", "b"}));
}

TEST(AllOrderProviderSearchTest, TheSearchTextIsReducedToLowerCaseLettersAndDigits) {
  const QList<std::pair<QString, std::string>> cases{
      {"(626) 555-1234", "6265551234"}, {"O'Brien", "obrien"}, {"", ""}, {"#105 - 2", "1052"}, {"Zoë", "zo"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in.toStdString());
    EXPECT_EQ(AllOrderProvider::reduceSearchText(in), out);
  }
}

}  // namespace
