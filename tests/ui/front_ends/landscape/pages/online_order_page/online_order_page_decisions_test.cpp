// The online-order page's decisions: accepting by due time and platform, quick marks on locked
// orders, opening from a notification and rejecting by platform.
#include "ui/front_ends/landscape/pages/online_order_page/online_order_page_test_support.h"
#include "ui/shared_widgets/dialogs/delete_reason_view.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/runtime/status_alert.h"

// Accepting decides by the due time on the program's clock: due less than a minute ago counts
// as scheduled; a catering order takes only the staff name.
TEST_F(OnlineOrderPageTest, TheAcceptDecisionByDueTimeAndPlatform) {
  usePrinters();
  openBoard();
  const DateTime now = Clock::instance().now();
  const struct {
    const char* name;
    const char* platform;
    std::optional<qint64> dueInSeconds;
    QString mark;
    bool sent;
  } cases[] = {
      {"due 30 s ago: scheduled", "BRELMPOS", -30, "scheduled", false},
      {"due 90 s ago: in progress", "BRELMPOS", -90, "inprogress", true},
      {"due in an hour: scheduled", "BRELMPOS", 3600, "scheduled", false},
      {"no due time: in progress", "DOORDASH", std::nullopt, "inprogress", true},
      {"catering: only the staff name", "CATERING", 3600, "catering", false},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString id = QString("oo-%1").arg(index++);
    Json o = _onlineOrder(id, "new", c.platform);
    o["orderNumber"] = "60";
    if (c.dueInSeconds) o["timeDue"] = now.addSeconds(*c.dueInSeconds).toUtc().toIso().toStdString();
    server->putOrder(o);
    server->onLockedOrder("POST", "/v2/details/send/unsent", [](Json& o, const FakeRequest&) -> std::optional<FakeReply> {
      for (auto& seat : o["seatList"])
        for (auto& line : seat["detailsList"]) line["sendStatus"] = "sent";
      return std::nullopt;
    });
    server->clearRequests();
    marks.clear();
    spawn(board()->_orderSelected(id), board());
    waitForBoard([&] { return board()->preview() != nullptr && board()->preview()->order().id == id; });
    press(board()->preview(), "OnlineOrderPreviewAction-accept");
    OnlineOrderPrepTimeDialog* prep = nullptr;
    ASSERT_TRUE(waitFor([&] { return (prep = dialogOf<OnlineOrderPrepTimeDialog>()) != nullptr; }));
    press(prep, "OnlineOrderPrepTimeConfirm");
    ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock", 1, 10000));
    EXPECT_EQ(marks, QStringList({c.mark + ":" + id}));
    const Json body = server->last("PATCH", "/v2/external-order/status/" + c.mark)->json();
    EXPECT_EQ(body.contains("duration"), c.mark != u"catering") << body.dump();
    EXPECT_EQ(server->requests("POST", "/v2/details/send/unsent").size(), c.sent ? 1 : 0);
    // The action ends after the release, once the list is fetched again: the next order's tap
    // would find it still running (one action at a time) and open nothing.
    waitForBoard([&] { return !board()->isActing(); });
  }
}

// The bulk mark of the ready list: each paid order is locked and completed on its own; an order
// whose lock is refused (another terminal holds it) is not marked, the mark never goes to the
// order locked before it, and no lock is left behind.
TEST_F(OnlineOrderPageTest, AQuickMarkActsOnlyOnTheOrdersItLocked) {
  openBoard();
  for (const char* id : {"r1", "r2", "r3", "r4"}) {
    Json o = _onlineOrder(id, "ready");
    o["orderStatus"] = QString(id) == u"r4" ? "open" : "paid";
    server->putOrder(o);
  }
  server->lock("pos-2", "r2");
  server->reply("GET", "/v2/external-order",
                FakeReply::json(_board({{"readyOrders", Json::array({_boardRow("r1", "ready", "paid"), _boardRow("r2", "ready", "paid"),
                                                                     _boardRow("r3", "ready", "paid"), _boardRow("r4", "ready", "open")})}})));
  spawn(board()->_loadOrders(), board());
  waitForBoard([&] { return countOf("ready") == 4; });
  server->clearRequests();
  press(board(), "OnlineOrderQuickMark-ready");
  OnlineOrderQuickMarkDialog* dialog = nullptr;
  ASSERT_TRUE(waitFor([&] { return (dialog = dialogOf<OnlineOrderQuickMarkDialog>()) != nullptr; }));
  EXPECT_TRUE(dialog->findChild<QCheckBox*>("OnlineOrderQuickMarkFirst")->isChecked());
  EXPECT_TRUE(dialog->findChild<QCheckBox*>("OnlineOrderQuickMarkSecond")->isEnabled()) << "the manager may void";
  press(dialog, "OnlineOrderQuickMarkConfirm");
  ASSERT_TRUE(waitFor([&] { return server->requests("GET", "/v2/external-order").size() >= 1; }, 10000));
  EXPECT_EQ(marks, QStringList({"completed:r1", "completed:r3"}));
  EXPECT_EQ(server->requests("GET", "/api/order/lock/r2").size(), 1);
  EXPECT_EQ(server->requests("GET", "/api/order/unlock").size(), 2) << "each lock taken is released";
  EXPECT_TRUE(server->lockedOrderId("pos-1").isEmpty());
  EXPECT_EQ(server->lockedOrderId("pos-2"), "r2");
  EXPECT_TRUE(server->requests("POST", "/api/order/void").isEmpty()) << "the open order is left alone";
}

TEST_F(OnlineOrderPageTest, OpenedFromANotificationItShowsThatOrder) {
  server->putOrder(_onlineOrder("oo-9", "scheduled"));
  openBoard(QString("oo-9"));
  waitForBoard([&] { return board()->preview() != nullptr; });
  EXPECT_EQ(board()->preview()->order().id, "oo-9");
  EXPECT_NE(board()->preview()->findChild<QWidget*>("OnlineOrderPreviewAction-updateDueTime"), nullptr);
  // A tap beside the panel closes it.
  press(board()->preview(), "OnlineOrderPreviewBeside");
  EXPECT_EQ(board()->preview(), nullptr);
}

// Rejecting: an order of our own platform asks only for a confirmation and sends no reason; one
// of an outside platform asks for the reason, "ITEM_AVAILABILITY" first.
TEST_F(OnlineOrderPageTest, RejectingAsksByPlatform) {
  openBoard();
  const struct {
    const char* name;
    const char* platform;
    const char* dialog;
    const char* confirm;
    std::optional<QString> reason;
  } cases[] = {
      {"our platform", "BRELMPOS", "NoticeDialog", "NoticeDialogConfirm", std::nullopt},
      {"an outside platform", "DOORDASH", "OnlineOrderRejectDialog", "OnlineOrderRejectConfirm",
       RejectOrderEventArgs::kItemAvailability},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString id = QString("rj-%1").arg(index++);
    server->putOrder(_onlineOrder(id, "new", c.platform));
    marks.clear();
    server->clearRequests();
    spawn(board()->_orderSelected(id), board());
    waitForBoard([&] { return board()->preview() != nullptr && board()->preview()->order().id == id; });
    press(board()->preview(), "OnlineOrderPreviewAction-reject");
    ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == c.dialog; }));
    if (QString(c.dialog) == u"OnlineOrderRejectDialog") screenshot(window.get(), "online_order_reject_on_board");
    press(topDialog()->widget(), c.confirm);
    ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock", 1, 10000));
    EXPECT_EQ(marks, QStringList({"rejected:" + id}));
    const Json body = server->last("PATCH", "/v2/external-order/status/rejected")->json();
    EXPECT_EQ(body["staff"], "Manager");
    if (c.reason) {
      EXPECT_EQ(QString::fromStdString(body["reason"].get<std::string>()), *c.reason) << body.dump();
    } else {
      EXPECT_TRUE(body["reason"].is_null()) << body.dump();
    }
    waitForBoard([&] { return board()->preview() == nullptr; });
  }
}

// The quick void of the ready list voids only open orders without payments: an open order
// with a card payment is left out (its money would stay taken), and afterwards staff read which
// orders were not changed and why; the ones voided are not listed.
TEST_F(OnlineOrderPageTest, AQuickVoidLeavesOutOrdersWithPaymentsAndListsWhatItSkipped) {
  openBoard();
  Json paidPart = _onlineOrder("r1", "ready");
  paidPart["orderStatus"] = "open";
  paidPart["orderNumber"] = "81";
  paidPart["paymentList"] = Json::array({Json{{"paymentType", "credit"}, {"paidAmount", 10.0}, {"cardNumber", "4242"}}});
  server->putOrder(paidPart);
  Json unpaid = _onlineOrder("r2", "ready");
  unpaid["orderStatus"] = "open";
  unpaid["orderNumber"] = "82";
  server->putOrder(unpaid);
  Json row1 = _boardRow("r1", "ready", "open");
  row1["orderNumber"] = "81";
  Json row2 = _boardRow("r2", "ready", "open");
  row2["orderNumber"] = "82";
  server->reply("GET", "/v2/external-order", FakeReply::json(_board({{"readyOrders", Json::array({row1, row2})}})));
  server->reply("POST", "/api/order/void", FakeReply::empty(200));
  spawn(board()->_loadOrders(), board());
  waitForBoard([&] { return countOf("ready") == 2; });
  server->clearRequests();
  press(board(), "OnlineOrderQuickMark-ready");
  OnlineOrderQuickMarkDialog* dialog = nullptr;
  ASSERT_TRUE(waitFor([&] { return (dialog = dialogOf<OnlineOrderQuickMarkDialog>()) != nullptr; }));
  auto* voidUnpaid = dialog->findChild<QCheckBox*>("OnlineOrderQuickMarkSecond");
  ASSERT_NE(voidUnpaid, nullptr);
  voidUnpaid->setChecked(true);
  press(dialog, "OnlineOrderQuickMarkConfirm");
  ASSERT_TRUE(waitFor([&] { return dialogOf<DeleteReasonView>() != nullptr; }));
  tap(dialogOf<DeleteReasonView>(), "DeleteReasonViewOk");
  ASSERT_TRUE(waitFor([&] { return server->requests("GET", "/v2/external-order").size() >= 1; }, 10000));
  const auto voids = server->requests("POST", "/api/order/void");
  ASSERT_EQ(voids.size(), 1) << "the order with a payment is not voided";
  EXPECT_EQ(voids.first().query("order_id").value_or(""), "r2");
  QStringList told;
  ASSERT_TRUE(waitFor([&] {
    told.clear();
    for (auto* alert : nav()->findChildren<StatusAlertView*>("FailedAlert"))
      if (alert->isVisible()) told.append(alert->message());
    return !told.isEmpty();
  })) << "the skipped order is not listed";
  EXPECT_TRUE(told.first().contains("#81") && told.first().contains("payment")) << told.join('|').toStdString();
  EXPECT_FALSE(told.first().contains("#82")) << told.join('|').toStdString();
  EXPECT_TRUE(server->lockedOrderId("pos-1").isEmpty());
}

// A double tap on Accept opens one preparation-time question and marks, sends and prints the
// order once; a tap on the board's actions while it runs does nothing.
TEST_F(OnlineOrderPageTest, ADoubleTapOnAcceptAcceptsOnce) {
  usePrinters();
  openBoard();
  const QString id = QStringLiteral("dt-1");
  Json o = _onlineOrder(id, "new", "DOORDASH");
  o["orderNumber"] = "61";
  server->putOrder(o);
  server->onLockedOrder("POST", "/v2/details/send/unsent", [](Json& o, const FakeRequest&) -> std::optional<FakeReply> {
    for (auto& seat : o["seatList"])
      for (auto& line : seat["detailsList"]) line["sendStatus"] = "sent";
    return std::nullopt;
  });
  server->clearRequests();
  marks.clear();
  spawn(board()->_orderSelected(id), board());
  waitForBoard([&] { return board()->preview() != nullptr && board()->preview()->order().id == id; });
  press(board()->preview(), "OnlineOrderPreviewAction-accept");
  press(board()->preview(), "OnlineOrderPreviewAction-accept");
  spawn(board()->handleAction(true, id), board());  // a quick action of the card meanwhile
  OnlineOrderPrepTimeDialog* prep = nullptr;
  ASSERT_TRUE(waitFor([&] { return (prep = dialogOf<OnlineOrderPrepTimeDialog>()) != nullptr; }));
  settle(200);
  int questions = 0;
  for (Route* r : nav()->stack()) questions += qobject_cast<OnlineOrderPrepTimeDialog*>(r->widget()) != nullptr;
  EXPECT_EQ(questions, 1) << "one question for one intent";
  press(dialogOf<OnlineOrderPrepTimeDialog>(), "OnlineOrderPrepTimeConfirm");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock", 1, 10000));
  ASSERT_TRUE(waitFor([&] { return !board()->isActing(); }, 5000));
  settle(300);
  EXPECT_EQ(marks, QStringList({"inprogress:" + id}));
  EXPECT_EQ(server->requests("POST", "/v2/details/send/unsent").size(), 1) << "sent to the kitchen once";
  EXPECT_EQ(server->requests("GET", "/api/order/lock/" + id).size(), 1);
}

// The platform takes the acceptance but the kitchen send fails: the staff read that the order is
// accepted and not sent, and may send it again from there; the board is loaded again and the
// order's lock given back either way.
TEST_F(OnlineOrderPageTest, AnAcceptedOrderTheKitchenDidNotGetIsSaidAndSentAgain) {
  usePrinters();
  openBoard();
  for (const bool again : {true, false}) {
    SCOPED_TRACE(again ? "sent again" : "later");
    const QString id = again ? QStringLiteral("ns-1") : QStringLiteral("ns-2");
    Json o = _onlineOrder(id, "new", "DOORDASH");
    o["orderNumber"] = "62";
    server->putOrder(o);
    auto sends = std::make_shared<int>(0);
    server->handle("POST", "/v2/details/send/unsent", [sends, o](const FakeRequest&) {
      if (++*sends == 1) return FakeReply::json({{"message", "Kitchen printer offline"}}, 500);
      Json sent = o;
      for (auto& seat : sent["seatList"])
        for (auto& line : seat["detailsList"]) line["sendStatus"] = "sent";
      return FakeReply::json(sent);
    });
    server->clearRequests();
    marks.clear();
    spawn(board()->_orderSelected(id), board());
    waitForBoard([&] { return board()->preview() != nullptr && board()->preview()->order().id == id; });
    press(board()->preview(), "OnlineOrderPreviewAction-accept");
    OnlineOrderPrepTimeDialog* prep = nullptr;
    ASSERT_TRUE(waitFor([&] { return (prep = dialogOf<OnlineOrderPrepTimeDialog>()) != nullptr; }));
    press(prep, "OnlineOrderPrepTimeConfirm");
    ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "OnlineOrderNotSent"; }, 10000));
    EXPECT_EQ(marks, QStringList({"inprogress:" + id}));
    EXPECT_TRUE(server->requests("GET", "/api/order/unlock").isEmpty()) << "the order stays locked while asked";
    for (auto* alert : nav()->findChildren<StatusAlertView*>()) alert->hide();
    tap(topDialog()->widget(), again ? "TwoChoiceDialogFirst" : "TwoChoiceDialogSecond");
    ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock", 1, 10000));
    ASSERT_TRUE(waitFor([&] { return !board()->isActing(); }, 5000));
    settle(200);
    EXPECT_EQ(*sends, again ? 2 : 1);
    EXPECT_FALSE(server->requests("GET", "/v2/external-order").isEmpty()) << "the board was not loaded again";
    EXPECT_EQ(marks, QStringList({"inprogress:" + id})) << "accepted once";
    nav()->popUntil([](Route* r) { return r->isPage(); });
  }
}

// Print locks the order first: a lock another terminal holds prints nothing, says so and sends no
// unlock; a lock taken is given back once, and a double tap prints once.
TEST_F(OnlineOrderPageTest, PrintUnlocksOnlyALockItTookAndSaysWhenThePrintCouldNotStart) {
  usePrinters();
  server->putOrder(_onlineOrder("oo-9", "inprogress"));
  server->lock("pos-2", "oo-9");
  openBoard(QString("oo-9"));
  waitForBoard([&] { return board()->preview() != nullptr; });
  const auto failed = [&] {
    QStringList out;
    for (auto* alert : nav()->findChildren<StatusAlertView*>("FailedAlert"))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  };
  server->clearRequests();
  press(board()->preview(), "OnlineOrderPreviewAction-print");
  ASSERT_TRUE(waitFor([&] { return failed().contains("The order could not be locked, so it was not printed. Try again."); }))
      << failed().join("; ").toStdString();
  settle(200);
  EXPECT_EQ(server->requests("GET", "/api/order/lock/oo-9").size(), 1);
  EXPECT_TRUE(server->requests("GET", "/api/order/unlock").isEmpty()) << "no unlock for a lock not taken";
  EXPECT_EQ(server->lockedOrderId("pos-2"), "oo-9") << "the other terminal keeps its lock";
  for (auto* alert : nav()->findChildren<StatusAlertView*>("FailedAlert")) alert->hide();

  server->lock("pos-2", "");
  server->clearRequests();
  // A slow lock: the second tap comes while the first run waits for it.
  server->replyOnce("GET", "/api/order/lock/oo-9", FakeReply::json(_onlineOrder("oo-9", "inprogress")).after(400));
  press(board()->preview(), "OnlineOrderPreviewAction-print");
  press(board()->preview(), "OnlineOrderPreviewAction-print");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock", 1, 10000));
  settle(300);
  EXPECT_EQ(server->requests("GET", "/api/order/lock/oo-9").size(), 1) << "a double tap prints once";
  EXPECT_EQ(server->requests("GET", "/api/order/unlock").size(), 1);
  EXPECT_TRUE(failed().isEmpty());
}
