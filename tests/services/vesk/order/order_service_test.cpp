/*
 * Drives OrderService against the fake store server and checks the request a call puts on the
 * wire, the order left as the service's state, and what becomes of the selection holders and the
 * lock. Most tests begin with openOrder, which puts an order on the fake, locks it for pos-1,
 * makes it the state and clears the recorded requests, so later counts cover the call under test
 * alone. They then script an answer, run the call to its end and compare requests, state and
 * holders. The stored pos mode decides which road quantity and note edits take: the fixture sets
 * handpos, and the batch tests switch to pos first.
 */
#include "services/vesk/order/order_service.h"

#include <gtest/gtest.h>

#include "order_service_fixture.h"
#include "services/vesk/lock/lock_service.h"
#include "utils/json.h"

using namespace order_service_fixture;

namespace {

class OrderServiceTest : public OrderServiceTestBase {};

// Menu 1 and item 11 are the ids the addItem row of the wire table expects as menuId and itemId,
// and serviceLine writes the same two into its lines, so they have to change together.
MenuMenuItem::Ptr soup() {
  auto item = std::make_shared<MenuMenuItem>();
  item->menuId = 1;
  item->menuItemId = 11;
  return item;
}

// One order: seat 0 with d1 and d2, seat 1 with d3.
Json twoSeats() {
  // Every call builds a new Json, so a test can edit its copy into an answer while the order it
  // opened stays as it was. Only d1 has quantity 2; d2 and d3 have the default of 1.
  return serviceOrder("o1", Json::array({seat(0, Json::array({serviceLine("d1", "new", 2), serviceLine("d2")})),
                                         seat(1, Json::array({serviceLine("d3")}))}));
}

// A row gives the call, then the method, path, query and JSON body expected of it, with nullopt
// where the row has no body. All rows run on one service and one opened order, so a new row has to
// set up for itself whatever its call reads from the holders.
TEST_F(OrderServiceTest, EachOperationMakesItsOneRequest) {
  openOrder(twoSeats());
  // Fetched before the table runs, because calls such as getOrderById replace the state's order
  // and with it the line objects that stateLine would find.
  const OrderDetail::Ptr d1 = stateLine("d1");
  answerWithOrder("o1");
  // The expected body of the updateDueTime row formats this value with the same toIso, so the row
  // checks that the due time is passed on, not how it is written.
  const DateTime due = DateTime::fromFields(2026, 12, 15, 18, 30);
  checkWire({
      {"getOrderById without lock", [&] { run(service->getOrderById("o1", false)); }, "GET", "/api/order/o1", "", std::nullopt},
      {"getOrderFromVesk", [&] { run(service->getOrderFromVesk()); }, "GET", "/api/order", "", std::nullopt},
      {"addItem", [&] { run(service->addItem(soup())); }, "POST", "/v3/details", "",
       Json{{"staff", "Ann"}, {"menuId", 1}, {"itemId", 11}, {"priceOverride", 0.0}, {"weight", 0.0}, {"seat", 0},
            {"ignoreGroupProductSetting", false}, {"name", nullptr}, {"quantity", nullptr}, {"index", nullptr}}},
      {"setQuantity (hand-held)",
       [&] {
         // Outside mode pos setQuantity takes its line from this holder and sends nothing when it
         // is empty, so the row has to select d1 first.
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

// No order is opened here, so the state can only come from the created order. The request sets
// just the order type; the staff name in the query must therefore come from the signed-in staff
// member.
TEST_F(OrderServiceTest, CreateOrderCarriesTheSignedInStaffAndIsMirrored) {
  CreateOrderRequest request;
  request.orderType = QStringLiteral("to go");
  const Order::Ptr created = run(service->createOrder(request));
  const FakeRequest post = only("POST", "/api/order");
  EXPECT_EQ(post.query("staff"), QString("Ann"));
  EXPECT_EQ(post.query("order_type"), QString("to go"));
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(service->state()->id, created->id);
  // Two empty ids would also be equal, so the comparison above proves something only if the id is
  // not empty.
  EXPECT_FALSE(created->id.isEmpty());
}

// Every row starts with o1 opened and twoSeats as its content, then looks at which order the state
// holds afterwards. A failed or refused call must leave o1 in place; a successful fetch replaces
// it, even when the caller only asked whether an order is paid.
TEST_F(OrderServiceTest, WhatEachFetchLeavesInTheState) {
  struct Row {
    const char* name;
    // Runs after openOrder, so it can add orders or answers on top of the opened o1.
    std::function<void()> script;
    std::function<void()> call;
    QString stateId;  // the state's id afterwards
    // Compared in every row: nullopt means the state's order must have no tracking number.
    std::optional<QString> tracking;
  };
  const QList<Row> rows = {
      {"getOrderById of an order the store server lacks keeps the state", [] {},
       [this] { EXPECT_EQ(run(service->getOrderById("nope", false)), nullptr); }, "o1", std::nullopt},
      {"getOrderById of another order makes it the state", [this] { server->putOrder(serviceOrder("o2")); },
       [this] { EXPECT_NE(run(service->getOrderById("o2", false)), nullptr); }, "o2", std::nullopt},
      {"getOrderFromVesk with no locked order answers none and keeps the state",
       [this] {
         // openOrder has locked o1 at the fake, so the case of a terminal without a locked order
         // has to be scripted.
         server->reply("GET", "/api/order", FakeReply::json({{"message", "none"}}, 404));
       },
       [this] { EXPECT_EQ(run(service->getOrderFromVesk()), nullptr); }, "o1", std::nullopt},
      {"isOrderPaid of a missing order is false and keeps the state", [] {},
       [this] { EXPECT_FALSE(run(service->isOrderPaid("nope"))); }, "o1", std::nullopt},
      {"isOrderPaid of a paid order is true and stores it",
       [this] {
         // An order from serviceOrder does not count as paid, as the o4 row shows, so the status
         // is set by hand.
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
    // An answer set with reply stays in force until it is cleared, so without this one row's
    // refusal could reach the next row.
    server->clearScripts();
    openOrder(twoSeats());
    // Keeps hold of the order object itself. In the last row the state ends with TN-9 while this
    // object must still have no number, which tells a copy from a change in place.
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

// --- selection rebuilding ------------------------------------------------------------------

TEST_F(OrderServiceTest, BatchQuantityEditsSendOneChangePerItemAndRebuildTheSelection) {
  // A row selects items of the same opened order, passes one quantity to updatePosQuantity, and
  // lists the changes expected on the wire and the selection expected afterwards. The answers hold
  // other quantities than the ones asked for (5 where 1 was sent, 3 where 4 was sent), so a
  // matching selection must have been rebuilt from the answer.
  struct Row {
    const char* name;
    qint64 quantity;
    // A function and not a ready list, because the items point at lines of the order that
    // openOrder makes later, once per row. It is a plain function pointer, so the lambdas assigned
    // to it cannot capture anything.
    QList<SelectedDetailItem> (*selection)(const Order&);
    Json answer;
    Json sent;  // [itemID, itemType, detailParentID, quantity] per change
    // The selection afterwards: type, line id, combo sub-line id, quantity; empty: cleared.
    QList<std::tuple<QString, QString, std::optional<QString>, std::optional<qint64>>> after;
  };
  // d1 and the sub-line s1 both start at 2, so asking for -1 has to send 1 for either of them.
  const Json base = serviceOrder(
      "o1",
      Json::array({seat(0, Json::array({serviceLine("d1", "new", 2), comboLine("c1", {{"s1", 2}, {"s2", 1}})}))}));
  const Json answerBoth = serviceOrder(
      "o1",
      Json::array({seat(0, Json::array({serviceLine("d1", "new", 5), comboLine("c1", {{"s1", 5}, {"s2", 1}})}))}));
  // d1 is gone while c1 and s1 are still there. The row that selects both therefore shows that one
  // lost line clears the whole selection, including the sub-line that survived.
  const Json answerWithoutD1 = serviceOrder("o1", Json::array({seat(0, Json::array({comboLine("c1", {{"s1", 1}})}))}));
  // s1 is gone but its parent c1 remains with quantity 3, so the selection has to fall back to c1
  // as an ordinary line with 3.
  const Json answerWithoutS1 =
      serviceOrder("o1", Json::array({seat(0, Json::array({serviceLine("d1"), comboLine("c1", {{"s2", 1}}, 3)}))}));
  auto d1 = [](const Order& o) { return QList<SelectedDetailItem>{SelectedDetailItem::forLine(o.getDetail("d1"))}; };
  auto s1 = [](const Order& o) {
    const OrderDetail::Ptr c1 = o.getDetail("c1");
    // Index 0 is s1, the first sub-line that base gives c1.
    return QList<SelectedDetailItem>{SelectedDetailItem::forComboChoice(c1, c1->comboDetailsList[0])};
  };
  // s1 is selected before d1, and the changes on the wire are expected in that same order.
  auto both = [](const Order& o) {
    const OrderDetail::Ptr c1 = o.getDetail("c1");
    return QList<SelectedDetailItem>{SelectedDetailItem::forComboChoice(c1, c1->comboDetailsList[0]),
                                     SelectedDetailItem::forLine(o.getDetail("d1"))};
  };
  // A negative quantity is relative and the others are absolute: -1 turns the 2 of d1 into 1,
  // while 0, 4 and 7 go out unchanged. A change of type detail has a null parent; a combo_detail
  // change names the line that contains it.
  const QList<Row> rows = {
      {"a negative quantity asks for one less than the line has", -1, d1, answerBoth,
       Json::array({Json::array({"d1", "detail", nullptr, 1})}), {{"detail", "d1", std::nullopt, 5}}},
      {"zero is sent as zero", 0, d1, answerBoth, Json::array({Json::array({"d1", "detail", nullptr, 0})}),
       {{"detail", "d1", std::nullopt, 5}}},
      {"a combo sub-line goes with its parent and stays selected", -1, s1, answerBoth,
       Json::array({Json::array({"s1", "combo_detail", "c1", 1})}), {{"combo_detail", "c1", QString("s1"), 5}}},
      {"a sub-line that disappeared selects its parent line", 4, s1, answerWithoutS1,
       Json::array({Json::array({"s1", "combo_detail", "c1", 4})}), {{"detail", "c1", std::nullopt, 3}}},
      {"a selected line that disappeared clears the whole selection", 7, both, answerWithoutD1,
       Json::array({Json::array({"s1", "combo_detail", "c1", 7}), Json::array({"d1", "detail", nullptr, 7})}), {}},
  };
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearScripts();
    openOrder(base);
    // Built anew in each row, since openOrder has just replaced the state and items from the
    // previous row would point at lines of the old order.
    detailItems()->setState(row.selection(*service->state()));
    server->reply("PATCH", "/v2/order/update/quantities", FakeReply::json(row.answer));
    run(service->updatePosQuantity(row.quantity));

    const Json body = only("PATCH", "/v2/order/update/quantities").json();
    // Asserted rather than expected, because the loop below indexes both arrays with the same i.
    ASSERT_EQ(body.size(), row.sent.size());
    for (size_t i = 0; i < body.size(); ++i) {
      EXPECT_EQ(body[i]["itemID"], row.sent[i][0]);
      EXPECT_EQ(body[i]["itemType"], row.sent[i][1]);
      EXPECT_EQ(body[i]["detailParentID"], row.sent[i][2]);
      EXPECT_EQ(body[i]["quantity"], row.sent[i][3]);
      // A quantity change carries a null note, as a note change carries a null quantity.
      EXPECT_TRUE(body[i]["note"].is_null());
    }
    const QList<SelectedDetailItem> after = detailItems()->state();
    ASSERT_EQ(after.size(), row.after.size());
    for (qsizetype i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i].type, std::get<0>(row.after[i]));
      EXPECT_EQ(after[i].detailId, std::get<1>(row.after[i]));
      EXPECT_EQ(after[i].comboDetailId, std::get<2>(row.after[i]));
      EXPECT_EQ(after[i].quantity, std::get<3>(row.after[i]));
      // Compares pointers, so a line with the same content left over from the order before the
      // answer would fail.
      EXPECT_EQ(after[i].detail, stateLine(std::get<1>(row.after[i]))) << "the selection holds the answer's line";
    }
  }
}

// In mode pos the two edits are queued: both calls return with nothing sent, and their PATCH
// requests follow later. The single-line quantity path used by hand-helds must stay unused.
TEST_F(OrderServiceTest, InModePosSetQuantityAndSetNoteGoThroughTheBatches) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));
  openOrder(twoSeats());
  detailItems()->setState({SelectedDetailItem::forLine(stateLine("d1"))});
  server->reply("PATCH", "/v2/order/update/quantities", FakeReply::json(twoSeats()).after(200));
  server->reply("PATCH", "/v2/order/update/notes", FakeReply::json(twoSeats()).after(200));
  run(service->setQuantity(4));
  run(service->setNote("d1", "spicy"));
  EXPECT_TRUE(server->requests().isEmpty()) << "both return before their batch is answered";
  ASSERT_TRUE(server->waitForRequests("PATCH", "/v2/order/update/quantities"));
  ASSERT_TRUE(server->waitForRequests("PATCH", "/v2/order/update/notes"));
  EXPECT_TRUE(server->requests("POST", "/api/details/quantity").isEmpty());
  // Each answer is held back by 200, so waiting 400 lets both come in before TearDown drops the
  // service.
  settle(400);
}

// The selection holds d3 of seat 1 and then d1 and s1 of seat 0. With the current seat at 0 the
// note goes to d1 and s1 alone, yet all three items stay selected in their old order.
TEST_F(OrderServiceTest, BatchNoteEditsWorkOnTheCurrentSeatAndPointTheItemsAtTheNewLines) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));
  const Json base =
      serviceOrder("o1", Json::array({seat(0, Json::array({serviceLine("d1"), comboLine("c1", {{"s1", 1}})})),
                                      seat(1, Json::array({serviceLine("d3")}))}));
  openOrder(base);
  const OrderDetail::Ptr c1 = stateLine("c1");
  detailItems()->setState({SelectedDetailItem::forLine(stateLine("d3")), SelectedDetailItem::forLine(stateLine("d1")),
                           SelectedDetailItem::forComboChoice(c1, c1->comboDetailsList[0])});
  // This is what filters the changes: d3 stands first in the selection and is still left out.
  seatNumber()->setState(0);
  Json answer = base;
  // Sets the note on d1, the first line of seat 0. The selected item shows it afterwards only if
  // it was pointed at the answer's line.
  answer["seatList"][0]["detailsList"][0]["note"] = "extra hot";
  server->reply("PATCH", "/v2/order/update/notes", FakeReply::json(answer));
  run(service->updatePosNotes("extra hot"));

  const Json body = only("PATCH", "/v2/order/update/notes").json();
  ASSERT_EQ(body.size(), 2u) << "d3 sits in another seat";
  EXPECT_EQ(body[0]["itemID"], "d1");
  EXPECT_EQ(body[0]["itemType"], "detail");
  EXPECT_TRUE(body[0]["detailParentID"].is_null());
  EXPECT_EQ(body[1]["itemID"], "s1");
  EXPECT_EQ(body[1]["itemType"], "combo_detail");
  EXPECT_EQ(body[1]["detailParentID"], "c1");
  for (const Json& change : body) {
    EXPECT_EQ(change["note"], "extra hot");
    EXPECT_EQ(change["price"], 0.0);
    EXPECT_TRUE(change["quantity"].is_null());
  }
  const QList<SelectedDetailItem> after = detailItems()->state();
  ASSERT_EQ(after.size(), 3) << "the items keep their places";
  EXPECT_EQ(after[0].detailId, QString("d3"));
  // d3 was not part of the change, but the answer replaces the whole order, so its item must move
  // to the new line object too.
  EXPECT_EQ(after[0].detail, stateLine("d3"));
  EXPECT_EQ(after[1].detail, stateLine("d1"));
  EXPECT_EQ(after[1].detail->note, QString("extra hot"));
  EXPECT_EQ(after[2].type, SelectedDetailItem::comboDetailType);
}

// Outside mode pos quantity and note edits work on SelectedOrderDetails, one line at a time. The
// scripted answers equal the opened order, so what is tested is which line gets picked: d3 is the
// first selected line and the only line of seat 1.
TEST_F(OrderServiceTest, OffModePosQuantityAndNoteSelectTheAnswersLineOfTheSeat) {
  openOrder(twoSeats());
  seatNumber()->setState(1);
  orderLines()->setState({stateLine("d3"), stateLine("d1")});
  server->reply("POST", "/api/details/quantity", FakeReply::json(twoSeats()));
  run(service->setQuantity(2));
  EXPECT_EQ(only("POST", "/api/details/quantity").query("detail_id"), QString("d3")) << "the first selected line";
  ASSERT_EQ(orderLines()->state().size(), 1);
  EXPECT_EQ(orderLines()->state()[0], stateLine("d3"));

  server->reply("PATCH", "/v2/order/update/notes", FakeReply::json(twoSeats()));
  // Emptied so that the selection seen after setNote must come from that call. setNote is given
  // its line id and needs nothing selected.
  orderLines()->setState({});
  run(service->setNote("d3", "no salt"));
  ASSERT_EQ(orderLines()->state().size(), 1);
  EXPECT_EQ(orderLines()->state()[0], stateLine("d3"));

  orderLines()->setState({});
  server->clearRequests();
  run(service->setQuantity(2));
  EXPECT_TRUE(server->requests().isEmpty()) << "nothing selected, nothing sent";
}

// The opened order has d1, d2 and the break line b1 in seat 0. After a delete the selection
// becomes the last line of that seat in the answer that is not marked as deleted, or nothing when
// no such line is left.
TEST_F(OrderServiceTest, DeletingAnItemDeletesTheFirstSelectedLineAndSelectsTheLastLiveOne) {
  struct Row {
    const char* name;
    QList<QString> selected;
    Json answer;
    QByteArray method;
    QString path;
    Json body;
    // nullopt means the selection must end up empty.
    std::optional<QString> selectedAfter;
  };
  // A deleted line stays in the answer's list and is recognised by deletedBy. With d2 marked, the
  // last live line is d1; with both marked there is none.
  Json d2Deleted = twoSeats();
  d2Deleted["seatList"][0]["detailsList"][1]["deletedBy"] = "Ann";
  Json allDeleted = twoSeats();
  allDeleted["seatList"][0]["detailsList"][0]["deletedBy"] = "Ann";
  allDeleted["seatList"][0]["detailsList"][1]["deletedBy"] = "Ann";
  Json withBreak = twoSeats();
  // b1 exists only in the opened order. None of the scripted answers contains it, so it cannot be
  // chosen again, and the third row ends on d2, the last line of seat 0 in twoSeats.
  withBreak["seatList"][0]["detailsList"].push_back(Json{{"id", "b1"}, {"breakLine", true}, {"quantity", 1}});
  const QList<Row> rows = {
      {"of two selected lines only the first goes", {"d2", "d1"}, d2Deleted, "DELETE", "/api/details",
       Json{{"detailIDs", {"d2"}}, {"deletedBy", "Ann"}, {"deleteReason", "Not a right one"}}, QString("d1")},
      {"the last live line of the seat leaves nothing selected", {"d1"}, allDeleted, "DELETE", "/api/details",
       Json{{"detailIDs", {"d1"}}, {"deletedBy", "Ann"}, {"deleteReason", "Not a right one"}}, std::nullopt},
      {"a break line goes through its own call", {"b1"}, twoSeats(), "DELETE", "/v2/order/delete/items",
       Json::array({Json{{"itemID", "b1"}, {"itemType", "detail"}}}), QString("d2")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearScripts();
    openOrder(withBreak);
    QList<OrderDetail::Ptr> selected;
    for (const QString& id : row.selected) selected.append(stateLine(id));
    orderLines()->setState(selected);
    server->reply(row.method, row.path, FakeReply::json(row.answer));
    run(service->deleteItem());
    // Counts all requests, not just those of the expected kind, so a break line must not also go
    // to the ordinary delete path.
    ASSERT_EQ(server->requests().size(), 1);
    EXPECT_EQ(only(row.method, row.path).json(), row.body);
    if (row.selectedAfter) {
      ASSERT_EQ(orderLines()->state().size(), 1);
      EXPECT_EQ(orderLines()->state()[0], stateLine(*row.selectedAfter));
    } else {
      EXPECT_TRUE(orderLines()->state().isEmpty());
    }
  }
}

// The answer appends d4 to seat 1, the current seat, and the selection must move to it: the newest
// line is the last one in that seat's list. The seat number holder also supplies the seat sent in
// the request.
TEST_F(OrderServiceTest, AddingAnItemSelectsTheNewestLineOfTheSeat) {
  openOrder(twoSeats());
  seatNumber()->setState(1);
  Json answer = twoSeats();
  answer["seatList"][1]["detailsList"].push_back(serviceLine("d4"));
  server->reply("POST", "/v3/details", FakeReply::json(answer));
  const MenuMenuItem::Ptr item = soup();
  const Order::Ptr now = run(service->addItem(item, true));
  EXPECT_EQ(only("POST", "/v3/details").json()["seat"], 1);
  EXPECT_EQ(only("POST", "/v3/details").json()["ignoreGroupProductSetting"], true);
  EXPECT_EQ(now, service->state());
  ASSERT_EQ(orderLines()->state().size(), 1);
  EXPECT_EQ(orderLines()->state()[0]->id, QString("d4"));
  // The holder must have the very item that was passed in, since the comparison is by pointer.
  EXPECT_EQ(Providers::read<SelectedMenuItem>(SelectedMenuItem::providerName)->state(), item);

  // Adding an item does not need a signed-in staff member: the post still goes out, with null as
  // the staff. Combining orders, in contrast, throws.
  signOut();
  server->clearRequests();
  run(service->addItem(item));
  EXPECT_TRUE(only("POST", "/v3/details").json()["staff"].is_null()) << "nobody signed in: no staff name";
}

// Three outcomes are kept apart: nobody signed in throws before anything is sent, a refusal
// answers false, and success answers true.
TEST_F(OrderServiceTest, CombiningNeedsASignedInStaffMember) {
  openOrder(twoSeats());
  signOut();
  EXPECT_THROW(run(service->combineOrder({"o2"})), std::runtime_error);
  EXPECT_TRUE(server->requests().isEmpty());
  signIn();
  server->reply("POST", "/v2/order/combine", FakeReply::json({{"message", "no"}}, 400));
  EXPECT_FALSE(run(service->combineOrder({"o2"})));
  server->reply("POST", "/v2/order/combine", FakeReply::json(serviceOrder("o1")));
  EXPECT_TRUE(run(service->combineOrder({"o2"})));
  // The answer to the successful combine has no seats while the opened order has two, so a size of
  // 2 shows that the answer was not taken over as the state.
  EXPECT_EQ(service->state()->seatList.size(), 2) << "the state stays";
}

// --- locks ---------------------------------------------------------------------------

TEST_F(OrderServiceTest, LockAndUnlockArePairedOnEveryPath) {
  // Each row begins with o1 locked for pos-1. openOrder sets that lock directly at the fake and
  // clears the requests, so the counts of locks and unlocks contain only what the service sent
  // itself.
  struct Row {
    const char* name;
    std::function<void()> script;
    std::function<void()> call;
    int locks;
    int unlocks;
    bool heldAfter;  // whether this terminal still holds o1 at the fake
  };
  // A dropped lock request counts as one lock and must be followed by one unlock, because without
  // an answer the terminal cannot know whether the lock was taken; the fetched order is still
  // returned. In the rows with no lock traffic heldAfter is true because the lock from openOrder
  // is left alone.
  const QList<Row> rows = {
      {"a void that goes through releases the lock",
       [this] { server->reply("POST", "/api/order/void", FakeReply::json(Json::object())); },
       [this] { EXPECT_TRUE(run(service->deleteOrder("wrong table"))); }, 0, 1, false},
      {"a void the store server refuses answers false and still releases the lock",
       [this] { server->reply("POST", "/api/order/void", FakeReply::json({{"message", "paid"}}, 400)); },
       [this] { EXPECT_FALSE(run(service->deleteOrder("wrong table"))); }, 0, 1, false},
      {"a void that never got an answer answers false and still releases the lock",
       [this] { server->reply("POST", "/api/order/void", FakeReply::dropped()); },
       [this] { EXPECT_FALSE(run(service->deleteOrder("wrong table"))); }, 0, 1, false},
      {"fetching with the lock locks once",
       [] {}, [this] { EXPECT_NE(run(service->getOrderById("o1")), nullptr); },
       1, 0, true},
      {"a lock that failed is released again",
       [this] { server->reply("GET", "/api/order/lock/o1", FakeReply::dropped()); },
       [this] { EXPECT_NE(run(service->getOrderById("o1")), nullptr); }, 1, 1, false},
      {"a fetch that failed takes no lock",
       [this] { server->reply("GET", "/api/order/o1", FakeReply::dropped()); },
       [this] { EXPECT_THROW(run(service->getOrderById("o1")), std::exception); }, 0, 0, true},
      {"isOrderPaid never locks",
       [] {}, [this] { EXPECT_FALSE(run(service->isOrderPaid("o1"))); }, 0, 0, true},
      {"leaving the order releases the lock",
       [] {}, [this] { run(service->clearData()); }, 0, 1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The dropped answer for fetching o1 would otherwise still be in force in the following row,
    // which asks about the same order.
    server->clearScripts();
    openOrder(twoSeats());
    row.script();
    row.call();
    EXPECT_EQ(locks(), row.locks);
    EXPECT_EQ(unlocks(), row.unlocks);
    EXPECT_EQ(server->lockedOrderId("pos-1") == "o1", row.heldAfter);
  }
}

// A Qt message handler is a plain function and cannot capture, so it finds its list through this
// pointer. While the pointer is null, messages are discarded.
QStringList* capturedMessages = nullptr;
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (capturedMessages) capturedMessages->append(message);
}

// Covers both ways a void can fail, a refusal and a missing answer. deleteOrder sends print=false
// and an empty authorized_by, unlike OrderService2::voidOrder in the wire table, which repeats the
// name and prints.
TEST_F(OrderServiceTest, TheVoidCarriesTheOrderStaffAndReasonWithoutPrintingAndLogsNoStaffName) {
  for (const FakeReply& reply : {FakeReply::json({{"message", "paid"}}, 400), FakeReply::dropped()}) {
    openOrder(twoSeats());
    server->reply("POST", "/api/order/void", reply);
    QStringList messages;
    capturedMessages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    const bool voided = run(service->deleteOrder("wrong table"));
    // The old handler returns before the checks run. messages is local to this pass, so a log line
    // arriving later through the captured pointer would write to a list that no longer exists.
    qInstallMessageHandler(previous);
    capturedMessages = nullptr;
    EXPECT_FALSE(voided);
    EXPECT_EQ(QString::fromLatin1(only("POST", "/api/order/void").rawQuery),
              "order_id=o1&void_by=Ann&authorized_by=&void_reason=wrong+table&print=false");
    // The failure has to leave a trace: at least one message with both the word void and the order
    // id, and no message with the staff name.
    bool named = false;
    for (const QString& m : messages) {
      if (m.contains("void") && m.contains("o1")) named = true;
      EXPECT_FALSE(m.contains("Ann")) << m.toStdString();
    }
    EXPECT_TRUE(named) << messages.join('\n').toStdString();
  }
}

// Every holder gets a value other than its resting one, and then the unlock is dropped. The reset
// must not depend on the release succeeding, and the failure must still be thrown to the caller,
// so both are checked after the same clearData call.
TEST_F(OrderServiceTest, LeavingTheOrderResetsTheHoldersEvenWhenTheReleaseFails) {
  openOrder(twoSeats());
  orderLines()->setState({stateLine("d1")});
  detailItems()->setState({SelectedDetailItem::forLine(stateLine("d1"))});
  seatNumber()->setState(1);
  Providers::read<IsMultiSelect>(IsMultiSelect::providerName)->setState(true);
  auto customer = AppWideProviders::holder<CurrentCustomer>(AppWideProviders::currentCustomer);
  // An empty customer is enough, since the test only tells null from not null.
  customer->setCurrentCustomer(std::make_shared<Customer>());
  server->reply("GET", "/api/order/unlock", FakeReply::dropped());

  EXPECT_THROW(run(service->clearData()), std::exception) << "the failed release reaches the caller";
  EXPECT_EQ(unlocks(), 1);
  EXPECT_TRUE(orderLines()->state().isEmpty());
  EXPECT_TRUE(detailItems()->state().isEmpty());
  EXPECT_EQ(seatNumber()->state(), 0);
  EXPECT_FALSE(Providers::read<IsMultiSelect>(IsMultiSelect::providerName)->state());
  EXPECT_EQ(customer->state(), nullptr);
  EXPECT_EQ(service->state()->id, QString("o1")) << "the state keeps the last order";
}

}  // namespace
