/*
 * Checks the app-wide holders of a terminal whose store is a local store server: where their first
 * values come from, what their setters store, the limit on verification codes, the staff chosen by
 * the tablet mode, and the kiosk's first load. Tests put preferences or store data in place, read
 * a holder by its key, and compare its state with LocalStorage or StaffService. A holder keeps its
 * value once built, so a test that changes the source has to invalidate the key before it reads
 * again.
 */
#include "providers/app_wide_provider/app_wide_providers.h"

#include <gtest/gtest.h>

#include "local_storage/store_data_cache.h"
#include "models/store/data/data.h"
#include "providers/language/language_code.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "services/store/store_on_local_server.h"
#include "utils/async/fake_clock.h"
#include "utils/json.h"

namespace {

namespace A = AppWideProviders;

Json store() {
  // Two dine-in sections and no bar section, and two staff members who share id 3. The section and
  // sign-in checks depend on these.
  return {{"menus", Json::array()},
          {"branches", Json::array({{{"id", "b1"}, {"companyID", "c1"}}})},
          {"floorSections", Json::array({{{"id", "s1"}, {"floorType", "dinein"}}, {{"id", "s2"}, {"floorType", "dinein"}}})},
          {"staffs", Json::array({{{"id", 1}, {"nickName", "Ann"}}, {{"id", 2}, {"nickName", "Self order"}},
                                  {{"id", 3}, {"nickName", "Twin"}}, {{"id", 3}, {"nickName", "Twin 2"}}})}};
}

// The app-wide holders of a terminal whose store is a local store server.
class AppWideProvidersTest : public StoreOnLocalServer {
 protected:
  void SetUp() override {
    StoreOnLocalServer::SetUp();
    // A failed ASSERT leaves just the function it stands in, so a fatal failure in the base SetUp
    // has to be checked here before going on.
    if (HasFatalFailure()) return;
    Providers::reset();
    DataService::resetForTesting();
    // The device registration answers true at once.
    DataService::setHooks({.registerDevice = []() -> QCoro::Task<bool> { co_return true; }, .isMainWindow = {}});
    DataService::defineProvider();
    StaffService::defineProvider();
    LanguageCode::defineProvider();
    A::defineAll();
  }
  void TearDown() override {
    Providers::reset();
    // The renewer, the hooks and the store data cache are reached through static calls and outlast
    // a single test, so each is emptied here.
    LanguageCode::setRefreshKeyRenewer({});
    DataService::setHooks({});
    DataService::resetForTesting();
    StoreDataCache::instance().clear();
    StoreOnLocalServer::TearDown();
  }
  // Hands the parsed store to DataService directly, without the load that the kiosk test goes
  // through.
  static void useStore() { DataService::setStoreData(Data::fromJson(store())); }
  static std::optional<qint64> signedIn() {
    const auto& s = StaffService::read()->state();
    // Nobody signed in and a staff member without an id both give nullopt.
    return s ? s->id : std::nullopt;
  }
};

TEST_F(AppWideProvidersTest, InitialValuesComeFromThePreferencesAndTheStore) {
  EXPECT_TRUE(LocalStorage::setEnableLocalServer(true));
  EXPECT_TRUE(LocalStorage::setReceiptPaperSize("58mm"));
  // The preferences and the store data are in place before the first read below, because the
  // holders take their first values from them.
  useStore();
  EXPECT_EQ(A::serverIpHolder()->state(), server->host());
  EXPECT_EQ(A::localServerIpHolder()->state(), server->host());
  EXPECT_TRUE(A::flag(A::enableLocalServer)->state());
  EXPECT_FALSE(A::flag(A::creditCardTestMode)->state());
  for (const QString& name : {A::barAskForName, A::showOrderPreview, A::toggleMoreSettings, A::isNoReceipt,
                              A::isCancellingCCPayment, A::isMenuItemAdded, A::isTabletQRCodeLogin}) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_FALSE(A::flag(name)->state());
  }
  // With two dine-in sections in the store, the first one, s1, is chosen.
  EXPECT_EQ(A::sectionHolder(A::selectedDineInSection)->state(), "s1");
  EXPECT_EQ(A::sectionHolder(A::selectedBarSection)->state(), std::nullopt) << "no bar section";
  EXPECT_EQ(A::holder<ReceiptSize>(A::receiptSize)->state(), "58mm");
  EXPECT_FALSE(A::holder<CustomerAddressMap>(A::customerAddressMap)->state().toggleMap);
  EXPECT_FALSE(A::holder<VerifyCodeRateLimiter>(A::verifyCodeRateLimiter)->state());
  EXPECT_FALSE(A::holder<CreditCardTerminalService>(A::creditCardTerminalService)->state());
  EXPECT_FALSE(A::memberHolder()->state().fName);
  EXPECT_NE(A::holder<CommonRefreshKey>(A::commonRefreshKey)->state(),
            A::holder<MenuRefreshKey>(A::menuRefreshKey)->state());

  // The server address is worked out again only after an invalidation.
  EXPECT_TRUE(LocalStorage::setServerIp("127.0.0.75"));
  // The new address is already stored, but the holder still has the one it was built with.
  EXPECT_EQ(A::serverIpHolder()->state(), server->host());
  Providers::invalidate(A::serverIp);
  EXPECT_EQ(A::serverIpHolder()->state(), "127.0.0.75");
}

TEST_F(AppWideProvidersTest, SettersStoreTheirKeys) {
  A::holder<ReceiptSize>(A::receiptSize)->setPaperSize("58mm");
  EXPECT_EQ(LocalStorage::receiptPaperSize(), "58mm");

  auto terminal = A::holder<CreditCardTerminalService>(A::creditCardTerminalService);
  terminal->setIp("127.0.0.76");
  EXPECT_EQ(terminal->state(), (CreditCardTerminal{.ip = "127.0.0.76", .type = std::nullopt}));
  // Setting the type has to keep the address set before it, and the whole pair is what
  // LocalStorage holds afterwards.
  terminal->setType("pax");
  EXPECT_EQ(terminal->state(), (CreditCardTerminal{.ip = "127.0.0.76", .type = "pax"}));
  EXPECT_EQ(LocalStorage::creditCardTerminal(), terminal->state());

  auto map = A::holder<CustomerAddressMap>(A::customerAddressMap);
  map->setCustomerAddressMap(CustomerAddressMapDto{.toggleMap = true, .lng = 1.5, .lat = 2.5});
  map->resetCustomerAddressMap();
  EXPECT_EQ(map->state(), CustomerAddressMapDto{});

  auto added = A::holder<IsMenuItemAdded>(A::isMenuItemAdded);
  added->setIsMenuItemAdded();
  EXPECT_TRUE(added->state());
  added->resetIsMenuItemAdded();
  EXPECT_FALSE(added->state());

  // Keeps the number from before the change, since the check is that the key differs and not which
  // value it takes.
  const quint64 before = A::holder<LanguageRefreshKey>(A::languageRefreshKey)->state();
  LanguageCode::read()->setLanguageCode(2);
  EXPECT_NE(A::holder<LanguageRefreshKey>(A::languageRefreshKey)->state(), before) << "a language change renews it";
}

TEST_F(AppWideProvidersTest, TheVerificationCodeLimitLastsSixtySeconds) {
  FakeClock clock;
  ScopedClock use(clock);
  auto limiter = A::holder<VerifyCodeRateLimiter>(A::verifyCodeRateLimiter);
  EXPECT_TRUE(limiter->canRequest());
  // The state holds the moment the limit ends: set at 0 ms, it ends at 60000 ms.
  limiter->setLimit();
  const auto first = limiter->state();
  ASSERT_TRUE(first);
  EXPECT_FALSE(limiter->canRequest());
  clock.advance(30000);
  // At 30000 ms a limit is still running, so this call must not move its end to 90000 ms.
  limiter->setLimit();
  EXPECT_EQ(limiter->state(), first) << "within 60 s the first limit stays";
  // The clock now stands at 60001 ms, just past the end. The next setLimit starts a new limit that
  // ends at 120001 ms.
  clock.advance(30001);
  EXPECT_TRUE(limiter->canRequest());
  limiter->setLimit();
  EXPECT_EQ(limiter->state(), clock.now().addSeconds(60));
}

TEST_F(AppWideProvidersTest, TheTabletModeSignsInItsStaffAndChoosesItsTerminals) {
  auto mode = A::holder<TabletOrderMode>(A::tabletOrderMode);
  EXPECT_EQ(mode->state().mode, "selfOrder");
  EXPECT_TRUE(mode->state().allowNote);

  TabletOrderSetting setting;
  setting.staffId = 1;
  setting.servicePosIds = QList<QString>{"pos-7"};
  LocalStorage::notifierPOSs(std::nullopt);
  run(mode->setSetting(setting));
  EXPECT_EQ(LocalStorage::tabletOrderSetting().staffId, 1) << "stored even without store data";
  // Without store data there is no staff list in which to find id 1, so nobody is signed in and
  // the list of terminals to notify stays empty.
  EXPECT_EQ(signedIn(), std::nullopt);
  EXPECT_TRUE(LocalStorage::notifierPOSs().isEmpty());

  useStore();
  // Id 3 belongs to two staff members, so it signs in nobody, just like an id that matches no one
  // or a setting without an id.
  const struct {
    const char* name;
    std::optional<qint64> staffId;
    std::optional<qint64> signedIn;
  } rows[] = {{"one match", 1, 1}, {"shared id", 3, std::nullopt}, {"no match", 9, std::nullopt}, {"none", std::nullopt, std::nullopt}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Signs in staff 99 before each row, so that an expected nullopt proves a sign-out and not
    // merely that nobody had been signed in.
    run(StaffService::read()->setStaff(Staff{.id = 99}));
    setting.staffId = row.staffId;
    run(mode->setSetting(setting));
    EXPECT_EQ(signedIn(), row.signedIn);
    EXPECT_EQ(LocalStorage::notifierPOSs(), QStringList{"pos-7"});
  }

  // A fresh holder takes the signed-in staff when the stored setting has none.
  run(StaffService::read()->setStaff(Staff{.id = 42}));
  // The last row above stored a setting without a staff id, so the holder built next falls back to
  // the signed-in staff, 42.
  Providers::invalidate(A::tabletOrderMode);
  EXPECT_EQ(A::holder<TabletOrderMode>(A::tabletOrderMode)->state().staffId, 42);
}

TEST_F(AppWideProvidersTest, TheKioskFirstLoadSignsInTheSelfOrderStaff) {
  // The demo store's branch, as the start-up script stores it; its "Self order" member is 25.
  const QString company = server->server->companyId(), branch = QString::fromLatin1(kBranch);
  EXPECT_TRUE(LocalStorage::setCompanyId(company));
  EXPECT_TRUE(LocalStorage::setBranchId(branch));
  EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = branch, .companyID = company}));
  auto load = A::kioskHomeInitialLoadHolder();
  // settled() finishes when the load has ended, so the request count and the signed-in staff can
  // be read straight after it.
  EXPECT_TRUE(run(load->settled()).value());
  EXPECT_EQ(server->requests("GET", "/api/data").size(), 1) << "the store's own payload";
  EXPECT_EQ(signedIn(), 25);

  // A data load that reports failure gives false.
  EXPECT_TRUE(LocalStorage::setBranch(std::nullopt));
  // Makes the load run again, now without a stored branch.
  Providers::invalidate(A::kioskHomeInitialLoad);
  EXPECT_FALSE(run(A::kioskHomeInitialLoadHolder()->settled()).value());
  EXPECT_TRUE(alerts.toasts.isEmpty());
}

}  // namespace
