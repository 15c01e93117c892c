#include "providers/order_provider/taking_order.h"

#include <gtest/gtest.h>

#include "order_road.h"
#include "services/http/api_service/refused_answer.h"
#include "support/wait_for.h"
#include "utils/async/spawn.h"
#include "utils/json.h"

using namespace order_road;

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

class TakingOrderTest : public OrderRoadTest {};

// --- the road of one order -----------------------------------------------------------------

TEST_F(TakingOrderTest, AnOrderIsTakenFromCreationToTheKitchenThroughTheStoreServer) {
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

  const Order::Ptr sent = run(holder->sendNew());
  EXPECT_TRUE(sent->areItemsSent());
  EXPECT_EQ(sent->id, id);
  EXPECT_EQ(server->requests("POST", "/v2/details/send/new").size(), 1);
  EXPECT_TRUE(server->requests("GET", "/v2/order/sequence-number").isEmpty()) << "the order had its number";
  ASSERT_EQ(printer->calls.size(), 2);
  EXPECT_EQ(printer->calls[0].what, "runner");
  EXPECT_EQ(printer->calls[1].what, "packer");
  EXPECT_EQ(printer->calls[0].lineIds, QList<QString>{"d2"});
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
    const QList<FakeRequest> got = server->requests();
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

TEST_F(TakingOrderTest, OpeningAndReleasingResetTheSelectionAndSeat) {
  openOrder(roadOrder("o1", Json::array({seat(1, Json::array({roadLine("d1")}))})));
  selection().setSelectionMode(SelectionMode::MULTI);
  selection().addToSelection(item("d1", "detail", std::nullopt, 1));
  ASSERT_EQ(seatNumber(), 1);
  EXPECT_TRUE(run(holder->unsubscribeFromOrder()));
  EXPECT_FALSE(holder->state());
  EXPECT_TRUE(selection().state().isEmpty());
  EXPECT_EQ(selection().mode(), SelectionMode::SINGLE);
  EXPECT_EQ(seatNumber(), 0);
  server->clearRequests();
  EXPECT_FALSE(run(holder->unsubscribeFromOrder())) << "nothing to release";
  EXPECT_TRUE(server->requests().isEmpty());
  EXPECT_TRUE(run(holder->unsubscribeFromOrder(true)));
  EXPECT_EQ(server->requests().size(), 1);

  // a lock answered with a text fails and changes nothing
  openOrder(roadOrder("o2"));
  selection().replaceSelectionWithOne(item("x", "detail"));
  server->replyOnce("GET", "/api/order/lock/o3", FakeReply::text("locked elsewhere"));
  EXPECT_ANY_THROW(run(holder->subscribeToOrder(QStringLiteral("o3"))));
  EXPECT_EQ(holder->state()->id, "o2");
  EXPECT_EQ(selection().state().size(), 1);
  // nothing held on the server clears the order
  server->replyOnce("GET", "/api/order", FakeReply::text("none", 404));
  EXPECT_FALSE(run(holder->getOrderFromVesk()));
}

TEST_F(TakingOrderTest, AConfirmedReleaseClearsTheOrderEvenAfterAnEditAnsweredMeanwhile) {
  openOrder(roadOrder("o1"));
  server->replyOnce("GET", "/api/order/unlock", FakeReply::empty(200).after(300));
  std::optional<bool> released;
  spawn(holder->unsubscribeFromOrder(), nullptr, [&](bool r) { released = r; });
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock", 1));
  // An edit sent while the release is on its way answers first.
  Json guests = roadOrder("o1");
  guests["numOfGuest"] = 4;
  server->reply("POST", "/api/order/guests", FakeReply::json(guests));
  run(holder->setGuests(4));
  ASSERT_TRUE(holder->state());
  ASSERT_TRUE(waitFor([&] { return released.has_value(); }));
  EXPECT_TRUE(*released);
  EXPECT_FALSE(holder->state()) << "the released order leaves the screen";
}

TEST_F(TakingOrderTest, SetStaffAndVoidChangeTheOrderOnlyWhenTheServerAgrees) {
  openOrder(roadOrder("o1", Json::array({seat(0, Json::array({roadLine("d1")}))})));
  server->replyOnce("POST", "/api/order/staff", FakeReply::text("no", 400));
  EXPECT_EQ(run(holder->setStaff(QStringLiteral("Bob")))->serverName, "");
  server->replyOnce("POST", "/api/order/staff", FakeReply::text("ok"));
  EXPECT_EQ(run(holder->setStaff(QStringLiteral("Bob")))->serverName, "Bob");

  server->replyOnce("POST", "/api/order/void", FakeReply::text("no", 400));
  EXPECT_EQ(run(holder->voidOrder(QStringLiteral("Wrong"), std::nullopt, true))->orderStatus, "open");
  EXPECT_TRUE(printer->calls.isEmpty());
  server->replyOnce("POST", "/api/order/void", FakeReply::text("ok"));
  server->replyOnce("POST", "/v2/order/print", FakeReply::text("ok"));
  server->clearRequests();
  const Order::Ptr voided = run(holder->voidOrder(QStringLiteral("Wrong"), QStringLiteral("Mia"), true));
  EXPECT_EQ(voided->orderStatus, "void");
  EXPECT_EQ(voided->voidedByName, "Ann");
  const FakeRequest v = only("POST", "/api/order/void");
  EXPECT_EQ(v.query("authorized_by"), "Mia");
  EXPECT_EQ(v.query("void_by"), "Ann");
  ASSERT_EQ(printer->calls.size(), 1);
  EXPECT_EQ(printer->calls[0].what, "packer");
  EXPECT_EQ(server->requests().last().path, "/v2/order/print") << "the print count goes last";
}

// --- kitchen sends -------------------------------------------------------------------------

TEST_F(TakingOrderTest, SendNewFetchesTheNumberFirstAndPrintsBeforeTheSend) {
  Json unnumbered =
      roadOrder("o1",
                Json::array({seat(0, Json::array({roadLine("n1"), roadLine("m1", "modified"), roadLine("s1", "sent"),
                                                  roadLine("late"), roadLine("np", "no print")}))}),
                "");
  unnumbered["seatList"][0]["detailsList"][3]["sendTime"] = "2026-12-15T11:00:00";
  openOrder(unnumbered);
  Json numbered = unnumbered;
  numbered["orderNumber"] = "42";
  server->reply("GET", "/v2/order/sequence-number", FakeReply::json(numbered));
  server->reply("GET", "/v2/detailhistory/order/o1", FakeReply::json(Json::array()));
  Json sent = numbered;
  for (Json& l : sent["seatList"][0]["detailsList"]) {
    if (l["sendStatus"] != "no print") l["sendStatus"] = "sent";
  }
  sent["seatList"][0]["detailsList"][3]["sendStatus"] = "new";
  server->reply("POST", "/v2/details/send/new", FakeReply::json(sent));

  const Order::Ptr result = run(holder->sendNew());
  const QList<FakeRequest> got = server->requests();
  ASSERT_EQ(got.size(), 3);
  EXPECT_EQ(got[0].path, "/v2/order/sequence-number");
  EXPECT_EQ(got[1].path, "/v2/detailhistory/order/o1");
  EXPECT_EQ(got[2].path, "/v2/details/send/new");
  ASSERT_EQ(printer->calls.size(), 2);
  for (const auto& call : printer->calls) {
    SCOPED_TRACE(call.what.toStdString());
    EXPECT_EQ(call.serverRequests, 2) << "printed after the number and history, before the send";
    EXPECT_EQ(call.lineIds, (QList<QString>{"n1", "m1"})) << "the delayed line is not sent";
  }
  EXPECT_EQ(result->orderNumber, "42");
  // the snapshot holds every line that is neither new nor "no print"
  for (const char* id : {"n1", "m1", "s1"}) EXPECT_TRUE(holder->getOrderDetailFromSnapshot(id)) << id;
  EXPECT_FALSE(holder->getOrderDetailFromSnapshot("late"));
  EXPECT_FALSE(holder->getOrderDetailFromSnapshot("np"));
  EXPECT_FALSE(holder->getOrderDetailFromSnapshot("never"));
}

TEST_F(TakingOrderTest, ATicketThatCannotPrintNeverStopsTheSend) {
  openOrder(roadOrder("o1", Json::array({seat(0, Json::array({roadLine("n1")}))})));
  printer->failRunner = true;
  server->reply("POST", "/v2/details/send/new",
                FakeReply::json(roadOrder("o1", Json::array({seat(0, Json::array({roadLine("n1", "sent")}))}))));
  const Order::Ptr result = run(holder->sendNew());
  EXPECT_EQ(server->requests("POST", "/v2/details/send/new").size(), 1);
  EXPECT_TRUE(result->areItemsSent());
  ASSERT_FALSE(alerts.failed.isEmpty());
  EXPECT_TRUE(alerts.failed.last().contains("runner")) << alerts.failed.last().toStdString();
  ASSERT_EQ(printer->calls.size(), 2) << "the packer tickets still print";
}

TEST_F(TakingOrderTest, SendSelectedSendsTheSelectedIdsAndKeepsTheNumberWhenTheSendAnswersNothing) {
  Json o = roadOrder("o1", Json::array({seat(0, Json::array({roadLine("a", "sent"), roadLine("b")}))}), "");
  openOrder(o);
  Json numbered = o;
  numbered["orderNumber"] = "8";
  server->reply("GET", "/v2/order/sequence-number", FakeReply::json(numbered));
  server->reply("POST", "/api/details/send", FakeReply::text("busy", 202));
  const Order::Ptr result = run(holder->sendSelected({item("a", "detail"), item("zz", "detail")}));
  EXPECT_EQ(result->orderNumber, "8") << "the numbered order stands in for the missing answer";
  const FakeRequest send = only("POST", "/api/details/send");
  EXPECT_EQ(send.json(), Json::array({"a"}));
  EXPECT_EQ(send.query("synchronous"), "true");
  ASSERT_EQ(printer->calls.size(), 2);
  EXPECT_EQ(printer->calls[0].lineIds, QList<QString>{"a"});
  EXPECT_TRUE(holder->getOrderDetailFromSnapshot("a"));
}

// Leaving an order by any road: a refused or failed release still takes the order, the seat and
// the selection off the screen; a second leave while one is on its way sends nothing more.
TEST_F(TakingOrderTest, LeavingAnOrderClearsTheScreenEvenWhenTheReleaseFails) {
  const struct {
    const char* name;
    FakeReply reply;
    bool released;
  } rows[] = {
      {"released", FakeReply::empty(200), true},
      {"refused", FakeReply::empty(500), false},
      {"connection dropped", FakeReply::dropped(), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    openOrder(roadOrder("o1", Json::array({seat(1, Json::array({roadLine("d1")}))})));
    selection().addToSelection(item("d1", "detail", std::nullopt, 1));
    ASSERT_EQ(seatNumber(), 1);
    server->replyOnce("GET", "/api/order/unlock", row.reply);
    std::optional<bool> first, second;
    spawn(holder->leaveOrder(true), nullptr, [&](bool r) { first = r; });
    EXPECT_TRUE(holder->isLeavingOrder());
    spawn(holder->leaveOrder(true), nullptr, [&](bool r) { second = r; });
    ASSERT_TRUE(waitFor([&] { return first.has_value() && second.has_value(); }, 8000));
    EXPECT_EQ(*first, row.released);
    EXPECT_FALSE(*second) << "the second leave waits for nothing";
    EXPECT_FALSE(holder->isLeavingOrder());
    EXPECT_EQ(server->requests("GET", "/api/order/unlock").size(), 1);
    EXPECT_FALSE(holder->state()) << "the order is off the screen";
    EXPECT_TRUE(selection().state().isEmpty());
    EXPECT_EQ(seatNumber(), 0);
    server->clearRequests();
  }
}
