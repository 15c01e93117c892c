#include "services/store/order/order_service_test_support.h"

namespace {


TEST_F(OrderServiceTest, EachOperationMakesItsOneRequest) {
  openOrder(twoSeats());
  const OrderDetail::Ptr d1 = stateLine("d1");
  answerWithOrder("o1");
  const DateTime due = DateTime::fromFields(2026, 12, 15, 18, 30);
  checkWire({
      {"getOrderById without lock", [&] { run(service->getOrderById("o1", false)); }, "GET", "/api/order/o1", "", std::nullopt},
      {"getOrderFromVesk", [&] { run(service->getOrderFromVesk()); }, "GET", "/api/order", "", std::nullopt},
      {"addItem", [&] { run(service->addItem(soup())); }, "POST", "/v3/details", "",
       Json{{"staff", "Ann"}, {"menuId", 1}, {"itemId", 11}, {"priceOverride", 0.0}, {"weight", 0.0}, {"seat", 0},
            {"ignoreGroupProductSetting", false}, {"name", nullptr}, {"quantity", nullptr}, {"index", nullptr}}},
      {"setQuantity (hand-held)",
       [&] {
         orderLines()->setState({d1});
         run(service->setQuantity(3));
       }, "POST", "/api/details/quantity",
       "detail_id=d1&quantity=3", std::nullopt},
      {"setNote (hand-held)", [&] { run(service->setNote("d1", "no ice")); }, "PATCH", "/v2/order/update/notes", "",
       Json::array({Json{{"itemID", "d1"}, {"itemType", "detail"}, {"note", "no ice"}, {"price", 0.0}}})},
      {"trackingNumber", [&] { run(service->trackingNumber("TN-1")); }, "POST", "/v2/order/tracking", "",
       Json{{"trackingNumber", "TN-1"}}},
      {"holdOrder", [&] { run(service->holdOrder()); }, "GET", "/api/order/hold", "", std::nullopt},
      {"combineOrder", [&] { run(service->combineOrder({"o2", "o3"})); }, "POST", "/v2/order/combine", "",
       Json{{"orderIds", {"o2", "o3"}}, {"combinedBy", "Ann"}, {"authorizedBy", "Ann"}}},
      {"isValidOrder", [&] { run(service->isValidOrder()); }, "GET", "/api/order/is-valid", "", std::nullopt},
      {"setTip", [&] { run(service->setTip(2.5)); }, "POST", "/api/order/tips", "tips=2.5", std::nullopt},
      {"assignStaff", [&] { run(service->assignStaff("Bob")); }, "POST", "/api/order/staff", "staff=Bob", std::nullopt},
      {"getPrepTime", [&] { run(service->getPrepTime()); }, "GET", "/v2/order/prep-time", "", std::nullopt},
      {"getOrdersByDate", [&] { run(service->getOrdersByDate("2026-12-01", "2026-12-02", QString("Kim"))); }, "GET",
       "/api/order/date", "start=2026-12-01&end=2026-12-02&search=Kim", std::nullopt},
      {"OrderService2::getOrder by id", [] { run(OrderService2::getOrder("o2")); }, "GET", "/api/order/o2", "",
       std::nullopt},
      {"OrderService2::getOrder locked", [] { run(OrderService2::getOrder("")); }, "GET", "/api/order", "",
       std::nullopt},
      {"OrderService2::subscribeToOrder", [] { run(OrderService2::subscribeToOrder("o2")); }, "GET",
       "/api/order/lock/o2", "", std::nullopt},
      {"OrderService2::voidOrder", [] { run(OrderService2::voidOrder("o2", "Bob", "double entry")); }, "POST",
       "/api/order/void", "order_id=o2&void_by=Bob&authorized_by=Bob&void_reason=double+entry&print=true",
       std::nullopt},
      {"OrderService2::updateDueTime", [&] { run(OrderService2::updateDueTime(due, 15)); }, "POST",
       "/v2/order/due-time", "", Json{{"dueTime", due.toIso().toStdString()}, {"prepMinutes", 15}}},
  });
}

TEST_F(OrderServiceTest, CreateOrderCarriesTheSignedInStaffAndIsMirrored) {
  CreateOrderRequest request;
  request.orderType = QStringLiteral("to go");
  const Order::Ptr created = run(service->createOrder(request));
  const FakeRequest post = only("POST", "/api/order");
  EXPECT_EQ(post.query("staff"), QString("Ann"));
  EXPECT_EQ(post.query("order_type"), QString("to go"));
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(service->state()->id, created->id);
  EXPECT_FALSE(created->id.isEmpty());
}

TEST_F(OrderServiceTest, WhatEachFetchLeavesInTheState) {
  struct Row {
    const char* name;
    std::function<void()> script;
    std::function<void()> call;
    QString stateId;  // the state's id afterwards
    std::optional<QString> tracking;
  };
  const QList<Row> rows = {
      {"getOrderById of an order the store server lacks keeps the state", [] {},
       [this] { EXPECT_EQ(run(service->getOrderById("nope", false)), nullptr); }, "o1", std::nullopt},
      {"getOrderById of another order makes it the state", [this] { server->putOrder(serviceOrder("o2")); },
       [this] { EXPECT_NE(run(service->getOrderById("o2", false)), nullptr); }, "o2", std::nullopt},
      {"getOrderFromVesk with no locked order answers none and keeps the state",
       [this] {
         server->reply("GET", "/api/order", FakeReply::json({{"message", "none"}}, 404));
       },
       [this] { EXPECT_EQ(run(service->getOrderFromVesk()), nullptr); }, "o1", std::nullopt},
      {"isOrderPaid of a missing order is false and keeps the state", [] {},
       [this] { EXPECT_FALSE(run(service->isOrderPaid("nope"))); }, "o1", std::nullopt},
      {"isOrderPaid of a paid order is true and stores it",
       [this] {
         Json paid = serviceOrder("o3");
         paid["orderStatus"] = "paid";
         server->putOrder(paid);
       },
       [this] { EXPECT_TRUE(run(service->isOrderPaid("o3"))); }, "o3", std::nullopt},
      {"isOrderPaid of an open order is false and stores it", [this] { server->putOrder(serviceOrder("o4")); },
       [this] { EXPECT_FALSE(run(service->isOrderPaid("o4"))); }, "o4", std::nullopt},
      {"trackingNumber refused keeps the state",
       [this] {
         server->reply("POST", "/v2/order/tracking", FakeReply::json({{"message", "no"}}, 400));
       },
       [this] { run(service->trackingNumber("TN-9")); }, "o1", std::nullopt},
      {"trackingNumber taken sets it on a copy of the order",
       [this] { server->reply("POST", "/v2/order/tracking", FakeReply::json(Json::object())); },
       [this] { run(service->trackingNumber("TN-9")); }, "o1", QString("TN-9")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearScripts();
    openOrder(twoSeats());
    const Order::Ptr before = service->state();
    row.script();
    row.call();
    EXPECT_EQ(service->state()->id, row.stateId);
    EXPECT_EQ(service->state()->trackingNumber, row.tracking);
    if (row.tracking) {
      EXPECT_FALSE(before->trackingNumber) << "the earlier order is not changed in place";
    }
    EXPECT_EQ(locks(), 0) << "none of these locks";
  }
}

}  // namespace
