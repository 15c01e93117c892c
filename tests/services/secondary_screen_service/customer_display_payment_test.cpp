#include "services/secondary_screen_service/customer_display_payment.h"

#include <QTemporaryDir>

#include "local_storage/local_storage.h"
#include "services/store/payment/tender_gate.h"
#include "services/store/store_on_local_server.h"
#include "support/fake_pax_terminal.h"
#include "support/wait_for.h"
#include "utils/async/fake_clock.h"
#include "utils/json.h"

namespace {

const QString kCreditCard = QStringLiteral("/v2/payment/credit-card");
const QString kHeld = QStringLiteral("/api/creditcard/transactions/order");
const QString kOrderId = QStringLiteral("o-cfd-0001");  // the sums' own order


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

TEST(CustomerDisplayPaymentSums, ReferenceAndRecordBody) {
  EXPECT_EQ(CustomerDisplayPayment::referenceAt(1'700'000'000'123), QString::number(700'000'000'123LL, 16));
  EXPECT_EQ(CustomerDisplayPayment::referenceAt(1'700'000'000'123), "a2fb40587b");
  EXPECT_EQ(CustomerDisplayPayment::referenceAt(12'345'678'901'234'567), QString::number(234'567'890'123LL, 16))
      << "the first 13 digits, of those the last 12";

  PaymentResponse response;
  response.ecrRefNum = "ref-1";
  response.transactionNumber = "T-9";
  response.totalAmount = 12.34;
  response.signature = "terminal-signature";
  const Json plain = CustomerDisplayPayment::recordBody(response, 1.5, "pax", std::nullopt);
  const Json signed_ = CustomerDisplayPayment::recordBody(response, 1.5, "pax", QStringLiteral("UE5H"));
  QStringList keys;
  for (auto it = plain.begin(); it != plain.end(); ++it) keys.append(QString::fromStdString(it.key()));
  ASSERT_GE(keys.size(), 5);
  EXPECT_EQ(keys.mid(keys.size() - 5),
            (QStringList{"POSReferenceNumber", "refNum", "creditCardSurchargeCharge", "creditTerminalType", "signature"}));
  EXPECT_EQ(keys.size(), response.toJson().size() + 4) << "the response's own keys, one of them replaced";
  EXPECT_EQ(plain["POSReferenceNumber"], "ref-1");
  EXPECT_EQ(plain["refNum"], "T-9");
  EXPECT_DOUBLE_EQ(plain["creditCardSurchargeCharge"].get<double>(), 1.5);
  EXPECT_EQ(plain["creditTerminalType"], "pax");
  EXPECT_TRUE(plain["signature"].is_null()) << "the terminal's signature is not sent";
  EXPECT_EQ(signed_["signature"], "UE5H");
}

// The payment steps at a PAX terminal on 127.0.0.1 and a local store server on its own loopback
// address; the answers to the main window are kept. The order is this terminal's order at the
// store (six Spring Rolls), handed over to the customer window as the main window hands it.
class CustomerDisplayPaymentTest : public StoreOnLocalServer {
 protected:
  void SetUp() override {
    StoreOnLocalServer::SetUp();
    if (HasFatalFailure()) return;
    pax = std::make_unique<FakePaxTerminal>();
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = pax->host();
    setting.paymentSetting.requestTip = true;
    setting.paymentSetting.requestSignature = false;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    orderId = take(6);
    journalPath = dir.filePath(QStringLiteral("card_approvals.journal"));
  }
  void TearDown() override {
    payment.reset();
    pax.reset();
    StoreOnLocalServer::TearDown();
  }
  // A new order of this terminal at the store with `rolls` Spring Rolls, locked by it; its id.
  QString take(int rolls) {
    const store_server_test::Answer made = server->call("POST", "/api/order?order_type=to%20go&staff=Manager", QByteArray(), kDevice);
    EXPECT_EQ(made.status, 200);
    if (rolls > 0) {
      EXPECT_EQ(server->call("POST", "/v3/details", Json{{"itemId", 1001}, {"quantity", rolls}, {"menuId", 1}}, kDevice).status, 200);
    }
    return made.status == 200 ? QString::fromStdString(made.json().value("id", "")) : QString();
  }
  Json storeOrder() const { return server->order(orderId).value_or(Json::object()); }
  double stored(const char* key) const { return storeOrder().value(key, 0.0); }
  static QByteArray cents(double amount) { return QByteArray::number(std::llround(amount * 100)); }
  // The order as the main window hands it over: the store's order when it was handed.
  Order handedOver() const { return *Order::fromJson(storeOrder()); }
  // A PAX approval of what the card pays now (the balance) with a tip of 2.00.
  QByteArray approval() const {
    return FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", FakePaxTerminal::group({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                   FakePaxTerminal::group({cents(stored("balanceAmount") + 2), "", "200"}),
                                   FakePaxTerminal::group({"1111", "1", "1230", "", "", "", "01", "JANE SAMPLE"}),
                                   FakePaxTerminal::group({"7", "ABC123", "20240102"}), "", "", "", "EDCTYPE=CREDIT"});
  }
  CustomerDisplayPayment& make(std::optional<TipsSetting> tips = _tips()) {
    payment = std::make_unique<CustomerDisplayPayment>(handedOver(), tips, setting, CardApprovalJournal(journalPath));
    payment->setMainWindowSender([this](const QString& message) { toMain.append(message); });
    return *payment;
  }
  // Charged at the terminal with a tip of 2.00.
  void charged(CustomerDisplayPayment& p) {
    p.setTip(2);
    pax->replyOnce(approval());
    const std::optional<QString> failure = run(p.charge());
    ASSERT_FALSE(failure.has_value()) << failure->toStdString();
    ASSERT_NE(p.response(), nullptr);
  }
  // The card payments the store holds on the order.
  int cardPayments() const {
    int n = 0;
    for (const Json& pay : storeOrder().value("paymentList", Json::array())) n += pay.value("paymentType", "") == "credit" ? 1 : 0;
    return n;
  }
  // Every log line the store server received so far, and whether one holding `part` came
  // (log lines go out on their own: this waits a while for one on its way).
  QStringList logLines() const {
    QStringList lines;
    for (const store_server::HttpCall& r : server->requests("POST", "/api/log/*")) lines.append(QString::fromUtf8(r.body));
    return lines;
  }
  bool logged(const QString& part) const {
    return waitFor([&] { return logLines().join('\n').contains(part); }, 15000);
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
  QString orderId;
  PosTerminalSetting setting;
  std::unique_ptr<FakePaxTerminal> pax;
  std::unique_ptr<CustomerDisplayPayment> payment;
  QStringList toMain;
};

TEST_F(CustomerDisplayPaymentTest, StartsOnTheTipsWithItsDefaultOrOnTheCardWithoutTips) {
  CustomerDisplayPayment& tipping = make();
  EXPECT_DOUBLE_EQ(tipping.tip(), 0.15 * (stored("subtotalAmount") + stored("totalTaxAmount")));
  EXPECT_EQ(tipping.step(), CustomerDisplayPayment::Step::tips);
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
    pax->clearRequests();
    charged(p);
    ASSERT_EQ(pax->frames().size(), 1);
    EXPECT_TRUE(pax->frames()[0].contains(cents(stored("balanceAmount")))) << "the balance in cents";
    EXPECT_TRUE(pax->frames()[0].contains("200")) << "the tip in cents";
    const QList<Json> pending = CardApprovalJournal(journalPath).pending();
    ASSERT_EQ(pending.size(), 1) << "journaled at the terminal's answer";
    EXPECT_EQ(pending[0]["invoiceId"], orderId.toStdString());
    EXPECT_TRUE(logged(QStringLiteral("customer window: card approved for order ") + orderId));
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
    pax->replyOnce(FakePaxTerminal::answer(approval()).after(600000));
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
  EXPECT_EQ(cardPayments(), 0);
}

// The order is read again before the sale: the card pays what the store says is due now, and an
// order paid since it was handed over is not charged at all.
TEST_F(CustomerDisplayPaymentTest, TheCardPaysWhatTheStoreSaysIsDueNow) {
  struct Row {
    const char* name;
    int rolls;            // of the order
    double cashAfter;     // paid in cash at the main window after the hand-over; -1: all of it
    bool charged;
    QString refusal;
  } rows[] = {{"part paid since the hand-over", 6, 20, true, {}},
              {"paid since the hand-over", 6, -1, false, CardSale::kOrderPaidKey},
              {"nothing left to pay", 0, 0, false, CardSale::kNothingDueKey}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QFile::remove(journalPath);
    orderId = take(row.rolls);
    CustomerDisplayPayment& p = make(std::nullopt);
    const QByteArray handedTotal = cents(stored("balanceAmount"));
    if (row.cashAfter != 0) {
      const double cash = row.cashAfter < 0 ? stored("balanceAmount") : row.cashAfter;
      ASSERT_EQ(server->call("POST", "/v2/payment/cash?paid_amount=" + QString::number(cash, 'f', 2), QByteArray(), kDevice).status, 200);
    }
    pax->clearRequests();
    pax->replyOnce(approval());
    const std::optional<QString> failure = run(p.charge());
    if (!row.charged) {
      EXPECT_EQ(failure.value_or("<approved>"), row.refusal);
      EXPECT_TRUE(pax->frames().isEmpty()) << "the terminal is not asked";
      EXPECT_TRUE(CardApprovalJournal(journalPath).open().isEmpty());
      continue;
    }
    ASSERT_FALSE(failure.has_value()) << failure->toStdString();
    ASSERT_EQ(pax->frames().size(), 1);
    EXPECT_TRUE(pax->frames()[0].contains(cents(stored("balanceAmount")))) << pax->frames()[0].toStdString();
    EXPECT_FALSE(pax->frames()[0].contains(handedTotal)) << "never the handed-over total again";
  }
}

// The store server is busy for the first recording and takes the second: the approval is
// recorded once, "payment_complete" goes to the main window and the thank-you step follows.
TEST_F(CustomerDisplayPaymentTest, ARecordingRefusedOnceIsTriedAgain) {
  CustomerDisplayPayment& p = make();
  charged(p);
  server->faults().refuseNext("POST", kCreditCard, 500, QStringLiteral("store busy"));
  FakeClock clock;
  ScopedClock scoped(clock);
  EXPECT_TRUE(recordOnClock(clock, QStringLiteral("UE5HU0lH")));
  const QList<store_server::HttpCall> posts = server->requests("POST", kCreditCard);
  ASSERT_EQ(posts.size(), 2);
  EXPECT_EQ(posts[1].body, posts[0].body) << "the same recording again";
  const Json sent = Json::parse(posts[1].body.toStdString());
  EXPECT_EQ(sent["signature"], "UE5HU0lH");
  EXPECT_EQ(sent["creditTerminalType"], "pax");
  EXPECT_EQ(server->requests("GET", kHeld).size(), 2) << "asked first each time whether it is held already";
  EXPECT_EQ(toMain, QStringList{"payment_complete"});
  EXPECT_EQ(p.step(), CustomerDisplayPayment::Step::thankyou);
  EXPECT_TRUE(p.isRecorded());
  EXPECT_TRUE(CardApprovalJournal(journalPath).pending().isEmpty());
  EXPECT_EQ(cardPayments(), 1);
  EXPECT_EQ(storeOrder().value("orderStatus", ""), "paid") << "the card paid the balance";
}

// Refused twice: the main window hears of it, the step stays, the approval stays in the
// journal, and the next Pay records it again without a second charge.
TEST_F(CustomerDisplayPaymentTest, ARecordingRefusedTwiceIsReportedAndNeverChargedAgain) {
  CustomerDisplayPayment& p = make();
  charged(p);
  server->faults().refuseNext("POST", kCreditCard, 500, QStringLiteral("store busy"), 2);
  FakeClock clock;
  ScopedClock scoped(clock);
  EXPECT_FALSE(recordOnClock(clock));
  EXPECT_EQ(server->requests("POST", kCreditCard).size(), 2);
  EXPECT_EQ(toMain, QStringList{CustomerDisplayPayment::kNotRecordedMessage});
  EXPECT_EQ(p.step(), CustomerDisplayPayment::Step::tips);
  EXPECT_TRUE(p.hasUnrecordedApproval());
  ASSERT_EQ(CardApprovalJournal(journalPath).pending().size(), 1) << "kept for the main window";
  EXPECT_TRUE(logged(QStringLiteral("customer window: card payment not recorded for order ") + orderId));
  EXPECT_EQ(cardPayments(), 0);

  EXPECT_FALSE(run(p.charge()).has_value());
  EXPECT_EQ(pax->frames().size(), 1) << "never charged twice";
  EXPECT_TRUE(recordOnClock(clock));
  EXPECT_EQ(toMain, (QStringList{CustomerDisplayPayment::kNotRecordedMessage, "payment_complete"}));
  EXPECT_EQ(p.step(), CustomerDisplayPayment::Step::thankyou);
  EXPECT_TRUE(CardApprovalJournal(journalPath).pending().isEmpty());
  EXPECT_EQ(cardPayments(), 1);
}

// When an earlier try did reach the store server (its answer was lost), the approval it holds
// under its own reference is taken as recorded and not posted again.
TEST_F(CustomerDisplayPaymentTest, AnApprovalTheStoreServerHoldsIsNotPostedAgain) {
  CustomerDisplayPayment& p = make();
  charged(p);
  server->faults().dropNext("POST", kCreditCard);
  FakeClock clock;
  ScopedClock scoped(clock);
  EXPECT_TRUE(recordOnClock(clock));
  EXPECT_EQ(server->requests("POST", kCreditCard).size(), 1);
  EXPECT_EQ(toMain, QStringList{"payment_complete"});
  EXPECT_EQ(cardPayments(), 1) << "one approval, one payment";
}

// The main window's resend records the approval from the journal while the customer window is
// on its way: the customer window asks the store first, finds it held and posts nothing, and the
// journal does not take the recorded approval back as pending.
TEST_F(CustomerDisplayPaymentTest, AnApprovalTheMainWindowRecordedIsNotPostedByTheCustomerWindow) {
  CustomerDisplayPayment& p = make();
  charged(p);
  // The other process: the journal's entry recorded at the store as the main window posts it.
  CardApprovalJournal mainWindow(journalPath);
  const QList<CardApprovalJournal::Pending> kept = mainWindow.pendingEntries();
  ASSERT_EQ(kept.size(), 1);
  const Json body = CustomerDisplayPayment::recordBody(*p.response(), p.surcharge(), "pax", std::nullopt);
  ASSERT_EQ(server->call("POST", kCreditCard, body, kDevice).status, 200);
  ASSERT_TRUE(mainWindow.markRecorded(kept.first().key));
  server->faults().clearRequests();
  FakeClock clock;
  ScopedClock scoped(clock);
  EXPECT_TRUE(recordOnClock(clock));
  EXPECT_TRUE(server->requests("POST", kCreditCard).isEmpty()) << "one approval, one payment";
  EXPECT_TRUE(CardApprovalJournal(journalPath).pending().isEmpty()) << "not pending again";
  EXPECT_EQ(cardPayments(), 1);
}

}  // namespace
