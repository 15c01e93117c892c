#include "services/http/api_service/order_api/order_api.h"

#include "services/http/api_service/api_result.h"
#include "services/http/api_service/api_service.h"
#include "services/http/http_test_base.h"
#include "utils/json.h"

namespace {

class OrderApiTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    answerWithOrder();
  }

  OrderApi api = ApiService().order();
};

TEST_F(OrderApiTest, LifecycleAndLockingRequests) {
  CreateOrderRequest create;
  create.staff = "Ann";
  create.orderType = "to go";
  create.guests = 2;
  const DeleteOrderRequest wrongTable{.orderId = "o1", .voidBy = "Ann", .authorizedBy = "Mgr", .voidReason = "Wrong table"};
  const DeleteOrderRequest customerLeft{
      .orderId = "o1", .voidBy = "Ann", .authorizedBy = "Ann", .voidReason = "Customer left"};
  checkWire({
      {"getOrder", [&] { run(api.getOrder()); }, "GET", "/api/order", "", {}},
      {"getOrderById", [&] { run(api.getOrderById("o/1")); }, "GET", "/api/order/o%2F1", "", {}},
      {"lockOrderById", [&] { run(api.lockOrderById("o1")); }, "GET", "/api/order/lock/o1", "", {}},
      {"unlockOrder", [&] { run(api.unlockOrder()); }, "GET", "/api/order/unlock", "", {}},
      {"createOrder", [&] { run(api.createOrder(create)); }, "POST", "/api/order",
       "staff=Ann&order_type=to+go&guests=2&terminal&table_name&customer_id&customer_name&customer_phone"
       "&customer_address&delivery_fee=0.0",
       {}},
      {"holdOrder", [&] { run(api.holdOrder()); }, "GET", "/api/order/hold", "", {}},
      {"reopenOrder", [&] { run(api.reopenOrder()); }, "POST", "/api/order/reopen", "", {}},
      {"voidOrder", [&] { run(api.voidOrder(wrongTable, true)); }, "POST", "/api/order/void",
       "order_id=o1&void_by=Ann&authorized_by=Mgr&void_reason=Wrong+table&print=true", {}},
      {"deleteOrder",
       [&] { run(api.deleteOrder(customerLeft, false)); },
       "POST", "/api/order/void", "order_id=o1&void_by=Ann&authorized_by=Ann&void_reason=Customer+left&print=false", {}},
      {"isValid", [&] { run(api.isValid()); }, "GET", "/api/order/is-valid", "", {}},
      {"getSeqNumber", [&] { run(api.getSeqNumber()); }, "GET", "/v2/order/sequence-number", "", {}},
      {"incrementPrintCount", [&] { run(api.incrementPrintCount("o1")); }, "POST", "/v2/order/print", "",
       Json{{"orderID", "o1"}}},
      {"tracking", [&] { run(api.tracking("T9")); }, "POST", "/v2/order/tracking", "", Json{{"trackingNumber", "T9"}}},
      {"markPickupReady", [&] { run(api.markPickupReady("o1")); }, "PATCH", "/v2/order/pickup/ready/o1", "", {}},
      {"reorderByOrderId", [&] { run(api.reorderByOrderId("o1", true, "Ann")); }, "GET", "/api/order/reorder/o1",
       "staff=Ann&remark=true", {}},
      {"setStaff", [&] { run(api.setStaff("Ann Lee")); }, "POST", "/api/order/staff", "staff=Ann+Lee", {}},
      {"getSimpleOrder", [&] { run(api.getSimpleOrder("o1")); }, "GET", "/v2/order/simple/o1", "", {}},
  });
}

TEST_F(OrderApiTest, OrderChangeRequests) {
  const Json payment = {{"totalAmount", 50.0},        {"cardNum", "************1111"}, {"cardType", "VISA"},
                        {"ecrRefNum", "E1"},          {"transactionNumber", "T-1"},    {"terminalIP", "10.0.0.9"},
                        {"terminalPort", "10009"},    {"nameOnCard", "A LEE"}};
  OrderAuthRequest auth{.payment = *PaymentResponse::fromJson(payment), .customerName = "Ann", .transactionNum = "T-77"};
  const OrderDiscountRequest discount{.staff = "Ann", .discountName = "Happy hour", .discountType = "percent", .value = 10.5};
  const OrderCustomerRequest customer{.customerId = "c1", .name = "Ann Lee", .phone = "555"};
  const OrderSurchargeRequest surcharge{.staff = "Ann", .surchargeName = "Late night", .surchargeType = "fixed", .value = 2};
  const DateTime localDue = DateTime::fromFields(2024, 5, 1, 18, 30, 45, 250);
  const DateTime utcDue = DateTime::fromFields(2024, 5, 1, 18, 30, 45, 250, 0, true);
  checkWire({
      {"setOrderType", [&] { run(api.setOrderType("bar")); }, "POST", "/v2/order/order-type", "",
       Json{{"orderType", "bar"}, {"tableName", nullptr}}},
      {"setTips", [&] { run(api.setTips(5)); }, "POST", "/api/order/tips", "tips=5.0", {}},
      {"setDiscount", [&] { run(api.setDiscount(discount)); }, "POST",
       "/api/order/discount", "staff=Ann&discount_name=Happy+hour&discount_type=percent&value=10.5", {}},
      {"setComp", [&] { run(api.setComp("Ann")); }, "POST", "/api/order/discount/comp", "staff=Ann&comp_name=Comp+Order", {}},
      {"setNote", [&] { run(api.setNote("no ice & lemon = 2 #5")); }, "POST", "/api/order/note",
       "note=no+ice+%26+lemon+%3D+2+%235", {}},
      {"setGuestNumber", [&] { run(api.setGuestNumber(4)); }, "POST", "/api/order/guests", "guests=4", {}},
      {"setTaxExempt", [&] { run(api.setTaxExempt("TX-1")); }, "POST", "/api/order/tax-exempt", "tax_id=TX-1", {}},
      {"setCustomerDetails", [&] { run(api.setCustomerDetails(customer)); }, "POST",
       "/api/order/customer", "customer_id=c1&name=Ann+Lee&phone=555&address", {}},
      {"setDeliveryFee", [&] { run(api.setDeliveryFee(3.5)); }, "POST", "/api/order/delivery-fee", "delivery_fee=3.5", {}},
      {"setDueTime", [&] { run(api.setDueTime(localDue, 20)); }, "POST", "/v2/order/due-time", "",
       Json{{"dueTime", "2024-05-01T18:30:00.000"}, {"prepMinutes", 20}}},
      {"updateDueTime", [&] { run(api.updateDueTime(utcDue, 20)); }, "POST", "/v2/order/due-time", "",
       Json{{"dueTime", "2024-05-01T18:30:45.250Z"}, {"prepMinutes", 20}}},
      {"getPrepTime", [&] { run(api.getPrepTime()); }, "GET", "/v2/order/prep-time", "", {}},
      {"getScheduleOrderTime", [&] { run(api.getScheduleOrderTime("o1")); }, "GET", "/api/order/schedule", "order_id=o1", {}},
      {"setSurcharge", [&] { run(api.setSurcharge(surcharge)); }, "POST", "/v2/order/surcharge", "",
       Json{{"staff", "Ann"}, {"surchargeName", "Late night"}, {"surchargeType", "fixed"}, {"value", 2.0}}},
      {"setAuth", [&] { run(api.setAuth(auth)); }, "POST", "/v2/order/bar-tab-auth", "",
       Json{{"authorizedAmount", 50.0},
            {"authorizedCardNum", "************1111"},
            {"authorizedCardType", "VISA"},
            {"ecrRefNum", "E1"},
            {"transactionNum", "T-77"},
            {"terminalIp", "10.0.0.9"},
            {"terminalPort", "10009"},
            {"customerName", "Ann"}}},
      {"clearAuth", [&] { run(api.clearAuth()); }, "POST", "/v2/order/bar-tab-auth", "", Json::object()},
      {"setSeats", [&] { run(api.setSeats()); }, "POST", "/v2/order/order-by-seat", "", {}},
  });
  server->clearRequests();
  run(api.clearAuth());
  EXPECT_EQ(only("POST", "/v2/order/bar-tab-auth").body, "{}");
}

TEST_F(OrderApiTest, LineBatchRequests) {
  const QList<UpdateDetailRequest> lines{{.itemID = "d1", .itemType = "detail"}, {.itemID = "m1", .itemType = "modifier"}};
  const Json array = Json::array({lines[0].toJson(), lines[1].toJson()});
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
  const DateTime start = DateTime::fromFields(2024, 5, 1, 6, 0);
  const DateTime end = DateTime::fromFields(2024, 5, 2, 6, 0);
  const Json transferWire = {{"transferOrderID", "o2"}, {"transferedItems", {"d1"}}, {"receivedItems", Json::array()}};
  const OrderTransferDetailRequest transfer{.transferOrderID = "o2", .transferedItems = {"d1"}};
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
    std::optional<QString> if200;  // "" for null
    std::optional<QString> any;    // nullopt: raises ApiBodyError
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
    server->clearScripts();
    server->reply("GET", "/api/order", c.reply);
    server->reply("GET", "/api/order/lock/*", c.reply);
    if (c.if200) {
      const Order::Ptr got = run(api.getOrder());
      EXPECT_EQ(got ? got->id : QString(), *c.if200);
    } else {
      EXPECT_THROW(run(api.getOrder()), ApiBodyError);
    }
    if (c.any) {
      EXPECT_EQ(run(api.lockOrderById("o9"))->id, *c.any);
    } else {
      EXPECT_THROW(run(api.lockOrderById("o9")), ApiBodyError);
    }
  }
  EXPECT_TRUE(alerts.none()) << "GET answers are never reported";
}

TEST_F(OrderApiTest, FlagsAreTrueExactlyOn200) {
  server->replyOnce("GET", "/api/order/unlock", FakeReply::empty(200));
  server->replyOnce("GET", "/api/order/unlock", FakeReply::empty(204));
  server->replyOnce("GET", "/api/order/unlock", FakeReply::text("no", 400));
  EXPECT_TRUE(run(api.unlockOrder()));
  EXPECT_FALSE(run(api.unlockOrder()));
  EXPECT_FALSE(run(api.unlockOrder()));
  server->reply("PATCH", "/v2/order/pickup/ready/*", FakeReply::empty(204));
  EXPECT_FALSE(run(api.markPickupReady("o1")));
  EXPECT_TRUE(alerts.none()) << "204 to a PATCH is not reported";
  server->reply("GET", "/api/order/unlock", FakeReply::text("down", 503));
  EXPECT_THROW(run(api.unlockOrder()), HttpError);
}

TEST_F(OrderApiTest, IsValidReadsTheReasonOrNone) {
  server->replyOnce("GET", "/api/order/is-valid", FakeReply::json({{"detailID", "d3"}, {"reason", "Unsent items"}}));
  server->replyOnce("GET", "/api/order/is-valid", FakeReply::empty(204));
  server->replyOnce("GET", "/api/order/is-valid", FakeReply::empty(404));
  server->replyOnce("GET", "/api/order/is-valid", FakeReply::json({{"reason", 5}}));
  auto isValid = [&]() -> std::optional<Json> {
    const std::optional<OrderInvalidResponse> answer = run(api.isValid());
    if (!answer) return std::nullopt;
    return Json{{"detailID", ApiJson::text(answer->detailID)}, {"reason", ApiJson::text(answer->reason)}};
  };
  EXPECT_EQ(isValid(), (Json{{"detailID", "d3"}, {"reason", "Unsent items"}}));
  EXPECT_EQ(isValid(), (Json{{"detailID", nullptr}, {"reason", nullptr}}));
  EXPECT_EQ(isValid(), std::nullopt);
  EXPECT_THROW(isValid(), ApiBodyError);
}

TEST_F(OrderApiTest, CaughtOperationsGiveTheirFallback) {
  server->reply("GET", "/v2/order/prep-time", FakeReply::json({{"value", 15}}));
  EXPECT_EQ(run(api.getPrepTime()), 15);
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
  EXPECT_TRUE(run(api.getOrderHistoryByCustomerId("c1")).isEmpty());
  server->reply("GET", "/api/order/customer", FakeReply::json(Json::array({{{"orderID", "o1"}}})));
  EXPECT_EQ(run(api.getOrderHistoryByCustomerId("c1")).size(), 1);
  // The failures above went through the interceptor: the dropped reorder shows an alert.
  EXPECT_TRUE(alerts.failed.contains("Connection closed by the server"));
}

TEST_F(OrderApiTest, ScheduledSendTime) {
  server->replyOnce("GET", "/api/order/schedule", FakeReply::json({{"orderID", "o1"}, {"sendTime", "2024-05-01T18:00:00.000Z"}}));
  server->replyOnce("GET", "/api/order/schedule", FakeReply::json({{"orderId", "o1"}}));
  server->replyOnce("GET", "/api/order/schedule", FakeReply::empty(404));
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

  FlavorUtils::setFlavorForTesting("kiosk_prod");
  alerts.failed.clear();
  EXPECT_THROW(run(api.deleteOrder(request, false)), HttpError);
  server->reply("POST", "/api/order/void", FakeReply::empty(204));
  EXPECT_TRUE(run(api.deleteOrder(request, false)));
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
  moved.storeAsServerIp();
  EXPECT_TRUE(LocalStorage::setDeviceId(QStringLiteral("pos-9")));
  EXPECT_EQ(run(kept.getOrder())->id, "o2");
  EXPECT_EQ(run(ApiService().order().getOrder())->id, "o2");
  EXPECT_EQ(server->requests("GET", "/api/order").size(), 1);
  ASSERT_EQ(moved.requests("GET", "/api/order").size(), 2);
  EXPECT_EQ(moved.requests().first().header("pos_id"), "pos-9");
}

}  // namespace
