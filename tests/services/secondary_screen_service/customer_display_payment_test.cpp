#include "services/secondary_screen_service/customer_display_payment.h"

#include <QTemporaryDir>

#include "local_storage/local_storage.h"
#include "services/store/payment/tender_gate.h"
#include "services/payment_terminal/payment_test_base.h"
#include "support/fake_pax_terminal.h"
#include "support/wait_for.h"
#include "utils/async/fake_clock.h"
#include "utils/json.h"

namespace {

const QString kCreditCard = QStringLiteral("/v2/payment/credit-card");
const QString kHeld = QStringLiteral("/api/creditcard/transactions/order");
const QString kOrderId = QStringLiteral("o-cfd-0001");


// A PAX sale reply of $12.34 on card 1111 of JANE SAMPLE, expiry 1230 (approved by default).
QByteArray paxSale(const QByteArray& code = "000000", const QByteArray& message = "OK") {
  return FakePaxTerminal::frame({"0", "T01", "1.28", code, message, FakePaxTerminal::group({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                 FakePaxTerminal::group({"1234", "", "200"}), FakePaxTerminal::group({"1111", "1", "1230", "", "", "", "01", "JANE SAMPLE"}),
                                 FakePaxTerminal::group({"7", "ABC123", "20240102"}), "", "", "", "EDCTYPE=CREDIT"});
}

Order _order(double total = 50, double subtotal = 40, double tax = 3.5) {
  Order order;
  order.id = kOrderId;
  order.orderNumber = "17";
  order.totalAmount = total;
  order.subtotalAmount = subtotal;
  order.totalTaxAmount = tax;
  return order;
}

TipsSetting _tips() {
  TipsSetting tips;
  tips.tipsThreshold = 20;
  tips.tip1Perc = 15;
  tips.tip2Perc = 18;
  tips.tip3Perc = 20;
  tips.tip4Perc = 25;
  tips.tip1Amt = 1;
  tips.tip2Amt = 2;
  tips.tip3Amt = 3;
  tips.tip4Amt = 4;
  return tips;
}

// What the card pays: the balance the store gives (earlier payments and discounts taken off, never
// the order's total again), the card fee where the store charges it, the guest's tip beside it.
TEST(CustomerDisplayPaymentSums, TheCardPaysTheBalance) {
  struct Row {
    const char* name;
    bool hasSetting;
    qint64 type;
    qint64 flag;
    bool displayOnly;
    double balance;
    CardCharge expected;
  } rows[] = {{"no tips setting", false, 0, 0, false, 50, {5000, 200, 0}},
              {"cash discount store", true, 1, 0, false, 50, {5000, 200, 0}},
              {"a fee the store only shows", true, 0, 0, true, 50, {5000, 200, 0}},
              {"a percentage of the balance", true, 0, 0, false, 50, {5000, 200, 150}},
              {"a fixed amount", true, 0, 1, false, 50, {5000, 200, 300}},
              {"part paid before: the balance only", true, 0, 0, false, 20, {2000, 200, 60}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::optional<TipsSetting> tips;
    if (row.hasSetting) {
      tips = TipsSetting{};
      tips->paymentAdjustmentType = row.type;
      tips->ccSurchargeFlag = row.flag;
      tips->ccSurchargeValue = 3;
      tips->ccSurchargeDisplayOnly = row.displayOnly;
    }
    Order order = _order(50);
    order.balanceAmount = row.balance;
    EXPECT_EQ(CustomerDisplayPayment::chargeOf(order, tips, 2), row.expected);
  }
}

TEST(CustomerDisplayPaymentSums, DefaultTipAndSuggestions) {
  using Tip = CustomerDisplayTip;
  const QList<Tip> amounts = {{std::nullopt, 1}, {std::nullopt, 2}, {std::nullopt, 3}, {std::nullopt, 4}};
  struct Row {
    const char* name;
    double subtotal;
    double tax;
    bool beforeTax;
    std::optional<qint64> percentIndex;
    std::optional<qint64> amountIndex;
    double zeroPercent;  // a percentage set to 0 (tip2Perc) when not negative
    double defaultTip;
    QList<Tip> suggestions;
  } rows[] = {
      {"above the threshold: percentages of subtotal and tax", 40, 3.5, false, std::nullopt, std::nullopt, -1,
       0.15 * 43.5, {{15.0, 0.15 * 43.5}, {18.0, 0.18 * 43.5}, {20.0, 0.2 * 43.5}, {25.0, 0.25 * 43.5}}},
      {"before tax: of the subtotal, the third percentage", 40, 3.5, true, 3, std::nullopt, -1, 0.2 * 40,
       {{15.0, 0.15 * 40}, {18.0, 0.18 * 40}, {20.0, 0.2 * 40}, {25.0, 0.25 * 40}}},
      {"a subtotal equal to the threshold gives the fixed amounts", 20, 3.5, false, std::nullopt, 2, -1,
       // the base with tax is above the threshold: a percentage by default, no button chosen
       0.15 * 23.5, amounts},
      {"below the threshold with tax too: the fixed amount of its index", 15, 1, false, 4, 4, -1, 4, amounts},
      {"an index out of range names the first", 15, 1, false, 9, 9, -1, 1, amounts},
      {"a percentage of 0 gives no button", 40, 0, false, std::nullopt, std::nullopt, 0, 6,
       {{15.0, 6}, {20.0, 8}, {25.0, 10}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TipsSetting tips = _tips();
    tips.isTipBeforeTax = row.beforeTax;
    tips.defaultTipPercIndex = row.percentIndex;
    tips.defaultTipAmtIndex = row.amountIndex;
    if (row.zeroPercent >= 0) tips.tip2Perc = row.zeroPercent;
    const Order order = _order(50, row.subtotal, row.tax);
    EXPECT_DOUBLE_EQ(CustomerDisplayPayment::defaultTip(order, tips), row.defaultTip);
    const QList<Tip> got = CustomerDisplayPayment::suggestions(order, tips);
    ASSERT_EQ(got.size(), row.suggestions.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].percentage, row.suggestions[i].percentage) << i;
      EXPECT_DOUBLE_EQ(got[i].amount, row.suggestions[i].amount) << i;
    }
  }
}

// The payment steps at a PAX terminal on 127.0.0.1 and the store server on its own loopback
// address; the answers to the main window are kept.
class CustomerDisplayPaymentTest : public PaymentTestBase {
 protected:
  void SetUp() override {
    PaymentTestBase::SetUp();
    pax = std::make_unique<FakePaxTerminal>();
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = pax->host();
    setting.paymentSetting.requestTip = true;
    setting.paymentSetting.requestSignature = false;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    server->putOrder(storeOrder());
    server->lock(QStringLiteral("pos-1"), kOrderId);
    server->reply("GET", kHeld, FakeReply::json(Json::array()));
    // The store this terminal was registered to (what a card record names).
    EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = QStringLiteral("b-1"), .companyID = QStringLiteral("c-1")}));
    journalPath = dir.filePath(QStringLiteral("card_approvals.journal"));
  }
  void TearDown() override {
    payment.reset();
    pax.reset();
    PaymentTestBase::TearDown();
  }
  CustomerDisplayPayment& make(std::optional<TipsSetting> tips = _tips()) {
    payment = std::make_unique<CustomerDisplayPayment>(_order(), tips, setting, CardApprovalJournal(journalPath));
    payment->setMainWindowSender([this](const QString& message) { toMain.append(message); });
    return *payment;
  }
  // The order as the store server holds it: 50.00 due.
  static Json storeOrder(const char* status = "open", double balance = 50) {
    Json json = FakeStoreServer::newOrder(kOrderId);
    json["orderStatus"] = status;
    json["totalAmount"] = 50.0;
    json["subtotalAmount"] = 40.0;
    json["totalTaxAmount"] = 3.5;
    json["balanceAmount"] = balance;
    json["paidAmount"] = 50.0 - balance;
    return json;
  }
  Json paidOrder() const {
    Json json = FakeStoreServer::newOrder(kOrderId);
    json["orderStatus"] = "paid";
    return json;
  }
  // Runs the recording to its end on the fake clock, moving it past each pause between tries.
  bool recordOnClock(FakeClock& clock, std::optional<QString> signature = std::nullopt) {
    bool done = false;
    bool result = false;
    auto body = [&]() -> QCoro::Task<> {
      result = co_await payment->record(signature);
      done = true;
    };
    QCoro::Task<> running = body();
    EXPECT_TRUE(waitFor([&] {
      if (clock.hasTimerDueIn(CustomerDisplayPayment::kRecordRetryMs)) clock.advance(CustomerDisplayPayment::kRecordRetryMs);
      return done;
    }, 15000));
    return result;
  }

  QTemporaryDir dir;
  QString journalPath;
  PosTerminalSetting setting;
  std::unique_ptr<FakePaxTerminal> pax;
  std::unique_ptr<CustomerDisplayPayment> payment;
  QStringList toMain;
};

TEST_F(CustomerDisplayPaymentTest, StartsOnTheTipsWithItsDefaultOrOnTheCardWithoutTips) {
  CustomerDisplayPayment& tipping = make();
  EXPECT_EQ(tipping.step(), CustomerDisplayPayment::Step::tips);
  EXPECT_DOUBLE_EQ(tipping.tip(), 0.15 * 43.5);
  tipping.setTip(-5);
  EXPECT_DOUBLE_EQ(tipping.tip(), 0) << "a negative tip is none";
  setting.paymentSetting.requestTip = false;
  EXPECT_EQ(make().step(), CustomerDisplayPayment::Step::swipecard);
  EXPECT_DOUBLE_EQ(make(std::nullopt).tip(), 0) << "no tips setting: no default";
}

// Approve, decline and a terminal that never answers: only an approval is held, journaled and
// logged, and only in its masked form.
TEST_F(CustomerDisplayPaymentTest, TheSaleAtTheTerminal) {
  {
    SCOPED_TRACE("declined");
    CustomerDisplayPayment& p = make();
    pax->replyOnce(paxSale("000100", "DECLINE"));
    const std::optional<QString> failure = run(p.charge());
    EXPECT_EQ(failure.value_or("<approved>"), CardSale::kDeclinedKey) << "told as every card sale tells it";
    EXPECT_EQ(p.response(), nullptr);
    EXPECT_TRUE(CardApprovalJournal(journalPath).pending().isEmpty());
  }
  {
    SCOPED_TRACE("approved");
    CustomerDisplayPayment& p = make();
    p.setTip(2);
    pax->clearRequests();
    pax->replyOnce(paxSale());
    const std::optional<QString> failure = run(p.charge());
    ASSERT_FALSE(failure.has_value()) << failure->toStdString();
    ASSERT_NE(p.response(), nullptr);
    ASSERT_EQ(pax->frames().size(), 1);
    EXPECT_TRUE(pax->frames()[0].contains("5000")) << "the total in cents";
    EXPECT_TRUE(pax->frames()[0].contains("200")) << "the tip in cents";
    const QList<Json> pending = CardApprovalJournal(journalPath).pending();
    ASSERT_EQ(pending.size(), 1) << "journaled at the terminal's answer";
    EXPECT_EQ(pending[0]["invoiceId"], kOrderId.toStdString());
    EXPECT_TRUE(logged(QStringLiteral("customer window: card approved for order ") + kOrderId));
    for (const QString& line : logLines()) {
      if (!line.contains("customer window")) continue;  // the terminal driver's own lines are not this window's
      SCOPED_TRACE(line.toStdString());
      EXPECT_FALSE(line.contains("1111"));
      EXPECT_FALSE(line.contains("JANE SAMPLE"));
      EXPECT_FALSE(line.contains("1230"));
      EXPECT_FALSE(line.contains("AUTH42"));
    }
    // Held: a second charge does not reach the terminal.
    EXPECT_FALSE(run(p.charge()).has_value());
    EXPECT_EQ(pax->frames().size(), 1);
  }
  {
    SCOPED_TRACE("the terminal never answers");
    // A scenario of its own: the approval above would hold back any new sale on the order.
    QFile::remove(journalPath);
    FakeClock clock;
    ScopedClock scoped(clock);
    CustomerDisplayPayment& p = make();
    pax->clearRequests();
    pax->replyOnce(FakePaxTerminal::answer(paxSale()).after(600000));
    bool done = false;
    std::optional<QString> failure;
    auto body = [&]() -> QCoro::Task<> {
      failure = co_await p.charge();
      done = true;
    };
    QCoro::Task<> running = body();
    ASSERT_TRUE(pax->waitForRequests(1));
    ASSERT_TRUE(waitFor([&] {
      clock.advance(10000);
      return done;
    }, 15000));
    EXPECT_EQ(failure.value_or("<approved>"), CardSale::kUnconfirmedKey) << "never told as a decline";
    EXPECT_EQ(p.response(), nullptr);
    const QList<Json> open = CardApprovalJournal(journalPath).open();
    ASSERT_EQ(open.size(), 1) << "the sale stays open: the card may have been charged";
    EXPECT_EQ(open[0]["stage"], "unknown");
    pax->clearRequests();
    EXPECT_EQ(run(p.charge()).value_or("<approved>"), TenderGate::kMoneyInFlightKey);
    EXPECT_TRUE(pax->frames().isEmpty()) << "no second sale of the order";
  }
  EXPECT_TRUE(server->requests("POST", kCreditCard).isEmpty()) << "nothing recorded by a sale alone";
}

// The order is read again before the sale: the card pays what the store says is due now, and an
// order paid since it was handed over is not charged at all.
TEST_F(CustomerDisplayPaymentTest, TheCardPaysWhatTheStoreSaysIsDueNow) {
  struct Row {
    const char* name;
    const char* status;
    double balance;
    QByteArray cents;  // asked of the terminal; empty: no sale
    QString refusal;
  } rows[] = {{"part paid since the hand-over", "open", 20, "2000", {}},
              {"paid by another terminal", "paid", 0, {}, CardSale::kOrderPaidKey},
              {"nothing left to pay", "open", 0, {}, CardSale::kNothingDueKey}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QFile::remove(journalPath);
    server->putOrder(storeOrder(row.status, row.balance));
    CustomerDisplayPayment& p = make(std::nullopt);
    pax->clearRequests();
    pax->replyOnce(paxSale());
    const std::optional<QString> failure = run(p.charge());
    if (row.cents.isEmpty()) {
      EXPECT_EQ(failure.value_or("<approved>"), row.refusal);
      EXPECT_TRUE(pax->frames().isEmpty()) << "the terminal is not asked";
      EXPECT_TRUE(CardApprovalJournal(journalPath).open().isEmpty());
      continue;
    }
    ASSERT_FALSE(failure.has_value()) << failure->toStdString();
    ASSERT_EQ(pax->frames().size(), 1);
    EXPECT_TRUE(pax->frames()[0].contains(row.cents)) << pax->frames()[0].toStdString();
    EXPECT_FALSE(pax->frames()[0].contains("5000")) << "never the order's total again";
  }
}

// The store server refuses the first recording and takes the second: the approval is recorded
// once, "payment_complete" goes to the main window and the thank-you step follows.
TEST_F(CustomerDisplayPaymentTest, ARecordingRefusedOnceIsTriedAgain) {
  CustomerDisplayPayment& p = make();
  pax->replyOnce(paxSale());
  ASSERT_FALSE(run(p.charge()).has_value());
  server->replyOnce("POST", kCreditCard, FakeReply::text("store busy", 500));
  server->reply("POST", kCreditCard, FakeReply::json(paidOrder()));
  FakeClock clock;
  ScopedClock scoped(clock);
  EXPECT_TRUE(recordOnClock(clock, QStringLiteral("UE5HU0lH")));
  const QList<FakeRequest> posts = server->requests("POST", kCreditCard);
  ASSERT_EQ(posts.size(), 2);
  for (const char* key : {"POSReferenceNumber", "authCode", "RefNum", "totalAmount", "invoiceId"})
    EXPECT_EQ(posts[1].json()[key], posts[0].json()[key]) << "the same approval again: " << key;
  EXPECT_EQ(posts[1].json()["signature"], "UE5HU0lH");
  EXPECT_EQ(posts[1].json()["creditTerminalType"], "pax");
  EXPECT_FALSE(server->requests("GET", kHeld).isEmpty()) << "asked whether the first try reached the store";
  EXPECT_EQ(toMain, QStringList{"payment_complete"});
  EXPECT_EQ(p.step(), CustomerDisplayPayment::Step::thankyou);
  EXPECT_TRUE(p.isRecorded());
  EXPECT_TRUE(CardApprovalJournal(journalPath).pending().isEmpty());
}

// Refused twice: the main window hears of it, the step stays, the approval stays in the
// journal, and the next Pay records it again without a second charge.
TEST_F(CustomerDisplayPaymentTest, ARecordingRefusedTwiceIsReportedAndNeverChargedAgain) {
  CustomerDisplayPayment& p = make();
  pax->replyOnce(paxSale());
  ASSERT_FALSE(run(p.charge()).has_value());
  server->replyOnce("POST", kCreditCard, FakeReply::text("store busy", 500));
  server->replyOnce("POST", kCreditCard, FakeReply::text("store busy", 500));
  FakeClock clock;
  ScopedClock scoped(clock);
  EXPECT_FALSE(recordOnClock(clock));
  EXPECT_EQ(server->requests("POST", kCreditCard).size(), 2);
  EXPECT_EQ(toMain, QStringList{CustomerDisplayPayment::kNotRecordedMessage});
  EXPECT_EQ(p.step(), CustomerDisplayPayment::Step::tips);
  EXPECT_TRUE(p.hasUnrecordedApproval());
  ASSERT_EQ(CardApprovalJournal(journalPath).pending().size(), 1) << "kept for the main window";
  EXPECT_TRUE(logged(QStringLiteral("customer window: card payment not recorded for order ") + kOrderId));

  EXPECT_FALSE(run(p.charge()).has_value());
  EXPECT_EQ(pax->frames().size(), 1) << "never charged twice";
  server->reply("POST", kCreditCard, FakeReply::json(paidOrder()));
  EXPECT_TRUE(recordOnClock(clock));
  EXPECT_EQ(toMain, (QStringList{CustomerDisplayPayment::kNotRecordedMessage, "payment_complete"}));
  EXPECT_EQ(p.step(), CustomerDisplayPayment::Step::thankyou);
  EXPECT_TRUE(CardApprovalJournal(journalPath).pending().isEmpty());
}

// When an earlier try did reach the store server, the approval it holds under its own
// reference is taken as recorded and not posted again.
TEST_F(CustomerDisplayPaymentTest, AnApprovalTheStoreServerHoldsIsNotPostedAgain) {
  CustomerDisplayPayment& p = make();
  pax->replyOnce(paxSale());
  ASSERT_FALSE(run(p.charge()).has_value());
  const PaymentResponse response = *p.response();
  server->replyOnce("POST", kCreditCard, FakeReply::dropped());
  Json held = Json::object();
  held["POSReferenceNumber"] = response.ecrRefNum.value_or(QString()).toStdString();
  held["invoiceID"] = kOrderId.toStdString();
  held["RefNum"] = response.transactionNumber.value_or(QString()).toStdString();
  held["authCode"] = response.authCode.value_or(QString()).toStdString();
  held["totalAmount"] = response.totalAmount;
  // The try that lost its answer got through.
  server->reply("GET", kHeld, FakeReply::json(Json::array({held})));
  server->reply("GET", QStringLiteral("/api/order"), FakeReply::json(paidOrder()));
  FakeClock clock;
  ScopedClock scoped(clock);
  EXPECT_TRUE(recordOnClock(clock));
  EXPECT_EQ(server->requests("POST", kCreditCard).size(), 1);
  EXPECT_EQ(toMain, QStringList{"payment_complete"});
}

// The main window's resend records the approval from the journal while the customer window is
// on its way: the customer window asks the store first, finds it held and posts nothing, and the
// journal does not take the recorded approval back as pending.
TEST_F(CustomerDisplayPaymentTest, AnApprovalTheMainWindowRecordedIsNotPostedByTheCustomerWindow) {
  CustomerDisplayPayment& p = make();
  pax->replyOnce(paxSale());
  ASSERT_FALSE(run(p.charge()).has_value());
  const PaymentResponse response = *p.response();
  // The other process: the journal's entry recorded, and the store holding the payment.
  CardApprovalJournal mainWindow(journalPath);
  const QList<CardApprovalJournal::Pending> kept = mainWindow.pendingEntries();
  ASSERT_EQ(kept.size(), 1);
  ASSERT_TRUE(mainWindow.markRecorded(kept.first().key));
  Json held = Json::object();
  held["POSReferenceNumber"] = response.ecrRefNum.value_or(QString()).toStdString();
  held["invoiceID"] = kOrderId.toStdString();
  held["RefNum"] = response.transactionNumber.value_or(QString()).toStdString();
  held["authCode"] = response.authCode.value_or(QString()).toStdString();
  held["totalAmount"] = response.totalAmount;
  server->reply("GET", kHeld, FakeReply::json(Json::array({held})));
  server->reply("GET", QStringLiteral("/api/order"), FakeReply::json(paidOrder()));
  FakeClock clock;
  ScopedClock scoped(clock);
  EXPECT_TRUE(recordOnClock(clock));
  EXPECT_TRUE(server->requests("POST", kCreditCard).isEmpty()) << "one approval, one payment";
  EXPECT_TRUE(CardApprovalJournal(journalPath).pending().isEmpty()) << "not pending again";
}

}  // namespace
