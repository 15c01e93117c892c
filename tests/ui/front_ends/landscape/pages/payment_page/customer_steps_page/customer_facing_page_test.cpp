#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_facing_page_test_support.h"

// The whole road of a full card payment: a suggested tip chosen, the charge approved at the
// terminal and recorded with its tip before the signature, the signature drawn by mouse and
// stored (its first upload refused, kept and sent again), the e-mail receipt asked of the
// e-receipt service for the address as the guest meant it, the thank-you step, and the route
// answering true 3 seconds later. Each step's look is kept.
TEST_F(CustomerFacingPageTest, ACardPaymentWithTipSignatureAndEmailReceipt) {
  open(numbered(payable(30, 30)), 30);
  ASSERT_NE(step<TipSelectionPage>(), nullptr);
  EXPECT_FALSE(page->flow()->partialPayment);
  const QList<TipSelection> tips = TipSelect::read()->state();
  ASSERT_GE(tips.size(), 3);
  screenshot(page, "customer_facing_tip");

  click(find("TipTile-2"));
  const double tip = tips[2].tip;
  EXPECT_EQ(text("TipSelectionTotal"), "Total: " + MathUtils::currencyFormat(30 + tip));
  EXPECT_EQ(text("TipSelectionBreakdown"), "$30.00 + Tip " + MathUtils::currencyFormat(tip));
  terminal->answers = {ScriptedTerminal::approval(30 + tip, tip)};
  server->replyOnce("POST", "/v2/creditcard/signature", FakeReply::text("store busy", 500));
  server->reply("POST", "/v2/creditcard/signature", FakeReply::json(Json::object()));
  pressDone();
  ASSERT_TRUE(waitFor([&] { return step<SignaturePage>() != nullptr; }, 10000));
  ASSERT_EQ(terminal->sales.size(), 1);
  EXPECT_DOUBLE_EQ(terminal->sales[0].amount, 30.0);
  EXPECT_DOUBLE_EQ(terminal->sales[0].tip.value_or(-1), tip);
  const QString reference = terminal->sales[0].ecrRefNum.value_or("");
  EXPECT_FALSE(reference.isEmpty());
  const auto recorded = server->requests("POST", "/v2/payment/credit-card");
  ASSERT_EQ(recorded.size(), 1) << "recorded before the signature";
  EXPECT_DOUBLE_EQ(recorded[0].json()["tipAmount"].get<double>(), tip);
  EXPECT_EQ(recorded[0].json()["POSReferenceNumber"], reference.toStdString());
  EXPECT_EQ(Providers::read<Overlay>(Overlay::kProviderName)->view(), nullptr);

  // Done waits for the first stroke.
  auto* done = qobject_cast<Button*>(find("SignatureDone"));
  ASSERT_NE(done, nullptr);
  click(done);
  settleFor(SignaturePage::kDebounceMs + 20);
  EXPECT_NE(step<SignaturePage>(), nullptr);
  sign();
  EXPECT_FALSE(step<SignaturePage>()->isEmpty());
  settleFor(SignatureWidget::kGrowDelayMs + 10);
  QTest::qWait(SignatureWidget::kGrowMs + 100);  // the pad's growth runs on the animation clock
  screenshot(page, "customer_facing_signature");
  click(done);
  click(done);  // a second press within the quiet period counts once
  settleFor(SignaturePage::kDebounceMs + 20);
  ASSERT_TRUE(waitFor([&] { return step<ReceiptSelectionPage>() != nullptr; }));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/creditcard/signature"));
  settle(200);
  EXPECT_EQ(server->requests("POST", "/v2/creditcard/signature").size(), 1);
  EXPECT_EQ(SignatureUploads::read()->pendingTransactions(), QList<QString>{reference}) << "the refused signature is kept";
  closeDialogs();  // the store server's refusal, shown by the client
  settleFor(SignatureUploads::kRetryMs + 100, 500);
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/creditcard/signature", 2));
  settle(200);
  const auto signatures = server->requests("POST", "/v2/creditcard/signature");
  ASSERT_EQ(signatures.size(), 2);
  EXPECT_EQ(signatures[1].body, signatures[0].body) << "the same signature again";
  EXPECT_EQ(signatures[1].json()["transactionID"], reference.toStdString());
  const QImage png = QImage::fromData(QByteArray::fromBase64(
      QByteArray::fromStdString(signatures[1].json()["signature"].get<std::string>())), "PNG");
  ASSERT_FALSE(png.isNull());
  EXPECT_GT(png.width(), 100);
  EXPECT_GT(pixelsNear(png, Qt::black, 60), 40) << "the strokes are in the image";
  EXPECT_GT(pixelsNear(png, Qt::white), png.width() * png.height() / 2);
  EXPECT_TRUE(SignatureUploads::read()->pendingTransactions().isEmpty());

  // The receipt: e-mail, an address refused, then one taken.
  EXPECT_EQ(text("ReceiptOrderNumber"), "Order #42");
  EXPECT_EQ(text("ReceiptBillAmount"), "Bill Amount: " + MathUtils::currencyFormat(30 + tip));
  screenshot(page, "customer_facing_receipt");
  click(find("ReceiptButton-Email"));
  ASSERT_TRUE(waitFor([&] { return step<EmailPhonePage>() != nullptr; }));
  EXPECT_TRUE(isNoReceipt());
  auto* contact = step<EmailPhonePage>();
  EXPECT_FALSE(find("ContactClear")->isVisible()) << "nothing to clear yet";
  QTest::keyClicks(contact->field(), "jane..doe@mail.example");
  EXPECT_TRUE(find("ContactClear")->isVisible());
  click(find("ContactDone"));
  settleFor(EmailPhonePage::kDebounceMs + 20);
  EXPECT_EQ(contact->errorText(), "Email address invalid");
  contact->field()->clear();
  QTest::keyClicks(contact->field(), " jane.doe+pos@mail.example.com ");
  EXPECT_EQ(contact->errorText(), "") << "typing clears the message";
  screenshot(page, "customer_facing_contact");
  click(find("ContactDone"));
  settleFor(EmailPhonePage::kDebounceMs + 20);
  ASSERT_TRUE(waitFor([&] { return step<CompletePage>() != nullptr; }));
  ASSERT_TRUE(receipts->waitForRequests(1));
  const Json asked = receipts->requests("POST", "/api/receipt/send").value(0).json();
  EXPECT_EQ(asked["destination"], "jane.doe+pos@mail.example.com");
  EXPECT_EQ(asked["sendType"], "email");
  EXPECT_EQ(asked["orderID"], "o1");

  // Thank you, and the route answers true once, 3 seconds later.
  pump();
  EXPECT_EQ(text("CompletePageSent"), i18n("kiosk.orderComplete.sent", {{"address", "jane.doe+pos@mail.example.com"}}));
  EXPECT_EQ(text("CompletePageOrderNumber"), "Order #42");
  QTest::qWait(CustomerFacingPage::kSlideMs + 50);  // the slide in
  screenshot(page, "customer_facing_thank_you");
  settleFor(CompletePage::kDismissMs - 100, 100);
  EXPECT_FALSE(answer->isDone());
  settleFor(200, 100);
  ASSERT_TRUE(answer->isDone());
  EXPECT_EQ(answer->value(), QVariant(true));
  EXPECT_EQ(orderOnScreen()->orderStatus, "paid");
  EXPECT_TRUE(journal().pending().isEmpty());
}
