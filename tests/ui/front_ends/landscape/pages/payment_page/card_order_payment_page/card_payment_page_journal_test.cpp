// The card-order payment page's card approvals in the journal, by taps: a charged card not
// recorded holds the other tenders, is recorded when the page opens again, is looked for on the
// card order before it is posted again, and a sale the terminal did not confirm takes no second
// sale.
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/card_payment_page_test_support.h"

#include "services/payment_terminal/card_terminal_client.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/store/payment/card_order_approvals.h"
#include "services/store/payment/card_sale.h"
#include "ui/runtime/translations.h"

namespace {

const QString kCardCredit = QStringLiteral("/api/cardorder/payment/credit-card");

// A terminal driver that answers every sale as given and counts the sales.
class CardOrderSaleTerminal : public CardTerminalClient {
 public:
  explicit CardOrderSaleTerminal(PaymentResult answer) : _answer(std::move(answer)) {}
  QCoro::Task<PaymentResult> pay(PaymentTerminalRequest request) override {
    sales.append(request);
    co_return _answer;
  }
  QCoro::Task<PaymentResult> voidTransaction(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> ccRefund(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> tipAdjust(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> getEbtBalance(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> batchClose(QString) override { co_return PaymentResult::failure("no"); }
  QList<PaymentTerminalRequest> sales;

 private:
  PaymentResult _answer;
};

QList<Json> cardOrderPending() {
  QList<Json> out;
  for (const Json& body : CardApprovalJournal().pending())
    if (CardOrderApprovals::isCardOrderEntry(body)) out.append(body);
  return out;
}

}  // namespace

class CardPaymentJournalTest : public CardPaymentPageTest {
 protected:
  void TearDown() override {
    PaymentTerminalApi::setDriverOverrideForTesting(nullptr);
    CardPaymentPageTest::TearDown();
  }
  // A card payment approved offline that the store server refuses to record.
  void chargeNotRecorded() {
    useTerminalType("none");
    openPage(_giftCardOrder());
    server->replyOnce("POST", kCardCredit, FakeReply::text("busy", 500));
    pressTender(3);
    ASSERT_TRUE(server->waitForRequests("POST", kCardCredit));
    ASSERT_TRUE(waitFor([&] { return page()->unrecordedCharges() == 1; }));
    ASSERT_TRUE(waitFor([&] { return alerts().contains(CardOrderApprovals::kNotRecorded); }));
    advance(4000);  // the alert goes
  }
};

// The guest's card is charged and not recorded: cash, and every other tender, is refused with
// the reason until the card payment is recorded; nothing is paid twice.
TEST_F(CardPaymentJournalTest, OtherTendersWaitForACardPaymentNotRecorded) {
  ASSERT_TRUE(openSignedIn());
  chargeNotRecorded();
  server->reply("POST", "/api/cardorder/payment/cash", FakeReply::json(_giftCardOrder("paid", 0)));
  press(page(), "CardQuickCash1");
  ASSERT_TRUE(waitFor([&] { return alerts().contains(CardOrderApprovals::kRecordFirst); }));
  settle(300);
  EXPECT_TRUE(server->requests("POST", "/api/cardorder/payment/cash").isEmpty());
  EXPECT_EQ(cardOrderPending().size(), 1);
}

// Staff leave the page after the failure; the approval is still on this terminal and the page
// records it as soon as it opens again, without another charge or press.
TEST_F(CardPaymentJournalTest, ALeftApprovalIsRecordedWhenThePageOpensAgain) {
  ASSERT_TRUE(openSignedIn());
  chargeNotRecorded();
  nav()->popUntil([](Route* r) { return r->name() == "MainRoute"; });
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }));
  ASSERT_EQ(cardOrderPending().size(), 1) << "leaving the page keeps the approval";
  server->reply("POST", kCardCredit, FakeReply::json(_giftCardOrder("open", 0.5)));
  openPage(_giftCardOrder());
  ASSERT_TRUE(server->waitForRequests("POST", kCardCredit, 2));
  ASSERT_TRUE(waitFor([&] { return page()->unrecordedCharges() == 0; }));
  EXPECT_TRUE(cardOrderPending().isEmpty());
  const QList<FakeRequest> sent = server->requests("POST", kCardCredit);
  EXPECT_EQ(sent[1].json(), sent[0].json()) << "the same approval";
  EXPECT_TRUE(waitFor([&] { return page()->tenderedCents() == 50; })) << "the card order as recorded";
}

// The first recording reached the store server and only its answer was lost: the card order
// already holds the payment under its reference, so it is taken as recorded and not posted again.
TEST_F(CardPaymentJournalTest, ARecordingWhoseAnswerWasLostIsNotPostedAgain) {
  ASSERT_TRUE(openSignedIn());
  useTerminalType("none");
  openPage(_giftCardOrder());
  const QString reference = page()->chargeReference();
  server->replyOnce("POST", kCardCredit, FakeReply::text("busy", 500));
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return page()->unrecordedCharges() == 1; }));
  advance(4000);
  Json held = _giftCardOrder("open", 0.5);
  held["paymentList"] = Json::array(
      {Json{{"paymentType", "credit"}, {"posReferenceNumber", reference.toStdString()}, {"paidAmount", 64.5}}});
  server->reply("GET", "/api/cardorder", FakeReply::json(held));
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return page()->unrecordedCharges() == 0; }));
  settle(300);
  EXPECT_EQ(server->requests("POST", kCardCredit).size(), 1) << "recorded once";
  EXPECT_EQ(page()->tenderedCents(), 50);
  EXPECT_TRUE(cardOrderPending().isEmpty());
}

// The terminal does not confirm the sale in time: the sale stays open in the journal, the
// cashier reads why, and the next press of the card tender does not charge again.
TEST_F(CardPaymentJournalTest, ASaleTheTerminalDidNotConfirmTakesNoSecondSale) {
  ASSERT_TRUE(openSignedIn());
  useTerminalType("pax");
  auto terminal = std::make_shared<CardOrderSaleTerminal>(PaymentResult::notConfirmed());
  PaymentTerminalApi::setDriverOverrideForTesting([terminal](const QString&) { return terminal; });
  openPage(_giftCardOrder());
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return alerts().contains(i18n(CardSale::kUnconfirmedKey)); }))
      << "told as every card sale tells it";
  ASSERT_EQ(terminal->sales.size(), 1);
  QList<Json> open;
  for (const Json& entry : CardApprovalJournal().open())
    if (CardOrderApprovals::isCardOrderEntry(entry)) open.append(entry);
  ASSERT_EQ(open.size(), 1);
  EXPECT_EQ(open[0]["invoiceId"], "co-7");
  EXPECT_EQ(open[0]["stage"], "unknown");
  advance(4000);
  pressTender(3);
  ASSERT_TRUE(waitFor([&] {
    for (const QString& text : alerts())
      if (text.contains("not settled yet")) return true;
    return false;
  }));
  EXPECT_EQ(terminal->sales.size(), 1) << "no second sale";
  EXPECT_TRUE(server->requests("POST", kCardCredit).isEmpty());
}

// The card tender reads the card order again and asks the terminal for what the store says is
// due now, and every answer is told as every card sale tells it: a card order another terminal
// paid meanwhile is not charged, a part paid one is charged its balance, a decline says so and
// settles the sale, a terminal not reached charged nothing.
TEST_F(CardPaymentJournalTest, TheCardSaleOfACardOrderByTheStoresBalanceAndItsAnswer) {
  struct Row {
    const char* name;
    const char* statusNow;
    double balanceNow;
    PaymentResult answer;
    int sales;
    double asked;  // the sale asked of the terminal
    QString toldKey;
  } rows[] = {
      {"paid by another terminal", "paid", 0, PaymentResult::notConfirmed(), 0, 0, CardSale::kOrderPaidKey},
      {"part paid since the page opened", "open", 30, PaymentResult::failure("DECLINE"), 1, 30,
       CardSale::kDeclinedKey},
      {"not enough money", "open", 65, PaymentResult::failure("NSF", {}, PaymentResult::DeclineKind::insufficientFunds),
       1, 65, CardSale::kInsufficientFundsKey},
      {"terminal not reached", "open", 65, PaymentResult::failure("down", {}, PaymentResult::DeclineKind::notReached), 1,
       65, CardSale::kTerminalNotReachedKey},
  };
  ASSERT_TRUE(openSignedIn());
  useTerminalType("pax");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto terminal = std::make_shared<CardOrderSaleTerminal>(row.answer);
    PaymentTerminalApi::setDriverOverrideForTesting([terminal](const QString&) { return terminal; });
    openPage(_giftCardOrder());
    server->reply("GET", "/api/cardorder", FakeReply::json(_giftCardOrder(row.statusNow, row.balanceNow)));
    pressTender(3);
    ASSERT_TRUE(waitFor([&] { return alerts().contains(i18n(row.toldKey)); })) << alerts().join("|").toStdString();
    ASSERT_EQ(terminal->sales.size(), row.sales);
    if (row.sales > 0) {
      EXPECT_DOUBLE_EQ(terminal->sales[0].amount, row.asked);
    }
    EXPECT_TRUE(server->requests("POST", kCardCredit).isEmpty());
    EXPECT_TRUE(CardApprovalJournal().open().isEmpty()) << "a decline settles the sale";
    advance(4000);  // the alert goes
    nav()->popUntil([](Route* r) { return r->name() == "MainRoute"; });
    ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }));
  }
}
