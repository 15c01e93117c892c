// The kiosk's shell: its route table, the start decision, the exclusive dialog and the idle timer
// with the reset, driven by touches on the fake clock; the reset's voids and releases against the
// local store server, on the kiosk's orders made there.
#include "ui/front_ends/kiosk/kiosk_root.h"

#include "ui/front_ends/kiosk/kiosk_store_fixture.h"
#include "ui/front_ends/kiosk/kiosk_test_base.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "services/store/lock/lock_service.h"
#include "ui/runtime/loading_widget.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "utils/async/fake_clock.h"

namespace {

using KioskRootTest = KioskTest;

TEST_F(KioskRootTest, TheRouteTableHoldsTheTwentyRoutesInOrderAndRefusesMissingArguments) {
  const struct {
    const char* name;
    const char* path;
    RouteSpec::Arguments arguments;
  } rows[] = {{"KioskMainRoute", "/", RouteSpec::Arguments::none},
              {"KioskHomeRoute", "/home", RouteSpec::Arguments::none},
              {"LoginRoute", "/login", RouteSpec::Arguments::none},
              {"StartUpRoute", "/start-up", RouteSpec::Arguments::none},
              {"KioskMenuRoute", "/menu", RouteSpec::Arguments::none},
              {"KioskViewOrderRoute", "/view-order", RouteSpec::Arguments::none},
              {"KioskPaymentRoute", "/payment", RouteSpec::Arguments::none},
              {"KioskCreditCardRoute", "/cc-payment", RouteSpec::Arguments::optional},
              {"KioskSignatureRoute", "/signature", RouteSpec::Arguments::required},
              {"KioskReceiptRoute", "/receipt", RouteSpec::Arguments::none},
              {"KioskStayTogoRoute", "/stay-togo", RouteSpec::Arguments::none},
              {"KioskOrderCompleteRoute", "/order-complete", RouteSpec::Arguments::none},
              {"KioskQRCodePaymentRoute", "/qrcodePay", RouteSpec::Arguments::none},
              {"KioskCashOrderCompleteRoute", "/cash-complete", RouteSpec::Arguments::none},
              {"ComboItemOptionsRoute", "/combo-options", RouteSpec::Arguments::required},
              {"KioskModificationsRoute", "/options", RouteSpec::Arguments::optional},
              {"KioskTipInputRoute", "/tips", RouteSpec::Arguments::optional},
              {"KioskReceiptOptionsRoute", "/receipt-options", RouteSpec::Arguments::required},
              {"KioskMembershipRoute", "/membership", RouteSpec::Arguments::required},
              {"KioskTableNumberRoute", "/tracking-number", RouteSpec::Arguments::none}};
  const RouteTable table = kiosk::PortraitKiosk::routeTable();
  ASSERT_EQ(table.routes().size(), qsizetype(std::size(rows)));
  for (qsizetype i = 0; i < table.routes().size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(table.routes().at(i).name, QString::fromLatin1(rows[i].name));
    EXPECT_EQ(table.routes().at(i).path, QString::fromLatin1(rows[i].path));
    EXPECT_EQ(table.routes().at(i).arguments, rows[i].arguments);
  }

  storeDemoBranch();
  openKiosk();
  ASSERT_TRUE(waitForPath("/home"));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    const QString p = QString::fromLatin1(row.path);
    if (row.arguments == RouteSpec::Arguments::required) {
      EXPECT_THROW(nav()->pushRoute(RouteSettings::named(p)), RouteError);
      continue;
    }
    if (p == "/" || p == "/login" || p == "/start-up" || p == "/home") continue;  // pages of their own
    Route* route = nav()->pushRoute(RouteSettings::named(p));
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->name(), QString::fromLatin1(row.name)) << "reached by path, named by its route";
    // Every route has a page of its own.
    EXPECT_NE(route->widget(), nullptr);
    kiosk::dismissPortraitKioskExclusiveDialog();  // the card page's, when its charge fails at once
    nav()->pop();
    EXPECT_TRUE(waitForPath("/home"));
  }
  // A route whose arguments are required opens with them, and keeps them.
  kiosk::KioskMembershipRouteArgs args;
  args.orderType = "stay";
  Route* membership = nav()->pushRoute(RouteSettings::of(QStringLiteral("KioskMembershipRoute"), QString(), args));
  ASSERT_NE(membership->args<kiosk::KioskMembershipRouteArgs>(), nullptr);
  EXPECT_EQ(membership->args<kiosk::KioskMembershipRouteArgs>()->orderType, "stay");
  EXPECT_EQ(args.toString(), "KioskMembershipRouteArgs{key: null, orderType: stay}");
}

TEST_F(KioskRootTest, TheStartGoesToTheLoginWithoutABranchAndHomeWithOne) {
  // No branch at all, and a branch record without an id: the log-in page, alone.
  openKiosk();
  ASSERT_TRUE(waitForPath("/login"));
  EXPECT_EQ(nav()->stack().size(), 1);
  window.reset();

  Branch noId;
  noId.name = QStringLiteral("Somewhere");
  ASSERT_TRUE(LocalStorage::setBranch(noId));
  openKiosk();
  ASSERT_TRUE(waitForPath("/login"));
  window.reset();

  storeDemoBranch();
  openKiosk();
  ASSERT_TRUE(waitForPath("/home"));
  EXPECT_EQ(nav()->stack().size(), 1) << "the start page does not stay below the attract page";
  screenshot(window.get(), "kiosk_home");
}

// The idle check per page: the pages where it stays silent, and those where it asks.
TEST_F(KioskRootTest, TheIdleTimerAsksOnlyWhereAGuestIsAtWork) {
  FakeClock clock;
  ScopedClock installedClock(clock);
  openAtHome();
  const struct {
    const char* path;
    bool prompts;
  // (The card page is quiet only while its attempt runs: kiosk_card_page_idle_test.)
  } rows[] = {{"/home", false},      {"/qrcodePay", false}, {"/menu", true},
              {"/stay-togo", true},  {"/payment", true},     {"/receipt", true},    {"/cash-complete", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    const QString p = QString::fromLatin1(row.path);
    if (p != "/home") nav()->pushRoute(RouteSettings::named(p));
    ASSERT_TRUE(waitForPath(p));
    EXPECT_FALSE(kiosk->idleTimerArmed()) << "no timer runs before a touch";
    touch();
    EXPECT_TRUE(kiosk->idleTimerArmed());
    clock.advance(kiosk::PortraitKiosk::kIdleMs - 1);
    EXPECT_EQ(shown<QWidget>("KioskIdlePrompt"), nullptr) << "not a moment early";
    clock.advance(1);
    QCoreApplication::processEvents();
    if (!row.prompts) {
      // (The card page may show its own dialog: it charges as it opens, here on no terminal.)
      EXPECT_EQ(shown<QWidget>("KioskIdlePrompt"), nullptr);
      EXPECT_FALSE(kiosk->idleTimerArmed()) << "a silent expiry leaves the timer unarmed until the next touch";
    } else {
      ASSERT_NE(exclusiveDialog(), nullptr);
      EXPECT_EQ(exclusiveDialog()->name(), kiosk::kExclusiveDialogName);
      // "yes" keeps the guest where they are, with a fresh minute and no reset.
      tap(exclusiveDialog()->widget(), "KioskIdlePromptYes");
      ASSERT_TRUE(waitFor([&] { return exclusiveDialog() == nullptr; }));
      EXPECT_TRUE(kiosk->idleTimerArmed());
      clock.advance(kiosk::PortraitKiosk::kCountdownMs + 10);
      QCoreApplication::processEvents();
      EXPECT_EQ(path(), p) << "the countdown was cancelled";
      EXPECT_EQ(exclusiveDialog(), nullptr);
    }
    kiosk::dismissPortraitKioskExclusiveDialog();
    nav()->replaceAll({RouteSettings::named("/home")});
    kiosk->initializeTimer();
    clock.advance(kiosk::PortraitKiosk::kIdleMs);  // silent on the attract page; the slot empties
    QCoreApplication::processEvents();
  }
}

// The reset after ten seconds without "yes", per kind of page: the kiosk's open order is voided
// at the store ("Customer left"), one paid or holding an approved card payment is only let go, and
// with no order nothing is asked. An order the store no longer has is voided all the same.
class KioskResetTest : public KioskStoreTest {
 protected:
  void TearDown() override {
    // Every request went to the store server: the scripted peer heard none.
    for (const FakeRequest& r : server->requests())
      ADD_FAILURE() << "a request went to the scripted peer: " << r.method.toStdString() << " " << r.path.toStdString();
    KioskStoreTest::TearDown();
  }
};

TEST_F(KioskResetTest, TheResetVoidsAnOpenOrderButNeverOnePaidOrHoldingAPayment) {
  FakeClock clock;
  ScopedClock installedClock(clock);
  ASSERT_NO_FATAL_FAILURE(serveLocally());
  openAtHome();
  const QString device = LocalStorage::deviceId();
  enum class Made { none, open, paid, card, gone };
  const struct {
    const char* name;
    const char* path;
    Made made;
    bool voided;
    bool unlocked;
  } rows[] = {{"an open order on the menu", "/menu", Made::open, true, false},
              {"a paid order on the payment page", "/payment", Made::paid, false, true},
              {"an approved card payment on an open order", "/menu", Made::card, false, true},
              {"an order the store no longer has", "/tracking-number", Made::gone, true, false},
              {"no order on the order type page", "/stay-togo", Made::none, false, false},
              {"no order on the receipt page", "/receipt", Made::none, false, false},
              {"the receipt page held the paid order again", "/receipt", Made::paid, false, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Translations::instance().setLocale("zh-Hant");
    LanguageCode::read()->setLanguageCode(2);
    orderId.clear();
    if (row.made == Made::none || row.made == Made::gone) {
      Order order;
      order.id = row.made == Made::gone ? QStringLiteral("order-gone") : QString();
      OrderService::read()->setState(std::make_shared<Order>(order));
    } else {
      ASSERT_NO_FATAL_FAILURE(makeOrder(QStringLiteral("to go"), {1006}));
      if (row.made == Made::paid) {
        ASSERT_EQ(local->call("POST", "/v2/payment/cash?paid_amount=20", QByteArray(), device).status, 200);
      } else if (row.made == Made::card) {
        ASSERT_EQ(local->call("POST", "/v2/payment/credit-card",
                              Json{{"totalAmount", 2.0}, {"saleAmount", 2.0}, {"tipAmount", 0}, {"POSReferenceNumber", "REF-R"}}, device)
                      .status,
                  200);
      }
      runTask(OrderService::read()->getOrderById(orderId));
      ASSERT_EQ(local->lockedOrderId(device), orderId);
    }
    const QString status = keptText("orderStatus");
    local->faults().clearRequests();
    nav()->pushRoute(RouteSettings::named(QString::fromLatin1(row.path)));
    ASSERT_TRUE(waitForPath(QString::fromLatin1(row.path)));
    // A touch on the prompt elsewhere than "yes" re-arms the minute but does not stop the countdown.
    touch();
    clock.advance(kiosk::PortraitKiosk::kIdleMs);
    QCoreApplication::processEvents();
    ASSERT_NE(exclusiveDialog(), nullptr);
    touch();
    QSignalSpy reset(kiosk.data(), &kiosk::PortraitKiosk::resetDone);
    clock.advance(kiosk::PortraitKiosk::kCountdownMs);
    ASSERT_TRUE(waitFor([&] { return reset.count() == 1; }, 8000));
    EXPECT_EQ(exclusiveDialog(), nullptr);
    EXPECT_FALSE(kiosk->idleTimerArmed()) << "after the reset no timer runs until the next touch";
    EXPECT_TRUE(waitForPath("/home")) << "back to the start page, which goes on to the attract page";
    EXPECT_EQ(nav()->stack().size(), 1);
    EXPECT_EQ(Translations::instance().locale(), "en_US");
    EXPECT_EQ(LanguageCode::read()->state(), 1);
    EXPECT_EQ(local->requests("POST", "/api/order/void").size(), row.voided ? 1 : 0);
    if (!orderId.isEmpty()) {
      if (row.voided) {
        EXPECT_EQ(keptText("orderStatus"), "void");
        EXPECT_TRUE(keptText("voidReason").contains("Customer left")) << keptText("voidReason").toStdString();
      } else {
        EXPECT_EQ(keptText("orderStatus"), status) << "kept as it was";
      }
      EXPECT_TRUE(local->lockedOrderId(device).isEmpty()) << "the kiosk holds no order after the reset";
    }
    EXPECT_EQ(local->requests("GET", "/api/order/unlock").isEmpty(), !row.unlocked && !row.voided)
        << "the void releases the lock itself; the unlock is asked for the orders not voided";
    if (row.made == Made::none) {
      for (const store_server::HttpCall& call : local->faults().requests())
        EXPECT_FALSE(call.path.startsWith(QLatin1String("/api/order"))) << "no order is looked at: " << call.path.toStdString();
    }
  }
}

TEST_F(KioskRootTest, ANewerExclusiveDialogClosesThePromptButNotItsCountdown) {
  FakeClock clock;
  ScopedClock installedClock(clock);
  openAtHome();
  // Dismissing with none open does nothing.
  kiosk::dismissPortraitKioskExclusiveDialog();
  EXPECT_EQ(nav()->stack().size(), 1);

  nav()->pushRoute(RouteSettings::named("/stay-togo"));
  ASSERT_TRUE(waitForPath("/stay-togo"));
  touch();
  clock.advance(kiosk::PortraitKiosk::kIdleMs);
  QCoreApplication::processEvents();
  Route* prompt = exclusiveDialog();
  ASSERT_NE(prompt, nullptr);
  const RouteResult promptResult = prompt->result();

  std::optional<QVariant> newer;
  auto* question = new QLabel("Another question");
  question->setObjectName("AnotherQuestion");
  spawn(keepResult(nav(), kiosk::showPortraitKioskExclusiveDialog(dialogNavigatorKey(), [question] { return question; }), &newer),
        kiosk.data());
  QCoreApplication::processEvents();
  ASSERT_TRUE(waitFor([&] { return promptResult.isDone(); }));
  EXPECT_EQ(promptResult.value(), QVariant(false)) << "the prompt closes with false";
  ASSERT_NE(exclusiveDialog(), nullptr);
  EXPECT_EQ(exclusiveDialog()->widget(), question);
  EXPECT_EQ(path(), "/stay-togo") << "a prompt closed with false resets nothing by itself";

  QSignalSpy reset(kiosk.data(), &kiosk::PortraitKiosk::resetDone);
  clock.advance(kiosk::PortraitKiosk::kCountdownMs);
  ASSERT_TRUE(waitFor([&] { return reset.count() == 1; }));
  EXPECT_TRUE(waitFor([&] { return newer.has_value(); }));
  EXPECT_EQ(newer.value_or(QVariant()), QVariant(false)) << "the newer dialog is closed by the reset too";
  EXPECT_EQ(exclusiveDialog(), nullptr);
  EXPECT_TRUE(waitForPath("/home"));
}

// A toast on the kiosk reads at the kiosk's body size (30 design units), on its full screen and
// on one half as wide; never the dozen pixels of the default font.
TEST_F(KioskRootTest, AToastReadsAtTheKiosksTextSize) {
  const struct {
    QSize screen;
    int pixels;
  } rows[] = {{{1080, 1920}, 30}, {{540, 960}, 15}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.screen.width());
    openAtHome(row.screen);
    LoadingWidget::showMessage(QStringLiteral("Please select at least 1."), 60000);
    QCoreApplication::processEvents();
    ASSERT_NE(OverlayHost::current(), nullptr);
    auto* toast = qobject_cast<QLabel*>(OverlayHost::current()->panel());
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->font().pixelSize(), row.pixels);
    EXPECT_LE(toast->geometry().right(), kiosk->width()) << "the toast fits on the screen";
    if (row.pixels == 30) screenshot(window.get(), "kiosk_toast");
    LoadingWidget::dismiss();
    window.reset();
  }
}

}  // namespace
