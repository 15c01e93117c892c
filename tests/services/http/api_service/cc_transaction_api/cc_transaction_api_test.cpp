#include "services/http/api_service/cc_transaction_api/cc_transaction_api.h"

#include <cstdlib>
#include <ctime>

#include "services/http/api_service/api_service.h"
#include "services/http/http_test_base.h"
#include "support/scoped_zone.h"
#include "utils/json.h"

namespace {

const Json kStored = {{"POSReferenceNumber", "P-1"}, {"cardType", "VISA"}, {"cardNum", "1111"},
                      {"totalAmount", 23.0},         {"status", "Approved"}, {"RefNum", "R-1"}};

class CcTransactionApiTest : public HttpTestBase {
 protected:
  void storeTerminalType(const QString& type) {
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = type;
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }

  CcTransactionApi api = ApiService().ccTransaction();
};

TEST_F(CcTransactionApiTest, Requests) {
  storeTerminalType("dejavoo");
  server->reply("GET", "/*", FakeReply::json(Json::array()));
  server->reply("POST", "/*", FakeReply::json(kStored));
  const PaymentResponse refunded{.ecrRefNum = "E-5", .transactionNumber = "T-5", .totalAmount = 5, .cardNum = "1111"};
  Json refundBody = refunded.toJson();
  refundBody["POSReferenceNumber"] = "E-5";
  refundBody["creditTerminalType"] = "dejavoo";
  refundBody["RefNum"] = "T-5";

  checkWire({
      {"getOrderCreditCardTransactions", [&] { run(api.getOrderCreditCardTransactions()); }, "GET",
       "/api/creditcard/transactions/order", "", {}},
      {"getCurrentCardOrderCreditCardTransactions", [&] { run(api.getCurrentCardOrderCreditCardTransactions()); }, "GET",
       "/api/creditcard/transactions/card-order", "", {}},
      {"getCardOrderCreditCardTransactions", [&] { run(api.getCardOrderCreditCardTransactions("co 1/2")); }, "GET",
       "/api/creditcard/transactions/card-order/co%201%2F2", "", {}},
      {"getTransactions", [&] { run(api.getTransactions(DateTime::fromFields(2024, 5, 1, 15, 30))); }, "GET",
       "/api/creditcard/transactions/date", "start=2024-05-01+06%3A00%3A00.000&end=2024-05-02+06%3A00%3A00.000", {}},
      {"getUnbatched", [&] { run(api.getUnbatched()); }, "GET", "/v2/creditcard/transactions/unbatched", "", {}},
      {"tipAdjust", [&] { run(api.tipAdjust("P-1", 2.5)); }, "POST", "/v2/creditcard/tip/adjust", "",
       Json{{"transactionID", "P-1"}, {"tip", 2.5}, {"signature", nullptr}}},
      {"markTipAdjusted", [&] { run(api.markTipAdjusted("P-1")); }, "POST", "/api/creditcard/tip/mark-adjusted",
       "transaction_id=P-1", {}},
      {"deleteTransaction", [&] { run(api.deleteTransaction("Ann", "P-1")); }, "POST", "/v2/creditcard/void", "",
       Json{{"staff", "Ann"}, {"transactionID", "P-1"}}},
      {"refund", [&] { run(api.refund("Ann Lee", refunded)); }, "POST", "/api/creditcard/refund", "staff=Ann+Lee",
       refundBody},
      {"signature", [&] { run(api.signature("P-1", "iVBORw0KGgo=")); }, "POST", "/v2/creditcard/signature", "",
       Json{{"transactionID", "P-1"}, {"signature", "iVBORw0KGgo="}}},
      {"batchClose", [&] { run(api.batchClose({"10.0.0.5", "10.0.0.6"}, "Ann")); }, "POST", "/api/creditcard/batch",
       "staff=Ann", Json::array({"10.0.0.5", "10.0.0.6"})},
      {"batchClose none", [&] { run(api.batchClose({}, "Ann")); }, "POST", "/api/creditcard/batch", "staff=Ann",
       Json::array()},
      {"markBatched", [&] { run(api.markBatched("P/1")); }, "POST", "/api/creditcard/batch/P%2F1", "", {}},
  });

  ASSERT_FALSE(server->requests().isEmpty());
  const FakeRequest last = server->requests().last();
  EXPECT_EQ(last.header("content-type"), "application/json");
  EXPECT_EQ(last.header("pos_id"), "pos-1");
  // The refund body keeps the response's thirty keys first, then the three added ones.
  server->clearRequests();
  run(api.refund("Ann", refunded));
  const Json sent = only("POST", "/api/creditcard/refund").json();
  QList<std::string> keys;
  for (auto it = sent.begin(); it != sent.end(); ++it) keys.append(it.key());
  ASSERT_EQ(keys.size(), 33);
  EXPECT_EQ(keys.mid(30), (QList<std::string>{"POSReferenceNumber", "creditTerminalType", "RefNum"}));
  EXPECT_EQ(keys.first(), "message");
  EXPECT_TRUE(sent["signature"].is_null());
}

TEST_F(CcTransactionApiTest, ListsIf200) {
  server->replyOnce("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array({kStored, kStored})));
  server->replyOnce("GET", "/api/creditcard/transactions/order", FakeReply::json({{"message", "No order"}}, 404));
  server->replyOnce("GET", "/api/creditcard/transactions/order", FakeReply::json({{"message", "odd"}}));
  server->replyOnce("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array({{{"cardNum", 1}}})));
  const auto got = run(api.getOrderCreditCardTransactions());
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[0].posReferenceNumber, "P-1");
  EXPECT_EQ(got[0].refNum, "R-1");
  EXPECT_TRUE(run(api.getOrderCreditCardTransactions()).isEmpty());
  EXPECT_THROW(run(api.getOrderCreditCardTransactions()), ApiBodyError);
  EXPECT_THROW(run(api.getOrderCreditCardTransactions()), ApiBodyError);
}

TEST_F(CcTransactionApiTest, ListsWithAnyStatusRefuseAnAnswerThatIsNoList) {
  struct Case {
    const char* name;
    FakeReply reply;
    int count;               // -1: fails
    const char* message;     // the failure's message
  };
  const QList<Case> cases = {
      {"200 list", FakeReply::json(Json::array({kStored})), 1, ""},
      {"404 list", FakeReply::json(Json::array({kStored, kStored}), 404), 2, ""},
      {"404 object", FakeReply::json({{"message", "Terminal unknown"}}, 404), -1, "Terminal unknown"},
      {"400 object without message", FakeReply::json({{"error", 1}}, 400), -1,
       "Request failed with status 400"},
      {"400 text", FakeReply::text("Bad terminal", 400), -1, "Bad terminal"},
      {"200 object", FakeReply::json({{"message", "odd"}}), -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server->reply("GET", "/v2/creditcard/transactions/unbatched", c.reply);
    if (c.count >= 0) {
      EXPECT_EQ(run(api.getUnbatched()).size(), c.count);
      continue;
    }
    try {
      run(api.getUnbatched());
      ADD_FAILURE() << "no failure";
    } catch (const RefusedError& e) {
      EXPECT_EQ(e.message(), c.message);
    } catch (const ApiBodyError&) {
      EXPECT_STREQ(c.message, "") << "a 200 answer that is no list is a broken body";
    }
  }
  server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::text("down", 503));
  EXPECT_THROW(run(api.getUnbatched()), HttpError);
  EXPECT_TRUE(alerts.failed == QList<QString>{"failure.storeFailed"}) << "only the failure is shown; GET answers are not";
}

TEST_F(CcTransactionApiTest, ChangesNeverTurnARefusalIntoATransaction) {
  server->replyOnce("POST", "/v2/creditcard/tip/adjust", FakeReply::json(kStored));
  EXPECT_EQ(run(api.tipAdjust("P-1", 2)).totalAmount, 23.0);

  struct Case {
    const char* name;
    FakeReply reply;
    const char* message;
  };
  for (const Case& c : {Case{"400 object", FakeReply::json({{"message", "Transaction already voided"}}, 400),
                             "Transaction already voided"},
                        Case{"404 empty object", FakeReply::json(Json::object(), 404),
                             "Request failed with status 404"},
                        Case{"409 text", FakeReply::text("Batch is closed", 409), "Batch is closed"},
                        Case{"400 HTML", FakeReply::text("<html>x</html>", 400, "text/html"),
                             "Request failed with status 400"}}) {
    SCOPED_TRACE(c.name);
    server->reply("POST", "/v2/creditcard/void", c.reply);
    try {
      run(api.deleteTransaction("Ann", "P-1"));
      ADD_FAILURE() << "a refusal became a transaction";
    } catch (const RefusedError& e) {
      EXPECT_EQ(e.message(), c.message);
      EXPECT_EQ(e.status(), c.reply.status);
    }
  }
  server->reply("POST", "/v2/creditcard/void", FakeReply::json(Json::array({kStored})));
  EXPECT_THROW(run(api.deleteTransaction("Ann", "P-1")), ApiBodyError);
  server->reply("POST", "/v2/creditcard/void", FakeReply::json({{"totalAmount", "23"}}));
  EXPECT_THROW(run(api.deleteTransaction("Ann", "P-1")), ApiBodyError);
  server->reply("POST", "/v2/creditcard/void", FakeReply::dropped());
  EXPECT_THROW(run(api.deleteTransaction("Ann", "P-1")), HttpError);
  // Refusals of POSTs go through the interceptor's alert.
  EXPECT_TRUE(alerts.failed.contains("Batch is closed"));
}

TEST_F(CcTransactionApiTest, FlagsAndSignature) {
  server->replyOnce("POST", "/api/creditcard/batch", FakeReply::empty(200));
  server->replyOnce("POST", "/api/creditcard/batch", FakeReply::empty(204));
  server->replyOnce("POST", "/api/creditcard/batch", FakeReply::text("no", 400));
  EXPECT_TRUE(run(api.batchClose({}, "Ann")));
  EXPECT_FALSE(run(api.batchClose({}, "Ann")));
  EXPECT_FALSE(run(api.batchClose({}, "Ann")));
  server->reply("POST", "/api/creditcard/batch/*", FakeReply::text("down", 500));
  EXPECT_THROW(run(api.markBatched("P-1")), HttpError);

  // The signature call gives nothing, whatever the answer.
  for (const FakeReply& reply : {FakeReply::empty(200), FakeReply::text("no", 400), FakeReply::text("down", 500),
                                 FakeReply::dropped()}) {
    server->reply("POST", "/v2/creditcard/signature", reply);
    EXPECT_NO_THROW(run(api.signature("P-1", "iVBOR")));
  }
}

TEST_F(CcTransactionApiTest, RefundNeedsTheTerminalSettingAndLogsNoCardData) {
  const PaymentResponse refunded{.ecrRefNum = "E-5",
                                 .signature = "iVBORw0KGgoAAAA",
                                 .cardNum = "4111111111111111",
                                 .nameOnCard = "ANN LEE",
                                 .expDate = "1229"};
  server->reply("POST", "/api/creditcard/refund", FakeReply::json(kStored));
  EXPECT_THROW(run(api.refund("Ann", refunded)), ApiError);
  EXPECT_TRUE(server->requests("POST", "/api/creditcard/refund").isEmpty()) << "nothing is sent without a setting";

  storeTerminalType("pax");
  static QStringList logged;
  logged.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& message) { logged.append(message); });
  const CcTransactionResponse answer = run(api.refund("Ann", refunded));
  qInstallMessageHandler(previous);
  EXPECT_EQ(answer.posReferenceNumber, "P-1");
  EXPECT_EQ(server->last("POST", "/api/creditcard/refund")->json()["nameOnCard"], "ANN LEE");
  const QString all = logged.join('\n');
  EXPECT_TRUE(all.contains("card refund")) << all.toStdString();
  for (const char* secret : {"411111", "ANN LEE", "1229", "iVBOR"}) EXPECT_FALSE(all.contains(secret)) << secret;
}

// Sets TZ for the test's lifetime.
TEST_F(CcTransactionApiTest, BusinessDayStaysSixToSixAcrossDaylightSaving) {
  ScopedZone zone("America/New_York");
  // The zone is in force: the business day that spans the spring-forward change is 23 hours
  // long, the one that spans the fall-back change 25 hours.
  ASSERT_EQ(DateTime::fromFields(2026, 3, 8, 6).microsSince(DateTime::fromFields(2026, 3, 7, 6)), 23LL * 3600 * 1000000);
  ASSERT_EQ(DateTime::fromFields(2026, 11, 1, 6).microsSince(DateTime::fromFields(2026, 10, 31, 6)), 25LL * 3600 * 1000000);
  server->reply("GET", "/api/creditcard/transactions/date", FakeReply::json(Json::array()));
  struct Case {
    DateTime date;
    const char* start;
    const char* end;
  };
  for (const Case& c : {Case{DateTime::fromFields(2026, 3, 7), "2026-03-07 06:00:00.000", "2026-03-08 06:00:00.000"},
                        Case{DateTime::fromFields(2026, 3, 8, 23, 59), "2026-03-08 06:00:00.000", "2026-03-09 06:00:00.000"},
                        Case{DateTime::fromFields(2026, 10, 31, 12), "2026-10-31 06:00:00.000", "2026-11-01 06:00:00.000"},
                        Case{DateTime::fromFields(2026, 11, 1, 1, 30), "2026-11-01 06:00:00.000", "2026-11-02 06:00:00.000"},
                        Case{DateTime::fromFields(2026, 12, 31), "2026-12-31 06:00:00.000", "2027-01-01 06:00:00.000"}}) {
    SCOPED_TRACE(c.start);
    server->clearRequests();
    run(api.getTransactions(c.date));
    const FakeRequest sent = only("GET", "/api/creditcard/transactions/date");
    EXPECT_EQ(sent.query("start"), c.start);
    EXPECT_EQ(sent.query("end"), c.end);
  }
}

}  // namespace
