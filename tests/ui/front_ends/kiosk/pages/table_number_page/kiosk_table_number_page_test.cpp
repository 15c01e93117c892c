// The table-tracker page by taps against the local store server: the pad keeps at most five
// digits, confirm stores the number on the order the store keeps and goes on to payment by the
// store's cash setting and the terminal's card setting; the store's refusals and a lost answer
// are made by its faults.
#include "ui/front_ends/kiosk/pages/table_number_page/kiosk_table_number_page.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/kiosk_store_fixture.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "support/run_task.h"
#include "tools/store_server/store_server_test_support.h"

namespace {

class KioskTableNumberPageTest : public KioskStoreTest {
 protected:
  // The kiosk on the store chosen, served by a local store server of its own, with a stay order
  // of the kiosk's (an Edamame) made there and taken up, on the tracker page.
  void openPage(Json selfOrder = Json::object()) {
    serveStore(false, false, Json::array(), selfOrder);
    ASSERT_NO_FATAL_FAILURE(serveLocally());
    openAtHome({1080, 1920});
    ASSERT_NO_FATAL_FAILURE(makeOrder(QStringLiteral("stay"), {1006}));
    nav()->pushRoute(RouteSettings::named("/tracking-number"));
    ASSERT_TRUE(waitForPath("/tracking-number"));
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("NumberKeyPad-1") != nullptr; }));
    local->faults().clearRequests();
  }
  QString kept(const char* key) const { return keptText(key); }
  kiosk::KioskTableNumberPage* trackerPage() const { return page<kiosk::KioskTableNumberPage>(); }

  QString field() const {
    auto* label = shown<QLabel>("KioskTableNumberPageNumber");
    return label ? label->text() : QString();
  }
  void type(const QString& keys) {
    for (const QChar key : keys) {
      if (key == QLatin1Char('<')) tapShown("NumberKeyPadBackspace");
      else tapShown(QStringLiteral("NumberKeyPad-") + key);
    }
  }
};

TEST_F(KioskTableNumberPageTest, ThePadKeepsFiveDigitsAndBackspaceFreesAPlace) {
  openPage();
  EXPECT_EQ(field(), i18n("guest.tracker.number")) << "the hint while empty";
  type("<");
  EXPECT_EQ(trackerPage()->number(), "");
  type("1234567");
  EXPECT_EQ(trackerPage()->number(), "12345");
  EXPECT_EQ(field(), "12345");
  type("<9");
  EXPECT_EQ(trackerPage()->number(), "12349");
  screenshot(window.get(), "kiosk_table_number");
  type("<<<<<<");
  EXPECT_EQ(trackerPage()->number(), "");
  EXPECT_EQ(field(), i18n("guest.tracker.number"));
  // "back" returns without sending anything.
  tapShown("KioskTableNumberPageBack");
  ASSERT_TRUE(waitForPath("/home"));
  settle(100);
  EXPECT_TRUE(local->requests("POST", "/v2/order/tracking").isEmpty());
  EXPECT_EQ(kept("trackingNumber"), QString());
}

TEST_F(KioskTableNumberPageTest, ConfirmStoresTheNumberAndGoesOnByTheCashAndCardSettings) {
  const struct {
    std::optional<bool> cash;
    bool card;
    const char* number;
    const char* next;
  } rows[] = {{true, true, "12", "/payment"},
              {false, true, "7", "/tips"},
              {std::nullopt, true, "", "/tips"},
              {true, false, "3", "/cash-complete"},
              {false, false, "", "/cash-complete"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.next) + " number " + row.number);
    Json self = Json::object();
    self["acceptCashPmt"] = row.cash ? Json(*row.cash) : Json(nullptr);
    self["directSendKitchen"] = false;
    ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, row.card));
    openPage(self);
    type(QString::fromLatin1(row.number));
    // Two quick taps: one run.
    tapTwice("KioskTableNumberPageConfirm");
    ASSERT_TRUE(waitForPath(QString::fromLatin1(row.next)));
    settle(100);
    const QList<store_server::HttpCall> tracked = local->requests("POST", "/v2/order/tracking");
    if (QString::fromLatin1(row.number).isEmpty()) {
      EXPECT_TRUE(tracked.isEmpty()) << "an empty number is not sent";
    } else {
      ASSERT_EQ(tracked.size(), 1);
      EXPECT_TRUE(QString::fromUtf8(tracked.first().body).contains(QString::fromLatin1(row.number)));
      EXPECT_EQ(OrderService::read()->state()->trackingNumber.value_or(QString()), QString::fromLatin1(row.number));
    }
    EXPECT_EQ(kept("trackingNumber"), QString::fromLatin1(row.number)) << "the store keeps the number";
    if (QString::fromLatin1(row.next) == "/tips") {
      const auto* args = nav()->topPage()->args<kiosk::KioskTipInputRouteArgs>();
      ASSERT_NE(args, nullptr);
      EXPECT_EQ(args->type.value_or(QString()), "creditCard");
    }
    const bool cash = QString::fromLatin1(row.next) == "/cash-complete";
    EXPECT_EQ(local->requests("GET", "/api/order/hold").size(), cash ? 1 : 0);
    EXPECT_EQ(keptLineStatus(), cash ? "hold" : "new");
    window.reset();
    settle(50);
  }
  ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, true));
}

TEST_F(KioskTableNumberPageTest, ARefusedNumberGoesOnButAnUnreachableStoreOrAFailedCashPaymentStays) {
  ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, true));
  // Refused: the order keeps no number, the guest goes on.
  openPage(Json{{"acceptCashPmt", true}});
  local->faults().refuseNext("POST", "/v2/order/tracking", 400, "no");
  type("42");
  tapShown("KioskTableNumberPageConfirm");
  ASSERT_TRUE(waitForPath("/payment"));
  EXPECT_FALSE(OrderService::read()->state()->trackingNumber.has_value());
  EXPECT_EQ(local->faults().applied(), 1);
  EXPECT_EQ(kept("trackingNumber"), QString()) << "nor does the store";
  window.reset();
  settle(50);

  // The store's answer is lost: the guest stays.
  openPage(Json{{"acceptCashPmt", true}});
  local->faults().dropNext("POST", "/v2/order/tracking");
  type("42");
  tapShown("KioskTableNumberPageConfirm");
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/order/tracking"));
  settle(500);
  EXPECT_EQ(path(), "/tracking-number");
  EXPECT_EQ(local->faults().applied(), 1);
  window.reset();
  settle(50);

  // Cash at the counter that the store does not take: the guest stays.
  ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, false));
  openPage(Json{{"acceptCashPmt", true}, {"directSendKitchen", false}});
  local->faults().refuseNext("GET", "/api/order/hold", 500, "no", 5);
  tapShown("KioskTableNumberPageConfirm");
  ASSERT_TRUE(local->waitForRequests("GET", "/api/order/hold"));
  settle(300);
  EXPECT_EQ(path(), "/tracking-number");
  EXPECT_EQ(keptLineStatus(), "new") << "the store holds nothing";
  ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, true));
}

}  // namespace
