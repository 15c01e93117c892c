// Sending, holding and paying from the taking-order page: one send for two taps, refused order checks,
// pay and hold.
#include "ui/front_ends/landscape/pages/taking_order_page/taking_order_page_test_support.h"
// A second tap while a send is on its way never sends twice: not inside the throttle's 2 s,
// and not after them while the slow order check or kitchen send still runs; the loading mask
// takes the taps during the kitchen send.
TEST_F(TakingOrderPageTest, ASecondTapWhileASendIsOnItsWayNeverSendsTwice) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  useDestination("Unknown");
  const Json shown = pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array({pageLine("d1", 1001, 1, 6.95)}))}));
  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204).after(400));
  server->reply("GET", "/v2/detailhistory/order/o1", FakeReply::json(Json::array()));
  server->reply("POST", "/v2/details/send/new", FakeReply::json(shown).after(400));
  openOrderEntry(shown);

  pressSend();
  EXPECT_TRUE(page()->isSending());
  pressSend();  // inside the throttle window
  // The window ends (as 2 s after the first press) while the slow check is still out.
  Throttle::reset();
  EXPECT_FALSE(Throttle::isOpen(TakingOrderPage::kSendThrottleKey));
  pressSend();
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/details/send/new"));
  EXPECT_TRUE(OverlayHost::current()->blocksInput()) << "the kitchen send runs under the mask";
  pressSend();
  // The send ends with the number dialog of the "to go" order, which closes after 1.5 s.
  ASSERT_TRUE(waitFor([&] { return dialogOf<OrderNumberDialog>() != nullptr; }, 5000));
  EXPECT_TRUE(page()->isSending()) << "still on its way until the dialog has closed";
  pressSend();
  advance(TakingOrderPage::kNumberDialogMs + 100);
  ASSERT_TRUE(waitFor([&] { return !page()->isSending(); }, 5000));
  settle(300);
  EXPECT_EQ(server->requests("GET", "/api/order/is-valid").size(), 1);
  EXPECT_EQ(server->requests("POST", "/v2/details/send/new").size(), 1);
  EXPECT_FALSE(OverlayHost::current()->blocksInput());
}

// The order check refuses the order for send, hold and pay: the reason is shown, the named line
// is drawn red and nothing goes on; without an answer "Oops" and no mark.
TEST_F(TakingOrderPageTest, ARefusedOrderCheckStopsSendHoldAndPayAndMarksTheLine) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  const Json shown = pageOrder(
      "o1", "to go", Json::array({pageSeat(0, Json::array({pageLine("d1", 1001, 1, 6.95), pageLine("d2", 1003, 1, 7.25)}))}));
  openOrderEntry(shown);
  const struct {
    const char* name;
    const char* button;
    bool answered;
  } rows[] = {{"send refused", "TakingOrderPageSendButton", true}, {"hold refused", "TakingOrderPageHoldButton", true},
              {"pay refused", "TakingOrderPagePayButton", true},   {"send unanswered", "TakingOrderPageSendButton", false},
              {"pay unanswered", "TakingOrderPagePayButton", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    closeAlerts();
    Throttle::reset();
    server->clearRequests();
    if (row.answered)
      server->replyOnce("GET", "/api/order/is-valid", FakeReply::json({{"detailID", "d2"}, {"reason", "Item 1003 is sold out"}}));
    else
      server->replyOnce("GET", "/api/order/is-valid", FakeReply::empty(500));
    press(page(), row.button);
    advance(TakingOrderPage::kSendDebounceMs + 10, 10);
    const QString expected = row.answered ? "Item 1003 is sold out" : "Oops";
    ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(expected); })) << failedAlerts().join(", ").toStdString();
    EXPECT_EQ(page()->invalidLine()->lineId(), row.answered ? "d2" : "");
    OrderDetailList* list = page()->findChild<OrderDetailList*>("OrderDetailList");
    list->rebuildNow();
    EXPECT_EQ(list->rows()[list->rowIndex("d2")].invalid, row.answered);
    EXPECT_FALSE(list->rows()[list->rowIndex("d1")].invalid);
    if (row.answered && QByteArray(row.name) == "send refused") screenshot(window.get(), "taking_order_page_refused_line");
    settle(100);
    EXPECT_TRUE(server->requests("POST", "/v2/details/send/new").isEmpty());
    EXPECT_TRUE(server->requests("GET", "/v2/order/sequence-number").isEmpty());
    EXPECT_EQ(LandscapePosRouter::currentPath(nav()), "/taking-order");
  }
}

// An empty order goes nowhere; pay with the right opens the payment page with seat 0 and an
// empty selection.
TEST_F(TakingOrderPageTest, PayOpensThePaymentPageAndAnEmptyOrderIsRefused) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  openOrderEntry(pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array())})));
  for (const char* button : {"TakingOrderPageSendButton", "TakingOrderPageHoldButton", "TakingOrderPagePayButton"}) {
    SCOPED_TRACE(button);
    closeAlerts();
    Throttle::reset();
    press(page(), button);
    advance(TakingOrderPage::kSendDebounceMs + 10, 10);
    ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(TakingOrderPage::kEmptyOrder); }));
  }
  closeAlerts();
  EXPECT_TRUE(server->requests("GET", "/api/order/is-valid").isEmpty());

  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
  const Json full = pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array({pageLine("d1", 1001, 1, 6.95)}))}));
  putOrderOnScreen(full);
  pump();
  tapRow("d1");
  ASSERT_EQ(selection().size(), 1);
  press(page(), "TakingOrderPagePayButton");
  ASSERT_TRUE(waitFor([&] { return LandscapePosRouter::currentPath(nav()) == "/payment"; }));
  EXPECT_TRUE(selection().isEmpty());
  EXPECT_EQ(SelectedOrderItems::read()->mode(), SelectionMode::SINGLE);
  EXPECT_EQ(SeatNumber::read()->state(), 0);
  EXPECT_EQ(pageNames(), (QStringList{"MainRoute", "TakingOrderRoute", "PaymentRoute"}));
}

// Hold has the store server number the order first, shows "orderHold" and always goes on, even
// when the terminal stays on orders after a send; "Home" unlocks and goes home.
TEST_F(TakingOrderPageTest, HoldNumbersTheOrderAndGoesOnByTheSetting) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  useDestination("Home", true);
  Json shown = pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array({pageLine("d1", 1001, 1, 6.95)}))}));
  shown["orderNumber"] = "";
  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
  Json numbered = shown;
  numbered["orderNumber"] = "42";
  server->reply("GET", "/v2/order/sequence-number", FakeReply::json(numbered));
  openOrderEntry(shown);
  server->clearRequests();
  press(page(), "TakingOrderPageHoldButton");
  ASSERT_TRUE(waitFor([&] { return dialogOf<OrderNumberDialog>() != nullptr; }, 5000));
  EXPECT_EQ(byName<QLabel>(dialogOf<OrderNumberDialog>(), "OrderNumberDialogNumber")->text(), "42");
  EXPECT_EQ(byName<QLabel>(dialogOf<OrderNumberDialog>(), "OrderNumberDialogTitle")->text(), i18n("orderHold"));
  advance(TakingOrderPage::kNumberDialogMs + 100);
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }, 5000));
  EXPECT_EQ(server->requests("GET", "/api/order/unlock").size(), 1);
  EXPECT_TRUE(server->requests("POST", "/v2/details/send/new").isEmpty()) << "hold sends nothing to the kitchen";
}

// A send the store server refuses is shown with the store's words: no number dialog, no way on,
// the page stays on the order, which this terminal still holds, and the next press sends again.
TEST_F(TakingOrderPageTest, ARefusedSendIsShownAsRefusedAndThePageStaysOnTheOrder) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  useDestination("Home");
  const Json shown = pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array({pageLine("d1", 1001, 1, 6.95)}))}));
  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
  server->reply("GET", "/v2/detailhistory/order/o1", FakeReply::json(Json::array()));
  server->replyOnce("POST", "/v2/details/send/new", FakeReply::json({{"message", "The kitchen is closed"}}, 400));
  openOrderEntry(shown);
  pressSend();
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/details/send/new"));
  ASSERT_TRUE(waitFor([&] { return !page() || !page()->isSending(); }, 5000));
  ASSERT_NE(page(), nullptr) << "a refused send keeps the page";
  EXPECT_FALSE(failedAlerts().isEmpty()) << "the refusal is said";
  EXPECT_EQ(dialogOf<OrderNumberDialog>(), nullptr) << "a refused send is never shown as sent";
  EXPECT_EQ(LandscapePosRouter::currentPath(nav()), "/taking-order");
  EXPECT_EQ(server->lockedOrderId("pos-1"), "o1") << "the page still works on its order";
  EXPECT_TRUE(server->requests("GET", "/api/order/unlock").isEmpty());
  EXPECT_FALSE(OverlayHost::current()->blocksInput()) << "the mask is gone";

  closeAlerts();
  Throttle::reset();
  server->reply("POST", "/v2/details/send/new", FakeReply::json(shown));
  pressSend();
  ASSERT_TRUE(waitFor([&] { return server->requests("POST", "/v2/details/send/new").size() == 2; }, 5000))
      << "the action is free for another try";
}

// The selected lines' send is decided by the store's answer too: in the multi-selection mode a
// tapped line goes by its id, a refusal is said and keeps the page and its selection, and no
// ticket reaches the kitchen printer.
TEST_F(TakingOrderPageTest, ARefusedSendOfTheSelectedLinesIsSaidAndPrintsNothing) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  useDestination("Home");
  FakePrinter kitchen, packer;
  useKitchenPrinters(kitchen, packer, "Home");
  const Json shown = pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array({pageLine("d1", 1001, 1, 6.95), pageLine("d2", 1001, 1, 6.95)}))}));
  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
  server->reply("GET", "/v2/detailhistory/order/o1", FakeReply::json(Json::array()));
  server->replyOnce("POST", "/api/details/send", FakeReply::json({{"message", "The kitchen is closed"}}, 400));
  openOrderEntry(shown);
  press(page(), "TakingOrderPageModeButton");
  pump(6);
  ASSERT_EQ(SelectedOrderItems::read()->mode(), SelectionMode::MULTI);
  tapRow("d2");
  ASSERT_TRUE(waitFor([&] { return SelectedOrderItems::read()->state().size() == 1; }));
  pressSend();
  ASSERT_TRUE(server->waitForRequests("POST", "/api/details/send"));
  ASSERT_TRUE(waitFor([&] { return !page() || !page()->isSending(); }, 5000));
  EXPECT_EQ(server->requests("POST", "/api/details/send").value(0).json(), Json::array({"d2"}));
  ASSERT_NE(page(), nullptr) << "a refused send keeps the page";
  EXPECT_FALSE(failedAlerts().isEmpty()) << "the refusal is said";
  EXPECT_EQ(dialogOf<OrderNumberDialog>(), nullptr);
  EXPECT_EQ(SelectedOrderItems::read()->state().size(), 1) << "the selection stays for another try";
  settle(300);
  EXPECT_TRUE(kitchen.received().isEmpty() && packer.received().isEmpty()) << "no ticket for a refused send";
}

// Hold and pay run through the same guarded action as send: two quick taps on one of them, or a
// tap on another while one runs, ask the store server once.
TEST_F(TakingOrderPageTest, SendHoldAndPayRunOneAtATime) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  useDestination("Unknown");
  Json shown = pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array({pageLine("d1", 1001, 1, 6.95)}))}));
  shown["orderNumber"] = "";
  Json numbered = shown;
  numbered["orderNumber"] = "42";
  server->reply("GET", "/v2/order/sequence-number", FakeReply::json(numbered).after(300));
  server->reply("GET", "/v2/detailhistory/order/o1", FakeReply::json(Json::array()));
  const struct {
    const char* name;
    const char* first;
    const char* second;
  } rows[] = {{"hold twice", "TakingOrderPageHoldButton", "TakingOrderPageHoldButton"},
              {"hold then send", "TakingOrderPageHoldButton", "TakingOrderPageSendButton"},
              {"pay twice", "TakingOrderPagePayButton", "TakingOrderPagePayButton"},
              {"pay then hold", "TakingOrderPagePayButton", "TakingOrderPageHoldButton"}};
  openOrderEntry(shown);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(page(), nullptr);
    server->clearRequests();
    Throttle::reset();
    // The order check is slow: the second tap comes while the first run waits for it.
    server->reply("GET", "/api/order/is-valid", FakeReply::empty(204).after(300));
    press(page(), row.first);
    press(page(), row.second);
    advance(TakingOrderPage::kSendDebounceMs + 10, 10);
    ASSERT_TRUE(server->waitForRequests("GET", "/api/order/is-valid"));
    if (QByteArray(row.first) == "TakingOrderPagePayButton") {
      // The signed-in manager has the payment right; the page goes on to the payment page once.
      ASSERT_TRUE(waitFor([&] { return LandscapePosRouter::currentPath(nav()) == "/payment"; }, 5000));
      settle(300);
      EXPECT_EQ(pageNames(), (QStringList{"MainRoute", "TakingOrderRoute", "PaymentRoute"}));
      nav()->pop();
      pump();
    } else {
      ASSERT_TRUE(waitFor([&] { return dialogOf<OrderNumberDialog>() != nullptr; }, 5000));
      advance(TakingOrderPage::kNumberDialogMs + 100);
      ASSERT_TRUE(waitFor([&] { return page() && !page()->isSending(); }, 5000));
      settle(300);
      EXPECT_EQ(server->requests("GET", "/v2/order/sequence-number").size(), 1);
    }
    EXPECT_EQ(server->requests("GET", "/api/order/is-valid").size(), 1);
    EXPECT_TRUE(server->requests("POST", "/v2/details/send/new").isEmpty());
  }
}
