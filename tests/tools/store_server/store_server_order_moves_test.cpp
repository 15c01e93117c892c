// Lines and orders moving on the local store server, asked for with the terminal's own clients:
// lines to another table's order and to a bar tab, orders combined (the pieces of a split
// meeting again), checks made by hand, a paid order opened again, a bar tab's card hold, and
// parties combined, spread over more tables and moved. Another terminal ("pos-A") speaks plain
// HTTP beside the program ("pos-B"); its locks keep its orders from the program.
#include "support/run_task.h"
#include "store_server_test_support.h"
#include "terminal_on_local_server.h"

#include <QCoro/QCoroTask>

#include <functional>

#include "local_storage/local_storage.h"
#include "models/order/order.h"
#include "models/party/party.h"
#include "models/report/closeout.h"
#include "models/store/order/create_order_request.h"
#include "models/store/payment/payment_response.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "services/http/api_service/order_api/order_api.h"
#include "services/http/api_service/order_detail_api/order_detail_api.h"
#include "services/http/api_service/order_payment_api/order_payment_api.h"
#include "services/http/api_service/party_api/party_api.h"
#include "support/recorded_alerts.h"
#include "utils/sp_utils.h"
#include "utils/temp_store_test_base.h"

using namespace store_server_test;

namespace {

template <class T>
T run(QCoro::Task<T>&& task) {
  return runTask(std::move(task));
}

qint64 cents(double amount) { return std::llround(amount * 100); }

// The lines of an order as (menu item, quantity), seat by seat.
QList<std::pair<qint64, qint64>> linesOf(const Order& order) {
  QList<std::pair<qint64, qint64>> out;
  for (const OrderDetail::Ptr& line : order.detailList())
    if (line->quantity > 0) out.append({line->menuItemID, line->quantity});
  return out;
}

class StoreServerOrderMovesTest : public TerminalOnLocalServer {
 protected:

  // A new order of the program, locked by it, with the lines (item, quantity, seat).
  Order::Ptr take(const QString& type, const QString& table, const QList<std::tuple<qint64, qint64, qint64>>& lines) {
    CreateOrderRequest create;
    create.staff = QStringLiteral("Manager");
    create.orderType = type;
    if (!table.isEmpty()) create.tableName = table;
    Order::Ptr order = run(OrderApi().createOrder(create));
    for (const auto& [item, quantity, seat] : lines)
      order = run(OrderDetailApi().addItem(AddItemRequest{.menuItemId = item, .seatNumber = seat, .quantity = quantity}));
    return order;
  }
  // The order as the store keeps it, read by the program.
  Order::Ptr stored(const QString& id) { return run(OrderApi().getOrderById(id)); }
  QString lineId(const Order& order, qint64 item) {
    for (const OrderDetail::Ptr& line : order.detailList())
      if (line->menuItemID == item) return line->id.value_or(QString());
    return {};
  }

  RecordedAlerts alerts;
};

// Spring Rolls 6.95, Pork Potstickers 8.50, Scallion Pancake 7.25, Cucumber Salad 6.50,
// Edamame 5.50; sales tax 8.875 %.

TEST_F(StoreServerOrderMovesTest, LinesMoveBothWaysBetweenTwoTablesAndBothOrdersArePricedAgain) {
  const Order::Ptr other = take("stay", "T2", {{1006, 1, 1}, {1003, 1, 2}});
  ASSERT_TRUE(other);
  ASSERT_TRUE(run(OrderApi().unlockOrder()));
  const Order::Ptr mine = take("stay", "T1", {{1001, 2, 1}, {1004, 1, 2}});
  ASSERT_TRUE(mine);
  const qint64 before = cents(mine->subtotalAmount) + cents(other->subtotalAmount);

  EXPECT_TRUE(run(OrderApi().transferItems(OrderTransferDetailRequest{
      .transferOrderID = other->id, .transferedItems = {lineId(*mine, 1004)}, .receivedItems = {lineId(*other, 1006)}})));
  const Order::Ptr mineAfter = stored(mine->id), otherAfter = stored(other->id);
  ASSERT_TRUE(mineAfter && otherAfter);
  EXPECT_EQ(linesOf(*mineAfter), (QList<std::pair<qint64, qint64>>{{1001, 2}, {1006, 1}}));
  // Each line keeps its seat number on the order it goes to.
  EXPECT_EQ(linesOf(*otherAfter), (QList<std::pair<qint64, qint64>>{{1003, 1}, {1004, 1}}));
  ASSERT_EQ(otherAfter->seatList.size(), 2);
  EXPECT_EQ(otherAfter->seatList[1]->seat, 2);
  ASSERT_EQ(otherAfter->seatList[1]->detailsList.size(), 2);
  EXPECT_EQ(otherAfter->seatList[1]->detailsList[1]->menuItemID, 1004);
  EXPECT_EQ(cents(mineAfter->subtotalAmount), 1390 + 550);
  EXPECT_EQ(cents(mineAfter->totalAmount), 1940 + 172);
  EXPECT_EQ(cents(otherAfter->subtotalAmount), 650 + 725);
  EXPECT_EQ(cents(mineAfter->subtotalAmount) + cents(otherAfter->subtotalAmount), before);

  // Nothing moves unless every line is where the terminal saw it.
  EXPECT_FALSE(run(OrderApi().transferItems(OrderTransferDetailRequest{
      .transferOrderID = other->id, .transferedItems = {lineId(*mineAfter, 1001)}, .receivedItems = {"line-none"}})));
  EXPECT_EQ(alerts.failed.last().toStdString(), "Line line-none is not on order " + other->orderNumber.toStdString());
  EXPECT_EQ(linesOf(*stored(mine->id)), linesOf(*mineAfter));

  // Once another terminal holds the other order, it is not the program's to change.
  ASSERT_EQ(server->call("GET", "/api/order/lock/" + other->id, QByteArray(), "pos-A").status, 200);
  EXPECT_FALSE(run(OrderApi().transferItems(
      OrderTransferDetailRequest{.transferOrderID = other->id, .transferedItems = {lineId(*mineAfter, 1001)}})));
  EXPECT_EQ(alerts.failed.last(), "You have no permission for this order");
  EXPECT_EQ(linesOf(*stored(other->id)), linesOf(*otherAfter));
}

TEST_F(StoreServerOrderMovesTest, BarTabMovesGoToAnOpenBarTabOnly) {
  const Order::Ptr tab = take("bar", "S1", {{1003, 1, 0}});
  ASSERT_TRUE(run(OrderApi().unlockOrder()));
  const Order::Ptr table = take("stay", "T3", {{1006, 1, 0}});
  ASSERT_TRUE(run(OrderApi().unlockOrder()));
  const Order::Ptr fresh = take("bar", "S2", {{1001, 1, 0}, {1004, 1, 0}});
  ASSERT_TRUE(tab && table && fresh);

  EXPECT_FALSE(run(OrderApi().transferBarItems(
      OrderTransferDetailRequest{.transferOrderID = table->id, .transferedItems = {lineId(*fresh, 1001)}})));
  EXPECT_EQ(alerts.failed.last().toStdString(), "Order " + table->orderNumber.toStdString() + " is not a bar tab");

  EXPECT_TRUE(run(OrderApi().transferBarItems(OrderTransferDetailRequest{
      .transferOrderID = tab->id, .transferedItems = {lineId(*fresh, 1001), lineId(*fresh, 1004)}})));
  const Order::Ptr tabAfter = stored(tab->id);
  EXPECT_EQ(linesOf(*tabAfter), (QList<std::pair<qint64, qint64>>{{1003, 1}, {1001, 1}, {1004, 1}}));
  EXPECT_EQ(cents(tabAfter->subtotalAmount), 725 + 695 + 650);
  EXPECT_EQ(cents(stored(fresh->id)->totalAmount), 0);
}

TEST_F(StoreServerOrderMovesTest, CombiningTakesTheOtherOrdersLinesOnceAndTheCloseOutCountsThemOnce) {
  const Order::Ptr second = take("stay", "T2", {{1006, 1, 0}});
  ASSERT_TRUE(run(OrderApi().unlockOrder()));
  const Order::Ptr third = take("stay", "T3", {{1003, 2, 0}});
  ASSERT_TRUE(run(OrderApi().unlockOrder()));
  const Order::Ptr paid = take("to go", "", {{1004, 1, 0}});
  ASSERT_TRUE(run(OrderPaymentApi().cash(20)));
  ASSERT_TRUE(run(OrderApi().unlockOrder()));
  const Order::Ptr main = take("stay", "T1", {{1001, 1, 0}});
  ASSERT_TRUE(second && third && paid && main);

  // A paid order is not taken in; nothing is combined then.
  EXPECT_FALSE(run(OrderApi().combineOrder({main->id, second->id, paid->id}, "Manager")));
  EXPECT_EQ(alerts.failed.last(), "The order is paid and cannot change");
  EXPECT_EQ(stored(second->id)->orderStatus, "open");

  const Order::Ptr combined = run(OrderApi().combineOrder({main->id, second->id, third->id}, "Manager"));
  ASSERT_TRUE(combined);
  EXPECT_EQ(combined->id, main->id);
  EXPECT_EQ(linesOf(*combined), (QList<std::pair<qint64, qint64>>{{1001, 1}, {1006, 1}, {1003, 2}}));
  EXPECT_EQ(cents(combined->subtotalAmount), 695 + 550 + 1450);
  EXPECT_EQ(cents(combined->totalAmount), 2695 + 239);
  EXPECT_EQ(combined->combinedTables.value_or(""), "T2, T3");
  for (const Order::Ptr& gone : {second, third}) {
    const Order::Ptr read = stored(gone->id);
    EXPECT_EQ(read->orderStatus, "combined");
    EXPECT_TRUE(linesOf(*read).isEmpty());
    EXPECT_EQ(cents(read->totalAmount), 0);
  }
  // Their tables are free; the sales are the combined order's and the paid one's, once.
  const Answer closeOut = server->call("GET", "/api/report/closeout?start=2000-01-01T00:00:00&end=2100-01-01T00:00:00");
  ASSERT_EQ(closeOut.status, 200);
  EXPECT_EQ(cents(closeOut.json()["closeOutSummary"]["grossSales"].get<double>()), 2695 + 650);
  const Json floor = server->call("GET", "/api/floor/fs-main").json();
  for (const Json& t : floor["tableList"]) {
    if (t["name"] == "T2" || t["name"] == "T3") {
      EXPECT_EQ(t["tableStatus"], "available") << t["name"];
    }
  }
}

// The checks of a split taken in again by one of them come back as the lines they were made from.
TEST_F(StoreServerOrderMovesTest, ChecksOfASplitCombinedAgainAreTheOrderTheyCameFrom) {
  struct Case {
    const char* name;
    bool evenly;
    Json checks;  // of a split by item, with "L1" (three Spring Rolls), "L2" (Potstickers), "L3" (Pancake)
  };
  const QList<Case> cases = {
      {"three even checks", true, nullptr},
      {"pieces and shares", false,
       Json::array({Json::array({{{"id", "L1"}, {"splits", 1}}, {{"id", "L1"}, {"splits", 1}}, {{"id", "L3"}, {"splits", 3}}}),
                    Json::array({{{"id", "L1"}, {"splits", 1}}, {{"id", "L2"}, {"splits", 2}}, {{"id", "L3"}, {"splits", 3}}}),
                    Json::array({{{"id", "L2"}, {"splits", 2}}, {{"id", "L3"}, {"splits", 3}}})})},
      {"one piece each, the rest left", false,
       Json::array({Json::array({{{"id", "L1"}, {"splits", 1}}}), Json::array({{{"id", "L2"}, {"splits", 1}}})})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Order::Ptr order = take("stay", "T4", {{1001, 3, 0}, {1002, 1, 0}, {1003, 1, 0}});
    ASSERT_TRUE(order);
    QList<Order::Ptr> checks;
    if (c.evenly) {
      checks = run(OrderApi().splitEvenly(3));
    } else {
      QList<QList<SplitItemRequest>> body;
      const QHash<QString, QString> ids{{"L1", lineId(*order, 1001)}, {"L2", lineId(*order, 1002)}, {"L3", lineId(*order, 1003)}};
      for (const Json& check : c.checks) {
        QList<SplitItemRequest> pieces;
        for (const Json& piece : check)
          pieces.append(SplitItemRequest{.id = ids.value(QString::fromStdString(piece["id"].get<std::string>())),
                                         .splits = piece["splits"].get<qint64>()});
        body.append(pieces);
      }
      checks = run(OrderApi().splitItems(body));
    }
    ASSERT_GE(checks.size(), 2);
    EXPECT_EQ(checks.first()->id, order->id);
    qint64 subtotal = 0, total = 0;
    QList<QString> ids;
    for (const Order::Ptr& check : checks) {
      subtotal += cents(check->subtotalAmount);
      total += cents(check->totalAmount);
      ids.append(check->id);
    }
    EXPECT_EQ(subtotal, cents(order->subtotalAmount)) << "the checks share the order out to the cent";
    EXPECT_NEAR(double(total), double(cents(order->totalAmount)), double(checks.size())) << "each check's tax is its own";

    const Order::Ptr whole = run(OrderApi().combineOrder(ids, "Manager"));
    ASSERT_TRUE(whole);
    QList<std::pair<qint64, qint64>> got = linesOf(*whole), made = linesOf(*order);
    std::sort(got.begin(), got.end());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(got, made);
    EXPECT_EQ(lineId(*whole, 1001), lineId(*order, 1001));
    EXPECT_EQ(cents(whole->totalAmount), cents(order->totalAmount));
    EXPECT_FALSE(whole->orderGroupID.has_value()) << "no longer a group";
    EXPECT_FALSE(whole->orderGroupParent.has_value());
    EXPECT_TRUE(run(OrderApi().getSplitOrders(order->id)).isEmpty());
    ASSERT_TRUE(run(OrderApi().unlockOrder()));
  }
}

TEST_F(StoreServerOrderMovesTest, ASplitByItemSharesPiecesToTheCentAndRefusesWhatTheOrderDoesNotHold) {
  const Order::Ptr order = take("stay", "T5", {{1001, 3, 0}, {1002, 1, 0}, {1003, 1, 0}});
  ASSERT_TRUE(order);
  const QString l1 = lineId(*order, 1001), l2 = lineId(*order, 1002), l3 = lineId(*order, 1003);

  // A piece given whole to two checks, or shares by two counts of one piece, is more than the line holds.
  for (const QList<QList<SplitItemRequest>>& wrong :
       {QList<QList<SplitItemRequest>>{{{l2, 1}}, {{l2, 1}}}, QList<QList<SplitItemRequest>>{{{l2, 2}}, {{l2, 3}}},
        QList<QList<SplitItemRequest>>{{{l1, 1}}, {{"line-none", 1}}}}) {
    EXPECT_TRUE(run(OrderApi().splitItems(wrong)).isEmpty());
    EXPECT_EQ(stored(order->id)->orderGroupID, std::nullopt) << "nothing split";
  }
  EXPECT_EQ(alerts.failed.last(), "Line line-none is not on the order");

  const QList<Order::Ptr> checks = run(OrderApi().splitItems({{{l1, 1}, {l1, 1}, {l3, 3}}, {{l1, 1}, {l2, 2}, {l3, 3}}, {{l2, 2}, {l3, 3}}}));
  ASSERT_EQ(checks.size(), 3);
  EXPECT_EQ(checks[2]->getOrderNumber(), order->orderNumber + " - 3");
  // 7.25 in thirds is 2.43, 2.41 and 2.41; 8.50 in halves 4.25 each.
  EXPECT_EQ(cents(checks[0]->subtotalAmount), 1390 + 243);
  EXPECT_EQ(cents(checks[1]->subtotalAmount), 695 + 425 + 241);
  EXPECT_EQ(cents(checks[2]->subtotalAmount), 425 + 241);
  for (const Order::Ptr& check : checks) {
    // The group is the order's id; its checks show the order's number and their place.
    EXPECT_EQ(check->orderGroupID.value_or(""), order->id);
    EXPECT_EQ(check->orderGroupParent.value_or(""), order->orderNumber);
    EXPECT_EQ(cents(check->totalAmount), cents(check->subtotalAmount) + std::llround(cents(check->subtotalAmount) * 0.08875));
  }
  EXPECT_EQ(run(OrderApi().getSplitOrders(order->id)).size(), 3);
}

TEST_F(StoreServerOrderMovesTest, APaidOrderOpensAgainWithoutItsPaymentsAndOnlyAPaidOne) {
  const Order::Ptr order = take("to go", "", {{1003, 1, 0}});
  ASSERT_TRUE(run(OrderPaymentApi().cash(10)));
  ASSERT_EQ(stored(order->id)->orderStatus, "paid");

  const Order::Ptr reopened = run(OrderApi().reopenOrder());
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->orderStatus, "open");
  EXPECT_TRUE(reopened->paymentList.isEmpty());
  EXPECT_EQ(cents(reopened->balanceAmount), 789);
  EXPECT_EQ(cents(reopened->changeAmount), 0);
  // It is paid again as any open order.
  EXPECT_EQ(run(OrderPaymentApi().cash(7.89))->orderStatus, "paid");

  EXPECT_EQ(run(OrderApi().reopenOrder())->orderStatus, "open");
  EXPECT_THROW(run(OrderApi().reopenOrder()), std::exception) << "an open order is not opened again";
  EXPECT_EQ(alerts.failed.last(), "The order is open and cannot be reopened");
  ASSERT_TRUE(run(OrderApi().voidOrder(DeleteOrderRequest{.orderId = order->id, .voidBy = "Manager"}, false)));
  ASSERT_EQ(server->call("GET", "/api/order/lock/" + order->id, QByteArray(), "pos-B").status, 200);
  EXPECT_THROW(run(OrderApi().reopenOrder()), std::exception);
  EXPECT_EQ(alerts.failed.last(), "The order is void and cannot be reopened");
}

TEST_F(StoreServerOrderMovesTest, ABarTabHoldsItsCardAuthorisationRaisedByIncrementsUntilTakenOff) {
  const Order::Ptr tab = take("bar", "S3", {{1001, 1, 0}});
  ASSERT_TRUE(tab);
  PaymentResponse approval;
  approval.totalAmount = 24;
  approval.cardNum = QStringLiteral("4242");
  approval.cardType = QStringLiteral("VISA");
  approval.ecrRefNum = QStringLiteral("a1b2c3d4e5f6");
  approval.transactionNumber = QStringLiteral("T-77");
  approval.terminalIP = QStringLiteral("127.0.0.1");
  const Order::Ptr held = run(OrderApi().setAuth(OrderAuthRequest{.payment = approval, .customerName = "Ada"}));
  ASSERT_TRUE(held);
  EXPECT_EQ(cents(held->authorizedAmount), 2400);
  EXPECT_EQ(held->authorizedCardNum.value_or(""), "4242");
  EXPECT_EQ(held->transactionNum.value_or(""), "T-77");
  EXPECT_EQ(held->terminalIp.value_or(""), "127.0.0.1");
  EXPECT_EQ(held->customerName.value_or(""), "Ada");
  EXPECT_EQ(cents(held->totalAmount), cents(tab->totalAmount)) << "a hold is no payment";

  // The increment of the same transaction raises the hold.
  PaymentResponse increment = approval;
  increment.totalAmount = 20;
  const Order::Ptr raised = run(OrderApi().setAuth(
      OrderAuthRequest{.payment = increment, .customerName = "Ada", .cardNum = "4242", .transactionNum = "T-77"}));
  ASSERT_TRUE(raised);
  EXPECT_EQ(cents(raised->authorizedAmount), 4400);

  const Order::Ptr cleared = run(OrderApi().clearAuth());
  ASSERT_TRUE(cleared);
  EXPECT_EQ(cents(cleared->authorizedAmount), 0);
  EXPECT_FALSE(cleared->ecrRefNum.has_value());
  EXPECT_FALSE(cleared->transactionNum.has_value());

  // Without the tab locked there is nothing to hold.
  ASSERT_TRUE(run(OrderApi().unlockOrder()));
  EXPECT_FALSE(run(OrderApi().setAuth(OrderAuthRequest{.payment = approval, .customerName = "Ada"})));
  EXPECT_EQ(alerts.failed.last(), "You have no permission for this order");
}

TEST_F(StoreServerOrderMovesTest, PartiesCombineSpreadOverMoreTablesAndMove) {
  const Order::Ptr first = take("stay", "T1", {{1001, 1, 0}});
  ASSERT_TRUE(run(OrderApi().unlockOrder()));
  const Order::Ptr second = take("stay", "T2", {{1004, 1, 0}});
  ASSERT_TRUE(run(OrderApi().unlockOrder()));
  ASSERT_TRUE(first && second);
  QList<Party> parties = run(PartyApi().getParties());
  ASSERT_EQ(parties.size(), 2);
  const QString main = parties[0].id.value_or(""), other = parties[1].id.value_or("");

  EXPECT_TRUE(run(PartyApi().combine(main, {other})));
  parties = run(PartyApi().getParties());
  ASSERT_EQ(parties.size(), 1);
  EXPECT_EQ(parties[0].id.value_or(""), main);
  EXPECT_EQ(parties[0].tables, (ReadOnlyList<std::optional<QString>>{QStringLiteral("T1"), QStringLiteral("T2")}));
  ASSERT_EQ(parties[0].orders.size(), 2);
  EXPECT_EQ(parties[0].orders[1].orderID.value_or(""), second->id);
  EXPECT_EQ(run(OrderApi().getOrdersInParty(main)).size(), 2);
  EXPECT_EQ(run(PartyApi().getPartyByOrderId(second->id))->id.value_or(""), main);
  EXPECT_FALSE(run(PartyApi().combine(main, {"party-none"})));

  // The party covers one more table; then it moves, and a taken table is refused.
  EXPECT_TRUE(run(PartyApi().copyTable(main, {"T6"})));
  Json floor = server->call("GET", "/api/floor/fs-main").json();
  QStringList seated;
  for (const Json& t : floor["tableList"])
    if (t["tableStatus"] == "seated") seated.append(QString::fromStdString(t["name"].get<std::string>()));
  EXPECT_EQ(seated, (QStringList{"T1", "T2", "T6"}));

  ASSERT_TRUE(run(OrderApi().unlockOrder()));
  ASSERT_TRUE(take("stay", "T5", {{1006, 1, 0}}));
  EXPECT_FALSE(run(PartyApi().createTable(main, "T5")));
  EXPECT_EQ(alerts.failed.last(), "Table T5 is taken");
  EXPECT_TRUE(run(PartyApi().createTable(main, "P1")));
  EXPECT_EQ(stored(first->id)->tableName.value_or(""), "P1");
  EXPECT_EQ(stored(second->id)->tableName.value_or(""), "P1");
  EXPECT_EQ(run(PartyApi().getPartiesByName("P1")).size(), 1);
}

}  // namespace

// Every check of a split sits with the party of the order it came from: once each check is
// paid, clearing the party that a later check names frees the table, whichever way it split.
TEST_F(StoreServerOrderMovesTest, ChecksOfASplitKeepTheOrdersPartySoClearingItFreesTheTable) {
  using Split = std::function<QList<Order::Ptr>(const Order&)>;
  const std::pair<const char*, Split> splits[] = {
      {"evenly", [&](const Order&) { return run(OrderApi().splitEvenly(2)); }},
      {"by seat", [&](const Order&) { return run(OrderApi().splitSeat()); }},
      {"by item",
       [&](const Order& o) { return run(OrderApi().splitItems({{{lineId(o, 1001), 1}}, {{lineId(o, 1003), 1}}})); }},
  };
  for (const auto& [name, split] : splits) {
    SCOPED_TRACE(name);
    const Order::Ptr order = take("stay", "T3", {{1001, 1, 1}, {1003, 1, 2}});
    ASSERT_TRUE(order);
    const QList<Order::Ptr> checks = split(*order);
    ASSERT_EQ(checks.size(), 2);
    for (const Order::Ptr& check : checks) {
      ASSERT_TRUE(run(OrderApi().lockOrderById(check->id)));
      ASSERT_TRUE(run(OrderPaymentApi().cash(100)));
    }
    const std::optional<Party> party = run(PartyApi().getPartyByOrderId(checks[1]->id));
    ASSERT_TRUE(party && party->id);
    ASSERT_TRUE(run(PartyApi().clearTable(*party->id)));
    const Json floor = server->call("GET", "/api/floor/fs-main", QByteArray()).json();
    QString status;
    for (const Json& t : floor["tableList"])
      if (t["name"] == "T3") status = QString::fromStdString(t["tableStatus"].get<std::string>());
    EXPECT_EQ(status, "available");
    EXPECT_TRUE(run(PartyApi().getParties()).isEmpty()) << "no check is left seated";
    ASSERT_TRUE(run(OrderApi().unlockOrder()));
  }
}
