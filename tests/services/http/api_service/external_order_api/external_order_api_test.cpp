/*
 * Tests the online order board and the calls that move an order to another status. Reading the
 * board fails loudly: a refusal or a malformed answer raises an error, so that it can't be
 * mistaken for a board without orders. Status changes return a flag instead, and throw only when
 * the server breaks down or the connection drops. The error log is scripted in the fixture because
 * failures may be reported there during a call.
 */
#include "services/http/api_service/external_order_api/external_order_api.h"

#include "services/http/api_service/refused_answer_cases.h"
#include "services/http/http_test_base.h"
#include "utils/json.h"

namespace {

class ExternalOrderApiTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    server->reply("POST", "/api/log/error", FakeReply::empty(200));
  }
  // Created directly and not through ApiService, so the tests run with the client this class sets
  // up for itself.
  ExternalOrderApi api;
};

TEST_F(ExternalOrderApiTest, Requests) {
  for (const char* m : {"GET", "PATCH"}) server->reply(m, "/v2/external-order*", FakeReply::json(Json::object()));
  // The key "explaination" goes over the wire with exactly this spelling. Without an explanation
  // it is still sent, as null, and is not left out.
  checkWire({
      {"getOrders", [&] { run(api.getOrders()); }, "GET", "/v2/external-order", "", {}},
      {"markReady", [&] { run(api.markReady()); }, "PATCH", "/v2/external-order/status/ready", "", {}},
      {"markCompleted", [&] { run(api.markCompleted()); }, "PATCH", "/v2/external-order/status/completed", "", {}},
      {"markRejected", [&] { run(api.markRejected("Ann", QStringLiteral("Too busy"))); }, "PATCH",
       "/v2/external-order/status/rejected", "", Json{{"staff", "Ann"}, {"reason", "Too busy"}, {"explaination", nullptr}}},
      {"markRejected explained",
       [&] { run(api.markRejected("Ann", QStringLiteral("Closed"), QStringLiteral("Kitchen down"))); }, "PATCH",
       "/v2/external-order/status/rejected", "",
       Json{{"staff", "Ann"}, {"reason", "Closed"}, {"explaination", "Kitchen down"}}},
      {"markScheduled", [&] { run(api.markScheduled("Ann", 20)); }, "PATCH", "/v2/external-order/status/scheduled", "",
       Json{{"staff", "Ann"}, {"duration", 20}}},
      {"markInprogress", [&] { run(api.markInprogress("Ann", 15)); }, "PATCH", "/v2/external-order/status/inprogress",
       "", Json{{"staff", "Ann"}, {"duration", 15}}},
      {"markCatering", [&] { run(api.markCatering("Ann")); }, "PATCH", "/v2/external-order/status/catering", "",
       Json{{"staff", "Ann"}}},
  });
  // Drops the requests of the table above, so the count of 4 covers just the calls that follow.
  // One of them is markRejected without a reason.
  server->clearRequests();
  run(api.getOrders());
  run(api.markReady());
  run(api.markRejected("Ann"));
  run(api.markScheduled("Ann", 5));
  ASSERT_EQ(server->requests().size(), 4);
  for (const FakeRequest& r : server->requests()) {
    EXPECT_EQ(r.header("pos_id"), "pos-1");
    EXPECT_EQ(r.header("content-type"), "application/json");
  }
}

TEST_F(ExternalOrderApiTest, BoardNeverBecomesEmptyOnARefusal) {
  const Json board = {{"newOrders", Json::array({{{"id", "e1"}, {"platform", "UBER"}, {"itemCount", 3}}})},
                      {"readyOrders", Json::array({{{"id", "e2"}}})}};
  // Used up by the first getOrders, so the board cannot answer for the failure cases further down.
  server->replyOnce("GET", "/v2/external-order", FakeReply::json(board));
  const OnlineOrders got = run(api.getOrders());
  ASSERT_EQ(got.newOrders.size(), 1);
  EXPECT_EQ(got.newOrders[0].platform, "UBER");
  EXPECT_EQ(got.readyOrders.size(), 1);

  // The text in a row is the message the refusal must carry, and nullopt marks failures that have
  // no such message. The message is taken from "message", then from "error", and otherwise names
  // the status. Blank texts count as missing and the rest is trimmed: " Busy " beside error "e"
  // gives "Busy", while "  " beside "Closed" gives "Closed". A board sent with a 400 is refused as
  // well, and the HTML page is not quoted.
  expectFailures(*server, "GET", "/v2/external-order", {
      {"401 JSON message", FakeReply::json({{"message", "Terminal not registered"}}, 401), "Terminal not registered"},
      {"404 empty object", FakeReply::json(Json::object(), 404), "Request failed with status 404"},
      {"400 board", FakeReply::json(board, 400), "Request failed with status 400"},
      {"404 empty", FakeReply::empty(404), "Request failed with status 404"},
      {"409 JSON error", FakeReply::json({{"error", "Board is locked"}}, 409), "Board is locked"},
      {"400 JSON message before error", FakeReply::json({{"error", "e"}, {"message", " Busy "}}, 400), "Busy"},
      {"400 blank message, then error", FakeReply::json({{"message", "  "}, {"error", "Closed"}}, 400), "Closed"},
      {"404 HTML page", FakeReply::text("<html>Not Found</html>", 404, "text/html"), "Request failed with status 404"},
      {"200 array", FakeReply::json(Json::array()), std::nullopt},
      {"200 wrong kinds", FakeReply::json({{"newOrders", {{"id", 5}}}}), std::nullopt},
      {"500", FakeReply::text("boom", 500), std::nullopt},
      {"dropped", FakeReply::dropped(), std::nullopt},
  }, [&] { run(api.getOrders()); });
}

TEST_F(ExternalOrderApiTest, StatusChangesAreFlags) {
  // Five answers, consumed in order by the five calls below. Only the 200 counts as done; the 204
  // and the 400 give false, and the 503 and the dropped connection throw.
  server->replyOnce("PATCH", "/v2/external-order/status/ready", FakeReply::empty(200));
  server->replyOnce("PATCH", "/v2/external-order/status/ready", FakeReply::empty(204));
  server->replyOnce("PATCH", "/v2/external-order/status/ready", FakeReply::text("Order is not locked", 400));
  server->replyOnce("PATCH", "/v2/external-order/status/ready", FakeReply::empty(503));
  server->replyOnce("PATCH", "/v2/external-order/status/ready", FakeReply::dropped());
  EXPECT_TRUE(run(api.markReady()));
  EXPECT_FALSE(run(api.markReady()));
  EXPECT_FALSE(run(api.markReady()));
  EXPECT_THROW(run(api.markReady()), HttpError);
  EXPECT_THROW(run(api.markReady()), HttpError);
  EXPECT_EQ(alerts.failed.first(), "Order is not locked") << "the class client carries the interceptor";
  // The first alert is the text of the 400, so the 204 before it raised none. The other two belong
  // to the 503 and the dropped connection.
  EXPECT_EQ(alerts.failed.size(), 3);
}

}  // namespace
