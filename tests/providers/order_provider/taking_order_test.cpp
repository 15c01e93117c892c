#include "providers/order_provider/taking_order_test_support.h"

namespace {

using order_json::text;

// The line of the stored order with this id, or null.
Json* findLine(Json& order, const QString& id) {
  for (Json& s : order["seatList"]) {
    for (Json& l : s["detailsList"]) {
      if (l["id"] == id.toStdString()) return &l;
    }
  }
  return nullptr;
}

}  // namespace

// --- the road of one order -----------------------------------------------------------------

TEST_F(TakingOrderTest, AnOrderIsTakenFromCreationThroughItsEditsAtTheStoreServer) {
  // create: the built-in order resource makes and locks it, stamped with the staff.
  TakingOrder::CreateOptions options;
  options.guests = 2;
  options.tableName = QStringLiteral("T4");
  const Order::Ptr created = run(holder->createOrder(QStringLiteral("stay"), options));
  ASSERT_TRUE(created);
  EXPECT_EQ(created->serverName, "Ann");
  const FakeRequest create = only("POST", "/api/order");
  EXPECT_EQ(create.query("staff"), "Ann");
  EXPECT_EQ(create.query("order_type"), "stay");
  EXPECT_EQ(create.query("guests"), "2");
  EXPECT_EQ(create.query("table_name"), "T4");
  const QString id = created->id;

  int added = 0;
  server->onLockedOrder("POST", "/v3/details", [&](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    const Json body = r.json();
    if (o["seatList"].empty()) o["seatList"].push_back(seat(0, Json::array()));
    ++added;
    Json l = roadLine(QStringLiteral("d%1").arg(added), "new", added);
    l["menuItemID"] = body["itemId"];
    l["quantity"] = body["quantity"];
    o["seatList"][0]["detailsList"].push_back(l);
    return std::nullopt;
  });
  server->onLockedOrder("PATCH", "/v2/order/update/quantities", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    for (const Json& q : r.json()) (*findLine(o, text(q["itemID"])))["quantity"] = q["quantity"];
    return std::nullopt;
  });
  server->onLockedOrder("POST", "/api/modifier/toggle", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    (*findLine(o, *r.query("detail_id")))["modifierList"] =
        Json::array({Json{{"modifierItemID", std::stoll(r.query("modifier_id")->toStdString())}, {"quantity", 1}}});
    return std::nullopt;
  });
  server->onLockedOrder("PATCH", "/v2/order/update/notes", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    for (const Json& n : r.json()) (*findLine(o, text(n["itemID"])))["note"] = n["note"];
    return std::nullopt;
  });
  server->onLockedOrder("PATCH", "/v2/order/update/seats", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    for (const Json& s : r.json()) {
      const Json moved = *findLine(o, text(s["itemID"]));
      for (Json& st : o["seatList"]) {
        Json kept = Json::array();
        for (const Json& l : st["detailsList"]) {
          if (l["id"] != moved["id"]) kept.push_back(l);
        }
        st["detailsList"] = kept;
      }
      o["seatList"].push_back(seat(s["seat"].get<qint64>(), Json::array({moved})));
    }
    return std::nullopt;
  });
  server->onLockedOrder("DELETE", "/v2/order/delete/items", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    for (const Json& d : r.json()) {
      for (Json& st : o["seatList"]) {
        Json kept = Json::array();
        for (const Json& l : st["detailsList"]) {
          if (l["id"] != d["itemID"]) kept.push_back(l);
        }
        st["detailsList"] = kept;
      }
    }
    return std::nullopt;
  });
  server->onLockedOrder("POST", "/v2/details/send/new", [](Json& o, const FakeRequest&) -> std::optional<FakeReply> {
    for (Json& st : o["seatList"]) {
      for (Json& l : st["detailsList"]) l["sendStatus"] = "sent";
    }
    return std::nullopt;
  });

  auto burger = std::make_shared<MenuMenuItem>();
  burger->menuId = 1;
  burger->menuItemId = 11;
  run(holder->addItem(burger, 1));
  run(holder->addItem(burger, 2));
  ASSERT_EQ(holder->state()->detailList().size(), 2);
  // the newest line is the one selected
  ASSERT_EQ(selection().state().size(), 1);
  EXPECT_EQ(selection().state()[0]->rowId, "d2");

  run(holder->setItemQuantity({{item("d1", "detail"), 5}}));
  EXPECT_EQ(holder->state()->getDetail("d1")->quantity, 5);
  run(holder->addModifier(item("d1", "detail"), 301));
  ASSERT_EQ(holder->state()->getDetail("d1")->modifierList.size(), 1);
  EXPECT_EQ(holder->state()->getDetail("d1")->modifierList[0].modifierItemID, 301);
  run(holder->addItemNote({item("d2", "detail")}, QStringLiteral("no onions")));
  EXPECT_EQ(holder->state()->getDetail("d2")->note, "no onions");
  run(holder->reseatItems({item("d2", "detail")}, 2));
  ASSERT_EQ(holder->state()->seatList.size(), 2);
  EXPECT_EQ(holder->state()->seatList[1]->seat, 2);
  run(holder->deleteItems({item("d1", "detail")}));
  EXPECT_FALSE(holder->state()->getDetail("d1"));
  EXPECT_TRUE(printer->calls.isEmpty()) << "a deletion without a reason prints nothing";

}

TEST_F(TakingOrderTest, WithoutAStaffMemberStampedOperationsFailBeforeAnyCall) {
  openOrder(roadOrder("o1", Json::array({seat(0, Json::array({roadLine("d1")}))})));
  signOut();
  struct Row {
    const char* name;
    std::function<void()> call;
  };
  const QList<Row> rows{
      {"createOrder", [&] { run(holder->createOrder(QStringLiteral("to go"))); }},
      {"voidOrder", [&] { run(holder->voidOrder(QStringLiteral("Empty Order"))); }},
      {"combineOrder", [&] { run(holder->combineOrder({QStringLiteral("o2")})); }},
      {"compItems", [&] { run(holder->compItems({item("d1", "detail")})); }},
      {"compOrder", [&] { run(holder->compOrder()); }},
      {"deleteItems", [&] { run(holder->deleteItems({item("d1", "detail")})); }},
      {"setItemQuantity", [&] { run(holder->setItemQuantity({{item("d1", "detail"), 2}})); }},
      {"createOrderDetail", [&] {
         OrderDetailReqBody body;
         body.menuId = 1;
         body.menuItemId = 11;
         run(holder->createOrderDetail(body));
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_THROW(r.call(), TakingOrderError);
  }
  EXPECT_TRUE(server->requests().isEmpty());
  EXPECT_EQ(holder->state()->id, "o1");
}

TEST_F(TakingOrderTest, AddItemSendsTheIndexAfterTheSelectedLineOfTheCurrentSeatOnly) {
  openOrder(roadOrder("o1", Json::array({seat(0, Json::array({roadLine("a"), roadLine("b")})),
                                         seat(1, Json::array({roadLine("c")}))})));
  server->reply(
      "POST", "/v3/details",
      FakeReply::json(roadOrder("o1", Json::array({seat(0, Json::array({roadLine("a"), roadLine("b", "new", 9)}))}))));
  auto item11 = std::make_shared<MenuMenuItem>();
  item11->menuId = 1;
  item11->menuItemId = 11;
  struct Row {
    const char* name;
    QString selected;
    Json index;
  };
  const QList<Row> rows{{"first line of seat 0", "a", 1}, {"second line", "b", 2}, {"a line of seat 1", "c", nullptr}, {"none", "", nullptr}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    server->clearRequests();
    TakingOrder::AddItemOptions options;
    options.selectedDetailId = r.selected;
    run(holder->addItem(item11, 1, options));
    const Json body = only("POST", "/v3/details").json();
    EXPECT_EQ(body["index"], r.index);
    EXPECT_EQ(body["staff"], "Ann");
    EXPECT_EQ(body["seat"], 0);
  }
  // the newest line of the answer is selected, with the seat of the request
  ASSERT_EQ(selection().state().size(), 1);
  EXPECT_EQ(selection().state()[0]->rowId, "b");
  EXPECT_EQ(seatNumber(), 0);

  signOut();
  server->clearRequests();
  run(holder->addItem(item11, 1));
  EXPECT_EQ(only("POST", "/v3/details").json()["staff"], nullptr) << "added without a staff name";
}
