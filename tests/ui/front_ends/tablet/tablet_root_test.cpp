// The tablet's shell: its route table and argument records, the start page's choice, the idle
// timer and inactivity prompt on the fake clock, and the closed-order alert and order reloads
// through the store-event handler lists.
#include "ui/front_ends/tablet/tablet_root.h"

#include "ui/front_ends/tablet/tablet_test_base.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTemporaryDir>

#include <utility>

#include "providers/udp_event_provider/udp_event_manager.h"
#include "services/store/payment/card_approval_journal.h"
#include "services/store/payment/payment_service.h"
#include "support/order_exit_cases.h"
#include "support/run_task.h"
#include "tools/store_server/store_server_test_support.h"
#include "services/theme_service/theme_utils.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/vq_menu_page.h"
#include "ui/front_ends/tablet/tablet_main_page.h"
#include "utils/async/debouncer.h"

namespace {

namespace tablet_fx = store_event_fixtures;
using tablet::TabletOrder;
using tablet::TabletOrderRouter;
using TabletArgKind = RouteSpec::Arguments;

using TabletRootTest = TabletTest;

// Rows are compared by index, so the table's order counts as well as its content: moving a route,
// or adding one to the table, needs the same change in the rows here. The last column decides how
// a route may be opened. A none or optional route opens by its path alone, while a required one
// needs the route object that carries its record.
TEST(TabletRouteTable, HoldsTheTwentyFourRoutesInOrderWithTheirPathsAndRecords) {
  const struct {
    const char* name;
    const char* path;
    TabletArgKind arguments;
  } rows[] = {
      {"TabletOrderMainRoute", "/", TabletArgKind::none},
      {"TabletOrderHomeRoute", "/home", TabletArgKind::none},
      {"LoginRoute", "/login", TabletArgKind::none},
      {"StartUpRoute", "/start-up", TabletArgKind::none},
      {"TabletOrderMenuRoute", "/menu", TabletArgKind::none},
      {"TabletOrderViewOrderRoute", "/view-order", TabletArgKind::optional},
      {"TabletOrderPaymentRoute", "/payment", TabletArgKind::none},
      {"TabletOrderCreditCardRoute", "/cc-payment", TabletArgKind::none},
      {"TabletOrderSignatureRoute", "/signature", TabletArgKind::optional},
      {"TablesThumbnailRoute", "", TabletArgKind::required},
      {"TabletOrderReceiptRoute", "/receipt", TabletArgKind::none},
      {"ReceiptEmailRoute", "/receipt-email", TabletArgKind::none},
      {"ReceiptTextRoute", "/receipt-text", TabletArgKind::none},
      {"TabletOrderStayTogoRoute", "/stay-togo", TabletArgKind::none},
      {"TabletOrderOrderCompleteRoute", "/order-complete", TabletArgKind::optional},
      {"TabletOrderMembershipRoute", "/membership", TabletArgKind::required},
      {"TabletOrderSettingsRoute", "/setting", TabletArgKind::none},
      {"TabletOrderTrackingNumberRoute", "/tracking-number", TabletArgKind::none},
      {"TabletOrderOptionsRoute", "/options", TabletArgKind::required},
      {"VQTabletOrderHomeRoute", "/vq-home", TabletArgKind::none},
      {"VQTabletOrderMembershipRoute", "/vq-membership", TabletArgKind::optional},
      {"VQTabletOrderMenuRoute", "/vq-menu", TabletArgKind::none},
      {"VQSettingRoute", "/vq-setting", TabletArgKind::none},
      {"PasscodeRoute", "/password", TabletArgKind::required},
  };
  const RouteTable table = TabletOrderRouter::routeTable();
  // The loop below indexes both lists with the same i, so a difference in length has to end the
  // test here. With an EXPECT a longer route table would read past the end of rows.
  ASSERT_EQ(table.routes().size(), qsizetype(std::size(rows)));
  for (qsizetype i = 0; i < table.routes().size(); ++i) {
    const RouteSpec& spec = table.routes()[i];
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(spec.name, QString::fromLatin1(rows[i].name));
    EXPECT_EQ(spec.path, QString::fromLatin1(rows[i].path));
    EXPECT_EQ(spec.arguments, rows[i].arguments);
    // Only the branded home is guarded.
    EXPECT_EQ(bool(spec.guard), spec.name == QLatin1String("VQTabletOrderHomeRoute"));
  }
  EXPECT_FALSE(table.hasUnknownRoute()) << "a name outside the table must fail, not open some page";
}

// Each text is already built by toString() while the rows are initialised, and the loop only
// compares strings. The first member of the records built with values here is the key, so
// std::nullopt in first place prints as "key: null", and a default-made record prints null for
// each of its fields.
TEST(TabletRouteTable, RecordsPrintTheirFieldsInOrderWithAbsentValuesAsNull) {
  using namespace tablet;
  const struct {
    QString text;
    const char* expected;
  } rows[] = {
      {TabletOrderSignatureRouteArgs{std::nullopt, 2.5}.toString(), "TabletOrderSignatureRouteArgs{key: null, tips: 2.5}"},
      {TabletOrderSignatureRouteArgs{}.toString(), "TabletOrderSignatureRouteArgs{key: null, tips: null}"},
      {TabletOrderViewOrderRouteArgs{std::nullopt, QStringLiteral("cart")}.toString(),
       "TabletOrderViewOrderRouteArgs{key: null, cartStatus: cart}"},
      {TabletOrderOrderCompleteRouteArgs{std::nullopt, QStringLiteral("sent"), QStringLiteral("a@b.c")}.toString(),
       "TabletOrderOrderCompleteRouteArgs{key: null, title: sent, destination: a@b.c}"},
      {TabletOrderMembershipRouteArgs{std::nullopt, QStringLiteral("to go")}.toString(),
       "TabletOrderMembershipRouteArgs{key: null, orderType: to go}"},
      {VQTabletOrderMembershipRouteArgs{std::nullopt, 4}.toString(),
       "VQTabletOrderMembershipRouteArgs{key: null, numOfGuestInput: 4}"},
      {VQTabletOrderMembershipRouteArgs{QStringLiteral("k"), std::nullopt}.toString(),
       "VQTabletOrderMembershipRouteArgs{key: k, numOfGuestInput: null}"},
      {PasscodeRouteArgs{}.toString(), "PasscodeRouteArgs{key: null, title: null, callback: null}"},
  };
  for (const auto& row : rows) EXPECT_EQ(row.text, QString::fromLatin1(row.expected));
}

// The guest texts of the tablet's prompt, alert, header buttons, stay-or-to-go choice and
// service calls are in every shipped table and read in the table's own language (a key missing
// from a table shows the English words, or the key itself, to a guest who chose Chinese).
TEST(TabletTexts, TheShellsGuestTextsAreInEveryTableInItsLanguage) {
  Translations t;
  ASSERT_TRUE(t.load()) << t.loadErrors().join("; ").toStdString();
  const char* keys[] = {"kiosk.youThere", "yes", "kiosk.orderClosed", "kiosk.stayPage.navBar.home",
                        "kiosk.stayPage.navBar.language", "kiosk.stayPage.navBar.order", "kiosk.stayPage.navBar.cart",
                        "kiosk.stayPage.content.toGo", "kiosk.stayPage.content.stay", "kiosk.startPage.start",
                        "kiosk.tableOccupy", "kiosk.callService", "kiosk.checkOut", "kiosk.addMoreWater",
                        "kiosk.otherService", "kiosk.submit", "kiosk.callStaffSuccessfully.title",
                        "tabletOrder.menuPage.callService.checkout", "tabletOrder.menuPage.callService.readyToPay",
                        "tabletOrder.menuPage.callService.yes", "tabletOrder.menuPage.callService.cancel",
                        "passcode", "noPermission"};
  ASSERT_TRUE(t.setLocale("en_US"));
  // The English words are read before the loop changes the locale, because t.text() answers in the
  // current one. They are the baseline that the Chinese tables must differ from.
  QHash<QString, QString> english;
  for (const char* key : keys) english.insert(key, t.text(key));
  for (const QString& locale : Translations::supportedLocales()) {
    SCOPED_TRACE(locale.toStdString());
    ASSERT_TRUE(t.setLocale(locale));
    for (const char* key : keys) {
      // Both checks are needed. A key that falls back to its own name also differs from the
      // English words, so the comparison below would let it pass, and only contains() catches it.
      // The comparison in turn catches an entry that is present but still holds the English words.
      // It is limited to the zh locales, since other languages may rightly share a word with
      // English.
      EXPECT_TRUE(t.contains(key, locale)) << key;
      if (locale.startsWith(QLatin1String("zh"))) {
        EXPECT_NE(t.text(key), english.value(key)) << key;
      }
    }
  }
}

TEST_F(TabletRootTest, RoutesOpenByPathOrObjectAndRequiredRecordsAreRefusedByPath) {
  // The stored branch makes the tablet start on its home page instead of the login, which gives
  // the rows below a settled page to push their routes onto.
  storeBranch();
  openTablet();
  ASSERT_TRUE(waitForPage("TabletOrderHomeRoute"));
  // By path: the page of the route; optional records arrive with every field absent.
  const struct {
    const char* path;
    const char* objectName;
    const char* record;
  } rows[] = {
      {"/login", "LoginPage", nullptr},
      {"/start-up", "StartUpPage", nullptr},
      {"/menu", "TabletOrderMenuPage", nullptr},
      {"/payment", "TabletOrderPaymentPage", nullptr},
      {"/cc-payment", "TabletOrderCreditCardPage", nullptr},
      {"/signature", "TabletOrderSignaturePage", "TabletOrderSignatureRouteArgs{key: null, tips: null}"},
      {"/view-order", "TabletOrderViewOrderPage", nullptr},
      {"/order-complete", "TabletOrderOrderCompletePage", "TabletOrderOrderCompleteRouteArgs{key: null, title: null, destination: null}"},
      {"/vq-membership", "VQTabletOrderMembershipPage", nullptr},  // the party size first: no size came
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    Route* route = nav()->pushRoute(RouteSettings::named(row.path));
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->widget()->objectName(), QString::fromLatin1(row.objectName));
    EXPECT_EQ(route->path(), QString::fromLatin1(row.path));
    // A null record means that the row does not check the property, not that the page has no
    // record: /view-order takes an optional record too, and its row leaves it unchecked.
    if (row.record) {
      EXPECT_EQ(route->widget()->property("routeArgs").toString(), QString::fromLatin1(row.record));
    }
    // Each route is removed again before the next is pushed, so every row starts from the same
    // stack with the home on top.
    nav()->removeRoute(route);
  }
  for (const char* path : {"/membership", "/options", "/password", "/no-such-page"}) {
    SCOPED_TRACE(path);
    // Two cases end in the same RouteError. The first three paths exist but need a record that a
    // bare path cannot supply, and the last is in no row of the table.
    EXPECT_THROW(nav()->pushRoute(RouteSettings::named(path)), RouteError);
  }
  // The route object carries its record; the thumbnail route has no path but opens by its object.
  Route* signature = nav()->pushRoute(TabletOrderRouter::signature(2.5));
  EXPECT_EQ(signature->widget()->property("routeArgs").toString(), "TabletOrderSignatureRouteArgs{key: null, tips: 2.5}");
  nav()->removeRoute(signature);
  Route* thumbnail = nav()->pushRoute(TabletOrderRouter::tablesThumbnail(nullptr, [](const FloorSectionTable&) {}, [] {}));
  EXPECT_EQ(thumbnail->name(), "TablesThumbnailRoute");
  // Qt treats a null and an empty QString as equal, so this holds for the empty path that the
  // table gives this route.
  EXPECT_EQ(tablet->currentPath(), QString());
  nav()->removeRoute(thumbnail);

  // The branded menu is a page of its own, which the back action never leaves.
  Route* menu = nav()->pushRoute(RouteSettings::named("/vq-menu"));
  ASSERT_TRUE(waitForPage("VQTabletOrderMenuRoute"));
  EXPECT_NE(qobject_cast<tablet::VQTabletOrderMenuPage*>(menu->widget()), nullptr);
  EXPECT_FALSE(nav()->maybePop());
  EXPECT_TRUE(waitForPage("VQTabletOrderMenuRoute"));
}

// The three openings build on each other: settings stored for one are still there for the next.
// The last one therefore has both a branch and the company id, and shows that the company's home
// wins over the plain one. The window is dropped and pending events are run between openings, so
// that nothing of the old tablet is left when the new one starts. A stack of one means there is no
// start page underneath to go back to.
TEST_F(TabletRootTest, TheStartPageChoosesTheLoginTheHomeOrTheBrandedHome) {
  // No branch: the login, and the terminal is not registered.
  openTablet();
  ASSERT_TRUE(waitForPage("LoginRoute"));
  EXPECT_EQ(nav()->stack().size(), 1);
  window.reset();
  QCoreApplication::processEvents();

  // A branch: the home, alone on the stack.
  storeBranch();
  openTablet();
  ASSERT_TRUE(waitForPage("TabletOrderHomeRoute"));
  EXPECT_EQ(nav()->stack().size(), 1);
  window.reset();
  QCoreApplication::processEvents();

  // The branded client's company: its own home.
  ASSERT_TRUE(LocalStorage::setSorvelCompanyId(QStringLiteral("c1")));
  openTablet();
  ASSERT_TRUE(waitForPage("VQTabletOrderHomeRoute"));
  EXPECT_EQ(nav()->stack().size(), 1);
}

TEST(TabletTheme, FollowsTheTabletColourWithTheBrandedShadesAndTheSwatchAlphas) {
  EXPECT_EQ(ThemeUtils::getTabletTheme(false, 0xFFAF0D21, std::nullopt), themeData()) << "no setting: the default";
  // The third argument is the colour setting as text. Without it, but with the first argument
  // true, the theme takes the CronosPro font; with a colour text, as in the two themes below, it
  // takes Roboto. The light shade is the same for this red and for #B82A23, but another for the
  // teal.
  const AppTheme branded = ThemeUtils::getTabletTheme(true, 0xFFAF0D21, std::nullopt);
  EXPECT_EQ(branded.fontFamily, "CronosPro");
  EXPECT_EQ(branded.primaryColor, 0xFFAF0D21u);
  EXPECT_EQ(branded.primaryColorLight, 0xFFFFD6D6u);
  const AppTheme red = ThemeUtils::getTabletTheme(true, 0xFFB82A23, QStringLiteral("#B82A23"));
  EXPECT_EQ(red.fontFamily, "Roboto");
  EXPECT_EQ(red.primaryColorLight, 0xFFFFD6D6u);
  const AppTheme teal = ThemeUtils::getTabletTheme(true, 0xFF43B0B1, QStringLiteral("#43B0B1"));
  EXPECT_EQ(teal.primaryColorLight, 0xFFD1EAEAu);
  EXPECT_EQ(teal.primaryColorDark, 0xFF056584u);
  EXPECT_EQ(teal.colorScheme.primary, 0xFF43B0B1u);
  EXPECT_EQ(teal.colorScheme.secondary, 0xFFDF3632u);
  EXPECT_EQ(teal.colorScheme.primaryContainer, 0xFFF0F8F8u);
  EXPECT_EQ(teal.selectionHandleColor, 0xFF2E4371u);
  QList<quint32> alphas;
  // All ten shades keep the colour's red, green and blue and differ only in the top byte, the
  // alpha. The alphas are tenths of 255 with halves rounded up: 0.1 gives 25.5 and so 26, 0.2
  // gives 51, 0.3 gives 76.5 and so 77, up to 255. The order in the list matters too.
  for (quint32 shade : ThemeUtils::tabletSwatch(0xFF43B0B1)) {
    EXPECT_EQ(shade & 0x00FFFFFFu, 0x0043B0B1u);
    alphas.append(shade >> 24);
  }
  EXPECT_EQ(alphas, (QList<quint32>{26, 51, 77, 102, 128, 153, 179, 204, 230, 255}));
}

// --- idle timer and prompt ---

class TabletIdleTest : public TabletTest {
 protected:
  // The order matters here. The branch and whatever beforeOpening() sets must be stored before the
  // tablet opens and reads them. The fake clock goes in only when the home page is up, so the
  // opening itself runs on real time. A fatal failure inside beforeOpening() returns from that
  // function alone, and ASSERT_NO_FATAL_FAILURE makes it end SetUp() as well.
  void SetUp() override {
    TabletTest::SetUp();
    storeBranch();
    ASSERT_NO_FATAL_FAILURE(beforeOpening());
    openTablet();
    ASSERT_TRUE(waitForPage("TabletOrderHomeRoute"));
    clockGuard = std::make_unique<ScopedClock>(clock);
  }
  // The window goes first, while the fake clock is still installed, so the tablet is never left
  // running on a clock that was changed under it. GoogleTest also calls this after a failed
  // SetUp(), when clockGuard may still be null; resetting a null pointer does nothing.
  void TearDown() override {
    window.reset();
    clockGuard.reset();
    TabletTest::TearDown();
  }
  // What a fixture sets before the tablet opens (its store server).
  virtual void beforeOpening() {}
  // Opens a page and touches it (the first touch starts the timer).
  QWidget* openAndTouch(const char* path) {
    Route* route = nav()->pushRoute(RouteSettings::named(path));
    // The touch has to land on the page under test, so it waits until the new route is on top. The
    // returned widget lets a test look for buttons on that page.
    waitFor([&] { return nav()->topPage() == route; });
    touch(route->widget());
    return route->widget();
  }
  // Declared before the guard, and so destroyed after it: the guard never outlives the clock it
  // refers to.
  FakeClock clock;
  std::unique_ptr<ScopedClock> clockGuard;
};

TEST_F(TabletIdleTest, ThePromptComesOnlyInSelfOrderAwayFromTheStartPagesAfterItsTime) {
  const struct {
    const char* mode;
    const char* path;
    qint64 promptAfterMs;  // 0: never
  } rows[] = {
      {"selfOrder", "/menu", TabletOrder::kIdleMs},
      {"selfOrder", "/payment", TabletOrder::kPaymentIdleMs},
      {"selfOrder", "/cc-payment", TabletOrder::kPaymentIdleMs},
      {"selfOrder", "/login", 0},
      {"selfOrder", "/start-up", 0},
      {"staffOrder", "/menu", 0},
      {"useTableSide", "/menu", 0},
      {"digitalMenu", "/payment", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.mode) + " " + row.path);
    setMode(row.mode);
    nav()->replaceAll({RouteSettings::named("/home")});
    openAndTouch(row.path);
    // The timer is pending in every row, also in those that never prompt. Mode and page therefore
    // show their effect when the time runs out, not when the touch starts the timer.
    EXPECT_TRUE(tablet->isIdleTimerPending());
    if (row.promptAfterMs == 0) {
      clock.advance(TabletOrder::kPaymentIdleMs * 2);
      EXPECT_EQ(tablet->idlePrompt(), nullptr);
      continue;
    }
    // The two steps pin the limit to the millisecond: nothing at one less than the limit, the
    // prompt exactly at it. The clock is not set back between rows, so each row counts from its
    // own touch.
    clock.advance(row.promptAfterMs - 1);
    EXPECT_EQ(tablet->idlePrompt(), nullptr) << "not before its time";
    clock.advance(1);
    ASSERT_NE(tablet->idlePrompt(), nullptr);
    // The prompt is answered and gone before the next row, otherwise its countdown would run on
    // into that row and reset the tablet.
    tap(tablet->idlePrompt()->widget(), "TabletIdlePromptYes");
    ASSERT_TRUE(waitFor([&] { return tablet->idlePrompt() == nullptr; }));
  }
  // On the home page the timer runs out without a prompt.
  setMode("selfOrder");
  nav()->replaceAll({RouteSettings::named("/home")});
  waitFor([&] { return topPath() == "TabletOrderHomeRoute"; });
  touch(nav()->topPage()->widget());
  clock.advance(TabletOrder::kPaymentIdleMs * 2);
  EXPECT_EQ(tablet->idlePrompt(), nullptr);
}

TEST_F(TabletIdleTest, YesStartsTheTimerAgainAndATouchOnThePromptDoesNotStopTheReset) {
  setMode("selfOrder");
  openAndTouch("/menu");
  clock.advance(TabletOrder::kIdleMs);
  ASSERT_NE(tablet->idlePrompt(), nullptr);
  screenshot(window.get(), "tablet_idle_prompt");
  tap(tablet->idlePrompt()->widget(), "TabletIdlePromptYes");
  ASSERT_TRUE(waitFor([&] { return tablet->idlePrompt() == nullptr; }));
  EXPECT_TRUE(tablet->isIdleTimerPending());
  EXPECT_EQ(topPath(), "TabletOrderMenuRoute");
  // Ten seconds later nothing happens: the countdown went with the prompt.
  clock.advance(TabletOrder::kPromptMs);
  EXPECT_EQ(topPath(), "TabletOrderMenuRoute");

  // The next prompt; a touch on its box outside the button restarts the timer only.
  clock.advance(TabletOrder::kIdleMs - TabletOrder::kPromptMs);
  ASSERT_NE(tablet->idlePrompt(), nullptr);
  touch(tablet->idlePrompt()->widget()->findChild<QLabel*>("TabletIdlePromptText"));
  EXPECT_NE(tablet->idlePrompt(), nullptr);
  // The touch on the text restarted the idle timer but left the countdown alone, so the full
  // kPromptMs after the prompt appeared still ends in the reset. Only the Yes button stops it.
  clock.advance(TabletOrder::kPromptMs);
  // The reset: no order to void, the lock released, the start again and so the home.
  EXPECT_TRUE(waitFor([&] { return topPath() == "TabletOrderHomeRoute" && nav()->stack().size() == 1; }));
  EXPECT_EQ(tablet->idlePrompt(), nullptr);
  EXPECT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
  EXPECT_TRUE(server->requests("POST", "/api/order/void").isEmpty());
  EXPECT_EQ(Translations::instance().locale(), "en_US");
}

TEST_F(TabletIdleTest, TheResetVoidsTheOpenOrderLeftBehindButNeverAPaidOne) {
  setMode("selfOrder");
  for (const char* status : {"open", "paid"}) {
    SCOPED_TRACE(status);
    server->clearRequests();
    holdOrder("o-9", status);
    nav()->replaceAll({RouteSettings::named("/home")});
    openAndTouch("/menu");
    // One advance covers both stages: the idle time that opens the prompt, and then the countdown
    // that starts only when the prompt opens.
    clock.advance(TabletOrder::kIdleMs + TabletOrder::kPromptMs);
    ASSERT_TRUE(waitFor([&] { return topPath() == "TabletOrderHomeRoute" && nav()->stack().size() == 1; }));
    // A void that must not happen cannot be waited for. The unlock request is awaited instead, as
    // the sign that the reset has reached the store, and the counts are read after it. The
    // requests were cleared at the top of the loop, so they belong to this status alone.
    ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
    EXPECT_EQ(server->requests("GET", "/api/order/o-9").size(), 1) << "reloaded without a lock";
    EXPECT_TRUE(server->requests("GET", "/api/order/lock/o-9").isEmpty());
    EXPECT_EQ(server->requests("POST", "/api/order/void").size(), QString(status) == "open" ? 1 : 0);
  }
}

// The reset and Home with money on its way: only an order with no money anywhere is voided. The
// orders are the local store server's, made there as the tablet makes them and held by it.
class TabletLeavingTest : public TabletIdleTest {
 protected:
  // TabletIdleTest::SetUp() calls this just before it opens the tablet, so the tablet finds the
  // local server's address from its first request on. The server keeps its files in the temporary
  // directory, which is why that must be valid first.
  void beforeOpening() override {
    ASSERT_TRUE(data.isValid());
    local = std::make_unique<store_server_test::LocalServer>(data.path());
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
  }
  void SetUp() override {
    TabletIdleTest::SetUp();
    PaymentService::defineProvider();
    payments = PaymentService::read();
    setMode("selfOrder");
  }
  // An open sale is closed while the payment service and the server are both still there. The
  // server goes last, because the base TearDown() destroys the window, and until then the tablet
  // may still talk to it.
  void TearDown() override {
    closeSale();
    payments.reset();
    TabletIdleTest::TearDown();
    local.reset();
  }
  // A new to-go order of the tablet at the store (an Edamame, 5.99 with the tax), held by it and
  // on screen, with the row's money on its way.
  QString arrange(order_exit::Money money) {
    using order_exit::Money;
    const store_server_test::Answer made =
        local->call("POST", "/api/order?order_type=to%20go&staff=Self%20order&guests=1", QByteArray(), kDevice);
    EXPECT_EQ(made.status, 200) << made.text().toStdString();
    const QString id = QString::fromStdString(made.json().value("id", std::string()));
    const store_server_test::Answer added =
        local->call("POST", "/v3/details", Json{{"itemId", 1006}, {"quantity", 1}, {"seat", 0}, {"menuId", 1}}, kDevice);
    EXPECT_EQ(added.status, 200) << added.text().toStdString();
    if (money == Money::paidSome) {
      const store_server_test::Answer cash = local->call("POST", "/v2/payment/cash?paid_amount=1", QByteArray(), kDevice);
      EXPECT_EQ(cash.status, 200) << cash.text().toStdString();
    }
    const Order::Ptr held = runTask(OrderService::read()->getOrderById(id));
    EXPECT_TRUE(held && held->id == id);
    EXPECT_EQ(local->lockedOrderId(kDevice), id);
    if (money == Money::tenderRunning) {
      sale = runTask(payments->openCardSale(*held, QStringLiteral("77"), 5.0, 0, QStringLiteral("pax")));
      EXPECT_TRUE(sale.started());
    } else if (money == Money::approvalUnrecorded) {
      EXPECT_TRUE(CardApprovalJournal().add(
          Json{{"invoiceId", id.toStdString()}, {"RefNum", "78"}, {"authCode", "A1"}, {"totalAmount", 5.0}}));
    } else if (money == Money::saleUnconfirmed) {
      payments->keepUnconfirmedSale(*held, QStringLiteral("79"), 5.0, 0, QStringLiteral("pax"));
    }
    // The requests made while arranging are dropped, so the exact counts in expectLeft() cover
    // only what leaving the order caused.
    local->faults().clearRequests();
    return id;
  }
  // Called at the end of each row and again from TearDown(). The exchange hands the open sale over
  // and leaves an empty one behind, so the sale is closed once and a later call returns at the
  // first line. closeCardSale() yields no value, so the small coroutine awaits it and returns
  // true, giving runTask() a result.
  void closeSale() {
    if (!sale.started()) return;
    auto done = [](QCoro::Task<> t) -> QCoro::Task<bool> {
      co_await std::move(t);
      co_return true;
    };
    runTask(done(payments->closeCardSale(std::exchange(sale, {}), PaymentResult::failure("declined"))));
  }
  // What the store saw and where the tablet is, as the row says.
  void expectLeft(const order_exit::Case& row, const QString& id) {
    if (row.shown) {
      settle(300);
      EXPECT_EQ(topPath(), "TabletOrderMenuRoute") << "the road waits for the sale";
    } else {
      EXPECT_TRUE(waitFor([&] { return topPath() == "TabletOrderHomeRoute" && nav()->stack().size() == 1; }));
      EXPECT_TRUE(local->waitForRequests("GET", "/api/order/unlock", row.unlocks)) << "released";
      settle(200);
    }
    EXPECT_EQ(local->requests("GET", "/api/order/unlock").size(), row.unlocks) << "released once, or not at all";
    EXPECT_EQ(local->requests("POST", "/api/order/void").size(), row.voided ? 1 : 0);
    // If the server has no such order, the empty object gives an empty status, which matches
    // neither "void" nor "open". The check then fails with a readable message.
    const Json kept = local->order(id).value_or(Json::object());
    EXPECT_EQ(kept.value("orderStatus", std::string()), row.voided ? "void" : "open") << "voided only with no money anywhere";
    EXPECT_EQ(local->lockedOrderId(kDevice) == id, row.heldAfter);
  }

  // The direct calls to the server must use the same device id as the tablet. The lock belongs to
  // the device, and expectLeft() checks that the tablet's own unlock released the one taken in
  // arrange().
  static inline const QString kDevice = QStringLiteral("pos-1");
  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
  std::shared_ptr<PaymentService> payments;
  PaymentService::OpenedSale sale;
};

TEST_F(TabletLeavingTest, TheIdleResetAsksTheMoneyQuestionBeforeAnyVoid) {
  for (const order_exit::Case& row : order_exit::selfOrderLeavingCases(order_exit::Road::idle)) {
    SCOPED_TRACE(row.name);
    nav()->replaceAll({RouteSettings::named("/home")});
    const QString id = arrange(row.money);
    openAndTouch("/menu");
    clock.advance(TabletOrder::kIdleMs + TabletOrder::kPromptMs);
    // When the row keeps the order on screen, the prompt's countdown has ended without a reset.
    // The idle timer must then be running again, or an abandoned tablet would stay on this order
    // for good.
    expectLeft(row, id);
    if (row.shown) {
      EXPECT_TRUE(tablet->isIdleTimerPending()) << "the idle timer starts again";
    }
    closeSale();
  }
}

TEST_F(TabletLeavingTest, HomeAsksTheMoneyQuestionBeforeAnyVoid) {
  for (const order_exit::Case& row : order_exit::selfOrderLeavingCases(order_exit::Road::home)) {
    SCOPED_TRACE(row.name);
    nav()->replaceAll({RouteSettings::named("/home")});
    const QString id = arrange(row.money);
    QWidget* menu = openAndTouch("/menu");
    // The fake clock is not moved in this test, so no idle prompt can open, and whatever happens
    // to the order comes from the button alone.
    tap(menu, "HeaderHomeButton");
    expectLeft(row, id);
    closeSale();
  }
}

// --- the store events ---

class TabletEventsTest : public TabletIdleTest {
 protected:
  // The recorded "ORDER_SAVED" frame names "o-77"; the check reloads it before deciding.
  void orderSaved() {
    // Counting first lets the helper be used more than once in a test: it waits for one reload
    // more than there were before, not for one that an earlier event caused.
    const int before = int(server->requests("GET", "/api/order/o-77").size());
    ASSERT_TRUE(UdpEventManager::handleFrame(tablet_fx::kOrderSaved));
    ASSERT_TRUE(server->waitForRequests("GET", "/api/order/o-77", before + 1));
    QCoreApplication::processEvents();
    // The condition is never true, so this is a plain pause of 50 ms. The server has seen the
    // request by now, but the tablet still needs its answer to decide about the alert.
    waitFor([] { return false; }, 50);
  }
};

TEST_F(TabletEventsTest, APaidOrderShowsOneAlertThatCountsDownAndSendsTheTabletToItsStart) {
  setMode("staffOrder");
  holdOrder("o-77", "paid");
  nav()->pushRoute(RouteSettings::named("/menu"));
  orderSaved();
  clock.advance(300);
  orderSaved();  // 300 ms later: the same alert
  // The wait starts again with each event. Counted from the first one, 300 ms earlier, the alert
  // would already be up at this point; counted from the second, one millisecond is still left.
  clock.advance(TabletOrder::kAlertDebounceMs - 1);
  EXPECT_EQ(tablet->closedOrderAlert(), nullptr) << "the alert waits for the last event";
  clock.advance(1);
  ASSERT_NE(tablet->closedOrderAlert(), nullptr);
  EXPECT_TRUE(tablet->isOrderClosedAlertShown());
  QWidget* alert = tablet->closedOrderAlert()->widget();
  auto* ok = alert->findChild<QAbstractButton*>("OrderClosedAlertOk");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), "OK (5s)");
  screenshot(window.get(), "tablet_order_closed_alert");
  // A third event while it shows is ignored.
  const int reloads = int(server->requests("GET", "/api/order/o-77").size());
  ASSERT_TRUE(UdpEventManager::handleFrame(tablet_fx::kOrderSaved));
  clock.advance(TabletOrder::kAlertDebounceMs);
  EXPECT_EQ(server->requests("GET", "/api/order/o-77").size(), reloads);
  // The alert has already been up for kAlertDebounceMs, so this brings it to 5000 ms and the label
  // from 5s to 0s. At 0 it still shows and the menu stays underneath. It takes another 1000 ms,
  // six seconds in all, before the tablet goes to its start.
  clock.advance(5000 - TabletOrder::kAlertDebounceMs);
  EXPECT_EQ(ok->text(), "OK (0s)");
  EXPECT_EQ(topPath(), "TabletOrderMenuRoute");
  clock.advance(1000);
  EXPECT_TRUE(waitFor([&] { return topPath() == "TabletOrderHomeRoute" && nav()->stack().size() == 1; }));
  EXPECT_EQ(tablet->closedOrderAlert(), nullptr);
  EXPECT_FALSE(tablet->isOrderClosedAlertShown());
  EXPECT_TRUE(server->waitForRequests("GET", "/api/order/unlock")) << "the order was left";
}

TEST_F(TabletEventsTest, OkClosesTheAlertAtOnce) {
  setMode("useTableSide");
  // A voided order counts as closed just like a paid one, and the alert also comes in this mode.
  holdOrder("o-77", "void");
  nav()->pushRoute(RouteSettings::named("/menu"));
  orderSaved();
  clock.advance(TabletOrder::kAlertDebounceMs);
  ASSERT_NE(tablet->closedOrderAlert(), nullptr);
  tap(tablet->closedOrderAlert()->widget(), "OrderClosedAlertOk");
  EXPECT_TRUE(waitFor([&] { return topPath() == "TabletOrderHomeRoute" && nav()->stack().size() == 1; }));
  EXPECT_FALSE(tablet->isOrderClosedAlertShown());
  // The close timer went with it: nothing resets the tablet again later.
  nav()->pushRoute(RouteSettings::named("/menu"));
  clock.advance(TabletOrder::kAlertMs);
  EXPECT_EQ(topPath(), "TabletOrderMenuRoute");
}

// Each row changes one thing from the case that does raise the alert, a staffOrder tablet holding
// a paid o-77: first the mode, then the order held, then the status. A row that fails therefore
// points at the condition that was lost.
TEST_F(TabletEventsTest, NoAlertInSelfOrderForAnotherOrderOrAnOpenOne) {
  const struct {
    const char* mode;
    const char* heldId;
    const char* status;
  } rows[] = {
      {"selfOrder", "o-77", "paid"},
      {"staffOrder", "o-78", "paid"},
      {"staffOrder", "o-77", "open"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.mode) + " " + row.heldId + " " + row.status);
    setMode(row.mode);
    holdOrder(row.heldId, row.status);
    // orderSaved() insists on a reload of o-77, which is demanded only where the tablet holds that
    // order outside self order. The other rows just send the frame, since waiting for a reload
    // there could fail the test for the wrong reason.
    if (QString(row.heldId) == "o-77" && QString(row.mode) != "selfOrder") {
      orderSaved();
    } else {
      ASSERT_TRUE(UdpEventManager::handleFrame(tablet_fx::kOrderSaved));
    }
    clock.advance(TabletOrder::kAlertDebounceMs * 2);
    waitFor([] { return false; }, 100);
    EXPECT_EQ(tablet->closedOrderAlert(), nullptr);
  }
}

TEST_F(TabletEventsTest, AnOrderEventReloadsTheLockedOrderAndAGoneRootHearsNothing) {
  setMode("staffOrder");
  holdOrder("o-77", "paid");
  // Cleared after the order is held, so that the GET awaited below can only come from the event.
  server->clearRequests();
  ASSERT_TRUE(UdpEventManager::handleFrame(tablet_fx::kOrderOpen));  // "ORDER" for "pos-1", text "open"
  EXPECT_TRUE(server->waitForRequests("GET", "/api/order"));
  // The root goes away: neither handler runs for later events.
  window.reset();
  QCoreApplication::processEvents();
  server->clearRequests();
  UdpEventManager::handleFrame(tablet_fx::kOrderOpen);
  UdpEventManager::handleFrame(tablet_fx::kOrderSaved);
  // Silence can only be shown by waiting, so the pause gives a handler that was left behind time
  // to send something. The check is for no request of any kind, not just for order reloads.
  waitFor([] { return false; }, 300);
  EXPECT_TRUE(server->requests().isEmpty());
}

}  // namespace

namespace {

// No company id is stored, so the tablet starts on the plain home and the branded one is pushed by
// path, which runs its guard each time. The three pushes differ in what the guard finds: no store
// data yet, data in staff ordering, and data in another mode. The order matters, because nobody
// may be signed in before the last push, or the two checks for an empty state would fail.
TEST_F(TabletTest, TheBrandedHomeSignsInTheSelfOrderStaffOutsideStaffOrdering) {
  // The demo store has its "Self order" member.
  server->reply("GET", "/api/data", FakeReply::json(demoPayload()));
  storeBranch();
  openTablet();
  ASSERT_TRUE(waitForPage("TabletOrderHomeRoute"));
  // Before the store data is loaded the page still opens; nobody is signed in.
  setMode("selfOrder");
  Route* early = nav()->pushRoute(RouteSettings::named("/vq-home"));
  ASSERT_NE(early, nullptr);
  EXPECT_EQ(early->name(), "VQTabletOrderHomeRoute");
  nav()->removeRoute(early);
  EXPECT_FALSE(StaffService::read()->state().has_value());

  ASSERT_TRUE(QCoro::waitFor(DataService::read()->getDataFromPos()));
  // Staff ordering: the staff member signs in with a passcode; nothing changes here.
  setMode("staffOrder");
  nav()->removeRoute(nav()->pushRoute(RouteSettings::named("/vq-home")));
  // Signing in may finish after the push has returned, so the empty state is checked only after a
  // pause. The last push polls for the member instead.
  waitFor([] { return false; }, 100);
  EXPECT_FALSE(StaffService::read()->state().has_value());
  // Any other mode: the "Self order" member.
  setMode("useTableSide");
  nav()->pushRoute(RouteSettings::named("/vq-home"));
  ASSERT_TRUE(waitFor([] {
    const auto& staff = StaffService::read()->state();
    return staff && staff->nickName == "Self order";
  }));
}

}  // namespace
