// The hand-held card tender: the sums of a sale, the tip page and the custom tip driven by taps,
// sales against the fake PAX terminal recorded at the fake store server, a decline, a double
// tap, and an approval whose recording fails and is sent again by the next page.
#include "ui/front_ends/handheld/pages/card_payment_page/credit_card_payment_page.h"

#include <QLabel>

#include "ui/front_ends/handheld/dialogs/credit_card_receipt_page.h"
#include "ui/front_ends/handheld/dialogs/credit_card_tips.h"
#include "ui/front_ends/handheld/handheld_payment_test_base.h"
#include "ui/front_ends/handheld/pages/card_payment_page/card_charge.h"
#include "ui/front_ends/handheld/pages/card_payment_page/credit_card_payment.h"
#include "ui/front_ends/handheld/pages/card_payment_page/payment_page_bottom_credit_card_button.h"
#include "ui/runtime/guarded_action.h"

using handpos::CardChargeRules;
using handpos::CreditCardPayment;
using handpos::CreditCardPaymentPage;
using handpos::CreditCardTips;
using handpos::HandheldCardCharge;
using handpos::PaymentPageBottomCreditCardButton;

namespace {

TipsSetting hhSurcharge(double value, qint64 flag = 0, bool displayOnly = false, qint64 adjustment = 0) {
  TipsSetting t;
  t.ccSurchargeValue = value;
  t.ccSurchargeFlag = flag;
  t.ccSurchargeDisplayOnly = displayOnly;
  t.paymentAdjustmentType = adjustment;
  return t;
}

Order hhOrderOf(double balance, double tips = 0, Json payments = Json::array(), const char* type = "to go") {
  Json o = FakeStoreServer::newOrder("o1");
  o["orderType"] = type;
  o["balanceAmount"] = balance;
  o["tipsAmount"] = tips;
  o["paymentList"] = payments;
  return *Order::fromJson(o);
}

}  // namespace

TEST(HandheldCardChargeRulesTest, SurchargeIsCutToTheCentOrNotTaken) {
  const struct {
    const char* what;
    qint64 amount;
    std::optional<TipsSetting> tips;
    qint64 surcharge;
  } rows[] = {
      {"3.5 % of 10.99 is 0.38465: cut, not rounded", 1099, hhSurcharge(3.5), 38},
      {"3 % of 10.00", 1000, hhSurcharge(3), 30},
      {"a fixed 0.50 whatever the amount", 123, hhSurcharge(0.5, 1), 50},
      {"shown only", 1000, hhSurcharge(3, 0, true), 0},
      {"a cash discount store", 1000, hhSurcharge(3, 0, false, 1), 0},
      {"no tips setting", 1000, std::nullopt, 0},
      {"1.239 % of 100.00 is 1.239: cut to 1.23", 10000, hhSurcharge(1.239), 123},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(CardChargeRules::surchargeCents(row.amount, row.tips), row.surcharge);
  }
}

TEST(HandheldCardChargeRulesTest, TheSaleChargesTheCappedAmountWithItsTipAndSurcharge) {
  Json deposit = FakeStoreServer::newOrder("o2");
  deposit["orderType"] = "open";
  deposit["depositAmount"] = 50;
  deposit["paidAmount"] = 20;
  deposit["balanceAmount"] = 80;
  const struct {
    const char* what;
    Order order;
    qint64 typed;
    std::optional<qint64> tip;
    std::optional<TipsSetting> tips;
    HandheldCardCharge expected;
  } rows[] = {
      {"nothing typed: the balance less the tips due", hhOrderOf(25, 5), 0, std::nullopt, std::nullopt,
       {.baseCents = 2000, .chargeCents = 2000, .tipCents = 500, .surchargeCents = 0, .amountCents = 2000}},
      // The surcharge is on the 20.00 charged, not on the 30.00 typed.
      {"typed above the balance: charged up to it, surcharge on what is charged", hhOrderOf(20), 3000, 300, hhSurcharge(3),
       {.baseCents = 3000, .chargeCents = 2000, .tipCents = 300, .surchargeCents = 60, .amountCents = 2060}},
      {"an open order on deposit owes its deposit less what is paid", *Order::fromJson(deposit), 0, std::nullopt,
       std::nullopt, {.baseCents = 8000, .chargeCents = 3000, .tipCents = 0, .surchargeCents = 0, .amountCents = 3000}},
      {"Skip still sends the tips due, up to the charge", hhOrderOf(10, 5), 300, 0, std::nullopt,
       {.baseCents = 300, .chargeCents = 300, .tipCents = 300, .surchargeCents = 0, .amountCents = 300}},
      {"a chosen tip goes as it is", hhOrderOf(10.99), 0, 165, hhSurcharge(3.5),
       {.baseCents = 1099, .chargeCents = 1099, .tipCents = 165, .surchargeCents = 38, .amountCents = 1137}},
      {"tips a payment carries already are not due again",
       hhOrderOf(10, 5, Json::array({Json{{"paymentType", "credit"}, {"paidAmount", 10}, {"tipsAmount", 5}}})), 0,
       std::nullopt, hhSurcharge(0.5, 1),
       {.baseCents = 1000, .chargeCents = 1000, .tipCents = 0, .surchargeCents = 50, .amountCents = 1050}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const HandheldCardCharge c = CardChargeRules::saleCharge(row.order, row.typed, row.tip, row.tips);
    EXPECT_EQ(c.baseCents, row.expected.baseCents);
    EXPECT_EQ(c.chargeCents, row.expected.chargeCents);
    EXPECT_EQ(c.tipCents, row.expected.tipCents);
    EXPECT_EQ(c.surchargeCents, row.expected.surchargeCents);
    EXPECT_EQ(c.amountCents, row.expected.amountCents);
  }
}

TEST(HandheldCardChargeRulesTest, InvoiceNumbersAndTheRecordedTerminal) {
  const auto numbered = [](std::optional<qint64> group, int cardPayments, int cashPayments) {
    Json o = FakeStoreServer::newOrder("o1");
    o["sequenceNumber"] = 27;
    if (group) o["orderGroupSequenceNumber"] = *group;
    o["paymentList"] = Json::array();
    for (int i = 0; i < cardPayments; ++i) o["paymentList"].push_back(Json{{"paymentType", "credit"}, {"paidAmount", 1}});
    for (int i = 0; i < cashPayments; ++i) o["paymentList"].push_back(Json{{"paymentType", "cash"}, {"paidAmount", 1}});
    return CardChargeRules::invoiceNumber(*Order::fromJson(o));
  };
  EXPECT_EQ(numbered(std::nullopt, 0, 0), "27");
  EXPECT_EQ(numbered(std::nullopt, 1, 2), "27-1");
  EXPECT_EQ(numbered(2, 0, 0), "27-2");
  EXPECT_EQ(numbered(3, 0, 1), "27-3");
  EXPECT_EQ(numbered(3, 1, 0), "27-3-1");
  EXPECT_EQ(numbered(3, 2, 0), "27-3-2");

  PaymentResponse silent;
  PaymentResponse answered;
  answered.terminalIP = QStringLiteral("10.0.0.9");
  answered.terminalPort = QStringLiteral("8443");
  using T = CardChargeRules::RecordedTerminal;
  // The terminal's own address and port, never this device's.
  // The hand-held's PAX reader is the device itself; another terminal is at its own address and
  // port, never at this device's.
  EXPECT_EQ(CardChargeRules::recordedTerminal("pax", "192.168.1.20", QStringLiteral("10.0.0.5"), silent),
            (T{"pax-autobatch", "192.168.1.20", "10009"}));
  EXPECT_EQ(CardChargeRules::recordedTerminal("pax", "", QStringLiteral("10.0.0.5"), silent),
            (T{"pax-autobatch", "10.0.0.5", "10009"}));
  EXPECT_EQ(CardChargeRules::recordedTerminal("dejavoo", "192.168.1.20", std::nullopt, answered),
            (T{"dejavoo", "10.0.0.9", "8443"}));
  EXPECT_EQ(CardChargeRules::recordedTerminal("spin", "192.168.1.20", QStringLiteral("10.0.0.7"), silent),
            (T{"spin", "10.0.0.7", "0"}));
  EXPECT_EQ(CardChargeRules::recordedTerminal("spin", "192.168.1.20", std::nullopt, silent), (T{"spin", "0.0.0.0", "0"}));
}

TEST(HandheldCardChargeRulesTest, CustomTipKeysEnterCentsFromTheRight) {
  const struct {
    qint64 start;
    QStringList keys;
    qint64 value;
  } rows[] = {
      {0, {"1", "2", "5"}, 125},
      {0, {"1", "2", "5", "00"}, 12500},
      {1234, {"back"}, 123},
      {0, {"back"}, 0},
      {5, {"0"}, 50},
      // Past ten whole digits of dollars a key is refused.
      {999999999999, {"9"}, 999999999999},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.keys.join(' ').toStdString());
    qint64 v = row.start;
    for (const QString& k : row.keys) v = CreditCardTips::keyOn(v, k);
    EXPECT_EQ(v, row.value);
  }
  EXPECT_EQ(CreditCardTips::percentOf(3000, 18), 540);
  EXPECT_EQ(CreditCardTips::percentOf(1099, 15), 165);
}

class HandheldCardPaymentTest : public HandheldPaymentTest {
 protected:
  void SetUp() override {
    HandheldPaymentTest::SetUp();
    usePaxReader();
  }
  // The card button on a page of its own, as the payment page holds it.
  void openButton(qint64 typedCents = 0) {
    button = new PaymentPageBottomCreditCardButton([typedCents] { return typedCents; }, [this] { ++completions; });
    openWith(button);
  }
  CreditCardPaymentPage* tipPage() const { return page<CreditCardPaymentPage>(); }
  void openTipPage(qint64 typedCents = 0) {
    openButton(typedCents);
    tapNamed("PaymentPageBottomCreditCardButton");
    ASSERT_TRUE(settleUntil([&] { return tipPage() != nullptr; }));
  }
  std::string sale(int i, const char* key) const {
    return i < reader->sales.size() ? reader->sales[i].value(key, std::string("<none>")) : std::string("<no sale>");
  }
  QPointer<PaymentPageBottomCreditCardButton> button;
  int completions = 0;
};

// The tip page's custom tip by taps; the sale with the chosen tip and the surcharge goes to the
// reader, is recorded with the terminal's own address and port, and the receipt choice comes
// before the completion.
TEST_F(HandheldCardPaymentTest, ASaleWithATipAndSurchargeIsRecordedThenTheReceiptIsAsked) {
  Json data = demoPayload();
  data["tipsSetting"]["paymentAdjustmentType"] = 0;
  data["tipsSetting"]["ccSurchargeValue"] = 3.5;
  data["tipsSetting"]["ccSurchargeFlag"] = 0;
  data["tipsSetting"]["ccSurchargeDisplayOnly"] = false;
  useStoreData(data);
  ASSERT_TRUE(LocalStorage::setDeviceIP(QStringLiteral("127.0.0.1")));
  showOrder(payable("o1", 10.99, 10.99));
  openTipPage();
  EXPECT_EQ(qobject_cast<QLabel*>(visibleNamed("TipPageTotal"))->text(), "Total: $11.37");
  screenshot("card_tip_page");

  // The custom tip: 1, 2, 5 make 1.25; Add hands it to the page, which is in custom mode then.
  tapNamed("TipCustom");
  ASSERT_TRUE(settleUntil([&] { return visibleNamed("CreditCardTips") != nullptr; }));
  for (const char* k : {"1", "2", "5"}) tapNamed(QStringLiteral("CreditCardTipsKey-") + k);
  EXPECT_EQ(qobject_cast<QLabel*>(visibleNamed("CreditCardTipsAmount"))->text(), "$1.25");
  screenshot("card_custom_tip");
  tapNamed("CreditCardTipsAdd");
  ASSERT_TRUE(settleUntil([&] { return visibleNamed("CreditCardTips") == nullptr; }));
  EXPECT_TRUE(tipPage()->customMode());
  EXPECT_EQ(tipPage()->selectedTip(), 125);
  EXPECT_EQ(qobject_cast<QLabel*>(visibleNamed("TipPageTip"))->text(), "TIP $1.25");

  reader->standing = FakePaxReader::approval(1262, 125);
  tapNamed("TipProceed");
  settleFor(CreditCardPaymentPage::kConfirmDelayMs + 20);
  ASSERT_TRUE(settleUntil([&] { return page<handpos::CreditCardReceiptPage>() != nullptr; })) << alerts().join('|').toStdString();
  ASSERT_EQ(reader->sales.size(), 1);
  // 10.99 charged with its 0.38 surcharge, the 1.25 tip beside it; order 27's first card sale.
  EXPECT_EQ(sale(0, "saleAmount"), "1137");
  EXPECT_EQ(sale(0, "tipAmount"), "125");
  EXPECT_EQ(sale(0, "ticketNum"), "27");
  const Json recorded = server->last("POST", "/v2/payment/credit-card")->json();
  EXPECT_EQ(recorded["creditTerminalType"], "pax-autobatch");
  EXPECT_EQ(recorded["terminalIP"], "127.0.0.1");
  EXPECT_EQ(recorded["terminalPort"], "10009");
  EXPECT_NEAR(recorded["creditCardSurchargeCharge"].get<double>(), 0.38, 1e-9);
  EXPECT_NEAR(recorded["tipAmount"].get<double>(), 1.25, 1e-9);
  EXPECT_TRUE(journal().pending().isEmpty());
  EXPECT_EQ(completions, 0) << "the completion waits for the receipt choice";
  EXPECT_TRUE(AppWideProviders::holder<IsNoReceipt>(AppWideProviders::isNoReceipt)->state());
  screenshot("card_receipt_choice");

  tapNamed("ReceiptOption-noReceipt");
  ASSERT_TRUE(settleUntil([&] { return completions == 1; }));
  EXPECT_EQ(tipPage(), nullptr);
  EXPECT_TRUE(paid());
}

// A decline is told with the reader's words; nothing is recorded, the sale's entry is settled
// and the tip page closes without the completion.
TEST_F(HandheldCardPaymentTest, ADeclineRecordsNothing) {
  showOrder(payable("o1", 20, 20));
  openTipPage();
  reader->standing = FakePaxReader::decline("DECLINE");
  tapNamed("TipSkip");
  settleFor(CreditCardPaymentPage::kConfirmDelayMs + 20);
  ASSERT_TRUE(settleUntil([&] { return alerts().contains("DECLINE"); })) << alerts().join('|').toStdString();
  ASSERT_TRUE(settleUntil([&] { return tipPage() == nullptr; }));
  EXPECT_EQ(reader->sales.size(), 1);
  EXPECT_TRUE(server->requests("POST", "/v2/payment/credit-card").isEmpty());
  EXPECT_TRUE(journal().pending().isEmpty());
  EXPECT_TRUE(run(PaymentService::read()->inFlightFor("o1")).isEmpty());
  EXPECT_EQ(completions, 0);
  ASSERT_NE(orderOnScreen(), nullptr);
  EXPECT_EQ(orderOnScreen()->balanceAmount, 20);
}

// Taps while a sale runs charge nothing more: a second confirm within the quiet period replaces
// the first, and one after it finds the guarded run under way.
TEST_F(HandheldCardPaymentTest, ADoubleTapChargesOnce) {
  showOrder(payable("o1", 20, 20));
  openTipPage();
  reader->standing = FakePaxReader::approval(2000);
  reader->delayMs = 2000;
  tapNamed("TipSkip");
  settleFor(100);
  tapNamed("TipSkip");
  settleFor(CreditCardPaymentPage::kConfirmDelayMs + 20);
  ASSERT_TRUE(settleUntil([&] { return reader->sales.size() == 1; }));
  ASSERT_TRUE(tipPage()->chargeAction()->isRunning());
  tipPage()->confirm();
  settleFor(CreditCardPaymentPage::kConfirmDelayMs + 20);
  ASSERT_TRUE(settleUntil([&] { return page<handpos::CreditCardReceiptPage>() != nullptr; }));
  tapNamed("ReceiptOption-noReceipt");
  ASSERT_TRUE(settleUntil([&] { return completions == 1; }));
  settleFor(CreditCardPaymentPage::kConfirmDelayMs + 100);
  EXPECT_EQ(reader->sales.size(), 1);
  EXPECT_EQ(server->requests("POST", "/v2/payment/credit-card").size(), 1);
  EXPECT_EQ(completions, 1);
}

// An approval the store server does not take stays in the journal; the tip page opened again
// finds it and sends it, and the order is paid without a second charge.
TEST_F(HandheldCardPaymentTest, AnApprovalWhoseRecordingFailsIsSentByTheNextPage) {
  showOrder(payable("o1", 20, 20));
  openTipPage();
  reader->standing = FakePaxReader::approval(2000);
  server->replyOnce("POST", "/v2/payment/credit-card", FakeReply::text("store busy", 500));
  tapNamed("TipSkip");
  settleFor(CreditCardPaymentPage::kConfirmDelayMs + 20);
  ASSERT_TRUE(settleUntil([&] { return alerts().contains(CreditCardPayment::kNotRecorded); }))
      << alerts().join('|').toStdString();
  EXPECT_EQ(journal().pending().size(), 1);
  EXPECT_EQ(completions, 0);
  ASSERT_TRUE(settleUntil([&] { return tipPage() == nullptr; }));
  closeAlerts();

  tapNamed("PaymentPageBottomCreditCardButton");
  ASSERT_TRUE(settleUntil([&] { return server->requests("POST", "/v2/payment/credit-card").size() == 2; }));
  ASSERT_TRUE(settleUntil([&] { return journal().pending().isEmpty(); }));
  const auto posts = server->requests("POST", "/v2/payment/credit-card");
  EXPECT_EQ(posts[1].json()["POSReferenceNumber"], posts[0].json()["POSReferenceNumber"]);
  EXPECT_EQ(reader->sales.size(), 1) << "no second charge";
  ASSERT_TRUE(settleUntil([&] { return paid(); }));
  // The tip page opened for the old balance closes and says why.
  ASSERT_TRUE(settleUntil([&] { return tipPage() == nullptr; }));
  EXPECT_EQ(toast(), CreditCardPayment::kEarlierRecorded);
}

// An order whose earlier payment carries a tip goes to the reader at once, with at most the
// tips still due, and completes after the receipt choice.
TEST_F(HandheldCardPaymentTest, AnEarlierTippedPaymentSkipsTheTipPage) {
  Json o = payable("o1", 30, 15, 5);
  o["paymentList"] = Json::array({Json{{"paymentType", "credit"}, {"paidAmount", 15}, {"tipsAmount", 3}}});
  showOrder(o);
  openButton();
  reader->standing = FakePaxReader::approval(1500, 200);
  tapNamed("PaymentPageBottomCreditCardButton");
  ASSERT_TRUE(settleUntil([&] { return page<handpos::CreditCardReceiptPage>() != nullptr; }))
      << alerts().join('|').toStdString();
  EXPECT_EQ(tipPage(), nullptr);
  ASSERT_EQ(reader->sales.size(), 1);
  // 15.00 less the 2.00 of tips still due is charged, the 2.00 go as the tip; "27-1" is the
  // second card payment of order 27.
  EXPECT_EQ(sale(0, "saleAmount"), "1300");
  EXPECT_EQ(sale(0, "tipAmount"), "200");
  EXPECT_EQ(sale(0, "ticketNum"), "27-1");
  tapNamed("ReceiptOption-noReceipt");
  ASSERT_TRUE(settleUntil([&] { return completions == 1; }));
}
