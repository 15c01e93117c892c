// Cancels and retries on the customer-facing page: the staff passcode, the processing step, a reader
// not ready, an approval after a cancel and the tip choices.
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_facing_page_test_support.h"

#include "ui/runtime/translations.h"

// Cancel needs a passcode with the right to the payment page: a closed dialog keeps the page;
// the manager's passcode closes the route with false, and nothing is charged.
TEST_F(CustomerFacingPageTest, CancelWithAStaffPasscode) {
  open(payable(20, 20), 20);
  click(find("TipSelectionCancel"));
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<PosStaffPasscode*>(topDialog()->widget()); }));
  nav->pop();
  pump();
  settle(50);
  EXPECT_FALSE(answer->isDone());
  click(find("TipSelectionCancel"));
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<PosStaffPasscode*>(topDialog()->widget()); }));
  auto* dialog = qobject_cast<PosStaffPasscode*>(topDialog()->widget());
  for (QChar c : QString("1234")) tap(dialog, QString("PosPasscodeNumberButton_") + c);
  tap(dialog, "PosPasscodeEnterButton");
  settleFor(PosStaffPasscode::kSubmitDebounceMs + 20);
  ASSERT_TRUE(waitFor([&] { return answer->isDone(); }));
  EXPECT_EQ(answer->value(), QVariant(false));
  EXPECT_TRUE(terminal->sales.isEmpty());
}

// A CodePay terminal: Done hands the charge to the processing step, which charges once; a
// decline goes back to the tip step in the card sale's words, and the next Done charges again
// and goes on to the signature.
TEST_F(CustomerFacingPageTest, ACodepayChargeOnTheProcessingStep) {
  PosTerminalSetting setting = *LocalStorage::posTerminalSetting();
  setting.paymentSetting.terminalType = QStringLiteral("codepay");
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  open(payable(20, 20), 20);
  terminal->answers = {PaymentResult::failure(QString()), ScriptedTerminal::approval(20)};
  click(find("NoTipButton"));
  pressDone();
  EXPECT_EQ(Providers::read<Overlay>(Overlay::kProviderName)->view(), nullptr) << "no pop-up for CodePay";
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(i18n(CardSale::kDeclinedKey)); }, 10000))
      << failedAlerts().join('|').toStdString();
  EXPECT_NE(step<TipSelectionPage>(), nullptr) << "back on the tip step";
  ASSERT_EQ(terminal->sales.size(), 1);
  closeDialogs();
  clock.advance(1000);
  pressDone();
  ASSERT_TRUE(waitFor([&] { return step<SignaturePage>() != nullptr; }, 10000));
  ASSERT_EQ(terminal->sales.size(), 2);
  EXPECT_EQ(server->requests("POST", "/v2/payment/credit-card").size(), 1);
}

// A MagTek reader that is not ready keeps the pop-up up and is tried again with a new
// reference; a cancel pressed while it gets ready ends the retries without a charge.
TEST_F(CustomerFacingPageTest, AReaderNotReadyIsTriedAgainUntilCancelled) {
  open(payable(20, 20), 20);
  terminal->answers = {PaymentResult::failure(CardTender::kReaderNotReady)};
  click(find("NoTipButton"));
  pressDone();
  ASSERT_TRUE(waitFor([&] { return terminal->sales.size() == 1; }, 10000));
  pump();
  EXPECT_NE(qobject_cast<PaymentProcessPopup*>(Providers::read<Overlay>(Overlay::kProviderName)->view()), nullptr)
      << "the pop-up stays up";
  EXPECT_TRUE(failedAlerts().isEmpty());
  settleFor(TipSelectionPage::kRetryMs + TipSelectionPage::kRetryWaitMs + 100, 50);
  ASSERT_TRUE(waitFor([&] { return terminal->sales.size() == 2; }, 10000));
  auto* popup = qobject_cast<PaymentProcessPopup*>(Providers::read<Overlay>(Overlay::kProviderName)->view());
  ASSERT_NE(popup, nullptr);
  click(popup->findChild<QWidget*>("PaymentProcessPopupCancel"));
  pump();
  EXPECT_NE(popup->findChild<QWidget*>("PaymentProcessPopupCancelling"), nullptr) << "the cancelling box at once";
  settleFor(PaymentProcessPopup::kDotsMs * 2 + 10);
  EXPECT_EQ(popup->dots(), QString("••"));
  settleFor(TipSelectionPage::kRetryMs + TipSelectionPage::kRetryWaitMs + 100, 50);
  ASSERT_TRUE(waitFor([&] { return infoAlerts().contains(CardTender::kCanceled); }, 10000));
  EXPECT_EQ(terminal->sales.size(), 2) << "no charge after the cancel";
  EXPECT_EQ(Providers::read<Overlay>(Overlay::kProviderName)->view(), nullptr);
  EXPECT_NE(step<TipSelectionPage>(), nullptr);
}

// A cancel pressed while the charge runs cannot stop an approval: it is recorded, the guest is
// told, and the flow goes on to the signature.
TEST_F(CustomerFacingPageTest, AnApprovalAfterACancelStands) {
  open(payable(20, 20), 20);
  terminal->delayMs = 3000;
  terminal->answers = {ScriptedTerminal::approval(20)};
  click(find("NoTipButton"));
  pressDone();
  ASSERT_TRUE(waitFor([&] { return terminal->sales.size() == 1; }, 10000));
  pump();
  auto* popup = qobject_cast<PaymentProcessPopup*>(Providers::read<Overlay>(Overlay::kProviderName)->view());
  ASSERT_NE(popup, nullptr);
  screenshot(window.get(), "customer_facing_payment_popup");
  click(popup->findChild<QWidget*>("PaymentProcessPopupCancel"));
  settleFor(3100, 50);
  ASSERT_TRUE(waitFor([&] { return infoAlerts().contains(CardTender::kCancelRefused); }, 10000));
  EXPECT_EQ(server->requests("POST", "/v2/payment/credit-card").size(), 1) << "the approval is recorded";
  closeDialogs();
  ASSERT_TRUE(waitFor([&] { return step<SignaturePage>() != nullptr; }));
  // The popup's cancel waits its delay before it asks the reader: the approval still stands
  // once that has run out.
  settleFor(PaymentProcessPopup::kCancelDelayMs);
  EXPECT_NE(step<SignaturePage>(), nullptr);
  EXPECT_EQ(server->requests("POST", "/v2/payment/credit-card").size(), 1);
}

// A custom tip typed as cents from the right counts 300 ms after the last key; a tile chosen
// afterwards clears the field and its tip is the tile's; "No Tip" is 0.
TEST_F(CustomerFacingPageTest, ACustomTipThenATileThenNoTip) {
  open(payable(40, 40), 40);
  auto* picker = step<TipSelectionPage>()->picker();
  QTest::keyClicks(picker->customField(), "125");
  EXPECT_EQ(picker->customField()->text(), "$ 1.25");
  settleFor(TipSelectionWidget::kDebounceMs - 50);
  EXPECT_FALSE(picker->isCustom());
  settleFor(100);
  EXPECT_TRUE(picker->isCustom());
  EXPECT_DOUBLE_EQ(step<TipSelectionPage>()->tipTotal(), 1.25);
  EXPECT_EQ(text("TipSelectionTotal"), "Total: $41.25");
  EXPECT_FALSE(find("TipTile-0")->property("chosen").toBool()) << "no tile is marked while the tip is custom";
  click(find("TipTile-0"));
  EXPECT_TRUE(picker->customField()->text().isEmpty());
  EXPECT_FALSE(picker->isCustom());
  EXPECT_TRUE(find("TipTile-0")->property("chosen").toBool());
  EXPECT_DOUBLE_EQ(step<TipSelectionPage>()->tipTotal(), TipSelect::read()->state().value(0).tip);
  click(find("NoTipButton"));
  EXPECT_TRUE(picker->isNoTip());
  EXPECT_DOUBLE_EQ(step<TipSelectionPage>()->tipTotal(), 0);
  EXPECT_EQ(text("TipSelectionTotal"), "Total: $40.00");
  EXPECT_FALSE(find("TipSelectionBreakdown")->isVisible()) << "no breakdown without a tip";
}
