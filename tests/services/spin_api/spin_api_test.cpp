/*
 * Drives SPinApi against a fake cloud server and checks both directions: the JSON and headers each
 * operation posts, and the PaymentResult or exception each kind of answer turns into. The tests
 * share one approved reply, built by _approved() and varied per case. Outcomes split three ways: a
 * decline or 4xx becomes an unsuccessful result with a text, a 5xx or unreadable body raises, and
 * a sale that runs out of time is reported as unconfirmed. Deadlines run on a FakeClock, so no
 * test waits for them in real time.
 */
#include "services/spin_api/spin_api.h"

#include "services/card_terminal_test_base.h"
#include "utils/async/fake_clock.h"
#include "utils/json.h"

namespace {

// The reply of an approved sale. Each key of `extra` replaces the whole top-level entry and is not
// merged into it: a case that passes cardData must spell out every card field it needs, and
// passing null for amounts leaves the key present with a null value.
Json _approved(const Json& extra = Json::object()) {
  Json reply = {
      {"generalResponse", {{"resultCode", "0"}, {"detailedMessage", "Approved"}}},
      {"amounts", {{"totalAmount", 11.5}, {"amount", 10.0}, {"tipAmount", 1.5}, {"feeAmount", 0.25}, {"taxAmount", 0.8}}},
      {"cardData",
       {{"cardType", "Visa"}, {"entryType", "Chip"}, {"last4", "1111"}, {"first4", "4111"}, {"bin", "411111"},
        {"expirationDate", "1229"}, {"name", "JANE%20Q+DOE"}}},
      {"paymentType", "Credit"},
      {"transactionType", "Sale"},
      {"referenceId", "R-1"},
      {"authCode", "A77"},
      {"transactionNumber", "T-9"},
  };
  for (auto it = extra.begin(); it != extra.end(); ++it) reply[it.key()] = it.value();
  return reply;
}

class SPinApiTest : public CardTerminalTestBase {
 protected:
  static PaymentTerminalRequest request(double amount, std::optional<double> tip = std::nullopt) {
    return PaymentTerminalRequest{.hsn = QStringLiteral("TPN-42"), .tip = tip, .amount = amount,
                                  .ecrRefNum = QStringLiteral("ref-1")};
  }
  SPinApi api;
};

TEST_F(SPinApiTest, EveryOperationPostsItsBodyWithTheBranch) {
  EXPECT_TRUE(LocalStorage::setBranchId(QStringLiteral("branch 7")));
  cloud->reply("POST", "/spin/v1/*", FakeReply::json(_approved()));
  auto sig = request(10, 1.5);
  sig.requestSignature = true;
  // Amounts travel as strings in cents with at least three digits: 10 plus a tip of 1.5 gives
  // "1150", 0.5 gives "050", and 1234.567 is rounded to "123457". Only a sale adds the tip to the
  // amount; an adjust of 11.5 with tip 2 sends "1150" and "200", because its amount is already the
  // total. A sale without a tip still sends "000", while void and return carry no tip key.
  const QList<Wire> wires = {
      {"sale adds the tip to the amount", [&] { run(api.pay(sig)); }, "POST", "/spin/v1/payment/sale", "",
       Json{{"tpn", "TPN-42"}, {"paymentType", "Credit"}, {"referenceNumber", "ref-1"}, {"amount", "1150"},
            {"requestSignature", true}, {"tip", "150"}}},
      {"sale without a tip", [&] { run(api.pay(request(0.5))); }, "POST", "/spin/v1/payment/sale", "",
       Json{{"tpn", "TPN-42"}, {"paymentType", "Credit"}, {"referenceNumber", "ref-1"}, {"amount", "050"},
            {"requestSignature", false}, {"tip", "000"}}},
      {"void", [&] { run(api.voidTransaction(request(1234.567))); }, "POST", "/spin/v1/payment/void", "",
       Json{{"tpn", "TPN-42"}, {"paymentType", "Credit"}, {"referenceNumber", "ref-1"}, {"amount", "123457"},
            {"requestSignature", false}}},
      {"return", [&] { run(api.refund(request(3.05))); }, "POST", "/spin/v1/payment/return", "",
       Json{{"tpn", "TPN-42"}, {"paymentType", "Credit"}, {"referenceNumber", "ref-1"}, {"amount", "305"},
            {"requestSignature", false}}},
      {"tip adjust sends the total, not total + tip", [&] { run(api.adjust(request(11.5, 2))); }, "POST",
       "/spin/v1/payment/adjust", "",
       Json{{"tpn", "TPN-42"}, {"paymentType", "Credit"}, {"referenceNumber", "ref-1"}, {"amount", "1150"},
            {"requestSignature", false}, {"tip", "200"}}},
      {"settle", [&] { run(api.batch(QStringLiteral("TPN-42"))); }, "POST", "/spin/v1/payment/settle", "",
       Json{{"tpn", "TPN-42"}}},
  };
  checkWireOn(*cloud, wires);
  // The branch goes in a header and not in the body, and its space must arrive unchanged.
  for (const FakeRequest& r : cloud->requests()) {
    EXPECT_EQ(r.header("branch_id"), "branch 7");
    EXPECT_EQ(r.header("content-type"), "application/json");
  }
}

TEST_F(SPinApiTest, MissingTpnSendsNothing) {
  PaymentTerminalRequest none = request(5);
  none.hsn = QString();
  // These four share one signature, so a single loop can call them through member pointers. A
  // missing terminal number is answered as a failed result, not thrown, before any request is
  // made.
  for (auto op : {&SPinApi::pay, &SPinApi::voidTransaction, &SPinApi::refund, &SPinApi::adjust}) {
    const PaymentResult result = run((api.*op)(none));
    EXPECT_FALSE(result.isSuccess);
    EXPECT_EQ(result.message, "Missing TPN");
  }
  EXPECT_TRUE(cloud->requests().isEmpty());
}

TEST_F(SPinApiTest, ApprovedRepliesBecomeTheNeutralResponse) {
  // Freezes time, so that transactionTime can be compared exactly with clock.now() below.
  FakeClock clock;
  ScopedClock scope(clock);
  struct Row {
    const char* name;
    Json reply;
    QString transactionType, cardType, nameOnCard;
    double total, sale;
    qint64 status;
  };
  // The name is percent-decoded but a plus sign stays: "JANE%20Q+DOE" reads "JANE Q+DOE". An
  // EBT_FOOD payment is shown as "EBT FOOD" although cardData says just "EBT". Null amounts read
  // as 0. The status follows the exact transaction text: "Sale" gives 5, "Void Sale" gives 3, and
  // "void" matches nothing and gives 0.
  const QList<Row> rows = {
      {"credit sale", _approved(), "credit", "Visa", "JANE Q+DOE", 11.5, 10, 5},
      {"EBT card", _approved({{"paymentType", "EBT_FOOD"}, {"cardData", {{"cardType", "EBT"}, {"entryType", "S"}, {"last4", "1"}, {"first4", "5"}, {"bin", "5"}, {"expirationDate", ""}, {"name", ""}}}}),
       "ebt", "EBT FOOD", "", 11.5, 10, 5},
      {"no amounts", _approved({{"amounts", nullptr}, {"transactionType", "Void Sale"}}), "credit", "Visa", "JANE Q+DOE", 0, 0, 3},
      {"lower-case void is unknown", _approved({{"transactionType", "void"}}), "credit", "Visa", "JANE Q+DOE", 11.5, 10, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    cloud->replyOnce("POST", "/spin/v1/payment/sale", FakeReply::json(row.reply));
    const PaymentResult result = run(api.pay(request(10, 1.5)));
    ASSERT_TRUE(result.isSuccess);
    EXPECT_EQ(result.message, "");
    const PaymentResponse& r = *result.response;
    EXPECT_EQ(r.transactionType, row.transactionType);
    EXPECT_EQ(r.cardType, row.cardType);
    EXPECT_EQ(r.nameOnCard.value_or(""), row.nameOnCard);
    EXPECT_DOUBLE_EQ(r.totalAmount, row.total);
    EXPECT_DOUBLE_EQ(r.saleAmount, row.sale);
    EXPECT_EQ(r.statusID, row.status);
    EXPECT_EQ(r.terminalIP, "TPN-42");
    EXPECT_EQ(r.terminalPort, "0");
    EXPECT_EQ(r.terminalType, "spin");
    EXPECT_EQ(r.ecrRefNum, "R-1");
    EXPECT_EQ(r.transactionNumber, "T-9");
    EXPECT_EQ(r.transactionTime, clock.now().toIso());
  }
}

TEST_F(SPinApiTest, DeclinesAndRefusalsAnswerTheirText) {
  struct Row {
    const char* name;
    const char* path;
    std::function<QCoro::Task<PaymentResult>()> call;
    FakeReply reply;
    QString message;
  };
  // A decline arrives with a 200 and a nonzero resultCode, a refusal as a 4xx; both end as a
  // failed result. The server's own text wins, and the fixed sentence is used only when the body
  // is empty. Return and settle share the sentence that speaks of a void.
  const QList<Row> rows = {
      {"declined", "/spin/v1/payment/sale", [&] { return api.pay(request(5)); },
       FakeReply::json({{"generalResponse", {{"resultCode", "1"}, {"detailedMessage", "Insufficient funds"}}}}),
       "Insufficient funds"},
      {"refused with a text", "/spin/v1/payment/sale", [&] { return api.pay(request(5)); },
       FakeReply::text("Terminal offline", 400), "Terminal offline"},
      {"empty refusal of a sale", "/spin/v1/payment/sale", [&] { return api.pay(request(5)); }, FakeReply::empty(404),
       "Error Processing Payment. Please try again."},
      {"empty refusal of a return", "/spin/v1/payment/return", [&] { return api.refund(request(5)); },
       FakeReply::empty(404), "Error Processing Void. Please try again."},
      {"empty refusal of a settle", "/spin/v1/payment/settle", [&] { return api.batch("TPN-42"); },
       FakeReply::empty(409), "Error Processing Void. Please try again."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    cloud->replyOnce("POST", row.path, row.reply);
    const PaymentResult result = run(row.call());
    EXPECT_FALSE(result.isSuccess);
    EXPECT_EQ(result.message, row.message);
  }
}

TEST_F(SPinApiTest, ServerErrorsAndUnreadableRepliesRaise) {
  cloud->replyOnce("POST", "/spin/v1/payment/sale", FakeReply::text("boom", 502));
  EXPECT_THROW(run(api.pay(request(5))), HttpError);
  cloud->replyOnce("POST", "/spin/v1/payment/sale", FakeReply::text("not json", 200));
  EXPECT_THROW(run(api.pay(request(5))), ApiBodyError);
  // Valid JSON is not enough: without generalResponse there is no result code to judge by, so the
  // reply counts as unreadable.
  cloud->replyOnce("POST", "/spin/v1/payment/void", FakeReply::json({{"amounts", {{"totalAmount", 1}}}}));
  EXPECT_THROW(run(api.voidTransaction(request(5))), ApiBodyError);
}

TEST_F(SPinApiTest, TheBackEndsCertificateMustBeTrusted) {
  // Takes away the extra authority the client needs to accept the fake server's certificate. The
  // connection then fails before any payment data is sent, which is why the recorder stays empty.
  HttpClient::setExtraCaCertificates({});
  cloud->reply("POST", "/spin/v1/*", FakeReply::json(_approved()));
  try {
    run(api.pay(request(5)));
    ADD_FAILURE() << "an untrusted certificate was accepted";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::connection);
  }
  EXPECT_TRUE(cloud->requests().isEmpty());
}

TEST_F(SPinApiTest, ASaleWaitsAtMostItsDeadlineAndOtherRequestsLess) {
  struct Row {
    const char* name;
    std::function<QCoro::Task<PaymentResult>()> call;
    qint64 deadlineMs;
  };
  const QList<Row> rows = {
      {"sale", [&] { return api.pay(request(5)); }, 120000},
      {"void", [&] { return api.voidTransaction(request(5)); }, 30000},
      {"settle", [&] { return api.batch("TPN-42"); }, 30000},
  };
  // The reply is held back so that the deadline, and not an answer, ends each call.
  cloud->reply("POST", "/spin/v1/*", FakeReply::json(_approved()).after(20000));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeClock clock;
    // The fake clock must be in place before the call starts, so that its deadline is counted in
    // fake time.
    ScopedClock scope(clock);
    cloud->clearRequests();
    QCoro::Task<PaymentResult> task = row.call();
    // Time is moved only after the request has arrived, so the case covers a call already in
    // flight.
    ASSERT_TRUE(cloud->waitForRequests(1));
    // One millisecond short of the limit, 119999 for a sale, the call must still be pending; the
    // last millisecond ends it.
    clock.advance(row.deadlineMs - 1);
    settle(50);
    EXPECT_FALSE(task.isReady());
    clock.advance(1);
    ASSERT_TRUE(waitFor([&] { return task.isReady(); }));
    if (row.deadlineMs == 120000) {
      // The back-end may still have the terminal approve the sale: not confirmed, not declined.
      const PaymentResult result = run(std::move(task));
      EXPECT_FALSE(result.isSuccess);
      EXPECT_TRUE(result.unconfirmed);
      EXPECT_EQ(result.message, PaymentResult::kNotConfirmed);
      continue;
    }
    // Void and settle report a time-out as an exception, unlike the sale above. The catch is
    // written out because EXPECT_THROW could not check the kind.
    try {
      run(std::move(task));
      ADD_FAILURE() << "no time-out";
    } catch (const HttpError& e) {
      EXPECT_EQ(e.kind(), HttpError::Kind::timeout);
    }
  }
  // A stored value replaces the default sale deadline of 120000, so this call ends after 5000.
  EXPECT_TRUE(SpUtil::putInt(SPinApi::kSaleDeadlineKey, 5000));
  FakeClock clock;
  ScopedClock scope(clock);
  QCoro::Task<PaymentResult> task = api.pay(request(5));
  // Two, because the settle request of the last row is still in the recorder.
  ASSERT_TRUE(cloud->waitForRequests(2));
  clock.advance(5000);
  ASSERT_TRUE(waitFor([&] { return task.isReady(); })) << "the deadline is a setting";
  EXPECT_TRUE(run(std::move(task)).unconfirmed);
}

TEST_F(SPinApiTest, LogLinesCarryNoCardData) {
  cloud->reply("POST", "/spin/v1/*", FakeReply::json(_approved({{"signature", "SIGNATUREBYTES"}})));
  run(api.pay(request(10, 1.5)));
  run(api.voidTransaction(request(10)));
  // The first three strings are values from _approved(), the last is planted above. If that reply
  // changes, change them too, or this check passes without testing anything.
  expectNoLogLineHolds({"411111", "JANE", "1229", "SIGNATUREBYTES"});
}

}  // namespace
