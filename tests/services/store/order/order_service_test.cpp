#include "services/store/order/order_service_test_support.h"

namespace {

TEST_F(OrderServiceTest, EachOperationMakesItsOneRequest) {
  const QString o2 = otherOrder({{kEdamame}}), o3 = otherOrder({{kSpringRolls}});
  openTwoSeats();
  const DateTime due = DateTime::fromFields(2026, 12, 15, 18, 30);
  const QString o2Path = QStringLiteral("/api/order/") + o2;
  checkWire({
      {"getOrderById without lock", [&] { run(service->getOrderById(o2, false)); }, "GET", o2Path, std::nullopt},
      {"getOrderFromVesk", [&] { run(service->getOrderFromVesk()); }, "GET", "/api/order", std::nullopt},
      {"addItem", [&] { run(service->addItem(edamame())); }, "POST", "/v3/details",
       Json{{"staff", "Manager"}, {"menuId", 1}, {"itemId", kEdamame}, {"priceOverride", 0.0}, {"weight", 0.0}, {"seat", 0},
            {"ignoreGroupProductSetting", false}, {"name", nullptr}, {"quantity", nullptr}, {"index", nullptr}}},
      {"setQuantity (hand-held)",
       [&] {
         orderLines()->setState({stateLine(d1)});
         run(service->setQuantity(3));
       },
       "POST", "/api/details/quantity?detail_id=" + d1 + "&quantity=3", std::nullopt},
      {"setNote (hand-held)", [&] { run(service->setNote(d1, "no ice")); }, "PATCH", "/v2/order/update/notes",
       Json::array({Json{{"itemID", d1.toStdString()}, {"itemType", "detail"}, {"note", "no ice"}, {"price", 0.0}}})},
      {"trackingNumber", [&] { run(service->trackingNumber("TN-1")); }, "POST", "/v2/order/tracking",
       Json{{"trackingNumber", "TN-1"}}},
      {"combineOrder", [&] { run(service->combineOrder({o2, o3})); }, "POST", "/v2/order/combine",
       Json{{"orderIds", {o2.toStdString(), o3.toStdString()}}, {"combinedBy", "Manager"}, {"authorizedBy", "Manager"}}},
      {"isValidOrder", [&] { run(service->isValidOrder()); }, "GET", "/api/order/is-valid", std::nullopt},
      {"setTip", [&] { run(service->setTip(2.5)); }, "POST", "/api/order/tips?tips=2.5", std::nullopt},
      {"assignStaff", [&] { run(service->assignStaff("Sam")); }, "POST", "/api/order/staff?staff=Sam", std::nullopt},
      {"getPrepTime", [&] { run(service->getPrepTime()); }, "GET", "/v2/order/prep-time", std::nullopt},
      {"getOrdersByDate", [&] { run(service->getOrdersByDate("2026-12-01", "2026-12-02", QString("Kim"))); }, "GET",
       "/api/order/date?start=2026-12-01&end=2026-12-02&search=Kim", std::nullopt},
      {"OrderService2::updateDueTime", [&] { run(OrderService2::updateDueTime(due, 15)); }, "POST", "/v2/order/due-time",
       Json{{"dueTime", due.toIso().toStdString()}, {"prepMinutes", 15}}},
      {"holdOrder", [&] { run(service->holdOrder()); }, "GET", "/api/order/hold", std::nullopt},
      {"OrderService2::getOrder by id", [&] { run(OrderService2::getOrder(o1)); }, "GET", "/api/order/" + o1, std::nullopt},
      {"OrderService2::getOrder locked", [] { run(OrderService2::getOrder("")); }, "GET", "/api/order", std::nullopt},
      {"OrderService2::subscribeToOrder", [&] { run(OrderService2::subscribeToOrder(o1)); }, "GET", "/api/order/lock/" + o1,
       std::nullopt},
      {"OrderService2::voidOrder", [&] { run(OrderService2::voidOrder(o1, "Sam", "double entry")); }, "POST",
       "/api/order/void?order_id=" + o1 + "&void_by=Sam&authorized_by=Sam&void_reason=double+entry&print=true", std::nullopt},
  });
  // What the store made of them: the lines of both other orders taken in, the order voided.
  Json kept = stored(o1);
  EXPECT_EQ(textOf(kept["trackingNumber"]), "TN-1");
  EXPECT_EQ(textOf(kept["orderStatus"]), "void");
  EXPECT_EQ(textOf(stored(o2)["orderStatus"]), "combined");
}

TEST_F(OrderServiceTest, CreateOrderCarriesTheSignedInStaffAndIsMirrored) {
  CreateOrderRequest request;
  request.orderType = QStringLiteral("to go");
  const Order::Ptr created = run(service->createOrder(request));
  const store_server::HttpCall post = only("POST", "/api/order");
  EXPECT_EQ(post.queryValue("staff"), QString("Manager"));
  EXPECT_EQ(post.queryValue("order_type"), QString("to go"));
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(service->state()->id, created->id);
  EXPECT_FALSE(created->id.isEmpty());
  EXPECT_EQ(server->lockedOrderId(kDevice), created->id) << "the store keeps it locked by this terminal";
  EXPECT_EQ(textOf(stored(created->id)["orderType"]), "to go");
}

TEST_F(OrderServiceTest, WhatEachFetchLeavesInTheState) {
  // A paid order of another terminal: Edamame 5.50 and tax, paid 10 in cash.
  const Answer made = server->call("POST", "/api/order?order_type=to%20go&staff=Manager", QByteArray(), "pos-A");
  ASSERT_EQ(made.status, 200);
  const QString paid = textOf(made.json()["id"]);
  ASSERT_EQ(server->call("POST", "/v3/details", Json{{"itemId", kEdamame}, {"quantity", 1}, {"menuId", 1}}, "pos-A").status, 200);
  ASSERT_EQ(server->call("POST", "/v2/payment/cash?paid_amount=10", QByteArray(), "pos-A").status, 200);
  ASSERT_EQ(textOf(stored(paid)["orderStatus"]), "paid");
  ASSERT_EQ(server->call("GET", "/api/order/unlock", QByteArray(), "pos-A").status, 200);
  const QString open = otherOrder({{kSpringRolls}});

  struct Row {
    const char* name;
    std::function<void()> before;
    std::function<void()> call;
    QString stateId;  // the state's id afterwards; empty: the order opened
    std::optional<QString> tracking;
  };
  const QList<Row> rows = {
      {"getOrderById of an order the store lacks keeps the state", [] {},
       [this] { EXPECT_EQ(run(service->getOrderById("nope", false)), nullptr); }, "", std::nullopt},
      {"getOrderById of another order makes it the state", [] {},
       [&] { EXPECT_NE(run(service->getOrderById(open, false)), nullptr); }, open, std::nullopt},
      {"getOrderFromVesk with no locked order answers none and keeps the state",
       [this] { ASSERT_EQ(server->call("GET", "/api/order/unlock", QByteArray(), kDevice).status, 200); },
       [this] { EXPECT_EQ(run(service->getOrderFromVesk()), nullptr); }, "", std::nullopt},
      {"isOrderPaid of a missing order is false and keeps the state", [] {},
       [this] { EXPECT_FALSE(run(service->isOrderPaid("nope"))); }, "", std::nullopt},
      {"isOrderPaid of a paid order is true and stores it", [] {}, [&] { EXPECT_TRUE(run(service->isOrderPaid(paid))); },
       paid, std::nullopt},
      {"isOrderPaid of an open order is false and stores it", [] {}, [&] { EXPECT_FALSE(run(service->isOrderPaid(open))); },
       open, std::nullopt},
      {"trackingNumber refused keeps the state",
       [this] { server->faults().refuseNext("POST", "/v2/order/tracking", 400, QStringLiteral("no")); },
       [this] { run(service->trackingNumber("TN-9")); }, "", std::nullopt},
      {"trackingNumber taken sets it on a copy of the order", [] {}, [this] { run(service->trackingNumber("TN-9")); }, "",
       QString("TN-9")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    openTwoSeats();
    const Order::Ptr before = service->state();
    row.before();
    row.call();
    EXPECT_EQ(service->state()->id, row.stateId.isEmpty() ? o1 : row.stateId);
    EXPECT_EQ(service->state()->trackingNumber, row.tracking);
    if (row.tracking) {
      EXPECT_FALSE(before->trackingNumber) << "the earlier order is not changed in place";
      EXPECT_EQ(textOf(stored(o1)["trackingNumber"]), *row.tracking);
    }
    EXPECT_EQ(locks(), 0) << "none of these locks";
  }
}

}  // namespace
