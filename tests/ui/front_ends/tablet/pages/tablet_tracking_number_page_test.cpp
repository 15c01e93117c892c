// The tracker number by taps on the page's pad, against the fake store server: what the field
// takes, the number stored on the order, and the road to payment the store's settings choose.
#include "ui/front_ends/tablet/pages/tracking_number_page/tablet_tracking_number_page.h"

#include "ui/front_ends/tablet/tablet_closing_test_base.h"

#include <QLabel>
#include <QLineEdit>

#include "ui/front_ends/tablet/pages/payment_page/checkout_countdown.h"
#include "ui/front_ends/tablet/widgets/cash_view/cash_view.h"
#include "ui/runtime/guarded_action.h"
#include "ui/shared_widgets/number_keyboard.h"

namespace {

using tablet::TabletOrderTrackingNumberPage;

class TabletTrackingNumberTest : public TabletClosingTest {
 protected:
  TabletOrderTrackingNumberPage* openTracking(std::optional<bool> cash, bool cards, std::optional<QString> stored = {}) {
    openWith([&](Json& data) {
      if (cash) data["selfOrderSetting"]["acceptCashPmt"] = *cash;
      else data["selfOrderSetting"].erase("acceptCashPmt");
      data["selfOrderSetting"]["directSendKitchen"] = false;
    });
    TabletOrderSetting setting;
    setting.mode = QStringLiteral("selfOrder");
    setting.acceptCreditCardPayment = cards;
    AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->setState(setting);
    if (stored) {
      auto order = std::make_shared<Order>(*OrderService::read()->state());
      order->trackingNumber = *stored;
      OrderService::read()->setState(order);
    }
    server->reply("POST", "/v2/order/tracking", FakeReply::json(Json(true)));
    server->reply("GET", "/api/order/hold", FakeReply::json(Json(true)));
    return openPage<TabletOrderTrackingNumberPage>(RouteSettings::named("/tracking-number"));
  }
  void key(const QString& k) {
    if (k == "<") press("TrackingNumberPageBackspace");
    else press(PinpadNumber::keyName(k));
  }
  QString field() const { return shown<QLineEdit>("TrackingNumberPageField")->text(); }
};

TEST_F(TabletTrackingNumberTest, ThePadFillsTheFieldUpToFiveDigits) {
  TabletOrderTrackingNumberPage* tracking = openTracking(true, true);
  ASSERT_NE(tracking, nullptr);
  const struct {
    const char* keys;  // "<" is backspace
    const char* shown;
  } rows[] = {{"123456", "12345"}, {"<", ""}, {"1<2", "2"}, {"90<<<7", "7"}, {"00", "00"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.keys);
    while (!tracking->number().isEmpty()) key("<");
    for (const char* c = row.keys; *c; ++c) key(QString(QChar(*c)));
    EXPECT_EQ(field(), row.shown);
    EXPECT_EQ(tracking->number(), row.shown);
  }
  EXPECT_EQ(shown<QLineEdit>("TrackingNumberPageField")->placeholderText(), i18n("guest.tracker.number"));
  for (const char* c = "12"; *c; ++c) key(QString(QChar(*c)));
  shot("tablet_tracking_number");
  // The header's back returns to the page below (the cart).
  press("LandscapeModeSimpleHeaderBack");
  settleFor(20);
  EXPECT_EQ(topPath(), "TabletOrderHomeRoute");
}

TEST_F(TabletTrackingNumberTest, ConfirmStoresTheNumberAndTakesTheRoadTheSettingsChoose) {
  const struct {
    const char* name;
    std::optional<bool> cash;
    bool cards;
    const char* typed;
    const char* next;  // the top route, or "Cash" for the counter card
  } rows[] = {{"cash and cards", true, true, "42", "TabletOrderPaymentRoute"},
              {"cash only", true, false, "7", "Cash"},
              {"no cash, cards", false, true, "", "TabletOrderCreditCardRoute"},
              {"no cash, no cards", false, false, "3", "TabletOrderCreditCardRoute"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TabletOrderTrackingNumberPage* tracking = openTracking(row.cash, row.cards);
    ASSERT_NE(tracking, nullptr);
    server->clearRequests();
    printer->orders.clear();
    for (const char* c = row.typed; *c; ++c) key(QString(QChar(*c)));
    press("TrackingNumberPageConfirm");
    // A second tap while the first runs does nothing more (the road may already have been taken).
    if (shown("TrackingNumberPageConfirm")) press("TrackingNumberPageConfirm");
    if (QString::fromLatin1(row.next) == "Cash") {
      ASSERT_TRUE(until([&] { return shown<tablet::Cash>("Cash") != nullptr; }));
      EXPECT_EQ(server->requests("GET", "/api/order/hold").size(), 1);
      EXPECT_EQ(printer->orders, QList<QString>{"o1"});
    } else {
      ASSERT_TRUE(until([&] { return topPath() == row.next; }));
      EXPECT_TRUE(server->requests("GET", "/api/order/hold").isEmpty());
    }
    const QList<FakeRequest> sent = server->requests("POST", "/v2/order/tracking");
    if (*row.typed) {
      ASSERT_EQ(sent.size(), 1);
      EXPECT_EQ(sent[0].json()["trackingNumber"], row.typed);
      if (QString::fromLatin1(row.next) != "Cash") {  // the cash payment reloads the order
        EXPECT_EQ(OrderService::read()->state()->trackingNumber.value_or(QString()), row.typed);
      }
    } else {
      EXPECT_TRUE(sent.isEmpty()) << "an empty number is not sent";
    }
    window.reset();
    clockGuard.reset();
  }
}

TEST_F(TabletTrackingNumberTest, AStoredNumberIsSentAgainAndARefusedOneStillGoesOnToPayment) {
  TabletOrderTrackingNumberPage* tracking = openTracking(true, true, QStringLiteral("42"));
  ASSERT_NE(tracking, nullptr);
  EXPECT_EQ(field(), "42");
  server->reply("POST", "/v2/order/tracking", FakeReply::text("no", 500));
  key("1");
  press("TrackingNumberPageConfirm");
  ASSERT_TRUE(until([&] { return topPath() == "TabletOrderPaymentRoute"; }));
  ASSERT_EQ(server->requests("POST", "/v2/order/tracking").size(), 1);
  EXPECT_EQ(server->requests("POST", "/v2/order/tracking")[0].json()["trackingNumber"], "421");
  EXPECT_EQ(OrderService::read()->state()->trackingNumber.value_or(QString()), "42") << "unchanged when refused";
  // Back on the page the number typed is still there.
  nav()->maybePop();
  settleFor(20);
  EXPECT_EQ(field(), "421");
}

TEST_F(TabletTrackingNumberTest, ACashPaymentTheStoreRefusesIsShownAndNoCounterCardFollows) {
  TabletOrderTrackingNumberPage* tracking = openTracking(true, false);
  ASSERT_NE(tracking, nullptr);
  server->reply("GET", "/api/order/hold", FakeReply::text("no", 500));
  press("TrackingNumberPageConfirm");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/hold"));
  ASSERT_TRUE(until([&] { return !tracking->action()->isRunning(); }));
  settleFor(30);
  EXPECT_EQ(shown<tablet::Cash>("Cash"), nullptr);
  EXPECT_FALSE(failedAlerts().isEmpty());
  EXPECT_TRUE(printer->orders.isEmpty());
  EXPECT_EQ(topPath(), "TabletOrderTrackingNumberRoute");
}

// The counter's step of a cash payment has three parts (the hold, the slip, the release): when
// the slip does not print or the order is not let go, the guest is asked to fetch a server,
// never sent to pay at a counter that has no slip or finds the order locked.
TEST_F(TabletTrackingNumberTest, ACounterStepThatOnlyPartlyWorkedAsksForAServerNotForCash) {
  const struct {
    const char* name;
    bool printFails;
    bool unlockFails;
  } rows[] = {{"the slip does not print", true, false}, {"the order is not let go", false, true}};  // the last fails its release
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TabletOrderTrackingNumberPage* tracking = openTracking(true, false);
    ASSERT_NE(tracking, nullptr);
    printer->orders.clear();
    printer->failing = row.printFails;
    if (row.unlockFails) server->reply("GET", "/api/order/unlock", FakeReply::text("no", 500));
    server->clearRequests();
    press("TrackingNumberPageConfirm");
    ASSERT_TRUE(server->waitForRequests("GET", "/api/order/hold"));
    ASSERT_TRUE(until([&] { return !tracking->action()->isRunning() && !failedAlerts().isEmpty(); }));
    settleFor(30);
    EXPECT_EQ(shown<tablet::Cash>("Cash"), nullptr) << "no pay-at-counter card";
    EXPECT_TRUE(failedAlerts().contains(i18n(tablet::CounterCashAction::kAskServerKey))) << failedAlerts().join("; ").toStdString();
    EXPECT_FALSE(failedAlerts().join(" ").contains("kitchen")) << "the step was a hold, not a send";
    EXPECT_EQ(topPath(), "TabletOrderTrackingNumberRoute");
    window.reset();
    clockGuard.reset();
    printer->failing = false;
  }
}

}  // namespace
