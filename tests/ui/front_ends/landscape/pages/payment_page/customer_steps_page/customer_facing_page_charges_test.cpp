// Charges on the customer-facing page: a declined charge and a retry, approvals recorded again, part
// payments and the charge of a tip.
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_facing_page_test_support.h"

// A declined charge shows the terminal's text and stays on the tip step; the next Done charges
// under a new reference. "Print" leaves the no-receipt flag off, after "Text" and Cancel had set it.
TEST_F(CustomerFacingPageTest, ADeclinedChargeAndARetry) {
  Json o = payable(25, 25);
  o["orderNumber"] = "";
  open(o, 25);
  terminal->answers = {PaymentResult::failure("DECLINE"), ScriptedTerminal::approval(25)};
  click(find("NoTipButton"));
  pressDone();
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains("DECLINE"); }, 10000));
  EXPECT_NE(step<TipSelectionPage>(), nullptr);
  EXPECT_TRUE(server->requests("POST", "/v2/payment/credit-card").isEmpty());
  closeDialogs();
  clock.advance(1000);
  pressDone();
  ASSERT_TRUE(waitFor([&] { return step<SignaturePage>() != nullptr; }, 10000));
  ASSERT_EQ(terminal->sales.size(), 2);
  EXPECT_NE(terminal->sales[0].ecrRefNum, terminal->sales[1].ecrRefNum);
  EXPECT_DOUBLE_EQ(terminal->sales[1].tip.value_or(-1), 0.0);
  EXPECT_EQ(server->requests("POST", "/v2/payment/credit-card").size(), 1);

  sign();
  click(find("SignatureDone"));
  settleFor(SignaturePage::kDebounceMs + 20);
  ASSERT_TRUE(waitFor([&] { return step<ReceiptSelectionPage>() != nullptr; }));
  click(find("ReceiptButton-Text"));
  ASSERT_TRUE(waitFor([&] { return step<EmailPhonePage>() != nullptr; }));
  EXPECT_TRUE(isNoReceipt());
  click(find("ContactCancel"));
  ASSERT_TRUE(waitFor([&] { return step<ReceiptSelectionPage>() != nullptr; }));
  click(find("ReceiptButton-Print"));
  ASSERT_TRUE(waitFor([&] { return step<CompletePage>() != nullptr; }));
  EXPECT_FALSE(isNoReceipt()) << "the last choice counts";
  EXPECT_EQ(find("CompletePageSent"), nullptr);
  EXPECT_EQ(find("CompletePageOrderNumber"), nullptr) << "an order without a number";
  settleFor(CompletePage::kDismissMs + 100, 100);
  ASSERT_TRUE(answer->isDone());
  EXPECT_TRUE(receipts->requests("POST", "/api/receipt/send").isEmpty());
}

// A charge approved at the terminal whose recording fails is not charged again: the next Done
// records the same approval and the flow goes on.
TEST_F(CustomerFacingPageTest, AnApprovalNotRecordedIsRecordedAgainNotChargedAgain) {
  open(payable(20, 20), 20);
  terminal->answers = {ScriptedTerminal::approval(20)};
  server->replyOnce("POST", "/v2/payment/credit-card", FakeReply::text("store busy", 500));
  click(find("NoTipButton"));
  pressDone();
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(CardTender::kNotRecorded); }, 10000));
  EXPECT_NE(step<TipSelectionPage>(), nullptr);
  EXPECT_EQ(journal().pending().size(), 1);
  closeDialogs();
  server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array()));
  clock.advance(1000);
  pressDone();
  ASSERT_TRUE(waitFor([&] { return step<SignaturePage>() != nullptr; }, 10000));
  EXPECT_EQ(terminal->sales.size(), 1) << "no second charge";
  const auto posts = server->requests("POST", "/v2/payment/credit-card");
  ASSERT_EQ(posts.size(), 2);
  EXPECT_EQ(posts[1].json()["POSReferenceNumber"], posts[0].json()["POSReferenceNumber"]);
  EXPECT_TRUE(journal().pending().isEmpty());
}

// A part payment goes from the signature straight to the thank-you step; the contact rules.
TEST_F(CustomerFacingPageTest, APartPaymentSkipsTheReceiptAndTheContactRules) {
  open(payable(30, 30), 10);
  EXPECT_TRUE(page->flow()->partialPayment);
  // The part payment with the store's default tip (18 % of the order's tip base).
  const double preset = TipSelectionPage::defaultTip(TipSelect::read()->state());
  EXPECT_GT(preset, 0);
  EXPECT_EQ(text("TipSelectionTotal"), "Total: " + MathUtils::currencyFormat(10 + preset));
  terminal->answers = {ScriptedTerminal::approval(10)};
  click(find("NoTipButton"));
  pressDone();
  ASSERT_TRUE(waitFor([&] { return step<SignaturePage>() != nullptr; }, 10000));
  EXPECT_DOUBLE_EQ(terminal->sales[0].amount, 10.0);
  sign();
  click(find("SignatureDone"));
  settleFor(SignaturePage::kDebounceMs + 20);
  ASSERT_TRUE(waitFor([&] { return step<CompletePage>() != nullptr; }));

  const struct {
    const char* name;
    QString kind;
    QString text;
    QString message;
  } rows[] = {
      {"an empty e-mail", "email", "   ", "Email address can’t be empty"},
      {"dot and plus in the name, two dots in the domain", "email", "a.b+c@mail.example.com", ""},
      {"no dot after the at sign", "email", "ann@example", "Email address invalid"},
      {"two dots in a row", "email", "ann..lee@example.com", "Email address invalid"},
      {"blanks around an address", "email", "  ann@example.com ", ""},
      {"an empty phone", "text", "", "Phone number can’t be empty"},
      {"nine digits", "text", "212-555-010", "Phone number invalid"},
      {"ten digits", "text", "212-555-0100", ""},
      {"commas the service would not take", "text", "212,555,0100", "Phone number invalid"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(EmailPhonePage::validate(row.kind, row.text), row.message);
  }
  EXPECT_EQ(EmailPhonePage::shapePhone("2125550100"), "212-555-0100");
  EXPECT_EQ(EmailPhonePage::shapePhone("(212) 555"), "212-555");
}

// The charge's surcharge and tip, as a table.
TEST_F(CustomerFacingPageTest, TheChargeOfATip) {
  const auto order = [](double balance, double tips) {
    Json o = payable(balance, balance, tips);
    return Order::fromJson(o);
  };
  TipsSetting percent;
  percent.paymentAdjustmentType = 0;
  percent.ccSurchargeValue = 3.5;
  TipsSetting fixed = percent;
  fixed.ccSurchargeFlag = 1;
  fixed.ccSurchargeValue = 1.25;
  TipsSetting shown = percent;
  shown.ccSurchargeDisplayOnly = true;
  TipsSetting discount = percent;
  discount.paymentAdjustmentType = 1;
  const struct {
    const char* name;
    Order::Ptr order;
    double paymentAmount;
    bool partial;
    double tipTotal;
    std::optional<TipsSetting> tips;
    double amount, tip, surcharge;
  } rows[] = {
      {"a percentage is cut to cents", order(19.99, 0), 19.99, false, 0, percent, 20.68, 0, 0.69},
      {"a fixed surcharge", order(50, 0), 50, false, 5, fixed, 51.25, 5, 1.25},
      {"shown only", order(50, 0), 50, false, 5, shown, 50, 5, 0},
      {"a cash discount store", order(50, 0), 50, false, 0, discount, 50, 0, 0},
      {"a part payment charges its amount", order(50, 0), 20, true, 3, percent, 20.70, 3, 0.70},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const CustomerCharge c = TipSelectionPage::charge(*row.order, row.paymentAmount, row.partial, row.tipTotal, row.tips);
    EXPECT_DOUBLE_EQ(c.amount, row.amount);
    EXPECT_DOUBLE_EQ(c.tip, row.tip);
    EXPECT_DOUBLE_EQ(c.surcharge, row.surcharge);
  }
  EXPECT_DOUBLE_EQ(TipSelectionPage::defaultTip({{.tip = 1, .isDefault = true}, {.tip = 2}}), 1);
  EXPECT_DOUBLE_EQ(TipSelectionPage::defaultTip({{.tip = 1, .isDefault = true}, {.tip = 2, .isDefault = true}}), 0);
}

// A tip was added and most of the order paid in cash, so the balance (3.00) is below the tip
// still open (5.00): the sale part would be -2.00. The terminal is never asked for a sale of
// nothing or less; the guest reads why and stays on the tip step.
TEST_F(CustomerFacingPageTest, ASaleOfNothingOrLessNeverReachesTheTerminal) {
  open(payable(30, 3, 5), 3);
  terminal->answers = {ScriptedTerminal::approval(3)};
  click(find("NoTipButton"));
  pressDone();
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(CardTender::kNothingToCharge); }, 10000))
      << failedAlerts().join('|').toStdString();
  EXPECT_TRUE(terminal->sales.isEmpty());
  EXPECT_NE(step<TipSelectionPage>(), nullptr);
}
