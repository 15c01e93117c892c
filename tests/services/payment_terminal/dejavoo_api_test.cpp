/*
 * Runs the Dejavoo client against a fake terminal and checks both the commands sent and the
 * results made from the replies. A sale first asks the terminal for the status of its reference
 * and goes on to charge only when nothing is recorded; the other operations tested here send a
 * single command. The fixture stores the fake's address in the terminal settings, where a client
 * built without an address finds it. Replies are queued before the call and used in order, and the
 * timing tests replace the clock so that long deadlines pass at once.
 */
#include "services/payment_terminal/dejavoo_api.h"

#include "local_storage/local_storage.h"
#include "services/payment_terminal/payment_test_base.h"
#include "support/fake_dejavoo_terminal.h"
#include "utils/dejavoo_utils/dejavoo_utils.h"

namespace {

// This reply is wrapped in an xmp element and the refusal below is not, so both shapes get parsed.
// Passing both values to one arg call fills them in a single pass, so a percent sign in the
// reference is not taken for a placeholder.
QString approved(const QString& ref = QStringLiteral("R1"), const QString& type = QStringLiteral("Sale")) {
  return QStringLiteral("<xmp><response><RefId>%1</RefId><ResultCode>0</ResultCode><Message>Approved</Message>"
                        "<AuthCode>A9</AuthCode><TransType>%2</TransType><TransNum>12</TransNum>"
                        "<ExtData>TotalAmt=11.50,Tip=1.50,AcntLast4=4242,CardType=VISA</ExtData></response></xmp>")
      .arg(ref, type);
}
QString refused(const QString& message) {
  return QStringLiteral("<response><ResultCode>2</ResultCode><Message>%1</Message></response>").arg(message);
}
// As the answer to a status check this means that the reference was never charged, which lets the
// sale go ahead.
const QString kNotFound = refused(QStringLiteral("Not found"));

// The default reference equals the one in approved(), so request and reply belong together unless
// a test says otherwise.
PaymentTerminalRequest request(double amount = 10.0, std::optional<double> tip = 1.5, QString ref = QStringLiteral("R1")) {
  PaymentTerminalRequest r;
  r.amount = amount;
  r.tip = tip;
  r.ecrRefNum = ref;
  return r;
}

class DejavooApiTest : public PaymentTestBase {
 protected:
  void SetUp() override {
    PaymentTestBase::SetUp();
    terminal = std::make_unique<FakeDejavooTerminal>();
    // The fake has to exist before this point, because its address goes into the stored setting.
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = QStringLiteral("dejavoo");
    setting.paymentSetting.ipAddress = terminal->host();
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  void TearDown() override {
    terminal.reset();
    PaymentTestBase::TearDown();
  }
  QStringList sentTexts() const {
    QStringList out;
    for (const FakeRequest& r : terminal->requests()) out.append(FakeDejavooTerminal::transaction(r));
    return out;
  }
  std::unique_ptr<FakeDejavooTerminal> terminal;
};

TEST_F(DejavooApiTest, SaleChecksTheStatusThenSendsTheSale) {
  // The order matters: the first reply answers the status check and the second the sale.
  terminal->replyOnce(FakeDejavooTerminal::xml(kNotFound));
  terminal->replyOnce(FakeDejavooTerminal::xml(approved()));
  const PaymentResult r = run(DejavooApi().pay(request()));
  ASSERT_TRUE(r.isSuccess) << r.message.toStdString();
  EXPECT_EQ(r.response->authCode, "A9");
  EXPECT_EQ(r.response->terminalIP, terminal->host());
  // A sale made now has status 5 and the terminal's address. One found by the status check has
  // status 0 and an empty address, as the duplicate test below shows.
  EXPECT_EQ(r.response->statusID, 5);
  EXPECT_EQ(sentTexts(), (QStringList{*DejavooUtils::getStatusString(QStringLiteral("R1")), *DejavooUtils::getSaleString(request())}));
  EXPECT_TRUE(logged(u'[' + terminal->host() + QStringLiteral(" - R1] Payment requested: $10.00 & $1.50")));
  EXPECT_TRUE(logged(u'[' + terminal->host() + QStringLiteral("] Returned: A9")));
}

TEST_F(DejavooApiTest, RawRequestLineIsFullyPercentEncoded) {
  terminal->reply(FakeDejavooTerminal::xml(approved()));
  // The reference is escaped twice, first for XML and then for the URL: the less-than sign becomes
  // &lt; and then %26lt%3B. The amount 7.5 is written as 7.50, and without a tip there is no tip
  // element.
  run(DejavooApi().voidTransaction(request(7.5, std::nullopt, QStringLiteral("a b+<&\"'"))));
  const QList<QByteArray> lines = terminal->requestLines();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0],
            "POST /cgi.html?TerminalTransaction="
            "%3Crequest%3E%3CPaymentType%3ECredit%3C%2FPaymentType%3E%3CTransType%3EVoid%3C%2FTransType%3E"
            "%3CAmount%3E7.50%3C%2FAmount%3E%3CRefId%3Ea%20b%2B%26lt%3B%26amp%3B%26quot%3B%26apos%3B%3C%2FRefId%3E"
            "%3CSigCapture%3ENo%3C%2FSigCapture%3E%3CPrintReceipt%3ENo%3C%2FPrintReceipt%3E%3C%2Frequest%3E%22 HTTP/1.1");
  const FakeRequest got = terminal->requests().value(0);
  // The whole command travels in the request line.
  EXPECT_TRUE(got.body.isEmpty());
  EXPECT_FALSE(got.hasHeader("pos_id"));
}

TEST_F(DejavooApiTest, RecordedTransactionAnswersTheSecondSale) {
  // Only one reply is queued. The status check finds the reference already approved, so pay
  // returns that transaction and the card is not charged again.
  terminal->replyOnce(FakeDejavooTerminal::xml(approved()));
  const PaymentResult r = run(DejavooApi().pay(request()));
  ASSERT_TRUE(r.isSuccess);
  EXPECT_EQ(r.response->statusID, 0);
  EXPECT_EQ(r.response->terminalIP, "");
  EXPECT_EQ(terminal->requests().size(), 1);  // no second sale
  EXPECT_TRUE(logged(u'[' + terminal->host() + QStringLiteral("] Duplicate: A9")));
}

TEST_F(DejavooApiTest, OtherOperations) {
  PaymentTerminalRequest there = request(25.0, 3.0);
  there.terminalIP = terminal->host();
  struct Case {
    const char* name;
    std::function<QCoro::Task<PaymentResult>()> call;
    QString sent;
  };
  // The calls are kept as functions because each one runs twice, once approved and once declined.
  // The void is built with an unrelated address and still reaches the fake, so the address in the
  // request wins over the constructor's.
  const Case cases[] = {
      {"void", [&] { return DejavooApi(QStringLiteral("10.255.255.1")).voidTransaction(there); }, *DejavooUtils::getVoidString(there)},
      {"refund", [] { return DejavooApi().ccRefund(request(5, std::nullopt)); }, *DejavooUtils::getReturnString(request(5, std::nullopt))},
      {"tip adjust", [&] { return DejavooApi().tipAdjust(there); }, *DejavooUtils::getTipAdjustString(there)},
      {"batch close", [this] { return DejavooApi().batchClose(terminal->host()); }, DejavooUtils::getSettleString()},
      {"status", [] { return DejavooApi().getTransaction(QStringLiteral("R1")); }, *DejavooUtils::getStatusString(QStringLiteral("R1"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left behind, its declined call included, so that sentTexts
    // holds this case's command alone.
    terminal->clearRequests();
    terminal->replyOnce(FakeDejavooTerminal::xml(approved()));
    const PaymentResult ok = run(c.call());
    EXPECT_TRUE(ok.isSuccess) << ok.message.toStdString();
    EXPECT_EQ(sentTexts(), QStringList{c.sent});

    terminal->replyOnce(FakeDejavooTerminal::xml(refused(QStringLiteral("Declined"))));
    const PaymentResult no = run(c.call());
    EXPECT_FALSE(no.isSuccess);
    EXPECT_EQ(no.message, "Declined");
  }

  terminal->replyOnce(FakeDejavooTerminal::xml(
      QStringLiteral("<ResultCode>0</ResultCode><TransReport>TrnsCnt=3,TotalAmt=30</TransReport>")));
  const PaymentResult report = run(DejavooApi().getReport(terminal->host()));
  ASSERT_TRUE(report.isSuccess);
  // The count comes from TrnsCnt=3 in the comma-separated report.
  EXPECT_EQ(report.response->count, 3);
  EXPECT_TRUE(logged(u'[' + terminal->host() + QStringLiteral("] Report requested")));
}

TEST_F(DejavooApiTest, MissingReferenceSendsNothing) {
  PaymentTerminalRequest r = request();
  r.ecrRefNum.reset();
  for (auto call : {&DejavooApi::pay, &DejavooApi::voidTransaction, &DejavooApi::ccRefund, &DejavooApi::tipAdjust}) {
    // A named client lives until run has finished with the call made on it.
    DejavooApi api;
    const PaymentResult result = run((api.*call)(r));
    EXPECT_FALSE(result.isSuccess);
    EXPECT_EQ(result.message, "Malformatted Payload");
  }
  // The reference is checked before anything is sent, so even pay's status check does not go out.
  EXPECT_TRUE(terminal->requests().isEmpty());
}

TEST_F(DejavooApiTest, TransportFailures) {
  struct Case {
    const char* name;
    FakeReply reply;
    QString message;
  };
  // A 400 passes the terminal's own text on as the message. For the 503 the body is ignored and
  // the message names the status instead.
  const Case cases[] = {
      {"refused status", FakeReply::text(QStringLiteral("bad request"), 400), QStringLiteral("bad request")},
      {"server error", FakeReply::text(QStringLiteral("boom"), 503), QStringLiteral("Request failed with status 503")},
      {"dropped", FakeReply::dropped(), QStringLiteral("Connection closed by the server")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    terminal->replyOnce(c.reply);
    // A refund sends one request, so the single queued reply meets the operation itself; pay would
    // spend it on the status check.
    const PaymentResult r = run(DejavooApi().ccRefund(request()));
    EXPECT_FALSE(r.isSuccess);
    EXPECT_EQ(r.message, c.message);
  }
  EXPECT_TRUE(logged(QStringLiteral("Dejavoo payment error: bad request")));
  EXPECT_TRUE(logged(QStringLiteral("Dejavoo payment exception: Request failed with status 503")));
}

TEST_F(DejavooApiTest, SaleTimingsRunOnTheClock) {
  // The clock is declared before the scope that installs it, so it is destroyed after it and the
  // installed clock never dangles.
  FakeClock clock;
  ScopedClock use(clock);
  terminal->replyOnce(FakeDejavooTerminal::xml(kNotFound));
  // Advancing the fake clock does not bring this reply forward, so the sale stays unanswered until
  // its deadline.
  terminal->replyOnce(FakeDejavooTerminal::xml(approved()).after(60000));
  auto pending = start(DejavooApi().pay(request()));
  ASSERT_TRUE(terminal->waitForRequests(1));
  // The sale waits 400 ms after the status check has its answer.
  ASSERT_TRUE(waitFor([&] { return clock.hasTimerDueIn(400); }));
  // At 399 ms the sale must still be held back. The real wait that follows gives a request sent
  // too early time to show up.
  clock.advance(399);
  settle(100);
  EXPECT_EQ(terminal->requests().size(), 1);
  clock.advance(1);
  ASSERT_TRUE(terminal->waitForRequests(2));
  // Then it has 120 s.
  clock.advance(119999);
  settle(50);
  EXPECT_FALSE(pending->done);
  // 119999 ms and this last one make exactly 120 s, counted from when the sale was sent.
  clock.advance(1);
  ASSERT_TRUE(waitFor([&] { return pending->done; }));
  EXPECT_TRUE(timedOut(*pending));
}

TEST_F(DejavooApiTest, StatusCheckHas30Seconds) {
  FakeClock clock;
  ScopedClock use(clock);
  terminal->replyOnce(FakeDejavooTerminal::xml(kNotFound).after(60000));
  auto pending = start(DejavooApi().getTransaction(QStringLiteral("R1")));
  ASSERT_TRUE(terminal->waitForRequests(1));
  // The same check one step short of the limit: 29999 ms leave the call pending, and one more ends
  // it.
  clock.advance(29999);
  settle(50);
  EXPECT_FALSE(pending->done);
  clock.advance(1);
  ASSERT_TRUE(waitFor([&] { return pending->done; }));
  EXPECT_TRUE(timedOut(*pending));
}

TEST_F(DejavooApiTest, EbtBalance) {
  PaymentTerminalRequest r = request(0, std::nullopt);
  r.ebtType = QStringLiteral("credit");
  const PaymentResult invalid = run(DejavooApi().getEbtBalance(r));
  EXPECT_FALSE(invalid.isSuccess);
  // The reason is in the response, which is filled in even when the call fails before sending.
  EXPECT_EQ(invalid.response->message, "Invalid EBT Type");
  EXPECT_TRUE(terminal->requests().isEmpty());

  r.ebtType = QStringLiteral("cash");
  terminal->replyOnce(FakeDejavooTerminal::xml(
      QStringLiteral("<ResultCode>3</ResultCode><RespMSG>No%20balance</RespMSG><ExtData>EBTCashAvailBalance=0</ExtData>")));
  const PaymentResult answered = run(DejavooApi().getEbtBalance(r));
  // For a balance, the outer flag says that the terminal answered and the inner one whether it
  // agreed. Code 3 therefore gives true outside and false inside.
  EXPECT_TRUE(answered.isSuccess);  // the refusal shows in the response
  EXPECT_EQ(answered.response->isSuccess, false);
  EXPECT_EQ(answered.response->message, "No balance");
  EXPECT_EQ(sentTexts(), QStringList{*DejavooUtils::getEbtBalanceString(r)});

  terminal->replyOnce(FakeReply::dropped());
  const PaymentResult failed = run(DejavooApi().getEbtBalance(r));
  EXPECT_FALSE(failed.isSuccess);
  // Callers must read the response for the reason here: a dropped connection leaves the outer
  // message empty, unlike in the refund case above.
  EXPECT_EQ(failed.message, "");
  EXPECT_EQ(failed.response->message, "Connection closed by the server");
}

}  // namespace
