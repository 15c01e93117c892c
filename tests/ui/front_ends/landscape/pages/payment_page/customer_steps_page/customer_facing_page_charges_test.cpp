// Charges on the customer-facing page: a declined charge and a retry, approvals recorded again, part
// payments and the charge of a tip.
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_facing_page_test_support.h"

#include "services/store/payment/tender_gate.h"
#include "ui/runtime/translations.h"

// A declined charge says so in the card sale's words and stays on the tip step; the next Done
// charges again. "Print" leaves the no-receipt flag off, after "Text" and Cancel had set it.
TEST_F(CustomerFacingPageTest, ADeclinedChargeAndARetry) {
  Json o = payable(25, 25);
  o["orderNumber"] = "";
  open(o, 25);
  terminal->answers = {PaymentResult::failure("DECLINE"), ScriptedTerminal::approval(25)};
  click(find("NoTipButton"));
  pressDone();
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(i18n(CardSale::kDeclinedKey)); }, 10000))
      << failedAlerts().join('|').toStdString();
  EXPECT_NE(step<TipSelectionPage>(), nullptr);
  EXPECT_TRUE(server->requests("POST", "/v2/payment/credit-card").isEmpty());
  closeDialogs();
  clock.advance(1000);
  pressDone();
  ASSERT_TRUE(waitFor([&] { return step<SignaturePage>() != nullptr; }, 10000));
  ASSERT_EQ(terminal->sales.size(), 2);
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

// A charge approved at the terminal whose recording fails, or whose recording's answer is lost
// after the store took it: the guest reads that it is paid but not yet recorded, the steps go on
// to the signature (the card is never charged again for it), and the journal's resend records
// it exactly once.
class CustomerFacingPageNotRecordedTest : public CustomerFacingPageStoreTest {
 protected:
  void goesOnAndIsRecordedOnce(bool lost) {
    openAtTheStore(15.46);
    terminal->answers = {ScriptedTerminal::approval(15.46)};
    if (lost) {
      local->faults().dropNext("POST", "/v2/payment/credit-card");
    } else {
      local->faults().refuseNext("POST", "/v2/payment/credit-card", 500, QStringLiteral("store busy"));
    }
    click(find("NoTipButton"));
    pressDone();
    ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(i18n(CardSale::kNotRecordedKey)); }, 10000))
        << failedAlerts().join('|').toStdString();
    closeDialogs();
    ASSERT_TRUE(waitFor([&] { return step<SignaturePage>() != nullptr; }, 10000));
    EXPECT_EQ(terminal->sales.size(), 1);
    EXPECT_EQ(journal().pending().size(), 1);
    EXPECT_EQ(stored()->paymentList.size(), lost ? 1 : 0);

    EXPECT_EQ(run(PaymentService::read()->sendUnrecordedApprovals()), 1);
    EXPECT_TRUE(journal().pending().isEmpty());
    EXPECT_EQ(terminal->sales.size(), 1) << "no second charge";
    ASSERT_EQ(stored()->paymentList.size(), 1) << "recorded once at the store";
    EXPECT_EQ(stored()->orderStatus, "paid");
  }
};

TEST_F(CustomerFacingPageNotRecordedTest, TheStoreRefusedTheRecord) { goesOnAndIsRecordedOnce(false); }
TEST_F(CustomerFacingPageNotRecordedTest, TheRecordsAnswerWasLost) { goesOnAndIsRecordedOnce(true); }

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

// The default suggestion: the one marked default, else none.
TEST_F(CustomerFacingPageTest, TheDefaultTip) {
  EXPECT_DOUBLE_EQ(TipSelectionPage::defaultTip({{.tip = 1, .isDefault = true}, {.tip = 2}}), 1);
  EXPECT_DOUBLE_EQ(TipSelectionPage::defaultTip({{.tip = 1, .isDefault = true}, {.tip = 2, .isDefault = true}}), 0);
}

// A tip was added and most of the order paid in cash, so the balance (3.00) is below the tip
// still open (5.00): the card pays the balance, all of it as the tip, and never more.
TEST_F(CustomerFacingPageTest, ABalanceBelowTheOpenTipIsChargedAsTheTipAndNoMore) {
  open(payable(30, 3, 5), 3);
  terminal->answers = {ScriptedTerminal::approval(3)};
  click(find("NoTipButton"));
  pressDone();
  ASSERT_TRUE(waitFor([&] { return !terminal->sales.isEmpty(); }, 10000)) << failedAlerts().join('|').toStdString();
  ASSERT_EQ(terminal->sales.size(), 1);
  EXPECT_DOUBLE_EQ(terminal->sales[0].amount, 0.0);
  EXPECT_DOUBLE_EQ(terminal->sales[0].tip.value_or(-1), 3.0);
}

// The terminal does not confirm the sale in time: the guest reads that the card may have been
// charged, and Done again sends no second sale while the sale is not settled.
TEST_F(CustomerFacingPageStoreTest, DoneAfterATimeOutNeverChargesAgain) {
  openAtTheStore(15.46);
  terminal->answers = {PaymentResult::notConfirmed(), ScriptedTerminal::approval(15.46)};
  click(find("NoTipButton"));
  pressDone();
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(i18n(CardSale::kUnconfirmedKey)); }, 10000))
      << failedAlerts().join('|').toStdString();
  EXPECT_EQ(journal().open().size(), 1) << "the sale's intent was on disk before the terminal was asked";
  closeDialogs();
  ASSERT_NE(step<TipSelectionPage>(), nullptr);
  clock.advance(1000);
  pressDone();
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(i18n(TenderGate::kMoneyInFlightKey)); }, 10000))
      << failedAlerts().join('|').toStdString();
  EXPECT_EQ(terminal->sales.size(), 1) << "no second sale";
  EXPECT_TRUE(stored()->paymentList.isEmpty());
  EXPECT_EQ(journal().open().size(), 1);
}

// The steps close while the terminal still works the sale; its approval comes afterwards and is
// journaled and recorded on the order all the same.
TEST_F(CustomerFacingPageStoreTest, AnApprovalAfterTheStepsClosedIsKeptAndRecorded) {
  openAtTheStore(15.46);
  terminal->delayMs = 3000;
  terminal->answers = {ScriptedTerminal::approval(15.46)};
  click(find("NoTipButton"));
  pressDone();
  ASSERT_TRUE(waitFor([&] { return terminal->sales.size() == 1; }, 10000));
  EXPECT_EQ(journal().open().size(), 1) << "the intent is on disk while the terminal works";
  // The steps' own close (as their Cancel ends after the passcode).
  ASSERT_TRUE(page->flow()->close);
  page->flow()->close(false);
  settleFor(1000, 50);
  ASSERT_TRUE(waitFor([&] { return answer->isDone(); }, 5000)) << "the steps are closed";
  EXPECT_EQ(journal().open().size(), 1) << "the terminal still works the sale";
  settleFor(2100, 50);
  ASSERT_TRUE(waitFor([&] { return stored()->paymentList.size() == 1; }, 10000));
  EXPECT_TRUE(journal().open().isEmpty());
  EXPECT_TRUE(waitFor([&] { return journal().pending().isEmpty(); }, 5000)) << "recorded";
  EXPECT_EQ(stored()->orderStatus, "paid");
  EXPECT_EQ(terminal->sales.size(), 1);
}
