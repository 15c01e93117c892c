// The payment service's sales: unconfirmed sales kept open, declines and duplicates, surcharges,
// test mode and kiosk and tablet cash payments.
#include "services/store/payment/payment_service_test_support.h"

#include "services/http/api_service/order_detail_api/order_detail_api.h"

namespace {


// A terminal whose sale ran past its limit: the outcome is unknown.
class UnconfirmingTerminal : public CardTerminalClient {
 public:
  QCoro::Task<PaymentResult> pay(PaymentTerminalRequest request) override {
    sales.append(request);
    co_return PaymentResult::notConfirmed();
  }
  QCoro::Task<PaymentResult> voidTransaction(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> ccRefund(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> tipAdjust(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> getEbtBalance(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> batchClose(QString) override { co_return PaymentResult::failure("no"); }
  QList<PaymentTerminalRequest> sales;
};

// A sale the terminal did not confirm within its limit may have been charged: it is reported
// as not confirmed (never as declined or as "something went wrong"), kept among the journal's
// open entries, and named again at the next sale.
TEST_F(PaymentServiceTest, ASaleNotConfirmedInTimeIsKeptOpen) {
  auto terminal = std::make_shared<UnconfirmingTerminal>();
  PaymentTerminalApi::setDriverOverrideForTesting([terminal](const QString& type) -> std::shared_ptr<CardTerminalClient> {
    return type == QLatin1String("late") ? terminal : nullptr;
  });
  PosTerminalSetting setting = *LocalStorage::posTerminalSetting();
  setting.paymentSetting.terminalType = QStringLiteral("late");
  EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));

  const CardSale::Result result = sell(1.5);
  PaymentTerminalApi::setDriverOverrideForTesting({});
  EXPECT_EQ(result.outcome, CardSale::Outcome::unconfirmed);
  EXPECT_EQ(result.reasonKey, CardSale::kUnconfirmedKey);
  ASSERT_EQ(terminal->sales.size(), 1);
  EXPECT_EQ(service->cardResponse(), nullptr);

  CardApprovalJournal journal(journalPath);
  EXPECT_TRUE(journal.pending().isEmpty()) << "not an approval";
  const QList<Json> open = journal.open();
  ASSERT_EQ(open.size(), 1);
  EXPECT_EQ(open[0]["invoiceId"], "o-1234567890abcdef-x");
  EXPECT_EQ(open[0]["ecrRefNum"], "o-1234567890abcd");
  EXPECT_DOUBLE_EQ(open[0]["amount"].get<double>(), 10.84);
  EXPECT_DOUBLE_EQ(open[0]["tipAmount"].get<double>(), 1.5);
  EXPECT_EQ(open[0]["terminalType"], "late");
  EXPECT_TRUE(logged(QStringLiteral("card sale not confirmed by the terminal in time - orderId: o-1234567890abcdef-x")));

  // The next sale (as start-up does) names it again; it stays open until settled.
  EXPECT_EQ(run(service->sendUnrecordedApprovals()), 0);
  EXPECT_TRUE(logged(QStringLiteral("card sale still not confirmed - orderId: o-1234567890abcdef-x")));
  ASSERT_EQ(journal.open().size(), 1);
  journal.settleOpen(QString::fromStdString(open[0]["key"].get<std::string>()));
  EXPECT_TRUE(journal.open().isEmpty());
  EXPECT_EQ(QFile(journalPath).size(), 0) << "nothing pending or open: the file is emptied";
}

// A decline, and an answer that is no approval (a duplicate), charge nothing: the sale is
// told as declined, its intent settled, nothing kept to record.
TEST_F(PaymentServiceTest, DeclineAndDuplicateAnswers) {
  struct Row {
    const char* name;
    QByteArray code;
    QByteArray message;
    const char* terminalMessage;  // the terminal's words the sale hands on; null: not looked at
  };
  const QList<Row> rows = {
      {"declined: the terminal's text", "000100", "DECLINE", "DECLINE"},
      {"duplicate: no approval, settled as a decline", "100011", "DUP TRANSACTION", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    service->setCardResponse(nullptr);
    pax->reply(approvedSale(row.code, row.message));
    const CardSale::Result result = sell();
    EXPECT_EQ(result.outcome, CardSale::Outcome::declined);
    EXPECT_EQ(result.reasonKey, CardSale::kDeclinedKey);
    if (row.terminalMessage) {
      EXPECT_EQ(result.terminalMessage, QString::fromLatin1(row.terminalMessage));
    }
    EXPECT_EQ(service->cardResponse(), nullptr) << "nothing to record";
    // The journal settles the intent in its own queue, ahead of any later sale's work.
    EXPECT_TRUE(waitFor([&] { return CardApprovalJournal(journalPath).open().isEmpty(); })) << "the intent is settled";
  }
  EXPECT_EQ(pax->frames().size(), 2);
  EXPECT_TRUE(CardApprovalJournal(journalPath).pending().isEmpty());
  EXPECT_TRUE(server->requests("POST", kCreditCard).isEmpty());
}

TEST_F(PaymentServiceTest, SurchargeFollowsTheTipsSetting) {
  struct Row {
    const char* name;
    qint64 type;
    qint64 flag;
    double value;
    double expected;
  };
  const QList<Row> rows = {
      {"cash discount store: no surcharge", 1, 0, 3.5, 0},
      {"flat surcharge", 0, 1, 3.5, 3.5},
      {"percent of the charge without the tips", 0, 0, 3, 1.2},
  };
  Json json = orderJson("o-1", "open");
  json["balanceAmount"] = 50.0;
  json["tipsAmount"] = 10.0;
  const Order::Ptr o = Order::fromJson(json);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TipsSetting setting;
    setting.paymentAdjustmentType = row.type;
    setting.ccSurchargeFlag = row.flag;
    setting.ccSurchargeValue = row.value;
    EXPECT_DOUBLE_EQ(PaymentService::surchargeOf(*o, setting), row.expected);
  }
}

// A store that sets no tips (and so no surcharge) still takes cards: the sale goes through with
// no surcharge, never "something went wrong".
TEST_F(PaymentServiceTest, AStoreWithoutATipsSettingChargesNoSurcharge) {
  auto data = std::make_shared<Data>();
  DataService::setStoreData(data);
  pax->reply(approvedSale());
  const CardSale::Result result = sell();
  ASSERT_TRUE(result.approved()) << result.reasonKey.toStdString();
  const QList<Json> pending = CardApprovalJournal(journalPath).pending();
  ASSERT_EQ(pending.size(), 1);
  EXPECT_DOUBLE_EQ(pending[0]["creditCardSurchargeCharge"].get<double>(), 0.0);
  EXPECT_EQ(pending[0]["invoiceId"], "o-1234567890abcdef-x");
}

TEST_F(PaymentServiceTest, AShippedTerminalChargesOnItsTerminalWhateverTestModeIsStored) {
  // No program but a test one allows the test mode: the stored switch alone makes up nothing.
  ASSERT_FALSE(PaymentService::testModeAllowed());
  EXPECT_TRUE(LocalStorage::setCreditCardTestMode(true));
  EXPECT_FALSE(PaymentService::testModeOn());
  pax->reply(approvedSale());
  const CardSale::Result result = sell();
  ASSERT_TRUE(result.approved()) << result.reasonKey.toStdString();
  EXPECT_EQ(pax->frames().size(), 1) << "the sale went to the terminal";
  ASSERT_NE(service->cardResponse(), nullptr);
  EXPECT_NE(service->cardResponse()->nameOnCard.value_or(QString()), "Brelmpos") << "no made-up approval";
}

TEST_F(PaymentServiceTest, TestModeWaitsFiveSecondsAndNeverCallsTheTerminal) {
  PaymentService::allowTestMode(true);
  struct Disallow {
    ~Disallow() { PaymentService::allowTestMode(false); }
  } disallow;
  EXPECT_TRUE(LocalStorage::setCreditCardTestMode(true));
  FakeClock clock;
  ScopedClock scoped(clock);
  bool done = false;
  CardSale::Result result;
  auto body = [&]() -> QCoro::Task<> {
    result = co_await service->charge({.orderId = QStringLiteral("o-1234567890abcdef-x"), .tipCents = 0});
    done = true;
  };
  QCoro::Task<> running = body();
  // The journal's work (the sale's intent) is done off this thread before the wait starts.
  ASSERT_TRUE(waitFor([&] { return clock.hasTimerDueIn(5000); }));
  clock.advance(4999);
  settle(50);
  EXPECT_FALSE(done);
  clock.advance(1);
  ASSERT_TRUE(waitFor([&] { return done; }));
  EXPECT_TRUE(result.approved());
  ASSERT_NE(service->cardResponse(), nullptr);
  EXPECT_EQ(service->cardResponse()->terminalPort, "10009");
  EXPECT_EQ(service->cardResponse()->ecrRefNum, "o-1234567890abcd");
  EXPECT_DOUBLE_EQ(service->cardResponse()->tipAmount, 0.0);
  EXPECT_DOUBLE_EQ(service->cardResponse()->totalAmount, 10.84);
  EXPECT_TRUE(pax->requests().isEmpty());
}

TEST_F(PaymentServiceTest, KioskAndTabletCashPayments) {
  struct Row {
    const char* name;
    bool directSend;
    QByteArray method;
    QString path;
  };
  const QList<Row> rows = {
      {"kiosk: sent to the kitchen", true, "POST", "/v2/details/send/unsent"},
      {"tablet: held", false, "GET", "/api/order/hold"},
  };
  server->reply("POST", "/v2/details/send/unsent", FakeReply::json(orderJson("o-1234567890abcdef-x", "paid")));
  server->reply("GET", "/api/order/hold", FakeReply::json(Json::object()));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearRequests();
    printer->orders.clear();
    server->lock(QStringLiteral("pos-1"), QStringLiteral("o-1234567890abcdef-x"));
    // The direct send is the caller's (the one kitchen send road); here the store is asked directly.
    const PaymentService::KitchenSendStep send = []() -> QCoro::Task<bool> {
      co_return co_await OrderDetailApi().sendUnsent() != nullptr;
    };
    EXPECT_TRUE(run(service->makeCounterCashPayment(row.directSend, QStringLiteral("o-1234567890abcdef-x"), send)).taken);
    EXPECT_EQ(server->requests(row.method, row.path).size(), 1);
    EXPECT_EQ(server->requests("GET", "/api/order/o-1234567890abcdef-x").size(), 1);
    EXPECT_EQ(printer->orders, QList<QString>{QStringLiteral("o-1234567890abcdef-x")});
    EXPECT_TRUE(server->lockedOrderId(QStringLiteral("pos-1")).isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("kioskMakeCashPayment - orderId o-1234567890abcdef-x, directSend - ") +
                       (row.directSend ? "true" : "false")));
  }
}


}  // namespace
