// The order API's answers: flags, reasons, fallbacks, scheduled times, lists by split and party, the
// kiosk's delete and the stored address.
#include "services/http/api_service/order_api/order_api_test_support.h"

namespace {


TEST_F(OrderApiTest, FlagsAreTrueExactlyOn200) {
  // The one-time answers are used up in the order they were queued, so the three unlockOrder()
  // calls meet 200, 204 and 400 in turn. The status decides, not the body: only the first gives
  // true.
  server->replyOnce("GET", "/api/order/unlock", FakeReply::empty(200));
  server->replyOnce("GET", "/api/order/unlock", FakeReply::empty(204));
  server->replyOnce("GET", "/api/order/unlock", FakeReply::text("no", 400));
  EXPECT_TRUE(run(api.unlockOrder()));
  EXPECT_FALSE(run(api.unlockOrder()));
  EXPECT_FALSE(run(api.unlockOrder()));
  server->reply("PATCH", "/v2/order/pickup/ready/*", FakeReply::empty(204));
  EXPECT_FALSE(run(api.markPickupReady("o1")));
  EXPECT_TRUE(alerts.none()) << "204 to a PATCH is not reported";
  // A server failure must not pass for a plain "no", so a 503 throws where the 400 above gave
  // false.
  server->reply("GET", "/api/order/unlock", FakeReply::text("down", 503));
  EXPECT_THROW(run(api.unlockOrder()), HttpError);
}

TEST_F(OrderApiTest, IsValidReadsTheReasonOrNone) {
  server->replyOnce("GET", "/api/order/is-valid", FakeReply::json({{"detailID", "d3"}, {"reason", "Unsent items"}}));
  server->replyOnce("GET", "/api/order/is-valid", FakeReply::empty(204));
  server->replyOnce("GET", "/api/order/is-valid", FakeReply::empty(404));
  server->replyOnce("GET", "/api/order/is-valid", FakeReply::json({{"reason", 5}}));
  // Turns the answer into JSON so that two outcomes stay apart: no answer at all (nullopt) and an
  // answer whose fields are both missing (two nulls).
  auto isValid = [&]() -> std::optional<Json> {
    const std::optional<OrderInvalidResponse> answer = run(api.isValid());
    if (!answer) return std::nullopt;
    return Json{{"detailID", ApiJson::text(answer->detailID)}, {"reason", ApiJson::text(answer->reason)}};
  };
  EXPECT_EQ(isValid(), (Json{{"detailID", "d3"}, {"reason", "Unsent items"}}));
  // A 204 still counts as an answer, just one without detail or reason. The 404 after it gives
  // nullopt.
  EXPECT_EQ(isValid(), (Json{{"detailID", nullptr}, {"reason", nullptr}}));
  EXPECT_EQ(isValid(), std::nullopt);
  // The reason is the number 5 and not text, so the body is rejected rather than converted.
  EXPECT_THROW(isValid(), ApiBodyError);
}

TEST_F(OrderApiTest, CaughtOperationsGiveTheirFallback) {
  server->reply("GET", "/v2/order/prep-time", FakeReply::json({{"value", 15}}));
  EXPECT_EQ(run(api.getPrepTime()), 15);
  // Four different failures end in the same nullopt: a 404, a value sent as the string "15"
  // instead of a number, a lost connection and an HTML page with status 200.
  for (const FakeReply& reply : {FakeReply::empty(404), FakeReply::json({{"value", "15"}}), FakeReply::dropped(),
                                 FakeReply::text("<html></html>", 200, "text/html")}) {
    server->reply("GET", "/v2/order/prep-time", reply);
    EXPECT_EQ(run(api.getPrepTime()), std::nullopt);
  }
  server->reply("GET", "/api/order/reorder/*", FakeReply::dropped());
  EXPECT_EQ(run(api.reorderByOrderId("o1", false, "")), nullptr);
  server->reply("POST", "/v2/order/due-time", FakeReply::text("too late", 400));
  EXPECT_EQ(run(api.setDueTime(DateTime::fromFields(2024, 5, 1, 18, 0), 10)), nullptr);
  server->reply("GET", "/api/order/customer", FakeReply::dropped());
  // The fallback of a list method is an empty list, not null, so the result alone does not tell a
  // lost connection from a customer without orders.
  EXPECT_TRUE(run(api.getOrderHistoryByCustomerId("c1")).isEmpty());
  server->reply("GET", "/api/order/customer", FakeReply::json(Json::array({{{"orderID", "o1"}}})));
  EXPECT_EQ(run(api.getOrderHistoryByCustomerId("c1")).size(), 1);
  // The failures above went through the interceptor: the dropped reorder shows an alert.
  EXPECT_TRUE(alerts.failed.contains("failure.storeNotAnswering"));
}

TEST_F(OrderApiTest, ScheduledSendTime) {
  server->replyOnce("GET", "/api/order/schedule", FakeReply::json({{"orderID", "o1"}, {"sendTime", "2024-05-01T18:00:00.000Z"}}));
  // This answer spells the key orderId and has no sendTime, so it is a malformed body and throws.
  // The 404 after it means no scheduled time and gives nullopt.
  server->replyOnce("GET", "/api/order/schedule", FakeReply::json({{"orderId", "o1"}}));
  server->replyOnce("GET", "/api/order/schedule", FakeReply::empty(404));
  // The last argument marks the fields as UTC, matching the Z at the end of sendTime.
  EXPECT_EQ(run(api.getScheduleOrderTime("o1")), DateTime::fromFields(2024, 5, 1, 18, 0, 0, 0, 0, true));
  EXPECT_THROW(run(api.getScheduleOrderTime("o1")), ApiBodyError);
  EXPECT_EQ(run(api.getScheduleOrderTime("o1")), std::nullopt);
}

TEST_F(OrderApiTest, ListsBySplitAndParty) {
  const Json order = FakeStoreServer::newOrder("o2");
  server->replyOnce("POST", "/v2/order/split/evenly", FakeReply::json(Json::array({order, order})));
  server->replyOnce("POST", "/v2/order/split/evenly", FakeReply::text("Cannot split", 400));
  EXPECT_EQ(run(api.splitEvenly(2)).size(), 2);
  EXPECT_TRUE(run(api.splitEvenly(2)).isEmpty());
  EXPECT_EQ(alerts.failed, QList<QString>{"Cannot split"});

  // The list has to be a bare array: wrapped in an object it is rejected, even when it is empty.
  server->reply("GET", "/api/order/date", FakeReply::json({{"orders", Json::array()}}));
  EXPECT_THROW(run(api.getOrdersByDate("b", "a")), ApiBodyError);
  server->reply("GET", "/api/order/date", FakeReply::json(Json::array({order})));
  EXPECT_EQ(run(api.getOrdersByDate("b", "a")).first()->id, "o2");

  server->replyOnce("GET", "/v2/order/party/*", FakeReply::json({{"id", "p1"}, {"name", "T4"}}));
  server->replyOnce("GET", "/v2/order/party/*", FakeReply::empty(404));
  EXPECT_EQ(run(api.getPartyByOrderId("o1"))->name, "T4");
  EXPECT_EQ(run(api.getPartyByOrderId("o1")), std::nullopt);
}

TEST_F(OrderApiTest, DeleteOrderInTheKioskFailsQuietly) {
  server->reply("POST", "/api/order/void", FakeReply::text("Already paid", 400));
  server->reply("POST", "/api/log/error", FakeReply::empty(200));
  const DeleteOrderRequest request{.orderId = "o1"};
  EXPECT_FALSE(run(api.deleteOrder(request, false)));
  EXPECT_EQ(alerts.failed, QList<QString>{"Already paid"});

  // The api object was built before this switch, so the flavor has to be taken into account when
  // the call is made.
  FlavorUtils::setFlavorForTesting("kiosk_prod");
  // Drops the alert of the first half, so that the final check for none speaks of the kiosk calls
  // alone.
  alerts.failed.clear();
  EXPECT_THROW(run(api.deleteOrder(request, false)), HttpError);
  server->reply("POST", "/api/order/void", FakeReply::empty(204));
  // Here a 204 means success, unlike for markPickupReady(), which gives false for it.
  EXPECT_TRUE(run(api.deleteOrder(request, false)));
  // The checks below say that something did not happen, so late alerts and log requests get the
  // chance to arrive first.
  settle();
  EXPECT_TRUE(alerts.none());
  EXPECT_EQ(server->requests("POST", "/api/log/error").size(), 1) << "only the landscape refusal was logged";
  EXPECT_EQ(server->last("POST", "/api/order/void")->header("pos_id"), "pos-1");
}

TEST_F(OrderApiTest, ClassClientFollowsTheStoredAddress) {
  const OrderApi kept;  // made before the change, like the order state's
  EXPECT_EQ(run(kept.getOrder())->id, "o1");
  FakeStoreServer moved;
  moved.reply("GET", "/api/order", FakeReply::json(FakeStoreServer::newOrder("o2")));
  // From here on the stored address points at the second server. The client has to look it up for
  // each request; an address copied when kept was built would still bring back o1.
  moved.storeAsServerIp();
  EXPECT_TRUE(LocalStorage::setDeviceId(QStringLiteral("pos-9")));
  EXPECT_EQ(run(kept.getOrder())->id, "o2");
  EXPECT_EQ(run(ApiService().order().getOrder())->id, "o2");
  EXPECT_EQ(server->requests("GET", "/api/order").size(), 1);
  ASSERT_EQ(moved.requests("GET", "/api/order").size(), 2);
  EXPECT_EQ(moved.requests().first().header("pos_id"), "pos-9");
}


}  // namespace
