// Card payments on the customer-facing display: tip and signature, a declined card and a failed
// recording.
#include "ui/front_ends/customer_display/customer_facing_display_page_test_support.h"

namespace {

// The path both recording tests queue answers for; the first one also counts the requests that
// reached it.
const QString kCreditCard = QStringLiteral("/v2/payment/credit-card");


// Builds the terminal's whole answer to one sale. The two arguments set the outcome and the other
// fields stay the same, so a declined reply still carries AUTH42 and has to be told apart by its
// code. The 200 comes back in the recording as a tip of 2.0.
QByteArray paxSale(const QByteArray& code = "000000", const QByteArray& message = "OK") {
  return FakePaxTerminal::frame({"0", "T01", "1.28", code, message, FakePaxTerminal::group({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                 FakePaxTerminal::group({"5434", "", "200"}), FakePaxTerminal::group({"1111", "1", "1230", "", "", "", "01", "JANE SAMPLE"}),
                                 FakePaxTerminal::group({"7", "ABC123", "20240102"}), "", "", "", "EDCTYPE=CREDIT"});
}

// The whole card payment by taps: a suggested tip, then No Tip, a custom tip, Pay at the PAX
// terminal behind the card prompt, the signature (Done on an empty pad refused), a recording the
// store server refuses once and takes the second time, and the thank-you step.
TEST_F(CustomerFacingDisplayTest, ACardPaymentWithTipAndSignature) {
  // The hand-over builds the steps page, so the page can be looked up and given its message sender
  // only after this call.
  sendOrder("credit_card_payment", orderJson());
  auto* steps = shown<CustomerFacingDisplaySecondaryPage>();
  ASSERT_NE(steps, nullptr);
  steps->payment()->setMainWindowSender([this](const QString& message) { toMain.append(message); });
  EXPECT_EQ(steps->title(), "Select Tip");
  // A tip is already counted before any tap: 15% of 43.5 is 6.525, added to the order's 50.
  EXPECT_EQ(text(page(), "CFDTipTotal"), "Total: " + MathUtils::currencyFormat(50 + 0.15 * 43.5));
  screenshot(root.get(), "customer_display_tips");

  // The suggestion with index 2 is 20%, so the tip becomes 8.70.
  click("CFDTipSuggestion-2");
  EXPECT_DOUBLE_EQ(steps->payment()->tip(), 0.2 * 43.5);
  auto* chosen = page()->findChild<CFDTipSuggestionButton*>("CFDTipSuggestion-2");
  ASSERT_NE(chosen, nullptr);
  EXPECT_TRUE(chosen->isSelected());
  click("CFDNoTip");
  EXPECT_DOUBLE_EQ(steps->payment()->tip(), 0);
  EXPECT_EQ(qobject_cast<QPushButton*>(page()->findChild<QWidget*>("CFDCustomTip"))->text(), "Custom");

  // A repeated hand-over keeps the step and the tip.
  sendOrder("credit_card_payment", orderJson());
  // The same page object must still be there. The tip of 0 differs from the 15% a fresh page
  // starts with, so a restart of the step would show in the next check.
  EXPECT_EQ(shown<CustomerFacingDisplaySecondaryPage>(), steps);
  EXPECT_DOUBLE_EQ(steps->payment()->tip(), 0);

  click("CFDCustomTip");
  pass(CustomerFacingDisplaySecondaryPage::kDebounceMs + 50);
  ASSERT_NE(topDialog(), nullptr);
  auto* popup = qobject_cast<landscape::NumberInputPopup*>(topDialog()->widget());
  ASSERT_NE(popup, nullptr);
  // The digits fill in from the cents: 3, 0, 0 is read as 3.00, not 300.
  for (const char* key : {"NumberInputButton_3", "NumberInputButton_0", "NumberInputButton_0", "NumberInputConfirmButton"}) {
    QWidget* k = popup->findChild<QWidget*>(key);
    ASSERT_NE(k, nullptr) << key;
    QTest::mouseClick(k, Qt::LeftButton, {}, k->rect().center());
    QCoreApplication::processEvents();
  }
  pass(50);
  EXPECT_EQ(topDialog(), nullptr) << "the entry closed";
  EXPECT_DOUBLE_EQ(steps->payment()->tip(), 3.0);
  EXPECT_EQ(qobject_cast<QPushButton*>(page()->findChild<QWidget*>("CFDCustomTip"))->text(), "$3.00");

  // The answer is queued before Pay is tapped, so the terminal has it ready when the sale arrives.
  pax->replyOnce(paxSale());
  click("CFDTipPay");
  click("CFDTipPay");  // a second press within the quiet time counts once
  pass(CustomerFacingDisplaySecondaryPage::kDebounceMs + 50);
  ASSERT_TRUE(settleUntil([&] { return steps->payment()->step() == CustomerDisplayPayment::Step::signature; }));
  ASSERT_EQ(pax->frames().size(), 1);
  // Amounts go to the terminal in cents: $50.00 as 5000 and the $3.00 tip as 300.
  EXPECT_TRUE(pax->frames()[0].contains("5000")) << "the order's balance";
  EXPECT_TRUE(pax->frames()[0].contains("300")) << "the custom tip";
  EXPECT_EQ(topDialog(), nullptr) << "the card prompt is closed";
  EXPECT_EQ(steps->title(), "Signature");
  // With the signature step on, an approval alone posts nothing to the store; the record waits for
  // Done so that it can carry the drawing.
  EXPECT_TRUE(server->requests("POST", kCreditCard).isEmpty()) << "recorded with the signature";

  click("CFDSignatureDone");
  EXPECT_EQ(steps->payment()->step(), CustomerDisplayPayment::Step::signature) << "an empty pad is no signature";
  auto* pad = page()->findChild<SignaturePad*>("CFDSignaturePad");
  ASSERT_NE(pad, nullptr);
  EXPECT_DOUBLE_EQ(pad->penWidth(), 5);
  // Real time has to pass here, not the test's clock, so that the pad has its final size before
  // its height and width are read for the stroke.
  QTest::qWait(CustomerFacingDisplaySignatureContent::kGrowMs + 100);
  const int y = pad->height() / 2;
  QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(40, y));
  // A zigzag around the middle line: x = 60 gives 60 / 20 = 3, odd, so 20 below; x = 80 gives 4,
  // even, so 20 above.
  for (int x = 60; x < pad->width() - 40; x += 20) QTest::mouseMove(pad, QPoint(x, y + (x / 20 % 2 ? 20 : -20)));
  QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(pad->width() - 40, y));
  screenshot(root.get(), "customer_display_signature");

  // The single refusal is used up by the first post and the standing answer below serves the next
  // one, so one tap on Done has to lead to two posts.
  server->replyOnce("POST", kCreditCard, FakeReply::text("store busy", 500));
  Json paid = orderJson("paid");
  server->reply("POST", kCreditCard, FakeReply::json(paid));
  click("CFDSignatureDone");
  pass(CustomerFacingDisplaySecondaryPage::kSignatureDebounceMs + 50);
  ASSERT_TRUE(settleUntil([&] { return steps->payment()->step() == CustomerDisplayPayment::Step::thankyou; }));
  const QList<FakeRequest> posts = server->requests("POST", kCreditCard);
  ASSERT_EQ(posts.size(), 2);
  // The signature travels as base64 text inside the JSON; it has to decode to an image that can be
  // read. The second post is checked because it is the one the store accepted.
  const QImage png = QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(posts[1].json()["signature"].get<std::string>())), "PNG");
  EXPECT_FALSE(png.isNull()) << "the signature as PNG";
  // The customer chose 3.00 but the terminal answered 200 cents. Different numbers show that the
  // record takes the tip from the answer and not from the tip step.
  EXPECT_DOUBLE_EQ(posts[1].json()["tipAmount"].get<double>(), 2.0) << "the terminal's answer as it is";
  // The main window hears of the finished payment alone; the refused first try is not reported to
  // it.
  EXPECT_EQ(toMain, QStringList{"payment_complete"});
  EXPECT_EQ(steps->title(), "Confirmation");
  EXPECT_EQ(text(page(), "CFDThankYouOrderNumber"), i18n("kiosk.receipt.orderNo", {{"args", "42"}}));
  screenshot(root.get(), "customer_display_thank_you");
}

// Without the tip step the sale starts at once; a declined card says so for 5 s and
// then ends the payment with "cancel".
TEST_F(CustomerFacingDisplayTest, ADeclinedCardWithoutTheTipStepCancelsAfterTheAlert) {
  // Without a tip step the hand-over itself starts the sale, so both the setting and the
  // terminal's answer must be in place before the order is sent.
  setting.paymentSetting.requestTip = false;
  EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  pax->replyOnce(paxSale("000100", "DECLINE"));
  sendOrder("credit_card_payment", orderJson());
  auto* steps = shown<CustomerFacingDisplaySecondaryPage>();
  ASSERT_NE(steps, nullptr);
  steps->payment()->setMainWindowSender([this](const QString& message) { toMain.append(message); });
  EXPECT_EQ(steps->title(), "Credit Card");
  ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }, 15000));
  auto* alert = qobject_cast<SecondaryScreenCreditCardErrorAlert*>(topDialog()->widget());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->text(), i18n(CardSale::kDeclinedKey)) << "told as every card sale tells a decline";
  screenshot(root.get(), "customer_display_declined");
  // Stops 200 ms short of the alert's end, where nothing may have been sent yet; the 300 ms after
  // that go 100 ms past it.
  pass(SecondaryScreenCreditCardErrorAlert::kShownMs - 200);
  EXPECT_TRUE(toMain.isEmpty());
  pass(300);
  ASSERT_TRUE(waitFor([&] { return !toMain.isEmpty(); }));
  EXPECT_EQ(toMain, QStringList{"cancel"});
  EXPECT_EQ(pax->frames().size(), 1) << "one sale per entry into the step";
  // The step stays where it was: after "cancel" the page neither goes back to the tips nor starts
  // another sale by itself.
  EXPECT_EQ(steps->payment()->step(), CustomerDisplayPayment::Step::swipecard);
}

// Without the signature step a recording that fails twice is reported: no thank-you step, the
// customer is told, and Pay records the same approval again instead of charging the card.
TEST_F(CustomerFacingDisplayTest, AFailedRecordingWithoutASignatureIsNoThankYou) {
  setting.paymentSetting.requestSignature = false;
  EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  sendOrder("credit_card_payment", orderJson());
  auto* steps = shown<CustomerFacingDisplaySecondaryPage>();
  ASSERT_NE(steps, nullptr);
  steps->payment()->setMainWindowSender([this](const QString& message) { toMain.append(message); });
  pax->replyOnce(paxSale());
  // Two refusals use up the first try and its repeat. With one, as in the signature test, the
  // repeat would succeed and nothing would be reported.
  server->replyOnce("POST", kCreditCard, FakeReply::text("store busy", 500));
  server->replyOnce("POST", kCreditCard, FakeReply::text("store busy", 500));
  click("CFDTipPay");
  ASSERT_TRUE(settleUntil([&] { return !toMain.isEmpty(); }));
  EXPECT_EQ(toMain, QStringList{CustomerDisplayPayment::kNotRecordedMessage});
  // Back on the tip step the Pay button is there again, which is the way to record the kept
  // approval.
  EXPECT_EQ(steps->payment()->step(), CustomerDisplayPayment::Step::tips);
  ASSERT_TRUE(settleUntil([&] { return topDialog() && qobject_cast<SecondaryScreenCreditCardErrorAlert*>(topDialog()->widget()); }));
  EXPECT_EQ(qobject_cast<SecondaryScreenCreditCardErrorAlert*>(topDialog()->widget())->text(),
            i18n(CardSale::kNotRecordedKey));
  pass(SecondaryScreenCreditCardErrorAlert::kShownMs + 100);
  EXPECT_EQ(topDialog(), nullptr);

  // The store now accepts, but no new answer is queued for the terminal: the second Pay must
  // manage without asking it, and the frame count below stays at 1.
  server->reply("POST", kCreditCard, FakeReply::json(orderJson("paid")));
  click("CFDTipPay");
  ASSERT_TRUE(settleUntil([&] { return steps->payment()->step() == CustomerDisplayPayment::Step::thankyou; }));
  EXPECT_EQ(pax->frames().size(), 1) << "the card is charged once";
  EXPECT_EQ(toMain, (QStringList{CustomerDisplayPayment::kNotRecordedMessage, "payment_complete"}));
}


}  // namespace
