// Sending, holding and paying from the taking-order page against the local store server: one send
// for two taps, refused order checks, pay and hold.
#include "support/kitchen_send_store.h"
#include "support/recorded_alerts.h"
#include "ui/front_ends/landscape/pages/taking_order_page/taking_order_page_test_support.h"
// A second tap while a send is on its way never sends twice: not inside the throttle's 2 s,
// and not after them while the slow order check or kitchen send still runs; the loading mask
// takes the taps during the kitchen send.
TEST_F(TakingOrderPageStoreTest, ASecondTapWhileASendIsOnItsWayNeverSendsTwice) {
  ASSERT_TRUE(openHomeAtTheStore());
  signIn(staffWithPin("1234"));
  useDestination("Unknown");
  const Json shown = orderAtTheStore({1001});
  local->faults().delayNext("GET", "/api/order/is-valid", 400);
  local->faults().delayNext("POST", "/v2/details/send/new", 400);
  openStoreOrder(shown);

  pressSend();
  EXPECT_TRUE(page()->isSending());
  pressSend();  // inside the throttle window
  // The window ends (as 2 s after the first press) while the slow check is still out.
  Throttle::reset();
  EXPECT_FALSE(Throttle::isOpen(TakingOrderPage::kSendThrottleKey));
  pressSend();
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/details/send/new"));
  EXPECT_TRUE(OverlayHost::current()->blocksInput()) << "the kitchen send runs under the mask";
  pressSend();
  // The send ends with the number dialog of the "to go" order, which closes after 1.5 s.
  ASSERT_TRUE(waitFor([&] { return dialogOf<OrderNumberDialog>() != nullptr; }, 5000));
  EXPECT_TRUE(page()->isSending()) << "still on its way until the dialog has closed";
  pressSend();
  advance(TakingOrderPage::kNumberDialogMs + 100);
  ASSERT_TRUE(waitFor([&] { return !page()->isSending(); }, 5000));
  settle(300);
  EXPECT_EQ(local->requests("GET", "/api/order/is-valid").size(), 1);
  EXPECT_EQ(local->requests("POST", "/v2/details/send/new").size(), 1);
  EXPECT_EQ(local->faults().pending(), 0) << "both waits were met";
  EXPECT_EQ(stored(shown)["seatList"][0]["detailsList"][0]["sendStatus"], "sent") << "the store keeps the send";
  EXPECT_FALSE(OverlayHost::current()->blocksInput());
}

// The store takes only the first of two lines: only its ticket prints, the cashier is told that
// the rest is left and stays on the order; the next Send sends the line left, and nothing prints
// twice.
TEST_F(TakingOrderPageStoreTest, ASendTheStoreTookInPartKeepsTheOrderForTheNextSend) {
  FakePrinter kitchen, packer;
  useKitchenPrinters(kitchen, packer);
  ASSERT_TRUE(openHomeAtTheStore());
  signIn(staffWithPin("1234"));
  const Json shown = orderAtTheStore({1001, 1003});
  openStoreOrder(shown);
  local->faults().clearRequests();
  local->faults().refuseNext("POST", "/v2/details/send/new",
                             store_server::HttpAnswer::json(kitchen_send::firstLineSent(*local, idOf(shown))));
  pressSend();
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(i18n("orderPartlySent")); }))
      << failedAlerts().join(" | ").toStdString();
  EXPECT_EQ(dialogOf<OrderNumberDialog>(), nullptr) << "not shown as sent";
  EXPECT_EQ(LandscapePosRouter::currentPath(nav()), "/taking-order");
  EXPECT_EQ(local->lockedOrderId(kDevice), idOf(shown)) << "the page still holds its order";
  ASSERT_TRUE(kitchen.waitForClosed(1));
  const QString first = ticketText(kitchen);
  EXPECT_TRUE(first.contains("Spring Rolls")) << first.toStdString();
  EXPECT_FALSE(first.contains("Scallion Pancake")) << "the line the store left prints nothing";

  closeAlerts();
  Throttle::reset();
  pressSend();
  ASSERT_TRUE(waitFor([&] { return dialogOf<OrderNumberDialog>() != nullptr; }, 5000));
  ASSERT_TRUE(waitFor([&] { return ticketText(kitchen).contains("Scallion Pancake"); }, 5000));
  settle(200);
  const QString all = ticketText(kitchen);
  EXPECT_EQ(all.count("Spring Rolls"), 1) << all.toStdString();
  EXPECT_EQ(all.count("Scallion Pancake"), 1) << all.toStdString();
  const Json atStore = stored(shown);
  for (const Json& line : atStore["seatList"][0]["detailsList"]) EXPECT_EQ(line["sendStatus"], "sent");
}

// The order check refuses the order for send, hold and pay: the reason is shown, the named line
// is drawn red and nothing goes on; a store that fails or is out of reach is said once, by the
// store client's alert alone (an empty "Oops" used to follow it), and nothing is marked.
TEST_F(TakingOrderPageStoreTest, ARefusedOrderCheckStopsSendHoldAndPayAndMarksTheLine) {
  ASSERT_TRUE(openHomeAtTheStore());
  signIn(staffWithPin("1234"));
  const Json shown = orderAtTheStore({1001, 1003});
  const QStringList ids = lineIds(shown);
  ASSERT_EQ(ids.size(), 2);
  openStoreOrder(shown);
  const struct {
    const char* name;
    const char* button;
    bool answered;
    bool reached = true;
  } rows[] = {{"send refused", "TakingOrderPageSendButton", true}, {"hold refused", "TakingOrderPageHoldButton", true},
              {"pay refused", "TakingOrderPagePayButton", true},   {"send unanswered", "TakingOrderPageSendButton", false},
              {"pay unanswered", "TakingOrderPagePayButton", false},
              {"send, store out of reach", "TakingOrderPageSendButton", false, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    closeAlerts();
    Throttle::reset();
    local->faults().clearRequests();
    // The store's refusal of the check names the line it refuses.
    if (row.answered)
      local->faults().refuseNext(
          "GET", "/api/order/is-valid",
          store_server::HttpAnswer::json(QByteArray::fromStdString(
              Json{{"detailID", ids[1].toStdString()}, {"reason", "Item 1003 is sold out"}}.dump())));
    else if (row.reached)
      local->faults().refuseNext("GET", "/api/order/is-valid", store_server::HttpAnswer::empty(500));
    else
      local->faults().dropNext("GET", "/api/order/is-valid");
    // The store client's own alerts (in the program, a failed alert like the page's).
    RecordedAlerts client;
    press(page(), row.button);
    advance(TakingOrderPage::kSendDebounceMs + 10, 10);
    if (!row.answered) {
      ASSERT_TRUE(waitFor([&] { return !client.failed.isEmpty(); })) << "the store's failure is said";
      settle(300);
      EXPECT_EQ(client.failed.size(), 1) << client.failed.join(" | ").toStdString();
      EXPECT_FALSE(client.failed.first().trimmed().isEmpty());
      EXPECT_TRUE(failedAlerts().isEmpty()) << "and nothing under it: " << failedAlerts().join(" | ").toStdString();
    }
    if (row.answered) {
      ASSERT_TRUE(waitFor([&] { return failedAlerts().contains("Item 1003 is sold out"); }))
          << failedAlerts().join(", ").toStdString();
    }
    EXPECT_EQ(local->faults().pending(), 0) << "the check was asked";
    EXPECT_EQ(page()->invalidLine()->lineId(), row.answered ? ids[1] : "");
    OrderDetailList* list = page()->findChild<OrderDetailList*>("OrderDetailList");
    list->rebuildNow();
    EXPECT_EQ(list->rows()[list->rowIndex(ids[1])].invalid, row.answered);
    EXPECT_FALSE(list->rows()[list->rowIndex(ids[0])].invalid);
    if (row.answered && QByteArray(row.name) == "send refused") screenshot(window.get(), "taking_order_page_refused_line");
    settle(100);
    EXPECT_TRUE(local->requests("POST", "/v2/details/send/new").isEmpty());
    EXPECT_TRUE(local->requests("GET", "/v2/order/sequence-number").isEmpty());
    EXPECT_EQ(LandscapePosRouter::currentPath(nav()), "/taking-order");
    EXPECT_EQ(local->lockedOrderId(kDevice), idOf(shown)) << "the page still holds its order";
  }
}

// An empty order goes nowhere; pay with the right opens the payment page with seat 0 and an
// empty selection.
TEST_F(TakingOrderPageStoreTest, PayOpensThePaymentPageAndAnEmptyOrderIsRefused) {
  ASSERT_TRUE(openHomeAtTheStore());
  signIn(staffWithPin("1234"));
  const Json empty = orderAtTheStore({});
  openStoreOrder(empty);
  for (const char* button : {"TakingOrderPageSendButton", "TakingOrderPageHoldButton", "TakingOrderPagePayButton"}) {
    SCOPED_TRACE(button);
    closeAlerts();
    Throttle::reset();
    press(page(), button);
    advance(TakingOrderPage::kSendDebounceMs + 10, 10);
    ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(TakingOrderPage::kEmptyOrder); }));
  }
  closeAlerts();
  EXPECT_TRUE(local->requests("GET", "/api/order/is-valid").isEmpty());

  const store_server_test::Answer added = local->call(
      "POST", "/v3/details", Json{{"itemId", 1001}, {"quantity", 1}, {"seat", 0}, {"menuId", 1}, {"staff", "Manager"}}, kDevice);
  ASSERT_EQ(added.status, 200) << added.text().toStdString();
  const Json full = added.json();
  putOrderOnScreen(full);
  pump();
  tapRow(lineIds(full).value(0));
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
TEST_F(TakingOrderPageStoreTest, HoldNumbersTheOrderAndGoesOnByTheSetting) {
  ASSERT_TRUE(openHomeAtTheStore());
  signIn(staffWithPin("1234"));
  useDestination("Home", true);
  const Json shown = orderAtTheStore({1001});
  const QString number = QString::fromStdString(stored(shown).value("orderNumber", std::string()));
  ASSERT_FALSE(number.isEmpty()) << "the store numbers its orders";
  openStoreOrder(shown);
  local->faults().clearRequests();
  press(page(), "TakingOrderPageHoldButton");
  ASSERT_TRUE(waitFor([&] { return dialogOf<OrderNumberDialog>() != nullptr; }, 5000));
  EXPECT_EQ(local->requests("GET", "/v2/order/sequence-number").size(), 1) << "numbered by the store first";
  EXPECT_EQ(byName<QLabel>(dialogOf<OrderNumberDialog>(), "OrderNumberDialogNumber")->text(), number);
  EXPECT_EQ(byName<QLabel>(dialogOf<OrderNumberDialog>(), "OrderNumberDialogTitle")->text(), i18n("orderHold"));
  advance(TakingOrderPage::kNumberDialogMs + 100);
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }, 5000));
  EXPECT_EQ(local->requests("GET", "/api/order/unlock").size(), 1);
  EXPECT_TRUE(local->requests("POST", "/v2/details/send/new").isEmpty()) << "hold sends nothing to the kitchen";
  EXPECT_TRUE(local->lockedOrderId(kDevice).isEmpty()) << "the store no longer holds it for this terminal";
  EXPECT_EQ(stored(shown)["seatList"][0]["detailsList"][0]["sendStatus"], "new");
}

// A send the store server refuses is shown with the store's words: no number dialog, no way on,
// the page stays on the order, which this terminal still holds, and the next press sends again.
TEST_F(TakingOrderPageStoreTest, ARefusedSendIsShownAsRefusedAndThePageStaysOnTheOrder) {
  ASSERT_TRUE(openHomeAtTheStore());
  signIn(staffWithPin("1234"));
  useDestination("Home");
  const Json shown = orderAtTheStore({1001});
  local->faults().refuseNext("POST", "/v2/details/send/new",
                             store_server::HttpAnswer::json(R"({"message":"The kitchen is closed"})", 400));
  openStoreOrder(shown);
  pressSend();
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/details/send/new"));
  ASSERT_TRUE(waitFor([&] { return !page() || !page()->isSending(); }, 5000));
  ASSERT_NE(page(), nullptr) << "a refused send keeps the page";
  EXPECT_FALSE(failedAlerts().isEmpty()) << "the refusal is said";
  EXPECT_EQ(dialogOf<OrderNumberDialog>(), nullptr) << "a refused send is never shown as sent";
  EXPECT_EQ(LandscapePosRouter::currentPath(nav()), "/taking-order");
  EXPECT_EQ(local->lockedOrderId(kDevice), idOf(shown)) << "the page still works on its order";
  EXPECT_EQ(stored(shown)["seatList"][0]["detailsList"][0]["sendStatus"], "new") << "nothing was sent";
  EXPECT_TRUE(local->requests("GET", "/api/order/unlock").isEmpty());
  EXPECT_FALSE(OverlayHost::current()->blocksInput()) << "the mask is gone";

  closeAlerts();
  Throttle::reset();
  pressSend();
  ASSERT_TRUE(waitFor([&] { return local->requests("POST", "/v2/details/send/new").size() == 2; }, 5000))
      << "the action is free for another try";
  EXPECT_TRUE(waitFor([&] { return stored(shown)["seatList"][0]["detailsList"][0]["sendStatus"] == "sent"; }))
      << "and the store takes it";
}

// The selected lines' send is decided by the store's answer too: in the multi-selection mode a
// tapped line goes by its id, a refusal is said and keeps the page and its selection, and no
// ticket reaches the kitchen printer.
TEST_F(TakingOrderPageStoreTest, ARefusedSendOfTheSelectedLinesIsSaidAndPrintsNothing) {
  ASSERT_TRUE(openHomeAtTheStore());
  signIn(staffWithPin("1234"));
  useDestination("Home");
  FakePrinter kitchen, packer;
  useKitchenPrinters(kitchen, packer, "Home");
  const Json shown = orderAtTheStore({1001, 1003});
  const QStringList ids = lineIds(shown);
  ASSERT_EQ(ids.size(), 2);
  local->faults().refuseNext("POST", "/api/details/send",
                             store_server::HttpAnswer::json(R"({"message":"The kitchen is closed"})", 400));
  openStoreOrder(shown);
  press(page(), "TakingOrderPageModeButton");
  pump(6);
  ASSERT_EQ(SelectedOrderItems::read()->mode(), SelectionMode::MULTI);
  tapRow(ids[1]);
  ASSERT_TRUE(waitFor([&] { return SelectedOrderItems::read()->state().size() == 1; }));
  pressSend();
  ASSERT_TRUE(local->waitForRequests("POST", "/api/details/send"));
  ASSERT_TRUE(waitFor([&] { return !page() || !page()->isSending(); }, 5000));
  EXPECT_EQ(Json::parse(local->requests("POST", "/api/details/send").value(0).body.toStdString()),
            Json::array({ids[1].toStdString()}));
  ASSERT_NE(page(), nullptr) << "a refused send keeps the page";
  EXPECT_FALSE(failedAlerts().isEmpty()) << "the refusal is said";
  EXPECT_EQ(dialogOf<OrderNumberDialog>(), nullptr);
  EXPECT_EQ(SelectedOrderItems::read()->state().size(), 1) << "the selection stays for another try";
  settle(300);
  EXPECT_TRUE(kitchen.received().isEmpty() && packer.received().isEmpty()) << "no ticket for a refused send";
  const Json storedOrder = stored(shown);
  for (const Json& line : storedOrder["seatList"][0]["detailsList"]) EXPECT_EQ(line["sendStatus"], "new") << "nothing was sent";
}

// Hold and pay run through the same guarded action as send: two quick taps on one of them, or a
// tap on another while one runs, ask the store server once.
TEST_F(TakingOrderPageStoreTest, SendHoldAndPayRunOneAtATime) {
  ASSERT_TRUE(openHomeAtTheStore());
  signIn(staffWithPin("1234"));
  useDestination("Unknown");
  const Json shown = orderAtTheStore({1001});
  // The numbering is slow too.
  local->faults().delayNext("GET", "/v2/order/sequence-number", 300, 100);
  const struct {
    const char* name;
    const char* first;
    const char* second;
  } rows[] = {{"hold twice", "TakingOrderPageHoldButton", "TakingOrderPageHoldButton"},
              {"hold then send", "TakingOrderPageHoldButton", "TakingOrderPageSendButton"},
              {"pay twice", "TakingOrderPagePayButton", "TakingOrderPagePayButton"},
              {"pay then hold", "TakingOrderPagePayButton", "TakingOrderPageHoldButton"}};
  openStoreOrder(shown);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(page(), nullptr);
    local->faults().clearRequests();
    Throttle::reset();
    // The order check is slow: the second tap comes while the first run waits for it.
    local->faults().delayNext("GET", "/api/order/is-valid", 300);
    press(page(), row.first);
    press(page(), row.second);
    advance(TakingOrderPage::kSendDebounceMs + 10, 10);
    ASSERT_TRUE(local->waitForRequests("GET", "/api/order/is-valid"));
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
      EXPECT_EQ(local->requests("GET", "/v2/order/sequence-number").size(), 1);
    }
    EXPECT_EQ(local->requests("GET", "/api/order/is-valid").size(), 1);
    EXPECT_TRUE(local->requests("POST", "/v2/details/send/new").isEmpty());
  }
}

// The answer to a send is lost on the way back (the store marked the lines sent, the connection
// closed unanswered): the page reads the order again, the lines it shows as sent get their
// tickets then, and the send is shown as sent; a second press prints nothing more.
TEST_F(TakingOrderPageStoreTest, ASendWhoseAnswerIsLostReachesTheKitchenOnce) {
  ASSERT_TRUE(openHomeAtTheStore());
  signIn(staffWithPin("1234"));
  FakePrinter kitchen, packer;
  useKitchenPrinters(kitchen, packer, "Unknown", true);
  const Json shown = orderAtTheStore({1001, 1003});
  local->faults().dropNext("POST", "/v2/details/send/new");
  openStoreOrder(shown);
  local->faults().clearRequests();
  pressSend();
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/details/send/new"));
  ASSERT_TRUE(local->waitForRequests("GET", "/api/order/" + idOf(shown))) << "the order is read again";
  ASSERT_TRUE(waitFor([&] { return dialogOf<OrderNumberDialog>() != nullptr; }, 8000)) << "the send is known taken";
  advance(TakingOrderPage::kNumberDialogMs + 100);
  ASSERT_TRUE(waitFor([&] { return !page() || !page()->isSending(); }, 8000));
  EXPECT_EQ(local->faults().pending(), 0) << "the answer was lost";
  const Json storedOrder = stored(shown);
  for (const Json& line : storedOrder["seatList"][0]["detailsList"]) EXPECT_EQ(line["sendStatus"], "sent") << "the store took the send";
  ASSERT_NE(page(), nullptr);
  for (const OrderDetail::Ptr& line : onScreen()->detailList()) EXPECT_EQ(line->sendStatus.value_or(""), "sent");
  ASSERT_TRUE(waitFor([&] {
    pool->doPrintJobs();
    return kitchen.closedCount() > 0;
  }, 8000)) << "the kitchen got its tickets";

  closeAlerts();
  Throttle::reset();
  pressSend();
  ASSERT_TRUE(waitFor([&] { return dialogOf<OrderNumberDialog>() != nullptr; }, 8000)) << "nothing left to send is no refusal";
  advance(TakingOrderPage::kNumberDialogMs + 100);
  ASSERT_TRUE(waitFor([&] { return !page() || !page()->isSending(); }, 8000));
  settle(300);
  pool->doPrintJobs();
  settle(300);
  EXPECT_EQ(local->requests("POST", "/v2/details/send/new").size(), 2) << "the second press asks the store again";
  const QString tickets = ticketText(kitchen);
  // Spring Rolls and Scallion Pancake, by both their names, once each.
  for (const QString& name : {QStringLiteral("Spring Rolls"), QStringLiteral("春卷"), QStringLiteral("Scallion Pancake"), QStringLiteral("葱油饼")})
    EXPECT_EQ(tickets.count(name), 1) << name.toStdString() << "\n" << tickets.toStdString();
}
