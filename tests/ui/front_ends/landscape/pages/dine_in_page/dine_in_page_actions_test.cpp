// The dine-in page's table actions: clearing, sharing, voids, the locks each action ends and a party
// of two orders cleared.
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_page_test_support.h"
#include "ui/shared_widgets/dialogs/delete_reason_view.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dialogs/combine_dine_in_order_dialog.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_preview_actions.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"

TEST_F(DineInActionsTest, ClearingATableReleasesTheLockItTook) {
  ASSERT_TRUE(openFloor());
  signIn(staffWithPin("1234"));
  server->reply("POST", "/v2/party/clear", FakeReply::empty(200));
  openPreview("o1", "paid");
  press("clearTable");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
  EXPECT_EQ(roadFrom("/api/order/lock/o1"),
            (QStringList{"GET /api/order/lock/o1", "POST /v2/party/clear", "GET /api/order/unlock"}));
  EXPECT_EQ(server->last("POST", "/v2/party/clear")->query("party_id"), "p1");
  EXPECT_TRUE(waitFor([&] { return TakingOrder::read()->state() == nullptr; })) << "the order left the screen with its lock";
}

TEST_F(DineInActionsTest, ShareTableReleasesTheOldOrderOnEveryRoad) {
  ASSERT_TRUE(openFloor());
  signIn(staffWithPin("1234"));
  // Cancelled guest count: the lock taken for the action goes again.
  openPreview("o1", "seated");
  press("shareTable");
  ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::NumberInputPopup>() != nullptr; }));
  nav()->pop();  // closed without a number
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
  EXPECT_EQ(path(), "/dine-in");

  // Two guests: the old order is released before the new party's order is made.
  server->clearRequests();
  openPreview("o1", "seated");
  press("shareTable");
  enterNumber("2");
  ASSERT_TRUE(waitFor([&] { return path() == "/taking-order"; }));
  EXPECT_EQ(roadFrom("/api/order/lock/o1"),
            (QStringList{"GET /api/order/lock/o1", "GET /api/order/unlock", "POST /api/order"}));
  EXPECT_EQ(server->last("POST", "/api/order")->query("table_name"), "T1");
  EXPECT_EQ(server->last("POST", "/api/order")->query("guests"), "2");
  EXPECT_EQ(pageNames(), (QStringList{"MainRoute", "TakingOrderRoute"})) << "the routes above home are gone";
  // The dine-in page went with the push; its action's release never touches the new order.
  settle(200);
  EXPECT_EQ(server->requests("GET", "/api/order/unlock").size(), 1);
  EXPECT_NE(TakingOrder::read()->state(), nullptr) << "the new party's order stays on the page";
}

// Sharing a table with 0 guests makes no order: it is said so and the lock goes again.
TEST_F(DineInActionsTest, ShareTableRefusesNoGuests) {
  ASSERT_TRUE(openFloor());
  signIn(staffWithPin("1234"));
  openPreview("o1", "seated");
  press("shareTable");
  enterNumber("0");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(landscape::DineInPreviewActions::atLeastOneGuestText()); }));
  EXPECT_TRUE(server->requests("POST", "/api/order").isEmpty()) << "no order of no guests";
  EXPECT_EQ(path(), "/dine-in");
}

TEST_F(DineInActionsTest, AVoidThatReversedCardsButLeftTheOrderOpenSaysSo) {
  ASSERT_TRUE(openFloor());
  signIn(staffWithPin("1234"));
  auto terminal = std::make_shared<VoidingTerminal>();
  PaymentTerminalApi::setDriverOverrideForTesting([terminal](const QString&) { return terminal; });
  const Json card{{"POSReferenceNumber", "ref-1"}, {"cardNum", "4242"}, {"totalAmount", 20.0},
                  {"creditTerminalType", "pax"}, {"terminalIP", "127.0.0.9"}, {"RefNum", "9"}};
  server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array({card})));
  server->reply("POST", "/v2/creditcard/void", FakeReply::json(card));
  server->reply("POST", "/api/order/void", FakeReply::text("The order is closed", 400));
  openPreview("o1", "seated");
  press("void_order");
  ASSERT_TRUE(waitFor([&] { return dialogOf<ConfirmDialog>() != nullptr; }));
  tap(top(), "ConfirmDialogYes");
  ASSERT_TRUE(waitFor([&] { return dialogOf<DeleteReasonView>() != nullptr; }));
  tap(top(), "DeleteReasonViewOk");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock", 1, 8000));
  EXPECT_EQ(terminal->voids, QList<QString>{"ref-1"});
  EXPECT_EQ(server->requests("POST", "/v2/creditcard/void").size(), 1);
  ASSERT_TRUE(waitFor([&] {
    for (const QString& m : failedAlerts())
      if (m.contains("The void stopped at the order void. Given back: card 4242.")) return true;
    return false;
  }, 5000)) << failedAlerts().join(" | ").toStdString();
}

TEST_F(DineInActionsTest, EachActionEndsItsLockOrHandsTheOrderOn) {
  ASSERT_TRUE(openFloor());
  server->reply("POST", "/v2/party/check-requested", FakeReply::empty(200));
  struct Row {
    const char* name;
    const char* action;
    QString pin;          // who taps the table (and so is signed in)
    QString serverName;   // the order's server
    bool dismissDialog;   // the action's first dialog is closed without an answer
    QString page;         // where the road ends
    bool released;
  };
  const Row rows[] = {
      {"a server may not void: refused", "void_order", "2345", "Casey", true, "/dine-in", true},
      {"a server may not change the server: refused", "changeServer", "2345", "Casey", true, "/dine-in", true},
      {"the staff chooser closed", "changeServer", "1234", "Casey", true, "/dine-in", true},
      {"the order types closed", "orderType", "1234", "Casey", true, "/dine-in", true},
      {"the tip dialog closed", "tip", "1234", "Casey", true, "/dine-in", true},
      {"the check of a sent order", "check", "1234", "Casey", false, "/dine-in", true},
      {"the split of a sent order", "split", "1234", "Casey", false, "/split-check", false},
      {"one's own order loads without more rights", "load", "1234", "Manager", false, "/taking-order", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearRequests();
    openPreview("o1", "sent", row.pin, row.serverName);  // sent: the split button is enabled
    press(row.action);
    if (row.dismissDialog) {
      ASSERT_TRUE(waitFor([&] { return topDialog() && !dialogOf<landscape::OrderPreview>(); }));
      nav()->pop();
    }
    if (row.released) {
      ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
    } else {
      ASSERT_TRUE(waitFor([&] { return path() == row.page; }));
      settle(200);
      EXPECT_TRUE(server->requests("GET", "/api/order/unlock").isEmpty()) << "the next page works on the order";
    }
    EXPECT_EQ(path(), row.page);
    EXPECT_EQ(server->requests("GET", "/api/order/lock/o1").size(), 1);
    if (QString(row.action) == "check") {
      EXPECT_EQ(server->requests("POST", "/v2/party/check-requested").size(), 1);
    }
    if (path() != "/dine-in") {
      nav()->pop();
      ASSERT_TRUE(waitFor([&] { return path() == "/dine-in"; }));
    }
  }
}

TEST_F(DineInActionsTest, APartyOfTwoOrdersIsClearedAfterAskingAndItsSplitUndone) {
  ASSERT_TRUE(openFloor());
  signIn(staffWithPin("1234"));
  server->reply("GET", "/v2/party/table/T2",
                FakeReply::json(Json::array({_party("p1", {{"A1", "sent"}, {"A2", "paid"}})})));
  server->reply("POST", "/v2/party/clear", FakeReply::empty(200));
  auto openParty = [&] {
    tapTable("T2");  // the signed-in manager is not asked for the passcode
    ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::ShowShareTable>() != nullptr; }));
    EXPECT_NE(top()->findChild<QWidget*>("ShareTablePartyBadge"), nullptr) << "two orders: a badge";
    tap(top(), "ShareTableParty_0");
    ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::ShowShareOrder>() != nullptr; }));
  };
  openParty();
  screenshot(window.get(), "dine_in_share_order");
  tap(top(), "ShareOrderAction_clearParty");
  ASSERT_TRUE(waitFor([&] { return dialogOf<ConfirmDialog>() != nullptr; })) << "one order is not paid";
  tap(top(), "ConfirmDialogYes");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/clear"));
  EXPECT_EQ(server->last("POST", "/v2/party/clear")->query("party_id"), "p1");

  // Undo split: the two orders of one group combine again, the older first; the lock goes.
  Json a1 = FakeStoreServer::newOrder("A1");
  a1["orderGroupID"] = "g1";
  a1["created"] = "2026-01-01T12:30:00.000Z";
  Json a2 = FakeStoreServer::newOrder("A2");
  a2["orderGroupID"] = "g1";
  a2["created"] = "2026-01-01T12:05:00.000Z";
  Json b = FakeStoreServer::newOrder("B");
  b["orderGroupID"] = "g2";
  server->putOrder(a1);
  server->reply("GET", "/v2/order/orders-in-party/p1", FakeReply::json(Json::array({a1, b, a2})));
  server->reply("POST", "/v2/order/combine", FakeReply::json(a2));
  server->clearRequests();
  openParty();
  tap(top(), "ShareOrderAction_undoSplit");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
  ASSERT_EQ(server->requests("POST", "/v2/order/combine").size(), 1);
  EXPECT_EQ(server->last("POST", "/v2/order/combine")->json()["orderIds"], Json::array({"A2", "A1"}));
  EXPECT_EQ(server->requests("GET", "/api/order/lock/A1").size(), 1) << "the party's first order is locked";
}

// A refused clear and a refused combine of an undo split are said with the store's words and what
// was done, the rest is left as it is, and the floor is read again.
TEST_F(DineInActionsTest, ARefusedClearOrUndoSplitIsSaidAndTheFloorReadAgain) {
  ASSERT_TRUE(openFloor());
  signIn(staffWithPin("1234"));
  server->reply("GET", "/v2/party/table/T2",
                FakeReply::json(Json::array({_party("p1", {{"A1", "paid"}, {"A2", "paid"}})})));
  server->replyOnce("POST", "/v2/party/clear", FakeReply::json(Json{{"message", "The table has an open check"}}, 409));
  auto openParty = [&] {
    tapTable("T2");  // the signed-in manager is not asked for the passcode
    ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::ShowShareTable>() != nullptr; }));
    tap(top(), "ShareTableParty_0");
    ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::ShowShareOrder>() != nullptr; }));
  };
  openParty();
  server->clearRequests();
  tap(top(), "ShareOrderAction_clearParty");
  ASSERT_TRUE(waitFor([&] { return !failedAlerts().isEmpty(); }));
  EXPECT_TRUE(failedAlerts().last().startsWith("The table was not cleared.")) << failedAlerts().last().toStdString();
  ASSERT_TRUE(server->waitForRequests("GET", "/api/floor/fs-main")) << "the floor is read again";
  for (auto* alert : nav()->findChildren<StatusAlertView*>("FailedAlert"))
    if (alert->isVisible()) QTest::mouseClick(alert->okButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return failedAlerts().isEmpty(); }));

  // Two groups to combine again; the store refuses the second: the first stays combined, and
  // the alert says one of two was done.
  Json a1 = FakeStoreServer::newOrder("A1");
  a1["orderGroupID"] = "g1";
  Json a2 = FakeStoreServer::newOrder("A2");
  a2["orderGroupID"] = "g1";
  Json b1 = FakeStoreServer::newOrder("B1");
  b1["orderGroupID"] = "g2";
  Json b2 = FakeStoreServer::newOrder("B2");
  b2["orderGroupID"] = "g2";
  server->putOrder(a1);
  server->reply("GET", "/v2/order/orders-in-party/p1", FakeReply::json(Json::array({a1, a2, b1, b2})));
  server->replyOnce("POST", "/v2/order/combine", FakeReply::json(a1));
  server->replyOnce("POST", "/v2/order/combine", FakeReply::json(Json{{"message", "B2 is being paid"}}, 409));
  openParty();
  server->clearRequests();
  tap(top(), "ShareOrderAction_undoSplit");
  ASSERT_TRUE(waitFor([&] { return !failedAlerts().isEmpty(); }));
  EXPECT_TRUE(failedAlerts().last().startsWith(
      "Undo split stopped: 1 of 2 groups of checks were combined again, the rest stay split."))
      << failedAlerts().last().toStdString();
  EXPECT_EQ(server->requests("POST", "/v2/order/combine").size(), 2);
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock")) << "the lock goes";
  ASSERT_TRUE(server->waitForRequests("GET", "/api/floor/fs-main")) << "the floor is read again";
}

namespace {

// The floor with the customer cloud, for voids of orders paid partly by house account.
class DineInVoidTest : public DineInActionsTest {
 protected:
  void SetUp() override {
    DineInActionsTest::SetUp();
    cloud = std::make_unique<FakeCloudServer>();
    HttpClient::setExtraCaCertificates(QSslCertificate::fromData(cloud->caPem(), QSsl::Pem));
    _oldHost = qgetenv("POS_CLOUD_HOST");
    qputenv("POS_CLOUD_HOST", cloud->authority().toUtf8());
  }
  void TearDown() override {
    if (_oldHost.isEmpty()) qunsetenv("POS_CLOUD_HOST");
    else qputenv("POS_CLOUD_HOST", _oldHost);
    HttpClient::setExtraCaCertificates({});
    DineInActionsTest::TearDown();
    cloud.reset();
  }
  // The preview of a seated order paid 12.50 by the house account of customer cu-1.
  void openHouseAccountOrder() {
    Json order = FakeStoreServer::newOrder("o1");
    order["orderStatus"] = "seated";
    order["tableName"] = "T1";
    order["serverName"] = "Casey";
    order["paymentList"] = Json::array(
        {Json{{"paymentType", "house account"}, {"paidAmount", 12.5}, {"customerID", "cu-1"}}});
    server->putOrder(order);
    server->reply("GET", "/v2/party/table/T1", FakeReply::json(Json::array({_party("p1", {{"o1", "seated"}})})));
    tapTable("T1");  // the signed-in manager is not asked for the passcode
    ASSERT_TRUE(waitFor([&] {
      auto* preview = dialogOf<landscape::OrderPreview>();
      return preview && preview->order();
    }));
  }
  void voidIt() {
    press("void_order");
    ASSERT_TRUE(waitFor([&] { return dialogOf<ConfirmDialog>() != nullptr; }));
    tap(top(), "ConfirmDialogYes");
    ASSERT_TRUE(waitFor([&] { return dialogOf<DeleteReasonView>() != nullptr; }));
    tap(top(), "DeleteReasonViewOk");
    ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock", 1, 8000));
  }
  std::unique_ptr<FakeCloudServer> cloud;

 private:
  QByteArray _oldHost;
};

}  // namespace

// A void from the floor takes the road of the orders overview: the house-account payment is
// refunded before the order is voided, and a stop at any step says what was given back (or that
// nothing was) and what still stands, the order left as it was.
TEST_F(DineInVoidTest, AVoidFromTheFloorRefundsHouseAccountsAndSaysWhereItStopped) {
  ASSERT_TRUE(openFloor());
  signIn(staffWithPin("1234"));
  auto terminal = std::make_shared<VoidingTerminal>();
  PaymentTerminalApi::setDriverOverrideForTesting([terminal](const QString&) { return terminal; });
  const Json card{{"POSReferenceNumber", "ref-1"}, {"cardNum", "4242"}, {"totalAmount", 20.0},
                  {"creditTerminalType", "pax"}, {"terminalIP", "127.0.0.9"}, {"RefNum", "9"}};
  const QString refunds = QStringLiteral("/api/v1/house-account/pos/transactions");
  const struct {
    const char* name;
    Json cards;
    FakeReply cardRecord;
    FakeReply refund;
    bool refundAsked;
    bool voided;
    QString said;  // empty: the void went through
  } rows[] = {
      {"the house account is refunded, then the order voided", Json::array(), FakeReply::json(card),
       FakeReply::json(Json{{"code", 0}}), true, true, ""},
      {"the cloud refuses the refund and nothing was given back", Json::array(), FakeReply::json(card),
       FakeReply::json(Json{{"code", 3}, {"message", "no"}}), true, false,
       "The void stopped at the house account refund. Given back: nothing. Not given back: the house account "
       "payments ($12.50). The order was not changed."},
      {"a card reversed at the terminal that the store did not record", Json::array({card}),
       FakeReply::text("busy", 500), FakeReply::json(Json{{"code", 0}}), false, false,
       "The void stopped at the store's record of the void of card 4242. Given back: card 4242 (not recorded by the "
       "store). Not given back: the house account payments ($12.50). The order was not changed."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearRequests();
    cloud->clearRequests();
    server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(row.cards));
    server->reply("POST", "/v2/creditcard/void", row.cardRecord);
    server->reply("POST", "/api/order/void", FakeReply::empty(200));
    cloud->reply("POST", refunds, row.refund);
    openHouseAccountOrder();
    voidIt();
    settle(200);
    const QList<FakeRequest> asked = cloud->requests("POST", refunds);
    ASSERT_EQ(asked.size(), row.refundAsked ? 1 : 0);
    if (row.refundAsked) {
      EXPECT_EQ(asked.first().json()[0]["customerID"], "cu-1");
      EXPECT_FALSE(asked.first().header("Idempotency-Key").isEmpty()) << "the refund carries its own id";
    }
    EXPECT_EQ(server->requests("POST", "/api/order/void").size(), row.voided ? 1 : 0);
    if (!row.said.isEmpty()) {
      EXPECT_TRUE(waitFor([&] { return failedAlerts().contains(row.said); }, 5000)) << failedAlerts().join(" | ").toStdString();
    }
    for (auto* alert : nav()->findChildren<StatusAlertView*>()) alert->hide();
    while (topDialog()) nav()->pop();
    settle(50);
  }
}

namespace {

Json _combineRow(const char* partyId, const char* orderId, Json tables) {
  Json orders = Json::array({Json{{"orderID", orderId}, {"orderNum", std::string("#") + orderId}, {"orderStatus", "sent"},
                                  {"staffName", "Sam"}, {"partySize", 3}}});
  return {{"id", partyId}, {"tables", tables}, {"orders", orders}};
}

}  // namespace

// Combine: with nothing chosen nothing is sent; a combine the store server refuses is said so and
// no table moves to this party; a combine that goes through brings the chosen orders' tables.
TEST_F(DineInActionsTest, CombineMovesTablesOnlyAfterTheOrdersAreCombined) {
  ASSERT_TRUE(openFloor());
  signIn(staffWithPin("1234"));
  server->reply("GET", "/v2/party", FakeReply::json(Json::array({_combineRow("p2", "o2", Json::array({"T3", "T4"}))})));
  server->putOrder(FakeStoreServer::newOrder("o2"));
  server->reply("POST", "/v2/party/table/copy", FakeReply::empty(200));
  const auto chooseAndDone = [&](bool pickRow) {
    ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::CombineDineInOrderDialog>() != nullptr; }));
    auto* dialog = dialogOf<landscape::CombineDineInOrderDialog>();
    ASSERT_TRUE(waitFor([&] { return dialog->rows().size() == 1; }));
    if (pickRow) tap(dialog, "CombineDineInOrderRow_0");
    tap(dialog, "CombineDineInOrderDone");
  };

  openPreview("o1", "seated");
  press("combine");
  chooseAndDone(false);
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
  EXPECT_TRUE(server->requests("POST", "/v2/order/combine").isEmpty()) << "nothing chosen, nothing sent";
  EXPECT_TRUE(server->requests("POST", "/v2/party/table/copy").isEmpty());

  server->reply("POST", "/v2/order/combine", FakeReply::text("refused", 500));
  server->clearRequests();
  openPreview("o1", "seated");
  press("combine");
  chooseAndDone(true);
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
  EXPECT_EQ(server->requests("POST", "/v2/order/combine").size(), 1);
  EXPECT_TRUE(server->requests("POST", "/v2/party/table/copy").isEmpty()) << "the other party keeps its tables";
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(landscape::DineInPreviewActions::combineFailedText()); }));

  server->reply("POST", "/v2/order/combine", FakeReply::json(FakeStoreServer::newOrder("o1")));
  server->clearRequests();
  openPreview("o1", "seated");
  press("combine");
  chooseAndDone(true);
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/table/copy"));
  const FakeRequest copy = *server->last("POST", "/v2/party/table/copy");
  EXPECT_EQ(copy.json()["tableNames"], Json::array({"T3", "T4"})) << copy.json().dump();
}

// The preview's actions run as one guarded action of the page: an action picked again while the
// check of the order is still asked for locks and asks nothing more and releases the order once;
// a page that leaves while the store is asked still releases the order it locked.
TEST_F(DineInActionsTest, APickWhileAnActionRunsDoesNothingAndLeavingReleasesTheLock) {
  ASSERT_TRUE(openFloor());
  server->reply("POST", "/v2/party/check-requested", FakeReply::empty(200).after(500));
  server->clearRequests();
  openPreview("o1", "sent", "1234", "Casey");
  press("check");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/check-requested"));
  ASSERT_TRUE(page()->actions()->isRunning());
  spawn(page()->actions()->handleOrderPreviewResponse("o1", landscape::OrderPreviewDineinActionButton::check, "T1",
                                                      std::nullopt),
        page());
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
  ASSERT_TRUE(waitFor([&] { return !page()->actions()->isRunning(); }, 5000));
  settle(300);
  EXPECT_EQ(server->requests("GET", "/api/order/lock/o1").size(), 1);
  EXPECT_EQ(server->requests("POST", "/v2/party/check-requested").size(), 1);
  EXPECT_EQ(server->requests("GET", "/api/order/unlock").size(), 1);
  EXPECT_TRUE(server->lockedOrderId("pos-1").isEmpty());

  // The page goes while the check is asked for: the order it locked is given back anyway.
  while (topDialog()) nav()->pop();
  settle(50);
  server->clearRequests();
  openPreview("o1", "sent", "1234", "Casey");
  press("check");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/check-requested"));
  EXPECT_EQ(server->lockedOrderId("pos-1"), "o1");
  while (topDialog()) nav()->pop();
  landscape::LandscapePosRouter::replaceAllWithMain(nav());
  ASSERT_TRUE(waitFor([&] { return server->lockedOrderId("pos-1").isEmpty(); }, 5000)) << "released on the way out";
  settle(800);
  EXPECT_TRUE(server->lockedOrderId("pos-1").isEmpty());
}
