// The signature by taps: after a PAX approval the guest signs and confirms; the payment is
// recorded and the signature reaches the local store server as a PNG cut to the strokes on a
// transparent background. An empty pad is refused; a record the store refuses sends the guest
// to the cashier with the approval kept in the journal.
#include "ui/front_ends/kiosk/pages/signature_page/kiosk_signature_page.h"

#include <QImage>
#include <QLabel>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/store/order/order_service_payment_host.h"
#include "services/store/data/data_service.h"
#include "support/fake_pax_terminal.h"
#include "ui/runtime/loading_widget.h"
#include "support/run_task.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/kiosk_card_fixture.h"
#include "ui/runtime/guarded_action.h"
#include "ui/shared_widgets/signature_pad.h"

namespace {

// The kiosk's order (21.78) with the tip of 3.00.
QByteArray approvalFrame() { return kioskPaxApproval("2478", "300"); }

class KioskSignaturePageTest : public KioskCardTest {
 protected:
  void SetUp() override {
    KioskCardTest::SetUp();
    ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::requestSignature, true));
  }
  // The card page with a tip of 3.00, approved, and the signature page open.
  void signAfterApproval() {
    // The guest's name is asked for elsewhere (kiosk_signature_input_name_dialog_test).
    serveStore(false, false, Json::array(), Json{{"displayCustomerName", false}}, Json{{"tipsSetting", Json{{"paymentAdjustmentType", 2}}}});
    ASSERT_NO_FATAL_FAILURE(serveLocally());
    ASSERT_NO_FATAL_FAILURE(openAtHome({1080, 1920}));
    // A to-go order of the kiosk's made at the local store server: Dan Dan Noodles and a
    // Cucumber Salad, 20.00 with 1.78 tax.
    ASSERT_NO_FATAL_FAILURE(makeOrder(QStringLiteral("to go"), {1022, 1004}));
    // The store refuses every recording of the approval (the first and any sent again).
    if (refuseRecording) local->faults().refuseNext("POST", "/v2/payment/credit-card", 400, QStringLiteral("refused"), 100);
    pax.replyOnce(approvalFrame());
    kiosk::KioskCreditCardRouteArgs args;
    args.selectedTip = 3.0;
    nav()->pushRoute(RouteSettings::of("KioskCreditCardRoute", QString(), args));
    ASSERT_TRUE(waitForPath("/signature", 15000));
    const auto* sig = nav()->topPage()->args<kiosk::KioskSignatureRouteArgs>();
    ASSERT_NE(sig, nullptr);
    EXPECT_DOUBLE_EQ(sig->tipAmount, 3.0);
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskSignaturePagePad") != nullptr; }));
  }
  // A stroke from (40, 30) to (240, 90) on the pad, in pad units.
  void sign() {
    QWidget* pad = shown<QWidget>("KioskSignaturePagePad");
    ASSERT_NE(pad, nullptr);
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(40, 30));
    for (int i = 1; i <= 10; ++i) QTest::mouseMove(pad, QPoint(40 + 20 * i, 30 + 6 * i));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(240, 90));
  }
  bool refuseRecording = false;
};

TEST_F(KioskSignaturePageTest, TheSignatureIsUploadedCutToTheStrokesOnATransparentBackground) {
  signAfterApproval();
  // An empty pad asks for the signature in a word in the middle of the screen, no failure:
  // nothing is recorded and the guest signs and confirms again.
  tapShown("KioskSignaturePageConfirm");
  ASSERT_TRUE(waitFor([&] { return OverlayHost::current() && OverlayHost::current()->shown() == OverlayHost::Shown::toast; }));
  EXPECT_EQ(OverlayHost::current()->text(), i18n("guest.signature.signName"));
  EXPECT_EQ(OverlayHost::current()->position(), LoadingWidget::Position::center);
  screenshot(window.get(), "kiosk_signature_empty_pad");
  EXPECT_EQ(shown<QWidget>("FailedAlert"), nullptr) << "no failure alert";
  ASSERT_TRUE(waitFor([&] { return shownEnabled("KioskSignaturePageConfirm") != nullptr; })) << "confirm comes back";
  settle(300);
  EXPECT_EQ(path(), "/signature");
  EXPECT_TRUE(local->requests("POST", "/v2/payment/credit-card").isEmpty());
  EXPECT_TRUE(kept()["paymentList"].empty());
  sign();
  screenshot(window.get(), "kiosk_signature");
  {
    // A smaller screen: the page is laid out again at its scale, the strokes stay on the pad and
    // every part stands inside the window, one under the other.
    auto* page = qobject_cast<kiosk::KioskSignaturePage*>(nav()->topPage()->widget());
    ASSERT_NE(page, nullptr);
    window->resize(540, 960);
    ASSERT_TRUE(waitFor([&] { return window->size() == QSize(540, 960); }));
    settle(150);
    screenshot(window.get(), "kiosk_signature_small");
    EXPECT_FALSE(page->pad()->isEmpty()) << "the signature survives the new layout";
    expectLaidOutInside(window.get(),
                        {"KioskSignaturePageTitle", "KioskSignaturePageArea", "KioskSignaturePageAgreement", "KioskSignaturePageConfirm"});
    window->resize(1080, 1920);
    ASSERT_TRUE(waitFor([&] { return window->size() == QSize(1080, 1920); }));
    settle(150);
  }
  tapTwice("KioskSignaturePageConfirm");
  ASSERT_TRUE(waitForPath("/receipt", 15000));
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/creditcard/signature"));
  EXPECT_EQ(local->requests("POST", "/v2/payment/credit-card").size(), 1) << "two taps, one record";
  EXPECT_EQ(pax.frames().size(), 1);
  EXPECT_EQ(keptText("orderStatus"), "paid");
  ASSERT_EQ(kept()["paymentList"].size(), 1u) << "one payment at the store";
  const store_server::HttpCall upload = local->requests("POST", "/v2/creditcard/signature").first();
  const Json body = Json::parse(upload.body.toStdString());
  // The store keeps it with the card's charge.
  const store_server_test::Answer charges =
      local->call("GET", QStringLiteral("/v2/creditcard/transactions/unbatched"), QByteArray(), LocalStorage::deviceId());
  ASSERT_EQ(charges.status, 200) << charges.text().toStdString();
  ASSERT_EQ(charges.json().size(), 1u) << charges.text().toStdString();
  EXPECT_EQ(charges.json()[0]["signature"], body["signature"]);
  ASSERT_TRUE(body["signature"].is_string());
  const QByteArray png = QByteArray::fromBase64(QByteArray::fromStdString(body["signature"].get<std::string>()));
  ASSERT_TRUE(png.startsWith("\x89PNG"));
  QImage image;
  ASSERT_TRUE(image.loadFromData(png, "PNG"));
  // 200 × 60 of strokes, widened by the pen (6) on every side.
  EXPECT_EQ(image.width(), 200 + 12);
  EXPECT_EQ(image.height(), 60 + 12);
  EXPECT_TRUE(image.hasAlphaChannel());
  EXPECT_EQ(qAlpha(image.pixel(image.width() - 2, 1)), 0) << "the background is transparent";
  EXPECT_GT(qAlpha(image.pixel(6, 6)), 0) << "the stroke starts in the corner";
  EXPECT_TRUE(PaymentService::read()->journal().pending().isEmpty());
}

TEST_F(KioskSignaturePageTest, ARefusedRecordSendsTheGuestToTheCashierAndKeepsTheApproval) {
  refuseRecording = true;
  signAfterApproval();
  sign();
  tapShown("KioskSignaturePageConfirm");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskSignaturePageNotRecordedOk") != nullptr; }, 20000));
  EXPECT_EQ(path(), "/signature") << "never shown as done";
  EXPECT_FALSE(PaymentService::read()->journal().pending().isEmpty());
  EXPECT_TRUE(local->requests("POST", "/v2/creditcard/signature").isEmpty());
  EXPECT_TRUE(kept()["paymentList"].empty()) << "the store took no payment";
  tapShown("KioskSignaturePageNotRecordedOk");
  ASSERT_TRUE(waitForPath("/home"));
  EXPECT_EQ(pax.frames().size(), 1) << "the card is charged once";
}

// A guest sent to the counter with the card approved but not recorded takes a slip that tells
// the staff so: the order's number and the words not to charge again, read back at the kiosk's
// receipt printer (the store's receipt printer, at its network address).
TEST_F(KioskSignaturePageTest, TheGuestSentToTheCounterTakesASlipThatTellsTheStaffTheCardWasCharged) {
  ASSERT_NO_FATAL_FAILURE(printAtFakeReceiptPrinter());
  refuseRecording = true;
  signAfterApproval();
  sign();
  tapShown("KioskSignaturePageConfirm");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskSignaturePageNotRecordedOk") != nullptr; }, 20000));
  const QString number = keptText("orderNumber");
  ASSERT_FALSE(number.isEmpty());
  EXPECT_TRUE(slipTells(counterSlip(), number));
  EXPECT_EQ(shown<QLabel>("KioskSignaturePageNotRecordedNumber")->text(), QStringLiteral("# ") + number) << "the number of the slip";
  tapShown("KioskSignaturePageNotRecordedOk");
  ASSERT_TRUE(waitForPath("/home"));
  EXPECT_EQ(pax.frames().size(), 1) << "the card is charged once";
}

// The order the kiosk holds has no number yet (the store numbers it on request): the guest sent
// to the counter after a refused record is given the number the store gives it then, on the
// panel.
TEST_F(KioskSignaturePageTest, ARefusedRecordOnAnOrderWithoutANumberAsksTheStoreForOne) {
  refuseRecording = true;
  signAfterApproval();
  Order unnumbered = *OrderService::read()->state();
  unnumbered.orderNumber.clear();
  OrderService::read()->setState(std::make_shared<Order>(unnumbered));
  local->faults().clearRequests();
  sign();
  tapShown("KioskSignaturePageConfirm");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskSignaturePageNotRecordedOk") != nullptr; }, 20000));
  EXPECT_FALSE(local->requests("GET", "/v2/order/sequence-number").isEmpty());
  auto* number = shown<QLabel>("KioskSignaturePageNotRecordedNumber");
  ASSERT_NE(number, nullptr) << "never a panel without a number";
  EXPECT_EQ(number->text(), QStringLiteral("# ") + keptText("orderNumber"));
  EXPECT_FALSE(keptText("orderNumber").isEmpty());
  tapShown("KioskSignaturePageNotRecordedOk");
  ASSERT_TRUE(waitForPath("/home"));
}

}  // namespace
