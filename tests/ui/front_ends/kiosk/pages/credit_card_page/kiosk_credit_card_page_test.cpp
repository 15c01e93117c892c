// The card page by taps against the fake PAX terminal and the local store server: an approval
// is recorded and goes on to the receipt choice; an approval whose record the store refuses is
// never shown as done, never charged again, stays in the journal, and the guest is sent to the
// cashier; declines count up to the cash fall-back; a decline for want of money voids the order;
// a sale the terminal did not confirm sends the guest to staff, never to try again or to pay cash.
#include "ui/front_ends/kiosk/pages/credit_card_page/kiosk_credit_card_page.h"

#include <QLabel>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/store/order/order_service_payment_host.h"
#include "services/store/data/data_service.h"
#include "services/store/payment/card_sale.h"
#include "support/fake_pax_terminal.h"
#include "support/run_task.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"
#include "ui/front_ends/kiosk/kiosk_card_fixture.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "ui/runtime/guarded_action.h"

namespace {

// The whole of the kiosk's order (21.78), no tip.
QByteArray approval(const char* amount = "2178") { return kioskPaxApproval(amount, "0"); }
QByteArray decline(const QByteArray& message = "DECLINE") {
  return FakePaxTerminal::frame({"0", "T01", "1.28", "100001", message});
}
// The card's issuer declines for want of money (its answer 51).
QByteArray noMoney() {
  return FakePaxTerminal::frame({"0", "T01", "1.28", "000100", "DECLINE",
                                 FakePaxTerminal::group({"51", "INSUFF FUNDS", "", ""})});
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
    ASSERT_NO_FATAL_FAILURE(serveLocally());
    openAtHome({1080, 1920});
    // A to-go order of the kiosk's made at the store: Dan Dan Noodles and a Cucumber Salad,
    // 20.00 with 1.78 tax.
    ASSERT_NO_FATAL_FAILURE(makeOrder(QStringLiteral("to go"), {1022, 1004}));
    number = QStringLiteral("# ") + keptText("orderNumber");
    local->faults().clearRequests();
    // The store refuses every recording of the approval (the first and any sent again).
    if (refuseRecording) local->faults().refuseNext("POST", "/v2/payment/credit-card", 400, QStringLiteral("refused"), 100);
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
  QString number;  // the order's number as the guest reads it
  bool refuseRecording = false;
};

TEST_F(KioskCreditCardPageTest, AnApprovalIsRecordedAndGoesOnToTheReceipt) {
  pax.replyOnce(approval());
  openPage();
  ASSERT_TRUE(waitForPath("/receipt", 15000));
  EXPECT_EQ(pax.frames().size(), 1);
  EXPECT_EQ(local->requests("POST", "/v2/payment/credit-card").size(), 1);
  EXPECT_TRUE(PaymentService::read()->journal().pending().isEmpty());
  EXPECT_EQ(keptText("orderStatus"), "paid");
  ASSERT_EQ(kept()["paymentList"].size(), 1u);
  EXPECT_DOUBLE_EQ(kept()["paymentList"][0]["paidAmount"].get<double>(), 21.78);
}

TEST_F(KioskCreditCardPageTest, ARefusedRecordSendsTheGuestToTheCashierAndNeverChargesAgain) {
  ASSERT_NO_FATAL_FAILURE(printAtFakeReceiptPrinter());
  pax.replyOnce(approval());
  refuseRecording = true;
  openPage();
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskCreditCardPageNotRecordedOk") != nullptr; }, 20000));
  EXPECT_EQ(path(), "/cc-payment") << "never shown as done";
  EXPECT_EQ(text("KioskCreditCardPageNotRecordedNumber"), number);
  // The slip the guest takes to the counter tells the staff the card was charged.
  EXPECT_TRUE(slipTells(counterSlip(), keptText("orderNumber")));
  EXPECT_EQ(text("KioskCreditCardPageNotRecordedTitle"), i18n(CardSale::kNotRecordedKey)) << "never headed as a failure";
  EXPECT_EQ(shown<QWidget>("KioskCreditCardPageTryAgain"), nullptr) << "no way to charge the card again";
  EXPECT_FALSE(PaymentService::read()->journal().pending().isEmpty()) << "the approval waits to be sent again";
  screenshot(window.get(), "kiosk_card_not_recorded");
  tapShown("KioskCreditCardPageNotRecordedOk");
  ASSERT_TRUE(waitForPath("/home"));
  settle(200);
  EXPECT_EQ(pax.frames().size(), 1) << "one charge";
  EXPECT_FALSE(PaymentService::read()->journal().pending().isEmpty());
  EXPECT_TRUE(kept()["paymentList"].empty()) << "the store took no payment";
  EXPECT_EQ(keptText("orderStatus"), "open");
}

// The store refuses the record, then takes it again: the kiosk, left on its start page (no
// next sale, no restart), sends the approval again by itself soon after, records it once, and
// stops trying once none is left.
TEST_F(KioskCreditCardPageTest, ARefusedRecordIsSentAgainSoonAfterWhileTheKioskWaitsOnItsStartPage) {
  pax.replyOnce(approval());
  refuseRecording = true;
  openPage();
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskCreditCardPageNotRecordedOk") != nullptr; }, 20000));
  tapShown("KioskCreditCardPageNotRecordedOk");
  ASSERT_TRUE(waitForPath("/home"));
  ASSERT_FALSE(PaymentService::read()->journal().pending().isEmpty());
  // The store takes records again.
  local->faults().clear();
  const qsizetype refused = local->requests("POST", "/v2/payment/credit-card").size();
  ASSERT_GE(refused, 1);
  // Within the retry time (after a refused retry meanwhile, twice the first wait), with time to spare.
  ASSERT_TRUE(waitFor([&] { return PaymentService::read()->journal().pending().isEmpty(); },
                      2 * PaymentService::kResendRetryMs + 20000))
      << "recorded without another sale or a restart";
  EXPECT_EQ(keptText("orderStatus"), "paid");
  ASSERT_EQ(kept()["paymentList"].size(), 1u) << "recorded once";
  EXPECT_DOUBLE_EQ(kept()["paymentList"][0]["paidAmount"].get<double>(), 21.78);
  ASSERT_TRUE(waitFor([&] { return !PaymentService::read()->resendRetryPending(); })) << "nothing left: the retry stops";
  settle(500);
  EXPECT_EQ(local->requests("POST", "/v2/payment/credit-card").size(), refused + 1) << "sent once more";
  EXPECT_EQ(kept()["paymentList"].size(), 1u);
  EXPECT_EQ(pax.frames().size(), 1) << "one charge";
  EXPECT_EQ(path(), "/home");
}

TEST_F(KioskCreditCardPageTest, DeclinesCountUpToTheCashFallback) {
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
  EXPECT_EQ(local->requests("GET", "/api/order/hold").size(), 1);
  EXPECT_EQ(keptLineStatus(), "hold") << "the order waits for the counter";
  EXPECT_EQ(text("KioskCreditCardPageCashFallbackNumber"), number);
  EXPECT_EQ(shown<QWidget>("KioskCreditCardPageCashFallbackPrint"), nullptr);
  screenshot(window.get(), "kiosk_card_cash_fallback");
  tapShown("KioskCreditCardPageCashFallbackOk");
  ASSERT_TRUE(waitForPath("/home"));
}

TEST_F(KioskCreditCardPageTest, ADeclineForWantOfMoneyVoidsTheOrderOnceRead) {
  pax.reply(noMoney());
  openPage();
  ASSERT_TRUE(settledFailure());
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskCreditCardPageWarningDialogOk") != nullptr; }));
  EXPECT_EQ(text("KioskCreditCardPageWarningDialogMessage"), i18n("ccProcessing.notEnoughMoney"));
  EXPECT_EQ(keptText("orderStatus"), "open") << "not before the guest read it";
  tapShown("KioskCreditCardPageWarningDialogOk");
  ASSERT_TRUE(waitForPath("/home"));
  ASSERT_TRUE(waitFor([&] { return keptText("orderStatus") == "void"; })) << kept().dump();
  EXPECT_EQ(keptText("voidReason"), kiosk::KioskCreditCardPage::kNotEnoughMoneyReason);
}

// The link to the terminal drops after the sale went out: the card may have been charged. The
// guest reads that, with the order number, under a heading that is no failure; no try-again and
// no cash fall-back are offered, nothing counts as an attempt, and the journal keeps the sale open.
TEST_F(KioskCreditCardPageTest, ASaleTheTerminalDidNotConfirmSendsTheGuestToStaffNeverToCash) {
  pax.server().reply(FakeReply::dropped());
  openPage();
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskCreditCardPageUnconfirmedOk") != nullptr; }, 20000));
  EXPECT_EQ(text("KioskCreditCardPageUnconfirmedTitle"), i18n(CardSale::kUnconfirmedTitleKey));
  EXPECT_EQ(text("KioskCreditCardPageUnconfirmedNumber"), number);
  EXPECT_EQ(shown<QWidget>("KioskCreditCardPageTryAgain"), nullptr);
  EXPECT_EQ(shown<QWidget>("KioskCreditCardPageCashFallbackOk"), nullptr);
  EXPECT_EQ(cardPage()->attemptCount(), 0);
  screenshot(window.get(), "kiosk_card_unconfirmed");
  EXPECT_EQ(run(PaymentService::read()->inFlightFor(orderId)).size(), 1);
  tapShown("KioskCreditCardPageUnconfirmedOk");
  ASSERT_TRUE(waitForPath("/home"));
  EXPECT_EQ(pax.frames().size(), 1) << "one sale";
  EXPECT_TRUE(local->requests("GET", "/api/order/hold").isEmpty()) << "never held for cash";
  EXPECT_TRUE(kept()["paymentList"].empty());
}

}  // namespace
