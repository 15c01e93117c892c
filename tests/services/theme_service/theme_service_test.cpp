/*
 * Checks how the POS theme is chosen from store settings and language, and how ThemeService
 * fetches a tablet colour over HTTP. The fixture feeds ThemeUtils from its own `store` field and
 * collects error reports in `reports`; FakeOstrel runs a real HTTP server on a second thread and
 * records what it was asked. ThemeService starts its request on construction, so a test must store
 * the company and branch ids first and then wait for the state. That state has two layers: the
 * outer value says the attempt is over, the inner optional whether it gave a setting.
 */
#include "services/theme_service/theme_service.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <httplib.h>
#include <atomic>
#include <mutex>
#include <thread>

#include "local_storage/local_storage.h"
#include "platform/analytics_sink.h"
#include "services/theme_service/pos_theme_service.h"
#include "services/theme_service/theme_utils.h"
#include "utils/temp_store_test_base.h"
#include "support/wait_for.h"

namespace {

// The Ostrel service, on its own loopback address.
struct FakeOstrel {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  // Guards `requests`, and `status` and `body` while an answer is built. Tests set those two
  // without it, so change them only while no request is being answered.
  std::mutex lock;
  std::vector<std::pair<std::string, std::string>> requests;  // path, company_id
  int status = 200;
  std::string body;
  std::atomic<bool> hold{false};  // answers wait while this is set
  std::atomic<int> answered{0};

  FakeOstrel() {
    // The lock is dropped between recording and answering. If it were kept during the hold,
    // count() would block, and a test could not see that a request has arrived while its answer is
    // held back. The hold gives up after 500 waits of 10 ms, about 5 seconds, so a forgotten flag
    // cannot block the server's stop for good.
    server.Get(R"(/ostrel-service/theme-setting/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard guard(lock);
        requests.emplace_back(req.path, req.get_header_value("company_id"));
      }
      for (int i = 0; hold && i < 500; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::lock_guard guard(lock);
      res.status = status;
      res.set_content(body, "application/json");
      ++answered;
    });
    // One request per connection: the shared network manager keeps no idle connection that
    // would hold up the server's stop.
    server.set_keep_alive_max_count(1);
    port = server.bind_to_any_port("127.0.0.31");
    // Binding comes before the thread starts, so the port is already known. The constructor then
    // waits for the server to run, because a stop() that came earlier would have no effect and the
    // destructor's join would hang.
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FakeOstrel() {
    server.stop();
    thread.join();
  }
  QString base() const { return QString("http://127.0.0.31:%1").arg(port); }
  size_t count() {
    std::lock_guard guard(lock);
    return requests.size();
  }
};

class ThemeTest : public TempStoreTestBase {
 protected:
  void SetUp() override {
    TempStoreTestBase::SetUp();
    SpUtil::getInstance();
    // The source reads `store` at each call, so a test can change the field and see the effect at
    // once. It captures the fixture and must be cleared in TearDown, as must the pointer to
    // `reports`.
    ThemeUtils::setStoreSource([this] { return store; });
    AnalyticsSink::install(&reports);
  }
  void TearDown() override {
    AnalyticsSink::install(nullptr);
    ThemeUtils::setStoreSource({});
    TempStoreTestBase::TearDown();
  }
  void forget() override {
    SpUtil::resetForTesting();
    LocalStorage::resetForTesting();
  }
  StoreLookSettings store{true, std::nullopt, std::nullopt};
  RecordingAnalyticsSink reports;
};

TEST_F(ThemeTest, BrandColoursMatchExactly) {
  store.themeColor = "#2E4371";
  AppTheme theme = ThemeUtils::getPosTheme();
  EXPECT_EQ(theme.primaryColor, 0xFF2E4371u);
  EXPECT_EQ(theme.primaryColorDark, 0xFF0D0E47u);
  EXPECT_EQ(theme.colorScheme.tertiary, 0xFF829DDAu);

  // An unknown text falls back to the base theme. That theme shares its primary colour with the
  // brand "#6CBEBF" but not its secondary, so the two are told apart by colorScheme.secondary.
  const AppTheme base = ThemeUtils::getPosTheme("nothing");
  EXPECT_EQ(ThemeUtils::getPosTheme("#2e4371"), base) << "lower case is not a brand text";
  EXPECT_EQ(base.primaryColor, 0xFF6CBEBFu);
  EXPECT_EQ(base.colorScheme.secondary, 0xFF137391u);
  EXPECT_EQ(ThemeUtils::getPosTheme("#6CBEBF").colorScheme.secondary, 0xFF6CBEBFu);
  EXPECT_EQ(ThemeUtils::getPosTheme("#4A4A4A").primaryColorLight, 0xFFFCF3F6u);
  store = {};
  EXPECT_EQ(ThemeUtils::getPosTheme(), base) << "no store data: the base theme";
}

TEST_F(ThemeTest, FontFollowsTheLanguageAndRefreshReportsChanges) {
  PosThemeService service;
  EXPECT_EQ(service.state().value().fontFamily, "Roboto");
  // secondLanguage decides the font only once language 2 is the current one.
  EXPECT_TRUE(LocalStorage::setCurrentLanguage(2));
  store.secondLanguage = "es-MX";
  EXPECT_EQ(ThemeUtils::getLanguageFontFamily(), "Roboto");
  store.secondLanguage = "zh-Hans";
  EXPECT_EQ(ThemeUtils::getLanguageFontFamily(), "YaHei");
  store.secondLanguage = "zh-Hant";

  bool first = false, second = true;
  // The service and the results are parameters, not captures, because the closure dies at the end
  // of this statement while a coroutine could still use them. Nothing waits afterwards, so both
  // refreshes have to finish without suspending. The first moves the font from Roboto to JhengHei
  // and answers true; the second finds nothing changed.
  auto run = [](PosThemeService& s, bool* a, bool* b) -> QCoro::Task<> {
    *a = co_await s.refreshTheme();
    *b = co_await s.refreshTheme();
  }(service, &first, &second);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(service.state().value().fontFamily, "JhengHei");
}

TEST_F(ThemeTest, KioskThemeIsFixed) {
  EXPECT_EQ(themeData().primaryColorDark, 0xFF056584u);
  EXPECT_EQ(themeData().colorScheme.background, 0xFFF3F5F5u);
  EXPECT_EQ(themeData().selectionHandleColor, 0xFF2E4371u);
}

TEST_F(ThemeTest, FetchesTheTabletSettingFromOstrel) {
  FakeOstrel ostrel;
  ostrel.body = R"({"code": 0, "data": {"tablet": "#112233", "queuing": null, "allowOverride": true}})";
  EXPECT_TRUE(LocalStorage::setCompanyId("c-1"));
  EXPECT_TRUE(LocalStorage::setBranchId("b 7"));
  ThemeService service(ostrel.base());
  ASSERT_TRUE(waitFor([&] { return service.state().hasValue(); }));
  ASSERT_TRUE(service.state().value().has_value());
  EXPECT_EQ(service.state().value()->tablet, "#112233");
  // Six digits get an opaque alpha: "#112233" becomes 0xFF112233.
  EXPECT_EQ(service.getTabletThemeColor(), 0xFF112233u);
  ASSERT_EQ(ostrel.count(), 1u);
  EXPECT_EQ(ostrel.requests[0].first, "/ostrel-service/theme-setting/b 7");  // sent encoded, read decoded
  EXPECT_EQ(ostrel.requests[0].second, "c-1");

  ostrel.body = R"({"data": {"tablet": "#80112233"}})";
  bool done = false;
  auto again = [](ThemeService& s, bool* d) -> QCoro::Task<> {
    co_await s.setThemeSetting();
    *d = true;
  }(service, &done);
  ASSERT_TRUE(waitFor([&] { return done; }));
  EXPECT_EQ(service.getTabletThemeColor(), 0x80112233u) << "eight digits carry their alpha";

  // No new fetch happens here: the colour is worked out at each call, and a Sorvel company id
  // equal to the current company id beats the fetched setting.
  ASSERT_TRUE(LocalStorage::setSorvelCompanyId("c-1"));
  EXPECT_EQ(service.getTabletThemeColor(), ThemeService::kSorvelTabletColor);
}

TEST_F(ThemeTest, FailuresAreReportedAndGiveNoSetting) {
  FakeOstrel ostrel;
  EXPECT_TRUE(LocalStorage::setCompanyId("c-2"));
  EXPECT_TRUE(LocalStorage::setBranchId("b-2"));
  EXPECT_TRUE(LocalStorage::setTerminalName("Front 1"));
  struct Case {
    int status;
    std::string body;
  };
  // An error status, a body that is no JSON, a list where an object belongs and a number where a
  // text belongs all end alike: a finished state without a setting, the default colour and exactly
  // one report.
  for (const Case& c : {Case{404, "{}"}, Case{200, "not json"}, Case{200, R"({"data": []})"},
                        Case{200, R"({"data": {"tablet": 5}})"}}) {
    reports.errors.clear();
    ostrel.status = c.status;
    ostrel.body = c.body;
    ThemeService service(ostrel.base());
    ASSERT_TRUE(waitFor([&] { return service.state().hasValue(); })) << c.body;
    EXPECT_FALSE(service.state().value().has_value()) << c.body;
    EXPECT_EQ(service.getTabletThemeColor(), ThemeService::kDefaultTabletColor);
    ASSERT_EQ(reports.errors.size(), 1) << c.body;
    EXPECT_EQ(reports.errors[0], "T(Front 1), Branch(null, b-2), Get Tablet Mode Setting Failed - companyId: c-2, "
                                 "branchId: b-2");
  }
}

TEST_F(ThemeTest, AServiceGoneMidRequestIsLeftAlone) {
  FakeOstrel ostrel;
  ostrel.body = R"({"data": {"tablet": "#112233"}})";
  ostrel.hold = true;
  EXPECT_TRUE(LocalStorage::setCompanyId("c-4"));
  EXPECT_TRUE(LocalStorage::setBranchId("b-4"));
  auto service = std::make_unique<ThemeService>(ostrel.base());
  // The request must have arrived before the service goes, or the test would not cover an answer
  // that is still under way.
  ASSERT_TRUE(waitFor([&] { return ostrel.count() == 1; }));
  service.reset();
  ostrel.hold = false;
  ASSERT_TRUE(waitFor([&] { return ostrel.answered == 1; }));
  // `answered` rises inside the handler, before the response is written out, so more time is
  // needed for the bytes to arrive. The condition stays false on purpose: the call just waits its
  // 300 ms.
  waitFor([] { return false; }, 300);  // the answer reaches the client of the gone service
  EXPECT_TRUE(reports.errors.isEmpty()) << "an answer for nobody is neither read nor reported";
}

TEST_F(ThemeTest, NoBranchMeansNoRequest) {
  FakeOstrel ostrel;
  EXPECT_TRUE(LocalStorage::setCompanyId("c-3"));
  ThemeService service(ostrel.base());
  // The state still gets its value without a request, so code waiting for the setting is not left
  // hanging.
  ASSERT_TRUE(waitFor([&] { return service.state().hasValue(); }));
  EXPECT_FALSE(service.state().value().has_value());
  EXPECT_EQ(ostrel.count(), 0u);
  EXPECT_EQ(service.getTabletThemeColor(), ThemeService::kDefaultTabletColor);
}

}  // namespace
