/*
 * Checks the card gateway calls against a fake cloud: the exact JSON each operation posts, how an
 * answer becomes a PaymentResult, the total deadlines and what the log may hold. Sales go through
 * MagtekService::sendToGateway, which takes the amount and the tip apart, while operations on an
 * earlier transaction go through MagtekApi and name it by its reference id. Refusals, declines and
 * lost connections come back as results that did not succeed, so the tests read the result and
 * expect no exception.
 */
#include "services/magtek_service/magtek_api.h"

#include "services/card_terminal_test_base.h"
#include "services/magtek_service/magtek_service.h"
#include "utils/async/fake_clock.h"
#include "utils/json.h"

namespace {

// An approved answer with the fields the result is read from. The last four digits and the brand
// sit in different nested objects, and the brand is in lower case here although the result shows
// "Visa".
Json _magtekApproved() {
  return {{"isTransactionApproved", true},
          {"magTranID", "MT-1"},
          {"authorizedAmount", 23.0},
          {"authCode", "AUTH9"},
          {"dataOutput", {{"panLast4", "4242"}}},
          {"transactionOutput", {{"processorNormalizedResponse", {{"processorCardBrand", "visa"}}}}}};
}

class MagtekApiTest : public CardTerminalTestBase {
 protected:
  MagtekApi api;
};

TEST_F(MagtekApiTest, EveryOperationPostsItsRecordWithTheBranch) {
  EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = QStringLiteral("b-7")}));
  // One wildcard answer serves all the rows, as this test looks only at what is sent.
  cloud->reply("POST", "/payments/magensa/v1/*", FakeReply::json(_magtekApproved()));
  // Amounts that are not set are written as null and not left out, so the body has the same four
  // keys whichever operation posts it.
  const Json nulls = {{"referenceMagTranID", "MT-1"}, {"tipAmount", nullptr}, {"amount", nullptr}, {"totalAmount", nullptr}};
  // Each row pairs a call with the request it must produce. The sale gets 20 and 3 and posts the
  // single amount 23.0. The operations on an earlier transaction share one record and differ in
  // the path and in the amounts they set: a refund of 4.5 fills only amount, a tip adjustment
  // fills tipAmount 2.0 and totalAmount 12.0.
  const QList<Wire> wires = {
      {"sale through the service: amount + tip", [&] { run(MagtekService::sendToGateway("CRYPTO", "ref-1", 20, 3)); },
       "POST", "/payments/magensa/v1/transaction/emv", "",
       Json{{"customerTransactionID", "ref-1"},
            {"transactionInput", {{"transactionType", "AUTHORIZE"}, {"amount", 23.0}}},
            {"dataInput",
             {{"paymentMode", "EMV"}, {"paymentType", "Credit"},
              {"encryptedData", {{"dataType", "ARQC"}, {"data", "CRYPTO"}}}}}}},
      {"void writes every key", [&] { run(api.voidTransaction({.referenceMagTranID = "MT-1"})); }, "POST",
       "/payments/magensa/v1/referencetransaction/void", "", nulls},
      {"refund", [&] { run(api.refund({.referenceMagTranID = "MT-1", .amount = 4.5})); }, "POST",
       "/payments/magensa/v1/referencetransaction/refund", "",
       Json{{"referenceMagTranID", "MT-1"}, {"tipAmount", nullptr}, {"amount", 4.5}, {"totalAmount", nullptr}}},
      {"tip adjust", [&] { run(api.tipAdjust({.referenceMagTranID = "MT-1", .tipAmount = 2, .totalAmount = 12})); },
       "POST", "/payments/magensa/v1/referencetransaction/tipadjust", "",
       Json{{"referenceMagTranID", "MT-1"}, {"tipAmount", 2.0}, {"amount", nullptr}, {"totalAmount", 12.0}}},
      {"capture", [&] { run(api.capture({.referenceMagTranID = "MT-1", .amount = 12})); }, "POST",
       "/payments/magensa/v1/referencetransaction/capture", "",
       Json{{"referenceMagTranID", "MT-1"}, {"tipAmount", nullptr}, {"amount", 12.0}, {"totalAmount", nullptr}}},
      {"incremental auth", [&] { run(api.incrementalAuth({.referenceMagTranID = "MT-1", .amount = 5})); }, "POST",
       "/payments/magensa/v1/referencetransaction/authorize", "",
       Json{{"referenceMagTranID", "MT-1"}, {"tipAmount", nullptr}, {"amount", 5.0}, {"totalAmount", nullptr}}},
  };
  checkWireOn(*cloud, wires);
  // The branch header is checked on every request, the sale included, and must be the id stored at
  // the start.
  for (const FakeRequest& r : cloud->requests()) EXPECT_EQ(r.header("branchid"), "b-7");
}

TEST_F(MagtekApiTest, AGatewaySaleRecordsTheSaleWithoutTheTip) {
  cloud->reply("POST", "/payments/magensa/v1/transaction/emv", FakeReply::json(_magtekApproved()));
  const PaymentResult result = run(MagtekService::sendToGateway("CRYPTO", "ref-1", 20, 3));
  // Stops the test before the response is dereferenced below, which a failed result need not
  // carry.
  ASSERT_TRUE(result.isSuccess);
  const PaymentResponse& r = *result.response;
  // The approved total covers the tip, 23 = 20 + 3, and the record has to keep the parts apart; a
  // sale amount of 23 would count the tip twice.
  EXPECT_DOUBLE_EQ(r.totalAmount, 23);
  EXPECT_DOUBLE_EQ(r.saleAmount, 20);
  EXPECT_DOUBLE_EQ(r.tipAmount, 3);
  EXPECT_EQ(r.cardType, "Visa");
  EXPECT_EQ(r.cardNum, "4242");
  EXPECT_EQ(r.terminalType, "magtek");
  EXPECT_EQ(r.transactionNumber, "MT-1");
  EXPECT_EQ(r.authCode, "AUTH9");
}

TEST_F(MagtekApiTest, RefusalsDeclinesAndDroppedConnectionsAreFailedResults) {
  struct Row {
    const char* name;
    FakeReply reply;
    QString message;
  };
  // Where the message comes from: a decline gives its transactionMessage or its message, and a
  // fixed sentence when it has neither. Any other status than 200 gives the body as it stands, so
  // 202 is a failure although it is a success status, and the JSON of the 503 is not unpacked.
  const QList<Row> rows = {
      {"declined", FakeReply::json({{"isTransactionApproved", false}, {"transactionMessage", "Do not honor"}}),
       "Do not honor"},
      {"declined with a message only", FakeReply::json({{"isTransactionApproved", false}, {"message", "Bad ref"}}),
       "Bad ref"},
      {"declined without text", FakeReply::json({{"isTransactionApproved", false}}), "The payment was declined"},
      {"another success status", FakeReply::text("queued", 202), "queued"},
      {"refused", FakeReply::text("Invalid branch", 400), "Invalid branch"},
      {"server error", FakeReply::json({{"message", "down"}}, 503), "{\"message\":\"down\"}"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    cloud->replyOnce("POST", "/payments/magensa/v1/referencetransaction/void", row.reply);
    const PaymentResult result = run(api.voidTransaction({.referenceMagTranID = "MT-1"}));
    EXPECT_FALSE(result.isSuccess);
    EXPECT_EQ(result.message, row.message);
  }
  // A gateway that cannot be reached: the fake's address with a port nothing listens on.
  qputenv("POS_CORVANE_BASE_URL", QStringLiteral("https://%1:1").arg(cloud->host()).toUtf8());
  // The environment variable above must be set before this call, which then finds the new address.
  // The message is only required not to be empty, because its wording comes from the transport.
  const PaymentResult dropped = run(api.voidTransaction({.referenceMagTranID = "MT-1"}));
  EXPECT_FALSE(dropped.isSuccess);
  EXPECT_FALSE(dropped.message.isEmpty());
}

TEST_F(MagtekApiTest, GatewayRequestsHaveTotalDeadlines) {
  // The answer is held back by 20000 ms of real time. Moving the fake clock does not bring it
  // nearer, so only the deadline can end the calls below.
  cloud->reply("POST", "/payments/magensa/v1/*", FakeReply::json(_magtekApproved()).after(20000));
  struct Row {
    const char* name;
    std::function<QCoro::Task<PaymentResult>()> call;
    qint64 deadlineMs;
  };
  const QList<Row> rows = {
      {"sale", [] { return MagtekService::sendToGateway("C", "r", 1, 0); }, 120000},
      {"capture", [&] { return api.capture({.referenceMagTranID = "MT-1", .amount = 1}); }, 30000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets its own clock, so the time spent on the row before does not count towards its
    // deadline.
    FakeClock clock;
    ScopedClock scope(clock);
    cloud->clearRequests();
    QCoro::Task<PaymentResult> task = row.call();
    // The request has to be out before the clock moves; time advanced earlier might pass before
    // the deadline has begun to count.
    ASSERT_TRUE(cloud->waitForRequests(1));
    // Stops one millisecond short, for the sale at 119999 of 120000, and lets pending events run,
    // so that a deadline set too short would end the task here.
    clock.advance(row.deadlineMs - 1);
    settle(50);
    EXPECT_FALSE(task.isReady());
    clock.advance(1);
    ASSERT_TRUE(waitFor([&] { return task.isReady(); }));
    const PaymentResult result = run(std::move(task));
    EXPECT_FALSE(result.isSuccess);
    // A sale the gateway may still approve is not confirmed, never declined.
    const bool sale = row.deadlineMs == 120000;
    // The same time-out is told in two ways: the sale is marked unconfirmed with its own message,
    // while the capture is a plain failure that reads "Request timed out".
    EXPECT_EQ(result.unconfirmed, sale);
    EXPECT_EQ(result.message, sale ? PaymentResult::kNotConfirmed : QStringLiteral("Request timed out"));
  }
}

TEST_F(MagtekApiTest, LogLinesCarryNeitherTheCryptogramNorCardData) {
  Json reply = _magtekApproved();
  // Puts a full card number into the approved answer, so the answer is tested as well as the
  // request with its cryptogram.
  reply["dataOutput"]["pan"] = "4111111111111111";
  cloud->reply("POST", "/payments/magensa/v1/transaction/emv", FakeReply::json(reply));
  // The refusal text repeats a card number. Such text goes into the failed result, and this checks
  // that it does not reach the log with the number intact.
  cloud->replyOnce("POST", "/payments/magensa/v1/referencetransaction/void",
                   FakeReply::text("card 4111111111111111 refused", 400));
  run(MagtekService::sendToGateway("SECRETCRYPTOGRAM", "ref-1", 20, 3));
  run(api.voidTransaction({.referenceMagTranID = "MT-1"}));
  expectNoLogLineHolds({"SECRETCRYPTOGRAM", "4111111111111111"});
}

}  // namespace
