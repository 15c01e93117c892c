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

// The selected send asks the store first and its answer decides: the selected lines go by their
// ids in the order's own order; only what the answer shows as taken gets runner and packer
// tickets, printed after the store answered; an answer without an order or a refusing status is
// a failure that prints nothing, though the number the store gave the order stays on screen.
TEST_F(TakingOrderTest, SendSelectedAsksTheStoreFirstAndTicketsOnlyWhatItTook) {
  const Json asked = roadOrder("o1", Json::array({seat(0, Json::array({roadLine("a", "sent"), roadLine("b"), roadLine("c")}))}), "");
  const auto answer = [](const char* b) {
    return FakeReply::json(roadOrder("o1", Json::array({seat(0, Json::array({roadLine("a", "sent"), roadLine("b", b), roadLine("c")}))}), "8"));
  };
  const struct {
    const char* name;
    FakeReply reply;
    QList<QString> ticketed;  // empty: refused
  } rows[] = {
      {"both taken", answer("sent"), {"a", "b"}},
      {"one kept back as new", answer("new"), {"a"}},
      {"answered without an order", FakeReply::text("busy", 202), {}},
      {"refused", FakeReply::json({{"message", "The kitchen is closed"}}, 400), {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    openOrder(asked);
    Json numbered = asked;
    numbered["orderNumber"] = "8";
    server->reply("GET", "/v2/order/sequence-number", FakeReply::json(numbered));
    server->replyOnce("POST", "/api/details/send", row.reply);
    server->clearRequests();
    printer->calls.clear();
    const auto send = [&] { return run(holder->sendSelected({item("b", "detail"), item("zz", "detail"), item("a", "detail")})); };
    if (row.ticketed.isEmpty()) {
      EXPECT_ANY_THROW(send());
      EXPECT_TRUE(printer->calls.isEmpty()) << "a refused send prints nothing";
    } else {
      EXPECT_EQ(send()->orderNumber, "8");
      ASSERT_EQ(printer->calls.size(), 2);
      for (const auto& call : printer->calls) EXPECT_EQ(call.lineIds, row.ticketed) << call.what.toStdString();
      EXPECT_TRUE(holder->getOrderDetailFromSnapshot("a"));
      EXPECT_FALSE(holder->getOrderDetailFromSnapshot("c")) << "a line not selected stays out of the snapshot";
    }
    const QList<FakeRequest> all = server->requests();
    const auto sendAt = std::find_if(all.begin(), all.end(), [](const FakeRequest& r) { return r.path == "/api/details/send"; });
    ASSERT_NE(sendAt, all.end());
    EXPECT_EQ(sendAt->json(), Json::array({"a", "b"}));
    EXPECT_EQ(sendAt->query("synchronous"), "true");
    EXPECT_EQ(server->requests("POST", "/api/details/send").size(), 1);
    if (!printer->calls.isEmpty()) {
      EXPECT_GT(printer->calls[0].serverRequests, int(sendAt - all.begin())) << "tickets after the answer";
    }
    ASSERT_TRUE(holder->state());
    EXPECT_EQ(holder->state()->orderNumber, "8") << "the number the store gave is on screen";
  }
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
