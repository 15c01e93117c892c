// The table-tracker page by taps: the pad keeps at most five digits, confirm stores the number
// and goes on to payment by the store's cash setting and the terminal's card setting.
#include "ui/front_ends/kiosk/pages/table_number_page/kiosk_table_number_page.h"

#include <QLabel>

#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/kiosk_store_fixture.h"

namespace {

class KioskTableNumberPageTest : public KioskStoreTest {
 protected:
  void openPage(Json selfOrder = Json::object()) {
    serveStore(false, false, Json::array(), selfOrder);
    openAtHome({1080, 1920});
    Json order = FakeStoreServer::newOrder("o-track");
    order["orderType"] = "stay";
    server->putOrder(order);
    OrderService::read()->setState(Order::fromJson(order));
    nav()->pushRoute(RouteSettings::named("/tracking-number"));
    ASSERT_TRUE(waitForPath("/tracking-number"));
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("NumberKeyPad-1") != nullptr; }));
    server->clearRequests();
  }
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
  EXPECT_EQ(field(), i18n("kiosk.tracking.number")) << "the hint while empty";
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
  EXPECT_EQ(field(), i18n("kiosk.tracking.number"));
  // "back" returns without sending anything.
  tapShown("KioskTableNumberPageBack");
  ASSERT_TRUE(waitForPath("/home"));
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/v2/order/tracking").isEmpty());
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
    server->reply("POST", "/v2/order/tracking", FakeReply::json(Json(true)));
    server->reply("GET", "/api/order/hold", FakeReply::json(Json(true)));
    openPage(self);
    type(QString::fromLatin1(row.number));
    // Two quick taps: one run.
    tapTwice("KioskTableNumberPageConfirm");
    ASSERT_TRUE(waitForPath(QString::fromLatin1(row.next)));
    settle(100);
    const QList<FakeRequest> tracked = server->requests("POST", "/v2/order/tracking");
    if (QString::fromLatin1(row.number).isEmpty()) {
      EXPECT_TRUE(tracked.isEmpty()) << "an empty number is not sent";
    } else {
      ASSERT_EQ(tracked.size(), 1);
      EXPECT_TRUE(requestText(tracked.first()).contains(QString::fromLatin1(row.number)));
      EXPECT_EQ(OrderService::read()->state()->trackingNumber.value_or(QString()), QString::fromLatin1(row.number));
    }
    if (QString::fromLatin1(row.next) == "/tips") {
      const auto* args = nav()->topPage()->args<kiosk::KioskTipInputRouteArgs>();
      ASSERT_NE(args, nullptr);
      EXPECT_EQ(args->type.value_or(QString()), "creditCard");
    }
    EXPECT_EQ(server->requests("GET", "/api/order/hold").size(), QString::fromLatin1(row.next) == "/cash-complete" ? 1 : 0);
    window.reset();
    settle(50);
  }
  ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, true));
}

TEST_F(KioskTableNumberPageTest, ARefusedNumberGoesOnButAnUnreachableStoreOrAFailedCashPaymentStays) {
  ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, true));
  // Refused: the order keeps no number, the guest goes on.
  server->reply("POST", "/v2/order/tracking", FakeReply::text("no", 400));
  openPage(Json{{"acceptCashPmt", true}});
  type("42");
  tapShown("KioskTableNumberPageConfirm");
  ASSERT_TRUE(waitForPath("/payment"));
  EXPECT_FALSE(OrderService::read()->state()->trackingNumber.has_value());
  window.reset();
  settle(50);

  // The store cannot be reached: the guest stays.
  server->reply("POST", "/v2/order/tracking", FakeReply::dropped());
  openPage(Json{{"acceptCashPmt", true}});
  type("42");
  tapShown("KioskTableNumberPageConfirm");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/order/tracking"));
  settle(500);
  EXPECT_EQ(path(), "/tracking-number");
  window.reset();
  settle(50);

  // Cash at the counter that the store does not take: the guest stays.
  ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, false));
  server->reply("GET", "/api/order/hold", FakeReply::text("no", 500));
  openPage(Json{{"acceptCashPmt", true}, {"directSendKitchen", false}});
  tapShown("KioskTableNumberPageConfirm");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/hold"));
  settle(300);
  EXPECT_EQ(path(), "/tracking-number");
  ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, true));
}

}  // namespace
