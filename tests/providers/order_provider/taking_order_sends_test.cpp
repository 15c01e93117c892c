// Opening, releasing, staff changes, voids and sends of the taking-order holder.
#include "providers/order_provider/taking_order_test_support.h"

#include <algorithm>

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
  // Error reports of the refused calls before may reach the server at any time after them.
  QString lastOrderCall;
  for (const FakeRequest& r : server->requests()) {
    if (!r.path.startsWith(QLatin1String("/api/log/"))) lastOrderCall = r.path;
  }
  EXPECT_EQ(lastOrderCall, "/v2/order/print") << "the print count goes last";
}

// --- kitchen sends -------------------------------------------------------------------------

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

// The store's "order saved" comes back for this terminal's own change too: the order read again
// for it keeps the seat and the selected line (whose options panel stays open), where reading
// the order afresh starts without a selection.
TEST_F(TakingOrderTest, TheHeldOrderReadAgainKeepsTheSelectionAFreshReadDoesNot) {
  const Json order = roadOrder("o1", Json::array({seat(1, Json::array({roadLine("d1"), roadLine("d2")}))}));
  openOrder(order);
  selection().replaceSelectionWithOne(item("d2", "detail", std::nullopt, 1));
  ASSERT_EQ(seatNumber(), 1);
  server->replyOnce("GET", "/api/order", FakeReply::json(order));
  ASSERT_TRUE(run(holder->refreshHeldOrder()));
  ASSERT_EQ(selection().state().size(), 1);
  EXPECT_EQ(selection().state().first()->rowId, "d2");
  EXPECT_EQ(seatNumber(), 1);
  server->replyOnce("GET", "/api/order", FakeReply::json(order));
  ASSERT_TRUE(run(holder->getOrderFromVesk()));
  EXPECT_TRUE(selection().state().isEmpty());
}
