// The card page by taps against the fake PAX terminal and the fake store server: an approval
// is recorded and goes on to the receipt choice; an approval whose record the store refuses is
// never shown as done, never charged again, stays in the journal, and the guest is sent to the
// cashier; declines count up to the cash fall-back; a decline for want of money voids the order.
#include "ui/front_ends/kiosk/pages/credit_card_page/kiosk_credit_card_page.h"

#include <QLabel>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/store/order/order_service_payment_host.h"
#include "services/store/data/data_service.h"
#include "support/fake_pax_terminal.h"
#include "support/run_task.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"
#include "ui/front_ends/kiosk/kiosk_card_fixture.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "ui/runtime/guarded_action.h"

namespace {

QByteArray approval(const char* amount = "2000") { return kioskPaxApproval(amount); }
QByteArray decline(const QByteArray& message = "DECLINE") {
  return FakePaxTerminal::frame({"0", "T01", "1.28", "100001", message});
}

class KioskCreditCardPageTest : public KioskCardTest {
 protected:
  void SetUp() override {
    KioskCardTest::SetUp();
    ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::requestSignature, false));
  }
  void TearDown() override {
    ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::requestSignature, true));
    KioskCardTest::TearDown();
  }
  void openPage(Json selfOrder = Json::object(), std::optional<double> tip = 0.0) {
    // The guest's name is asked for elsewhere (kiosk_signature_input_name_dialog_test).
    if (!selfOrder.contains("displayCustomerName")) selfOrder["displayCustomerName"] = false;
    serveStore(false, false, Json::array(), selfOrder, Json{{"tipsSetting", Json{{"paymentAdjustmentType", 2}}}});
    openAtHome({1080, 1920});
    // The kiosk's staff signed in, as the kiosk's log-in leaves it.
    ASSERT_TRUE(waitFor([] { return DataService::storeData() && !DataService::storeData()->staffs.isEmpty(); }));
    const Staff staff = DataService::storeData()->staffs.first();  // a copy: the store data may be replaced
    run(StaffService::read()->setStaff(staff));
    Json order = FakeStoreServer::newOrder("o-card");
    order["orderType"] = "to go";
    order["subtotalAmount"] = 20.0;
    order["totalAmount"] = 20.0;
    order["balanceAmount"] = 20.0;
    order["orderNumber"] = "C-31";
    server->putOrder(order);
    server->lock(LocalStorage::deviceId(), "o-card");
    OrderService::read()->setState(Order::fromJson(order));
    kiosk::KioskCreditCardRouteArgs args;
    args.selectedTip = tip;
    nav()->pushRoute(RouteSettings::of("KioskCreditCardRoute", QString(), args));
    ASSERT_TRUE(waitForPath("/cc-payment"));
  }
  kiosk::KioskCreditCardPage* cardPage() const { return page<kiosk::KioskCreditCardPage>(); }
  bool settledFailure() {
    return waitFor([&] { return cardPage() && !cardPage()->chargeAction()->isRunning() && !cardPage()->isProcessing(); }, 15000);
  }
  QString text(const QString& name) const {
    QCoreApplication::processEvents();  // a rebuilt page shows its new content on the next turn
    auto* label = shown<QLabel>(name);
    return label ? label->text() : QStringLiteral("<none>");
  }
};

TEST_F(KioskCreditCardPageTest, AnApprovalIsRecordedAndGoesOnToTheReceipt) {
  recordPayments();
  pax.replyOnce(approval());
  openPage();
  ASSERT_TRUE(waitForPath("/receipt", 15000));
  EXPECT_EQ(pax.frames().size(), 1);
  EXPECT_EQ(server->requests("POST", "/v2/payment/credit-card").size(), 1);
  EXPECT_TRUE(PaymentService::read()->journal().pending().isEmpty());
}

TEST_F(KioskCreditCardPageTest, ARefusedRecordSendsTheGuestToTheCashierAndNeverChargesAgain) {
  server->reply("POST", "/v2/payment/credit-card", FakeReply::text("refused", 400));
  pax.replyOnce(approval());
  openPage();
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskCreditCardPageNotRecordedOk") != nullptr; }, 20000));
  EXPECT_EQ(path(), "/cc-payment") << "never shown as done";
  EXPECT_EQ(text("KioskCreditCardPageNotRecordedNumber"), "# C-31");
  EXPECT_EQ(shown<QWidget>("KioskCreditCardPageTryAgain"), nullptr) << "no way to charge the card again";
  EXPECT_FALSE(PaymentService::read()->journal().pending().isEmpty()) << "the approval waits to be sent again";
  screenshot(window.get(), "kiosk_card_not_recorded");
  tapShown("KioskCreditCardPageNotRecordedOk");
  ASSERT_TRUE(waitForPath("/home"));
  settle(200);
  EXPECT_EQ(pax.frames().size(), 1) << "one charge";
  EXPECT_FALSE(PaymentService::read()->journal().pending().isEmpty());
}

TEST_F(KioskCreditCardPageTest, DeclinesCountUpToTheCashFallback) {
  server->reply("GET", "/api/order/hold", FakeReply::json(Json(true)));
  pax.reply(decline());
  openPage(Json{{"printUnpaidReceiptOnFail", false}});
  // 1st failure, try-again, 2nd failure, try-again, 3rd failure: the fall-back.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(settledFailure());
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskCreditCardPageWarningDialogOk") != nullptr; }));
    EXPECT_EQ(text("KioskCreditCardPageWarningDialogTitle"), i18n("kiosk.creditCard.paymentFailed"));
    if (round == 0) screenshot(window.get(), "kiosk_card_declined");
    tapShown("KioskCreditCardPageWarningDialogOk");
    ASSERT_TRUE(waitFor([&] { return exclusiveDialog() == nullptr; }));
    EXPECT_EQ(cardPage()->attemptCount(), 2 * round + 1);
    tapShown("KioskCreditCardPageTryAgain");
  }
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskCreditCardPageCashFallbackOk") != nullptr; }, 20000));
  EXPECT_EQ(cardPage()->attemptCount(), 5);
  EXPECT_EQ(pax.frames().size(), 3);
  EXPECT_EQ(server->requests("GET", "/api/order/hold").size(), 1);
  EXPECT_EQ(text("KioskCreditCardPageCashFallbackNumber"), "# C-31");
  EXPECT_EQ(shown<QWidget>("KioskCreditCardPageCashFallbackPrint"), nullptr);
  screenshot(window.get(), "kiosk_card_cash_fallback");
  tapShown("KioskCreditCardPageCashFallbackOk");
  ASSERT_TRUE(waitForPath("/home"));
}

TEST_F(KioskCreditCardPageTest, ADeclineForWantOfMoneyVoidsTheOrderOnceRead) {
  server->reply("GET", "/api/order/void", FakeReply::json(Json(true)));
  server->reply("POST", "/api/order/void", FakeReply::json(Json(true)));
  pax.reply(decline(i18n("ccProcessing.notEnoughMoney").toUtf8()));
  openPage();
  ASSERT_TRUE(settledFailure());
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskCreditCardPageWarningDialogOk") != nullptr; }));
  EXPECT_EQ(text("KioskCreditCardPageWarningDialogMessage"), i18n("ccProcessing.notEnoughMoney"));
  server->clearRequests();
  tapShown("KioskCreditCardPageWarningDialogOk");
  ASSERT_TRUE(waitForPath("/home"));
  ASSERT_TRUE(waitFor([&] {
    for (const FakeRequest& r : server->requests())
      if (requestText(r).contains(kiosk::KioskCreditCardPage::kNotEnoughMoneyReason)) return true;
    return false;
  }));
}

}  // namespace
