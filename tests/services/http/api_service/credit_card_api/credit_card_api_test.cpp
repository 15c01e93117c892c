/*
 * Checks the card calls on three points: what they send, that answers such as 400 and 404 come
 * back whole for the caller to judge, and that a 502 throws. None of these outcomes may raise an
 * alert or write to the error log. The device id and the server address come from stored settings,
 * so a test stores them before it creates the API object.
 */
#include "services/http/api_service/credit_card_api/credit_card_api.h"

#include "services/http/api_service/api_service.h"
#include "services/http/http_test_base.h"
#include "utils/json.h"

namespace {

class CreditCardApiTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    // Must come after the base set-up and before an API object is made. T7 then shows up in three
    // places: the query as terminal_ip=T7, the void body as staff "sunmi-T7", and the pos_id
    // header.
    EXPECT_TRUE(LocalStorage::setDeviceId(QStringLiteral("T7")));
  }
};

TEST_F(CreditCardApiTest, Requests) {
  server->reply("GET", "/*", FakeReply::json(Json::array()));
  server->reply("POST", "/*", FakeReply::empty(200));
  const CreditCardApi api = ApiService().creditCard();
  checkWire({
      {"getUnbatchedTransactions", [&] { run(api.getUnbatchedTransactions()); }, "GET",
       "/v2/creditcard/transactions/unbatched", "terminal_ip=T7", {}},
      {"voidTransaction", [&] { run(api.voidTransaction("P-1")); }, "POST", "/v2/creditcard/void", "",
       Json{{"transactionID", "P-1"}, {"staff", "sunmi-T7"}}},
      {"batchTransaction", [&] { run(api.batchTransaction("P-1")); }, "POST", "/v2/creditcard/batch/reference", "",
       Json{{"transactionID", "P-1"}, {"markTipsCaptured", true}}},
  });
  const FakeRequest last = *server->last("POST", "/v2/creditcard/batch/reference");
  EXPECT_EQ(last.header("pos_id"), "T7");
  EXPECT_EQ(last.header("content-type"), "application/json");
}

TEST_F(CreditCardApiTest, HandsAnswersBackWholeWithoutAlertsOrLog) {
  server->reply("POST", "/v2/creditcard/void", FakeReply::text("Already voided", 400));
  const HttpResponse refused = run(CreditCardApi().voidTransaction("P-1"));
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.body, "Already voided");
  // An error status does not hide the body: the 404 is handed back with its one-element list still
  // readable.
  server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::json(Json::array({{{"RefNum", "77"}}}), 404));
  const HttpResponse missing = run(CreditCardApi().getUnbatchedTransactions());
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.jsonArray().size(), 1u);

  server->reply("POST", "/v2/creditcard/batch/reference", FakeReply::text("down", 502));
  EXPECT_THROW(run(CreditCardApi().batchTransaction("P-1")), HttpError);
  // The checks below prove that something did not happen, so a late log request must first get the
  // time to arrive.
  settle();
  EXPECT_TRUE(alerts.none());
  EXPECT_TRUE(server->requests("POST", "/api/log/error").isEmpty());
}

TEST_F(CreditCardApiTest, EachInstanceTakesTheCurrentDeviceAndAddress) {
  FakeStoreServer moved;
  moved.reply("GET", "/*", FakeReply::json(Json::array()));
  // From here the stored address points to the second server. An object created afterwards must
  // take both this address and device T8, and the fixture's own server must see no request.
  moved.storeAsServerIp();
  EXPECT_TRUE(LocalStorage::setDeviceId(QStringLiteral("T8")));
  run(CreditCardApi().getUnbatchedTransactions());
  ASSERT_EQ(moved.requests().size(), 1);
  EXPECT_EQ(moved.requests().first().query("terminal_ip"), "T8");
  EXPECT_EQ(moved.requests().first().header("pos_id"), "T8");
  EXPECT_TRUE(server->requests().isEmpty());
}

}  // namespace
