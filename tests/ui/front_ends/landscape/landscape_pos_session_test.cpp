// The landscape root over a session: the orders button, the automatic logout, the store reload, the
// overlay, theme changes, resizes and language switches.
#include "ui/front_ends/landscape/landscape_pos_test_support.h"

#include "services/store/payment/payment_service.h"
#include "support/order_exit_cases.h"
#include "support/run_task.h"
#include "tools/store_server/store_server_test_support.h"

#include <QTemporaryDir>

namespace {


TEST_F(LandscapeTest, TheOrdersButtonAsksForTheRightAndGoesThere) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  tap(mainPage(), "HeaderBarButton-dtw");
  QCoreApplication::processEvents();
  EXPECT_EQ(pageNames(), (QStringList{"MainRoute", "OrdersOverviewRoute"}));
  tap(nav()->topPage()->widget(), "HeaderBarButton-dtw");
  QCoreApplication::processEvents();
  EXPECT_EQ(topDialog(), nullptr) << "already there: no dialog";
  EXPECT_EQ(pageNames(), (QStringList{"MainRoute", "OrdersOverviewRoute"}));
}

// ---- auto-logout ----

TEST_F(LandscapeTest, AutoLogoutOnTheFakeClock) {
  Json data = payload();
  data["posOtherSetting"]["autoLogout"] = 60;
  server->reply("GET", "/api/data", FakeReply::json(data));
  open();
  ASSERT_TRUE(waitForHome());
  signIn(staffWithPin("1234"));
  nav()->pushRoute(LandscapePosRouter::byPath("/taking-order"));
  server->putOrder(FakeStoreServer::newOrder("o-3"));
  server->lock("pos-1", "o-3");
  putOrderOnScreen(FakeStoreServer::newOrder("o-3"));
  // Requests still in flight finish before virtual time leaps past their deadlines.
  settle(400);
  server->clearRequests();
  // Touches on the page's margin, where no control of order entry lies.
  QWidget* page = nav()->topPage()->widget();
  EXPECT_FALSE(root->isAutoLogoutArmed()) << "no timer before the first touch";
  QTest::mousePress(page, Qt::LeftButton, {}, QPoint(3, 400));
  QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(3, 400));
  EXPECT_TRUE(root->isAutoLogoutArmed());
  clock.advance(30000);
  // A key alone does not postpone it; a pressed pointer moving does.
  QTest::keyClick(page, Qt::Key_A);
  QTest::mousePress(page, Qt::LeftButton, {}, QPoint(3, 400));
  QMouseEvent move(QEvent::MouseMove, QPointF(3, 420), page->mapToGlobal(QPointF(3, 420)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  clock.advance(20000);
  QCoreApplication::sendEvent(page, &move);
  QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(3, 420));
  clock.advance(59000);
  EXPECT_TRUE(signedIn()) << "59 s after the last touch";
  EXPECT_EQ(pageNames().last(), "TakingOrderRoute");
  clock.advance(1000);
  QCoreApplication::processEvents();
  EXPECT_FALSE(signedIn()) << "signed out at 60 s";
  EXPECT_EQ(pageNames(), QStringList{"MainRoute"});
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock", 1, 3000)) << "the order was released first";
  EXPECT_TRUE(waitFor([] { return TakingOrder::read()->state() == nullptr; }));
  settle(400);
  // On the home page the stack is left as it is.
  signIn(staffWithPin("1234"));
  QTest::mousePress(mainPage(), Qt::LeftButton, {}, QPoint(5, 5));
  clock.advance(60000);
  QCoreApplication::processEvents();
  EXPECT_FALSE(signedIn());
  EXPECT_EQ(pageNames(), QStringList{"MainRoute"});
}

// The counter against the local store server, whose store signs the cashier out after a minute
// without a touch; its orders are made there and held by this terminal.
class LandscapeLeaseStoreTest : public LandscapeTest {
 protected:
  static inline const QString kDevice = QStringLiteral("pos-1");
  void SetUp() override {
    LandscapeTest::SetUp();
    ASSERT_TRUE(data.isValid());
    const QString store = store_server_test::writeStore(data.path(), [](Json& d) { d["posOtherSetting"]["autoLogout"] = 60; });
    local = std::make_unique<store_server_test::LocalServer>(data.path() + "/server", store_server_test::testKey(), QString(), store);
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
  }
  void TearDown() override {
    LandscapeTest::TearDown();
    local.reset();
  }
  // A new to-go order of Spring Rolls, held by this terminal, on screen in order entry; its id.
  QString orderOnScreenAtTheStore() {
    const store_server_test::Answer made =
        local->call("POST", "/api/order?order_type=to%20go&staff=Manager&guests=1", QByteArray(), kDevice);
    EXPECT_EQ(made.status, 200) << made.text().toStdString();
    const store_server_test::Answer line = local->call(
        "POST", "/v3/details", Json{{"itemId", 1001}, {"quantity", 1}, {"seat", 0}, {"menuId", 1}, {"staff", "Manager"}}, kDevice);
    EXPECT_EQ(line.status, 200) << line.text().toStdString();
    const Json order = line.json();
    nav()->pushRoute(LandscapePosRouter::byPath("/taking-order"));
    putOrderOnScreen(order);
    return QString::fromStdString(order.value("id", std::string()));
  }

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
};

// The guest works the card terminal and nobody touches the screen: the sale records on the
// order this terminal holds, so the sign-out and the release wait for its end.
TEST_F(LandscapeLeaseStoreTest, AutoLogoutWaitsForACardSaleAtTheTerminal) {
  open();
  ASSERT_TRUE(waitForHome());
  if (!Providers::exists(PaymentService::providerName)) PaymentService::defineProvider();
  const std::shared_ptr<PaymentService> payments = PaymentService::read();
  for (const order_exit::Case& row : order_exit::kAutoLogoutCases) {
    SCOPED_TRACE(row.name);
    signIn(staffWithPin("1234"));
    const QString id = orderOnScreenAtTheStore();
    ASSERT_EQ(local->lockedOrderId(kDevice), id);
    PaymentService::OpenedSale sale;
    if (row.money == order_exit::Money::tenderRunning) {
      sale = runTask(payments->openCardSale(*TakingOrder::read()->state(), QStringLiteral("77"), 5.0, 0,
                                            QStringLiteral("pax")));
      ASSERT_TRUE(sale.started());
    }
    settle(400);
    local->faults().clearRequests();
    QWidget* page = nav()->topPage()->widget();
    QTest::mousePress(page, Qt::LeftButton, {}, QPoint(3, 400));
    QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(3, 400));
    clock.advance(60000);
    QCoreApplication::processEvents();
    if (row.unlocks > 0) {
      EXPECT_TRUE(local->waitForRequests("GET", "/api/order/unlock", row.unlocks, 5000));
    }
    settle(300);
    EXPECT_EQ(signedIn().has_value(), row.shown);
    EXPECT_EQ(pageNames().last(), row.shown ? "TakingOrderRoute" : "MainRoute");
    EXPECT_EQ(TakingOrder::read()->state() != nullptr, row.shown);
    EXPECT_EQ(local->requests("GET", "/api/order/unlock").size(), row.unlocks) << "released once, or not at all";
    EXPECT_EQ(local->lockedOrderId(kDevice) == id, row.heldAfter);
    if (!sale.started()) {
      // The order page that went is deleted, and its release is done, before the next row.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      settle(400);
      continue;
    }
    // Put off, not dropped: the sale ends, and the next minute without a touch signs out and
    // releases, once.
    auto done = [](QCoro::Task<> t) -> QCoro::Task<bool> {
      co_await std::move(t);
      co_return true;
    };
    runTask(done(payments->closeCardSale(sale, PaymentResult::failure("declined"))));
    clock.advance(60000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(signedIn());
    EXPECT_TRUE(local->waitForRequests("GET", "/api/order/unlock", 1, 5000));
    settle(400);
    EXPECT_EQ(local->requests("GET", "/api/order/unlock").size(), 1);
    EXPECT_TRUE(local->lockedOrderId(kDevice).isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle(400);
  }
}

TEST_F(LandscapeTest, WithoutAnAutoLogoutSettingTouchesArmNothing) {
  ASSERT_TRUE(openHome());
  for (qint64 seconds : {0, -5}) {
    SCOPED_TRACE(seconds);
    Json data = payload();
    data["posOtherSetting"]["autoLogout"] = seconds;
    useStore(data);
    QTest::mousePress(mainPage(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(root->isAutoLogoutArmed());
  }
  DataService::setStoreData(nullptr);
  QTest::mousePress(mainPage(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(root->isAutoLogoutArmed());
}

TEST_F(LandscapeReloadTest, LeftAloneItCountsDownAndReloads) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  nav()->pushRoute(LandscapePosRouter::byPath("/taking-order"));
  server->putOrder(FakeStoreServer::newOrder("o-4"));
  server->lock("pos-1", "o-4");
  putOrderOnScreen(FakeStoreServer::newOrder("o-4"));
  server->clearRequests();
  ReloadPosRequestPopup* popup = request();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->confirmText(), "Reload(15 s)");
  screenshot(window.get(), "landscape_reload_request");
  QTest::mouseClick(popup->parentWidget(), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(dialogOf<ReloadPosRequestPopup>(), popup) << "a tap outside does not close it";
  for (int left = 14; left >= 0; --left) {
    clock.advance(1000);
    EXPECT_EQ(popup->countdown(), left);
  }
  EXPECT_EQ(popup->confirmText(), "Reload(0 s)");
  clock.advance(1000);  // the tick that finds 0 starts the debounce
  clock.advance(199);
  EXPECT_EQ(dialogOf<ReloadPosRequestPopup>(), popup);
  clock.advance(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogOf<ReloadPosRequestPopup>(), nullptr);
  ASSERT_TRUE(server->waitForRequests("GET", "/api/data", 1, 5000));
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }, 5000));
  EXPECT_FALSE(signedIn());
  EXPECT_TRUE(server->waitForRequests("GET", "/api/order/unlock", 1, 3000)) << "the order was released";
  EXPECT_EQ(OverlayHost::current()->shown(), OverlayHost::Shown::nothing);
}

// A reload request while a guest works the card terminal waits for the sale's end: no question
// over the sale, then the question once the terminal has answered.
TEST_F(LandscapeReloadTest, TheQuestionWaitsForACardSaleAtTheTerminal) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  if (!Providers::exists(PaymentService::providerName)) PaymentService::defineProvider();
  const std::shared_ptr<PaymentService> payments = PaymentService::read();
  nav()->pushRoute(LandscapePosRouter::byPath("/taking-order"));
  server->putOrder(FakeStoreServer::newOrder("o-5"));
  server->lock("pos-1", "o-5");
  putOrderOnScreen(FakeStoreServer::newOrder("o-5"));
  const PaymentService::OpenedSale sale =
      runTask(payments->openCardSale(*TakingOrder::read()->state(), QStringLiteral("77"), 5.0, 0, QStringLiteral("pax")));
  ASSERT_TRUE(sale.started());
  EXPECT_EQ(request(), nullptr) << "not over the sale";
  clock.advance(5000);
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogOf<ReloadPosRequestPopup>(), nullptr) << "still not while the terminal works";
  EXPECT_NE(TakingOrder::read()->state(), nullptr);

  auto done = [](QCoro::Task<> t) -> QCoro::Task<bool> {
    co_await std::move(t);
    co_return true;
  };
  runTask(done(payments->closeCardSale(sale, PaymentResult::failure("declined"))));
  clock.advance(1000);
  QCoreApplication::processEvents();
  EXPECT_NE(dialogOf<ReloadPosRequestPopup>(), nullptr) << "asked once the sale ended";
}

TEST_F(LandscapeReloadTest, ConfirmOnTheHomePageKeepsTheStack) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  server->clearRequests();
  ReloadPosRequestPopup* popup = request();
  ASSERT_NE(popup, nullptr);
  QPointer<MainPage> home(mainPage());
  tap(popup, "ReloadPosRequestConfirm");
  clock.advance(200);
  ASSERT_TRUE(server->waitForRequests("GET", "/api/data", 1, 5000));
  ASSERT_TRUE(waitFor([&] { return !signedIn(); }, 5000));
  EXPECT_EQ(pageNames(), QStringList{"MainRoute"});
  EXPECT_EQ(mainPage(), home.data()) << "the same home page";
  EXPECT_EQ(requestCount(*server, "GET", "/api/order/unlock"), 0);
}

TEST_F(LandscapeReloadTest, CancelDeclinesOnTheServerAndConfirmThenCancelRunsOnlyCancel) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  server->clearRequests();
  ReloadPosRequestPopup* popup = request();
  ASSERT_NE(popup, nullptr);
  clock.advance(5000);
  tap(popup, "ReloadPosRequestConfirm");
  clock.advance(100);
  tap(popup, "ReloadPosRequestCancel");
  clock.advance(200);
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/data/cancel-reload", 1, 3000));
  EXPECT_TRUE(server->last("POST", "/v2/data/cancel-reload")->hasHeader("device_type"));
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogOf<ReloadPosRequestPopup>(), nullptr);
  settle(100);
  EXPECT_TRUE(server->requests("GET", "/api/data").isEmpty()) << "nothing is reloaded";
  EXPECT_TRUE(signedIn()) << "the staff member stays signed in";
  // A second request while one is open opens a second above it.
  ReloadPosRequestPopup* first = request();
  ReloadPosRequestPopup* second = request();
  EXPECT_NE(first, second);
  EXPECT_EQ(nav()->stack().size(), 3);
}

TEST_F(LandscapeTest, TheOverlayDimsTheScreenAndTakesTaps) {
  ASSERT_TRUE(openHome());
  auto overlay = Providers::read<Overlay>(Overlay::kProviderName);
  EXPECT_FALSE(root->overlay()->isVisible());
  auto* view = new QLabel("Waiting for the card terminal");
  view->setObjectName("OverlayView");
  overlay->show(view);
  QCoreApplication::processEvents();
  EXPECT_TRUE(root->overlay()->isVisible());
  EXPECT_EQ(root->overlay()->geometry(), root->rect());
  signIn(staffWithPin("1234"));
  ASSERT_TRUE(waitFor([&] { return mainPage()->findChild<QWidget*>("MainPageSignOut") != nullptr; }))
      << "the home page shows the sign-out button on the next turn";
  QWidget* under = mainPage()->findChild<QWidget*>("MainPageSignOut");
  ASSERT_NE(under, nullptr);
  const QPoint at = under->mapTo(root, under->rect().center());
  QWidget* hit = root->childAt(at);
  EXPECT_TRUE(hit == root->overlay() || root->overlay()->isAncestorOf(hit)) << "the overlay takes the tap";
  overlay->build();
  QCoreApplication::processEvents();
  EXPECT_FALSE(root->overlay()->isVisible());
}

// ---- the home page follows the store, the theme, the screen and the language ----

// The home button of that identity key, or null.
BrelmIconTextButton* homeButton(MainPage* page, const QString& keyWord) {
  return page->findChild<BrelmIconTextButton*>("homeButton_" + keyWord);
}

// The colour in the middle of a widget's face, a little below its top edge (clear of icon and label).
QColor faceColour(QWidget* widget) {
  const QImage shot = widget->grab().toImage();
  return shot.pixelColor(shot.width() / 2, std::max(2, shot.height() / 12));
}

bool near(const QColor& a, const QColor& b, int tolerance = 6) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST_F(LandscapeTest, AStoreReloadWhileTheHomePageShowsLaysTheGridOutAnew) {
  ASSERT_TRUE(openHome());
  ASSERT_NE(homeButton(mainPage(), "nosale"), nullptr);
  screenshot(window.get(), "landscape_home_store_before_reload");
  // The store removes "No Sale" and paints the pick-up button red.
  Json data = payload();
  Json kept = Json::array();
  for (Json entry : data["posHomeSetting"]) {
    if (entry["typeId"] == 4) continue;
    if (entry["typeId"] == 5) entry["color"] = "#C0392B";
    kept.push_back(entry);
  }
  data["posHomeSetting"] = kept;
  useStore(data);
  ASSERT_TRUE(waitFor([&] { return homeButton(mainPage(), "nosale") == nullptr; }));
  settle(20);
  EXPECT_EQ(mainPage()->findChildren<BrelmIconTextButton*>().size(), 8);
  BrelmIconTextButton* pickup = homeButton(mainPage(), "pickup");
  ASSERT_NE(pickup, nullptr);
  EXPECT_TRUE(near(faceColour(pickup), QColor(0xC0, 0x39, 0x2B))) << faceColour(pickup).name().toStdString();
  screenshot(window.get(), "landscape_home_store_after_reload");
}

TEST_F(LandscapeTest, AThemeChangeRecoloursTheAppBarAndTheHomeButtonsAlreadyDrawn) {
  ASSERT_TRUE(openHome());
  const QColor before = AppTheme::color(ThemeScope::current().primaryColor);
  LandscapePOSAppBar* bar = mainPage()->frame()->appBar();
  // The bar's fill just right of its leading icons, clear of the title pill.
  auto barColour = [&] { return bar->grab().toImage().pixelColor(bar->width() / 4, bar->height() - 6); };
  EXPECT_TRUE(near(barColour(), before)) << barColour().name().toStdString();
  EXPECT_TRUE(near(faceColour(homeButton(mainPage(), "togo")), before)) << "\"#6CBEBF\" follows the theme";
  screenshot(window.get(), "landscape_home_theme_before");
  Json data = payload();
  data["posOtherSetting"]["themeColor"] = "#2E4371";
  useStore(data);
  HttpTestBase::run(Providers::read<PosThemeService>(PosThemeService::kProviderName)->refreshTheme());
  const QColor after = AppTheme::color(ThemeScope::current().primaryColor);
  ASSERT_FALSE(near(after, before)) << "the store's colour makes a new theme";
  ASSERT_TRUE(waitFor([&] { return near(barColour(), after); })) << barColour().name().toStdString();
  EXPECT_TRUE(near(faceColour(homeButton(mainPage(), "togo")), after));
  EXPECT_TRUE(near(faceColour(homeButton(mainPage(), "dinein")), QColor(0x4C, 0xAF, 0x50))) << "a fixed colour stays";
  screenshot(window.get(), "landscape_home_theme_after");
}

TEST_F(LandscapeTest, AResizeGivesTheHomeButtonsTheNewScale) {
  ASSERT_TRUE(openHome({1280, 800}));
  const struct {
    QSize size;
    int cell;  // 150 design units across a 2048-wide canvas
  } steps[] = {{{1280, 800}, 94}, {{1920, 1080}, 141}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.size.width());
    window->resize(step.size);
    // The grid is laid out anew on the next turns of the event loop: wait for the button of the
    // new layout, square at the new size.
    ASSERT_TRUE(waitFor([&] {
      QWidget* button = homeButton(mainPage(), "togo");
      return button && button->width() == step.cell && button->height() == step.cell;
    })) << homeButton(mainPage(), "togo")->width() << "x" << homeButton(mainPage(), "togo")->height();
    settle(20);
    EXPECT_EQ(homeButton(mainPage(), "togo")->width(), step.cell);
    EXPECT_EQ(homeButton(mainPage(), "togo")->height(), step.cell);
    screenshot(window.get(), QString("landscape_home_%1x%2").arg(step.size.width()).arg(step.size.height()));
  }
  // A dialog opened now is drawn at the same scale as the page beneath it.
  tap(mainPage(), "homeButton_stay");
  ASSERT_TRUE(waitFor([&] { return dialogOf<PosStaffPasscode>() != nullptr; }));
  EXPECT_EQ(dialogOf<PosStaffPasscode>()->width(), PosStaffPasscode::dialogWidth());
  EXPECT_EQ(PosStaffPasscode::dialogWidth(), 488) << "520 units at 1920 across";
}

TEST_F(LandscapeTest, ALanguageSwitchRetranslatesSignOutAndTheHomeButtons) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  ASSERT_TRUE(waitFor([&] { return mainPage()->findChild<QLabel*>("MainPageSignOutLabel") != nullptr; }));
  auto signOut = [&] { return mainPage()->findChild<QLabel*>("MainPageSignOutLabel")->text(); };
  auto togo = [&] { return homeButton(mainPage(), "togo")->label(); };
  EXPECT_EQ(signOut(), "Sign Out");
  screenshot(window.get(), "landscape_home_language_before");
  const struct {
    const char* locale;
    QString signOut;
  } steps[] = {{"zh-Hans", QString::fromUtf8("退出登录")}, {"es-MX", QString::fromUtf8("Cerrar sesión")}, {"en_US", "Sign Out"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.locale);
    ASSERT_TRUE(Translations::instance().setLocale(step.locale));
    ASSERT_TRUE(waitFor([&] { return signOut() == step.signOut; })) << signOut().toStdString();
    EXPECT_EQ(togo(), i18n("togo"));
    if (QString(step.locale) == "zh-Hans") screenshot(window.get(), "landscape_home_language_after");
  }
}


}  // namespace
