/*
 * The tests run the hourly poll of the store data, and the holder of the last sync time, on a fake
 * clock and a scripted server. Advancing the clock fires the timer of DataHourlySync, which
 * fetches /api/data; DataService takes over a payload that differs from the one in use, and the
 * kiosk's first load is then run again. A failed poll is posted to /api/log/error and the timer
 * keeps running. Providers, DataService, the data cache and the local settings are reached through
 * static calls, so the fixture sets them up before a test and clears the shared holders after it.
 */
#include "providers/data_hourly_sync_provider/data_hourly_sync.h"

#include <gtest/gtest.h>

#include "local_storage/store_data_cache.h"
#include "models/store/data/data.h"
#include "services/http/http_test_base.h"
#include "services/store/data/data_service.h"
#include "utils/async/fake_clock.h"
#include "utils/date_pattern.h"
#include "utils/async/future_holder.h"
#include "utils/async/providers.h"
#include "utils/json.h"

namespace {

// A payload that applying rearranges: its placed categories come out of order and are linked
// to their categories, so only a compare of linked payloads finds two equal ones equal.
Json payload(double price) {
  // Category 11 with orderIndex 2 stands before category 10 with orderIndex 1. The price goes into
  // both the placed item and the menu item, so payload(4.5) and payload(5.0) differ in two places.
  const Json placed = Json::array(
      {{{"menuID", 1}, {"menuCategoryID", 11}, {"orderIndex", 2},
        {"items", Json::array({{{"menuId", 1}, {"menuItemId", 1}, {"menuCategoryId", 11}, {"orderIndex", 1},
                                {"defaultPrice", price}}})}},
       {{"menuID", 1}, {"menuCategoryID", 10}, {"orderIndex", 1}, {"items", Json::array()}}});
  return {{"menus", Json::array({{{"id", 1}, {"active", true}, {"menuCategories", placed}}})},
          {"menuCategories", Json::array({{{"id", 10}, {"active", true}}, {{"id", 11}, {"active", true}}})},
          {"menuItems", Json::array({{{"id", 1}, {"defaultPrice", price}}})},
          {"branches", Json::array({{{"id", "b1"}, {"companyID", "c1"}, {"name", "Main"}}})}};
}

class DataHourlySyncTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    Providers::reset();
    DataService::resetForTesting();
    StoreDataCache::instance().clear();
    // A poll needs a stored branch: without one the timer fires but nothing is requested, as the
    // demo-mode test shows in its last part.
    EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = "b1", .companyID = "c1"}));
    EXPECT_TRUE(LocalStorage::setBranchId("b1"));
    // The window hook reads mainWindow when it is called, so a test can flip the field after
    // set-up. It captures the fixture, which is why TearDown replaces the hooks before the fixture
    // is destroyed.
    DataService::setHooks({.registerDevice = []() -> QCoro::Task<bool> { co_return true; },
                           .isMainWindow = [this] { return mainWindow; }});
    DataService::defineProvider();
    DataHourlySync::defineProvider();
    // The counter goes up when the provider is built, so kioskLoads tells how often the load was
    // started afresh.
    Providers::define("kioskHomeInitialLoadProvider", [this] {
      ++kioskLoads;
      return std::make_shared<FutureHolder<bool>>([]() -> QCoro::Task<bool> { co_return true; });
    });
    server->reply("POST", "/api/log/error", FakeReply::empty(200));
  }
  void TearDown() override {
    Providers::reset();
    DataService::setHooks({});
    DataService::resetForTesting();
    StoreDataCache::instance().clear();
    HttpTestBase::TearDown();
  }

  // Lets the poll that a tick started finish.
  void tick() {
    clock.advance(DataHourlySync::kPeriodMs);
    settle(200);
  }
  int dataRequests() const { return server->requests("GET", "/api/data").size(); }
  QList<QString> errorLines() const {
    QList<QString> out;
    for (const FakeRequest& r : server->requests("POST", "/api/log/error")) out.append(QString::fromUtf8(r.body));
    return out;
  }

  // The clock is declared before the scope that installs it: members are destroyed in reverse
  // order, so the scope ends while the clock still exists. Both exist before SetUp runs, so timers
  // started there or later are on fake time.
  FakeClock clock;
  ScopedClock useClock{clock};
  bool mainWindow = true;
  int kioskLoads = 0;
};

TEST_F(DataHourlySyncTest, PollsHourlyAndAppliesOnlyAChangedPayload) {
  FlavorUtils::setFlavorForTesting("kiosk_prod");
  server->reply("GET", "/api/data", FakeReply::json(payload(4.5)));
  // This watch keeps the provider alive through the test; releasing it further down is what
  // disposes the provider and its timer.
  auto watch = Providers::watch(DataHourlySync::providerName, nullptr, [] {});
  // The kiosk's home watches its first load, so an invalidation runs it again at once.
  auto kioskHome = Providers::watch("kioskHomeInitialLoadProvider", nullptr, [] {});
  ASSERT_EQ(kioskLoads, 1);
  int applies = 0;
  QObject::connect(DataService::read().get(), &StateHolder::changed, [&] { ++applies; });

  // Stopping one millisecond short and then adding one pins the first poll to exactly kPeriodMs
  // and shows that building the provider does not poll.
  clock.advance(DataHourlySync::kPeriodMs - 1);
  settle(50);
  EXPECT_EQ(dataRequests(), 0) << "the first poll is an hour after the start";

  // On the hour; from here each tick lands on the next one, so a poll's own deadline
  // never passes inside an advance.
  clock.advance(1);
  settle(200);
  EXPECT_EQ(dataRequests(), 1);
  EXPECT_EQ(applies, 1) << "nothing was in use";
  const auto first = DataService::storeData();
  EXPECT_EQ(kioskLoads, 2) << "the kiosk loads again";

  tick();
  EXPECT_EQ(dataRequests(), 2);
  EXPECT_EQ(applies, 1) << "an equal payload is not applied";
  // The pointers are compared, not the contents, so replacing the data with an equal copy would
  // fail here.
  EXPECT_EQ(DataService::storeData(), first);
  EXPECT_EQ(kioskLoads, 2);

  // Clearing the scripts drops the reply for the error log too, so it is scripted again beside the
  // new payload.
  server->clearScripts();
  server->reply("POST", "/api/log/error", FakeReply::empty(200));
  server->reply("GET", "/api/data", FakeReply::json(payload(5.0)));
  tick();
  EXPECT_EQ(applies, 2);
  ASSERT_TRUE(DataService::storeData());
  EXPECT_EQ(DataService::storeData()->menuItems.first()->defaultPrice, 5.0);

  watch.release();
  EXPECT_FALSE(Providers::exists(DataHourlySync::providerName));
  // The polls at hours one, two and three make three requests; the fourth hour passes after the
  // release and adds none.
  tick();
  EXPECT_EQ(dataRequests(), 3) << "disposing the provider stops the timer";
}

TEST_F(DataHourlySyncTest, FailuresAreLoggedAndTheTimerGoesOn) {
  // The reply is valid JSON with a good status, so the failure comes from reading the payload and
  // not from the request.
  server->reply("GET", "/api/data", FakeReply::json(Json{{"menuItems", "not a list"}}));
  auto sync = Providers::read<DataHourlySync>(DataHourlySync::providerName);
  tick();
  // The log line is a second request, sent after the poll has failed, so the test waits for it
  // before counting.
  ASSERT_TRUE(server->waitForRequests("POST", "/api/log/error"));
  ASSERT_EQ(errorLines().size(), 1);
  EXPECT_TRUE(errorLines()[0].contains("KioskDataHourlySync: ")) << errorLines()[0].toStdString();
  EXPECT_TRUE(sync->isTimerActive());
  EXPECT_FALSE(DataService::storeData());

  server->clearScripts();
  server->reply("POST", "/api/log/error", FakeReply::empty(200));
  server->reply("GET", "/api/data", FakeReply::json(payload(1.0)));
  tick();
  EXPECT_TRUE(DataService::storeData());
}

TEST_F(DataHourlySyncTest, NoTimerInDemoModeOrTheCustomerWindowAndNoPollWithoutABranch) {
  const struct {
    const char* name;
    bool demo;
    bool main;
  } rows[] = {{"demo mode", true, true}, {"customer window", false, false}};
  // Each row leaves only one reason for having no timer: demo mode runs in the main window, and
  // the customer window runs outside demo mode.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(LocalStorage::setIsDemoMode(row.demo));
    mainWindow = row.main;
    // Invalidating makes the next read build the provider again, now under the row's settings.
    Providers::invalidate(DataHourlySync::providerName);
    EXPECT_FALSE(Providers::read<DataHourlySync>(DataHourlySync::providerName)->isTimerActive());
    tick();
  }
  EXPECT_TRUE(LocalStorage::setIsDemoMode(false));
  mainWindow = true;
  EXPECT_TRUE(LocalStorage::setBranch(std::nullopt));
  Providers::invalidate(DataHourlySync::providerName);
  auto sync = Providers::read<DataHourlySync>(DataHourlySync::providerName);
  EXPECT_TRUE(sync->isTimerActive());
  tick();
  // The list covers the whole test, so this also proves that the ticks in the rows above sent
  // nothing.
  EXPECT_TRUE(server->requests().isEmpty()) << "no request and no log line";
}

TEST_F(DataHourlySyncTest, TheLastSyncTimeIsDisplayText) {
  LastSyncTime::defineProvider();
  server->reply("GET", "/service/last-sync-time", FakeReply::text("2024-03-05T14:07:09Z"));
  // The read builds the holder, which starts a fetch of its own; the state is still loading
  // because the event loop has not run since. The explicit call below is therefore the second
  // request.
  const auto holder = LastSyncTime::read();
  EXPECT_TRUE(holder->state().isLoading());
  run(holder->getLastSyncTime());
  ASSERT_TRUE(holder->state().hasValue());
  EXPECT_EQ(server->requests("GET", "/service/last-sync-time").size(), 2) << "built once, asked again";
  // The expected text is worked out in the machine's own zone, so the check holds wherever the
  // test runs.
  EXPECT_EQ(holder->state().value(),
            DatePattern::format(DateTime::parse("2024-03-05T14:07:09Z").toLocal(), "MM/dd/yyyy hh:mm:ss a"));

  const struct {
    const char* name;
    FakeReply reply;
  } empty[] = {{"no time", FakeReply::text("")}, {"not a date", FakeReply::text("soon")},
               {"server error", FakeReply::text("down", 500)}};
  // An empty text, an unreadable date and a 500 end alike: the state holds an empty text as its
  // value, and no exception reaches the caller.
  for (const auto& row : empty) {
    SCOPED_TRACE(row.name);
    server->clearScripts();
    server->reply("GET", "/service/last-sync-time", row.reply);
    run(holder->getLastSyncTime());
    EXPECT_EQ(holder->state().value(), "");
  }
}

}  // namespace
