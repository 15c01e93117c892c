// The order API's line batches, lists, splits, transfers and history requests, and the results that
// need a real order.
#include "services/http/api_service/order_api/order_api_test_support.h"

#include "services/http/api_service/refused_answer.h"

namespace {


// These calls share one body format, a JSON array with an entry per line in the order given, and
// differ in path and method. Some paths do not match the method name: updateWeights goes to "ptn"
// and assignItemToSeat to "seats".
TEST_F(OrderApiTest, LineBatchRequests) {
  const QList<UpdateDetailRequest> lines{{.itemID = "d1", .itemType = "detail"}, {.itemID = "m1", .itemType = "modifier"}};
  // Built with the same toJson the calls can use, so this table proves the array form and the
  // order of the lines but not the key names. The combo modifier row spells out its keys by hand.
  const Json array = Json::array({lines[0].toJson(), lines[1].toJson()});
  // A single request, yet it goes to the same path as deleteItems and is wrapped in an array of
  // one. The parent id "d1,c1" is one string and is sent with its comma unchanged.
  const DeleteComboModifierItemRequest comboModifier{
      .deletedBy = "Ann", .deleteReason = "Not a right one", .itemID = "42", .itemType = "combo_modifier", .detailParentID = "d1,c1"};
  checkWire({
      {"updatePosComps", [&] { run(api.updatePosComps(lines)); }, "PATCH", "/v2/order/update/comps", "", array},
      {"updatePosDiscounts", [&] { run(api.updatePosDiscounts(lines)); }, "PATCH", "/v2/order/update/discounts", "", array},
      {"updatePosSurcharges", [&] { run(api.updatePosSurcharges(lines)); }, "PATCH", "/v2/order/update/surcharges", "", array},
      {"updatePosNotes", [&] { run(api.updatePosNotes(lines)); }, "PATCH", "/v2/order/update/notes", "", array},
      {"updatePrices", [&] { run(api.updatePrices(lines)); }, "PATCH", "/v2/order/update/prices", "", array},
      {"updateQuantities", [&] { run(api.updateQuantities(lines)); }, "PATCH", "/v2/order/update/quantities", "", array},
      {"updateWeights", [&] { run(api.updateWeights(lines)); }, "PATCH", "/v2/order/update/ptn", "", array},
      {"assignItemToSeat", [&] { run(api.assignItemToSeat(lines)); }, "PATCH", "/v2/order/update/seats", "", array},
      {"deleteItems", [&] { run(api.deleteItems(lines)); }, "DELETE", "/v2/order/delete/items", "", array},
      {"deleteComboModifierItem", [&] { run(api.deleteComboModifierItem(comboModifier)); }, "DELETE",
       "/v2/order/delete/items", "",
       Json::array({Json{{"deletedBy", "Ann"}, {"deleteReason", "Not a right one"}, {"itemID", "42"},
                         {"itemType", "combo_modifier"}, {"detailParentID", "d1,c1"}}})},
  });
}

TEST_F(OrderApiTest, ListSplitTransferAndHistoryRequests) {
  // DateTime arguments are written with a space between date and time, which the query encoding
  // turns into a plus: 6:00 on May 1 becomes 2024-05-01+06%3A00%3A00.000. No zone is attached.
  const DateTime start = DateTime::fromFields(2024, 5, 1, 6, 0);
  const DateTime end = DateTime::fromFields(2024, 5, 2, 6, 0);
  // The request below sets no receivedItems, and the key must still be sent, as an empty list.
  const Json transferWire = {{"transferOrderID", "o2"}, {"transferedItems", {"d1"}}, {"receivedItems", Json::array()}};
  const OrderTransferDetailRequest transfer{.transferOrderID = "o2", .transferedItems = {"d1"}};
  // Mind the argument order of getOrdersByDate: the end comes first, so ("b", "a") is sent as
  // start=a&end=b. Its texts go out as given, with the T kept, and search is present even when
  // empty. splitItems keeps each inner list as an array of its own under "splits". combineOrder
  // takes one name and sends it as both combinedBy and authorizedBy.
  checkWire({
      {"getSimpleOrders", [&] { run(api.getSimpleOrders(start, end)); }, "GET", "/api/order/date",
       "start=2024-05-01+06%3A00%3A00.000&end=2024-05-02+06%3A00%3A00.000&search=", {}},
      {"getSimpleScheduledOrders", [&] { run(api.getSimpleScheduledOrders(start, end)); }, "GET", "/v3/order/scheduled",
       "start=2024-05-01+06%3A00%3A00.000&end=2024-05-02+06%3A00%3A00.000&search=", {}},
      {"getOrdersByDate", [&] { run(api.getOrdersByDate("2024-05-02T06:00:00.000", "2024-05-01T06:00:00.000")); }, "GET",
       "/api/order/date", "start=2024-05-01T06%3A00%3A00.000&end=2024-05-02T06%3A00%3A00.000&search=", {}},
      {"getOrdersByDate with search", [&] { run(api.getOrdersByDate("b", "a", QStringLiteral("Ann"))); }, "GET",
       "/api/order/date", "start=a&end=b&search=Ann", {}},
      {"getOrdersInParty", [&] { run(api.getOrdersInParty("p1")); }, "GET", "/v2/order/orders-in-party/p1", "", {}},
      {"getPartyByOrderId", [&] { run(api.getPartyByOrderId("o1")); }, "GET", "/v2/order/party/o1", "", {}},
      {"getSplitOrders", [&] { run(api.getSplitOrders("g1")); }, "GET", "/v2/order/split/g1", "", {}},
      {"splitCustom", [&] { run(api.splitCustom({10, 5.25})); }, "POST", "/v2/order/split/custom", "", Json::array({10.0, 5.25})},
      {"splitItems",
       [&] { run(api.splitItems({{SplitItemRequest{.id = "a", .splits = 1}}, {SplitItemRequest{.id = "b", .splits = 2}}})); }, "POST",
       "/v2/order/split/item", "",
       Json{{"splits", Json::array({Json::array({Json{{"id", "a"}, {"splits", 1}}}),
                                    Json::array({Json{{"id", "b"}, {"splits", 2}}})})}}},
      {"splitSeat", [&] { run(api.splitSeat()); }, "POST", "/v2/order/split/seat", "", {}},
      {"splitEvenly", [&] { run(api.splitEvenly(3)); }, "POST", "/v2/order/split/evenly", "", Json{{"splitCount", 3}}},
      {"combineOrder", [&] { run(api.combineOrder({"o1", "o2"}, "Ann")); }, "POST", "/v2/order/combine", "",
       Json{{"orderIds", {"o1", "o2"}}, {"combinedBy", "Ann"}, {"authorizedBy", "Ann"}}},
      {"transferItems", [&] { run(api.transferItems(transfer)); }, "POST", "/v2/order/transfer-items", "", transferWire},
      {"transferBarItems", [&] { run(api.transferBarItems(transfer)); }, "POST", "/v2/order/bar-tab-transfer-items", "",
       transferWire},
      {"getOrderHistoryByCustomerId", [&] { run(api.getOrderHistoryByCustomerId("c1")); }, "GET", "/api/order/customer",
       "customer_id=c1", {}},
  });
}

// --- results ------------------------------------------------------------------

TEST_F(OrderApiTest, OrderResultsNeedARealOrder) {
  const Json order = FakeStoreServer::newOrder("o9");
  const struct {
    const char* name;
    FakeReply reply;
    // The two columns hold the expected id for getOrder and for the lock. In this one, an empty
    // text and nullopt are different things: "" stands for a null result, nullopt for an
    // ApiBodyError.
    std::optional<QString> if200;  // "" for null
    std::optional<QString> any;    // nullopt: raises ApiBodyError (a lock refused: RefusedError)
  } cases[] = {
      {"200 order", FakeReply::json(order), "o9", "o9"},
      {"204", FakeReply::empty(204), "", std::nullopt},
      {"400 refusal text", FakeReply::text("You have no permission for this order", 400), "", std::nullopt},
      {"200 HTML page", FakeReply::text("<html>Bad gateway</html>", 200, "text/html"), std::nullopt, std::nullopt},
      {"200 truncated", FakeReply::text(R"({"id":"o9","seatList":[)", 200, "application/json"), std::nullopt, std::nullopt},
      {"200 array", FakeReply::json(Json::array({order})), std::nullopt, std::nullopt},
      {"200 empty object", FakeReply::json(Json::object()), std::nullopt, std::nullopt},
      {"200 wrong kinds", FakeReply::json({{"id", "o9"}, {"seatList", "none"}}), std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the scripts of the previous row and of the set-up, so nothing but this row's answer
    // can be served.
    server->clearScripts();
    server->reply("GET", "/api/order", c.reply);
    server->reply("GET", "/api/order/lock/*", c.reply);
    if (c.if200) {
      const Order::Ptr got = run(api.getOrder());
      // A null order is turned into an empty id, which lets one comparison cover both the "o9" row
      // and the null rows.
      EXPECT_EQ(got ? got->id : QString(), *c.if200);
    } else {
      EXPECT_THROW(run(api.getOrder()), ApiBodyError);
    }
    // Only the first row has a value here, so the result can be used without a null check. The
    // next branch goes by the row's name: a name starting with "400" expects RefusedError, so
    // renaming a row can change what is tested.
    if (c.any) {
      EXPECT_EQ(run(api.lockOrderById("o9"))->id, *c.any);
    } else if (QByteArray(c.name).startsWith("400")) {
      // A refused lock is the store's refusal, in its words, never a body that does not read.
      EXPECT_THROW(run(api.lockOrderById("o9")), RefusedError);
    } else {
      // Left for the 204 and for the 200 answers without a readable order. A lock answered with an
      // empty 204 is a failure, since the caller needs the locked order itself.
      EXPECT_THROW(run(api.lockOrderById("o9")), ApiBodyError);
    }
  }
  EXPECT_TRUE(alerts.none()) << "GET answers are never reported";
}

}  // namespace
