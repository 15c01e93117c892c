// The taking-order holder's line edits, merged line bodies, replaced orders and late answers.
#include "providers/order_provider/taking_order_test_support.h"

// --- request bodies ------------------------------------------------------------------------

TEST_F(TakingOrderTest, LineEditsSendTheirRequestBodies) {
  openOrder(roadOrder("o1", Json::array({seat(0, Json::array({roadLine("d1")}))})));
  answerWithOrder("o1");
  const auto detail = item("d1", "detail", std::nullopt, 2);
  const auto brk = item("b1", "breakline", std::nullopt, 0);
  const auto modifier = item("m1", "modifier", QStringLiteral("d1"), std::nullopt, 301);
  const auto comboModifier = item("cm1", "combo_modifier", QStringLiteral("d1,c1"), std::nullopt, 302);
  struct Row {
    const char* name;
    std::function<void()> call;
    QByteArray method;
    QString path;
    Json body;  // the whole body, or the keys of each element that must match
  };
  auto keys = [](const Json& want, const Json& got) {
    if (!want.is_array() || !got.is_array() || want.size() != got.size()) return want == got;
    for (size_t i = 0; i < want.size(); ++i) {
      for (const auto& [k, v] : want[i].items()) {
        if (!got[i].contains(k) || got[i][k] != v) return false;
      }
    }
    return true;
  };
  const QList<Row> rows{
      {"comp", [&] { run(holder->compItems({detail, modifier})); }, "PATCH", "/v2/order/update/comps",
       Json::array({{{"itemID", "d1"}, {"name", "Comp Item"}, {"staff", "Ann"}, {"itemType", nullptr}}})},
      {"reseat", [&] { run(holder->reseatItems({detail}, 3)); }, "PATCH", "/v2/order/update/seats",
       Json::array({{{"itemID", "d1"}, {"itemType", "detail"}, {"seat", 3}, {"staff", "Ann"}}})},
      {"delete", [&] { run(holder->deleteItems({brk, modifier}, QString())); }, "DELETE", "/v2/order/delete/items",
       Json::array({{{"itemID", "b1"}, {"itemType", "detail"}, {"deletedBy", "Ann"}},
                    {{"itemID", "301"}, {"itemType", "modifier"}, {"detailParentID", "d1"}}})},
      {"quantity", [&] { run(holder->setItemQuantity({{brk, 2}, {modifier, 3}})); }, "PATCH", "/v2/order/update/quantities",
       Json::array({{{"itemID", "b1"}, {"itemType", "breakline"}, {"quantity", 2}},
                    {{"itemID", "301"}, {"itemType", "modifier"}, {"quantity", 3}}})},
      {"price", [&] { run(holder->priceOverrideItems({detail, modifier}, 2.5)); }, "PATCH", "/v2/order/update/prices",
       Json::array({{{"itemID", "d1"}, {"price", 2.5}}, {{"itemID", "301"}, {"price", 2.5}}})},
      {"weight", [&] { run(holder->weightOverrideItems({modifier}, 1.25)); }, "PATCH", "/v2/order/update/ptn",
       Json::array({{{"itemID", "m1"}, {"itemType", "modifier"}, {"detailParentID", "d1"}, {"ptn", 1.25}}})},
      {"note", [&] { run(holder->addItemNote({modifier, brk}, QStringLiteral("light"))); }, "PATCH", "/v2/order/update/notes",
       Json::array({{{"itemID", "m1"}, {"itemType", "modifier"}, {"note", "light"}, {"price", 0.0}}})},
      {"surcharge", [&] { run(holder->surchargeItems({detail}, QStringLiteral("Late"), QStringLiteral("percent"), 5)); },
       "PATCH", "/v2/order/update/surcharges",
       Json::array({{{"itemID", "d1"}, {"surchargeName", "Late"}, {"surchargeType", "percent"}, {"value", 5.0}, {"staff", "Ann"}}})},
      {"discount", [&] { run(holder->discountItems({detail}, QStringLiteral("VIP"), QStringLiteral("amount"), 1)); },
       "PATCH", "/v2/order/update/discounts",
       Json::array({{{"itemID", "d1"}, {"name", "VIP"}, {"discountType", "amount"}, {"value", 1.0}}})},
      {"only modifiers comped", [&] { run(holder->compItems({modifier})); }, "PATCH", "/v2/order/update/comps", Json::array()},
      {"special request on a combo modifier",
       [&] { run(holder->addSpecialRequest({comboModifier, detail}, QStringLiteral("NO"), 4, 0.5)); }, "POST",
       "/v2/specialrequest",
       Json::array({{{"detailParentID", "d1,c1,cm1"}, {"requestType", "combo_modifier_special_request"}, {"prefix", "NO"}, {"requestID", 4}},
                    {{"detailParentID", "d1"}, {"requestType", "special_request"}}})},
      {"break line", [&] { run(holder->breakLine({detail, modifier})); }, "POST", "/v2/details/break-line",
       Json::array({{{"detailId", "d1"}, {"seat", 2}}})},
      {"transfer", [&] { run(holder->transferItems(QStringLiteral("o2"), {QStringLiteral("d1")}, {})); }, "POST",
       "/v2/order/transfer-items", Json{{"transferOrderID", "o2"}, {"transferedItems", Json::array({"d1"})}, {"receivedItems", Json::array()}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    server->clearRequests();
    try {
      r.call();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    // One write per edit; a transfer then reads the order on screen again.
    QList<FakeRequest> got;
    qsizetype reads = 0;
    for (const FakeRequest& request : server->requests()) {
      if (request.method == "GET") ++reads;
      else got.append(request);
    }
    EXPECT_EQ(reads, r.name == std::string("transfer") ? 1 : 0);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].method, r.method);
    EXPECT_EQ(got[0].path, r.path);
    EXPECT_TRUE(keys(r.body, got[0].json())) << got[0].json().dump();
  }
  // empty lists of the two that need lines send nothing
  server->clearRequests();
  run(holder->deleteItems({}));
  run(holder->setItemQuantity({}));
  EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(TakingOrderTest, WholeLineBodiesAreMergedAndTheirLineSelected) {
  openOrder(roadOrder("o1", Json::array({seat(0, Json::array({roadLine("d1")}))})));
  server->reply("PUT", "/v2/details",
                FakeReply::json(
                    roadOrder("o1", Json::array({seat(0, Json::array({roadLine("d1"), roadLine("d9", "new", 30)}))}))));
  server->reply("PUT", "/v2/details/d1",
                FakeReply::json(
                    roadOrder("o1", Json::array({seat(0, Json::array({roadLine("d1"), roadLine("d9", "new", 30)}))}))));
  OrderDetailReqBody body;
  body.menuId = 1;
  body.menuItemId = 11;
  body.quantity = 2;
  body.weight = 1.5;
  body.priceOverride = 3.0;
  body.seat = 4;
  body.note = QStringLiteral("hot");
  OrderDetailReqBodyModifier a;
  a.modifierId = 301;
  a.quantity = 1;
  a.total = 0.1;
  OrderDetailReqBodyModifier b = a;
  b.quantity = 2;
  b.total = 0.2;
  body.modifierList = QList<OrderDetailReqBodyModifier>{a, b};
  SeatNumber::read()->setState(0);

  run(holder->createOrderDetail(body));
  const Json created = only("PUT", "/v2/details").json();
  ASSERT_TRUE(created.is_array());
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0]["menuItemID"], 11);
  EXPECT_EQ(created[0]["menuID"], 1);
  EXPECT_EQ(created[0]["weight"], nullptr);
  EXPECT_EQ(created[0]["priceOverride"], nullptr);
  EXPECT_EQ(created[0]["addedBy"], "Ann");
  EXPECT_EQ(created[0]["orderType"], "to go");
  EXPECT_EQ(created[0]["note"], "hot");
  ASSERT_EQ(created[0]["modifierList"].size(), 1u);
  EXPECT_EQ(created[0]["modifierList"][0]["quantity"], 3);
  EXPECT_EQ(selection().state()[0]->rowId, "d9");

  run(holder->replaceOrderDetail(QStringLiteral("d1"), body));
  const Json replaced = only("PUT", "/v2/details/d1").json();
  EXPECT_EQ(replaced["seat"], 0);
  EXPECT_EQ(replaced["weight"], 1.5);
  EXPECT_EQ(replaced["priceOverride"], nullptr);
  EXPECT_EQ(replaced["modifierList"].size(), 1u);
  ASSERT_EQ(selection().state().size(), 1);
  EXPECT_EQ(selection().state()[0]->rowId, "d1");
}

// --- answers and the update rule -----------------------------------------------------------

TEST_F(TakingOrderTest, OnlyAnOrderReplacesTheOrderOnScreen) {
  openOrder(roadOrder("o1", Json::array({seat(0, Json::array({roadLine("d1")}))})));
  const Order::Ptr before = holder->state();
  selection().replaceSelectionWithOne(item("d1", "detail", std::nullopt, 0));
  struct Row {
    const char* name;
    FakeReply reply;
    bool replaces;
  };
  Json answer = roadOrder("o1", Json::array({seat(0, Json::array({roadLine("d1")}))}));
  answer["numOfGuest"] = 4;
  const QList<Row> rows{
      {"a text", FakeReply::text("Something went wrong"), false},
      {"204", FakeReply::empty(204), false},
      {"409", FakeReply::text("The order changed", 409), false},
      {"a reset", FakeReply::dropped(), false},
      {"an object that is no order", FakeReply::json(Json{{"message", "ok"}}), false},
      {"an order", FakeReply::json(answer), true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    server->replyOnce("POST", "/api/order/guests", r.reply);
    if (r.replaces) {
      EXPECT_EQ(run(holder->setGuests(4))->numOfGuest, 4);
      EXPECT_NE(holder->state(), before);
    } else {
      EXPECT_ANY_THROW(run(holder->setGuests(4)));
      EXPECT_EQ(holder->state(), before) << "the order on screen stays as it was";
    }
    EXPECT_EQ(selection().state().size(), 1) << "the selection stays";
  }
}

TEST_F(TakingOrderTest, ASlowOlderAnswerNeverOverwritesANewerOne) {
  openOrder(roadOrder("o1"));
  server->handle("POST", "/api/order/guests", [](const FakeRequest& r) {
    Json o = roadOrder("o1");
    const int guests = std::stoi(r.query("guests")->toStdString());
    o["numOfGuest"] = guests;
    FakeReply reply = FakeReply::json(o);
    return guests == 2 ? reply.after(400) : reply;
  });
  std::optional<Order::Ptr> slow, fast;
  spawn(holder->setGuests(2), nullptr, [&](Order::Ptr o) { slow = o; });
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/guests", 1));
  spawn(holder->setGuests(3), nullptr, [&](Order::Ptr o) { fast = o; });
  ASSERT_TRUE(waitFor([&] { return slow && fast; }));
  EXPECT_EQ(holder->state()->numOfGuest, 3) << "the answer to the later call stays";
  EXPECT_EQ((*slow)->numOfGuest, 3) << "the older call completes with the order on screen";
}

TEST_F(TakingOrderTest, TheSelectionAndItsReferencesOutliveAReplacedOrder) {
  openOrder(roadOrder("o1", Json::array({seat(2, Json::array({roadLine("d1"), roadLine("d2")}))})));
  OrderDetail::Ptr shown = holder->state()->getDetail("d1");
  selection().replaceSelectionWithOne(SelectedOrderItem::fromOrderDetail(2, *shown));
  selection().upsertReference("d1", shown);
  selection().upsertReference("gone", std::make_shared<int>(1));
  EXPECT_EQ(seatNumber(), 2) << "one selected line moves the seat";

  server->reply(
      "POST", "/api/order/guests",
      FakeReply::json(roadOrder("o1", Json::array({seat(2, Json::array({roadLine("d1"), roadLine("d2")}))}))));
  run(holder->setGuests(3));
  shown.reset();  // the screen drops the old line
  ASSERT_EQ(selection().state().size(), 1);
  EXPECT_EQ(selection().state()[0]->rowId, "d1");
  EXPECT_EQ(selection().reference("d1").get(), holder->state()->getDetail("d1").get())
      << "the reference follows the line into the new order";
  EXPECT_FALSE(selection().reference("gone"));
}
