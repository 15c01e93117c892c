// The taking-order page from the home page to the kitchen: orders made, sent, held, paid and
// released, the header, the seat column and the bottom bar.
#include "ui/general/landscape_pos/pages/taking_order_page/taking_order_page_test_support.h"

// A newcomer's order in demo mode, all by taps: "To Go" on the home page makes a local order, items go
// on it, a line is deleted, and the send prints the kitchen ticket
// before the lines count as sent. The store server hears nothing of it.
TEST_F(TakingOrderPageTest, ADemoOrderGoesFromTheHomePageToTheKitchenByTaps) {
  FakePrinter kitchen, packer;
  useKitchenPrinters(kitchen, packer);
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  open();
  ASSERT_TRUE(waitFor([&] { return mainPage() && mainPage()->frame(); }, 5000));
  server->clearRequests();

  press(mainPage(), "homeButton_togo");
  enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] { return page() != nullptr; }, 5000))
      << pageNames().join(", ").toStdString() << " / " << (topDialog() ? topDialog()->name().toStdString() : "")
      << " / " << failedAlerts().join(", ").toStdString();
  ASSERT_TRUE(onScreen());
  EXPECT_EQ(onScreen()->orderType, "to go") << "a demo order of the button's type";
  pump();

  for (const char* item : {"ItemButton_1001", "ItemButton_1003", "ItemButton_1006"}) {
    ItemButton* button = page()->findChild<ItemButton*>(item);
    ASSERT_NE(button, nullptr) << item;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    pump();
  }
  ASSERT_TRUE(waitFor([] { return onScreen()->detailList().size() == 3; }));
  // The newest line is the one selected; deleting it leaves the first two.
  ASSERT_EQ(selection().size(), 1);
  const QString newest = onScreen()->detailList().last()->id.value_or("");
  EXPECT_EQ(selection().first()->rowId, newest);
  press(page(), "lineAction_delete");
  ASSERT_TRUE(waitFor([] { return onScreen()->detailList().size() == 2; }));
  tapRow(onScreen()->detailList().first()->id.value_or(""));
  screenshot(window.get(), "taking_order_page_demo_order");

  pressSend();
  ASSERT_TRUE(waitFor([&] { return dialogOf<OrderNumberDialog>() != nullptr; }, 5000));
  EXPECT_EQ(byName<QLabel>(dialogOf<OrderNumberDialog>(), "OrderNumberDialogNumber")->text(), "Demo #1");
  pump();
  screenshot(window.get(), "taking_order_page_demo_sent");
  {
    // The title band lies under the whole title, its lower half too.
    OrderNumberDialog* numberDialog = dialogOf<OrderNumberDialog>();
    const QRect title = byName<QLabel>(numberDialog, "OrderNumberDialogTitle")->geometry();
    const QImage face = numberDialog->grab().toImage();
    for (const int y : {title.top() + 2, title.center().y(), title.bottom() - 2}) {
      EXPECT_EQ(face.pixel(3, y), ThemeScope::current().primaryColor) << "row " << y;
    }
  }
  ASSERT_TRUE(kitchen.waitForClosed(1));
  const QString cook = ticketText(kitchen);
  EXPECT_TRUE(cook.contains("Spring Rolls")) << cook.toStdString();
  EXPECT_TRUE(cook.contains("Scallion Pancake")) << cook.toStdString();
  EXPECT_FALSE(cook.contains("Edamame")) << "the deleted line is not cooked";
  for (const OrderDetail::Ptr& line : onScreen()->detailList()) EXPECT_EQ(line->sendStatus.value_or(""), "sent");
  // The number dialog closes by itself after 1.5 s.
  advance(TakingOrderPage::kNumberDialogMs + 100);
  EXPECT_EQ(dialogOf<OrderNumberDialog>(), nullptr);
  EXPECT_EQ(LandscapePosRouter::currentPath(nav()), "/taking-order") << "demo sends stay on the order";
  QStringList orderRequests;
  for (const FakeRequest& r : server->requests())
    if (r.path.startsWith("/api/order") || r.path.startsWith("/v2/") || r.path.startsWith("/v3/"))
      orderRequests.append(QString::fromLatin1(r.method) + " " + r.path);
  EXPECT_TRUE(orderRequests.isEmpty()) << "demo orders stay on the terminal: " << orderRequests.join(", ").toStdString();
}

// Every home button that starts an order starts a local one of its type in demo mode.
TEST_F(TakingOrderPageTest, InDemoModeEveryOrderStartMakesALocalOrderOfItsType) {
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  open();
  ASSERT_TRUE(waitFor([&] { return mainPage() && mainPage()->frame(); }, 5000));
  signIn(staffWithPin("1234"));
  const struct {
    const char* button;
    const char* type;
  } rows[] = {{"homeButton_stay", "stay"}, {"homeButton_startOrder", "sale"}, {"homeButton_togo", "to go"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    LandscapePosRouter::replaceAllWithMain(nav());
    ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }));
    pump();
    TakingOrder::read()->updateState(nullptr, true);
    press(mainPage(), row.button);
    ASSERT_TRUE(waitFor([&] { return page() != nullptr; }, 5000));
    ASSERT_TRUE(onScreen());
    EXPECT_EQ(onScreen()->orderType, row.type);
    EXPECT_TRUE(failedAlerts().isEmpty()) << failedAlerts().join(", ").toStdString();
  }
  EXPECT_TRUE(server->requests().isEmpty());
}

// Three quick taps on "Stay" while the store server is still creating the first order create
// one order.
TEST_F(TakingOrderPageTest, QuickTapsOnAHomeButtonCreateOneOrder) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  server->reply("POST", "/api/order", FakeReply::json(pageOrder("o-9", "stay", Json::array({pageSeat(0, Json::array())}))).after(300));
  for (int i = 0; i < 3; ++i) {
    press(mainPage(), "homeButton_stay");
    advance(40, 10);
  }
  ASSERT_TRUE(waitFor([&] { return page() != nullptr; }, 5000));
  settle(400);
  EXPECT_EQ(server->requests("POST", "/api/order").size(), 1);
  // Once it is answered, the next press starts an order again.
  LandscapePosRouter::replaceAllWithMain(nav());
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }));
  pump();
  press(mainPage(), "homeButton_stay");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order", 2));
}

// The road against the store server: an item on the chosen seat, then the send with its order
// check, the tickets at the printers before the kitchen send, the number dialog of a "to go"
// order and, with "New Order", a new "to go" order on the same page.
TEST_F(TakingOrderPageTest, AnOrderOnTheStoreServerGoesToTheKitchenWithItsTickets) {
  FakePrinter kitchen, packer;
  useKitchenPrinters(kitchen, packer);
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  const Json shown =
      pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array({pageLine("d1", 1001, 1, 6.95)})), pageSeat(1, Json::array())}));
  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
  server->onLockedOrder("POST", "/v3/details", [](Json& o, const FakeRequest& request) -> std::optional<FakeReply> {
    const Json body = request.json();
    Json added = pageLine("d2", body["itemId"].get<qint64>(), 1, 7.25);
    added["menuItemName"] = "Scallion Pancake";
    added["orderType"] = "to go";
    o["seatList"][body["seat"].get<qint64>()]["detailsList"].push_back(added);
    return std::nullopt;
  });
  server->reply("GET", "/v2/detailhistory/order/o1", FakeReply::json(Json::array()));
  Json sent = pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array({pageLine("d1", 1001, 1, 6.95, "sent")})),
                                                    pageSeat(1, Json::array({pageLine("d2", 1003, 1, 7.25, "sent")}))}));
  server->reply("POST", "/v2/details/send/new", FakeReply::json(sent));
  openOrderEntry(shown);

  // Two seats: the seat column shows seat 1; choosing it sends the next item there.
  OrderSeatPanel* seats = page()->findChild<OrderSeatPanel*>("OrderSeatPanel");
  ASSERT_NE(seats, nullptr);
  EXPECT_TRUE(seats->isVisible());
  press(page(), "OrderSeatPanelSeat_1");
  EXPECT_EQ(SeatNumber::read()->state(), 1);
  press(page(), "ItemButton_1003");
  ASSERT_TRUE(server->waitForRequests("POST", "/v3/details"));
  ASSERT_TRUE(waitFor([] { return onScreen()->detailList().size() == 2; }));
  const Json body = server->last("POST", "/v3/details")->json();
  EXPECT_EQ(body["itemId"], 1003) << body.dump();
  EXPECT_EQ(body["seat"], 1);
  EXPECT_EQ(body["quantity"], 1);
  pump();
  screenshot(window.get(), "taking_order_page_store_order");

  server->clearRequests();
  server->reply("POST", "/api/order", FakeReply::json(pageOrder("o2", "to go", Json::array({pageSeat(0, Json::array())}))));
  pressSend();
  ASSERT_TRUE(waitFor([&] { return dialogOf<OrderNumberDialog>() != nullptr; }, 5000));
  EXPECT_EQ(byName<QLabel>(dialogOf<OrderNumberDialog>(), "OrderNumberDialogNumber")->text(), "17");
  EXPECT_EQ(server->requests("GET", "/api/order/is-valid").size(), 1);
  EXPECT_EQ(server->requests("POST", "/v2/details/send/new").size(), 1);
  ASSERT_TRUE(kitchen.waitForClosed(1));
  const QString cook = ticketText(kitchen);
  EXPECT_TRUE(cook.contains("Scallion Pancake")) << cook.toStdString();
  advance(TakingOrderPage::kNumberDialogMs + 100);
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order"));
  EXPECT_EQ(server->last("POST", "/api/order")->query("order_type"), "to go");
  ASSERT_TRUE(waitFor([] { return onScreen() && onScreen()->id == "o2"; }));
  EXPECT_EQ(LandscapePosRouter::currentPath(nav()), "/taking-order") << "the new order stays on the page";
  EXPECT_EQ(SeatNumber::read()->state(), 0);
}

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

// Leaving the page by any road releases the order it showed, also when the release fails: the
// order is off the screen afterwards.
TEST_F(TakingOrderPageTest, LeavingThePageByAnyRoadReleasesTheOrderEvenWhenTheReleaseFails) {
  Json data = payload();
  data["posOtherSetting"]["autoLogout"] = 60;
  server->reply("GET", "/api/data", FakeReply::json(data));
  open();
  ASSERT_TRUE(waitForHome());
  signIn(staffWithPin("1234"));
  const Json shown = pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array({pageLine("d1", 1001, 1, 6.95)}))}));
  const struct {
    const char* name;
    bool releaseFails;
    std::function<void()> leave;
  } rows[] = {
      {"home, refused release", true, [this] { press(page(), "AppBarHomeButton"); }},
      {"back, refused release", true,
       [this] {
         press(page(), "AppBarBackButton");
         advance(200);
       }},
      {"the stack replaced from outside", false, [this] { nav()->replaceAll({LandscapePosRouter::mainRoute()}); }},
      {"the stack replaced from outside, refused release", true,
       [this] { nav()->replaceAll({LandscapePosRouter::mainRoute()}); }},
      {"reload of the store", true,
       [this] {
         nav()->pushDialog(new ReloadPosRequestPopup, DialogOptions{}.dismissible(false).named("ReloadPosRequestPopup"));
         pump();
         // The 15-s countdown, then the reload with its store load.
         advance(17000, 100);
         waitFor([&] {
           advance(100);
           return page() == nullptr;
         }, 8000);
       }},
      {"auto-logout, refused release", true,
       [this] {
         root->resetAutoLogoutTimer();
         advance(61000, 1000);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    LandscapePosRouter::replaceAllWithMain(nav());
    settle(100);
    if (row.releaseFails) server->reply("GET", "/api/order/unlock", FakeReply::empty(500));
    else server->clearScripts();
    server->reply("GET", "/api/data", FakeReply::json(data));
    if (!signedIn()) signIn(staffWithPin("1234"));
    openOrderEntry(shown);
    server->clearRequests();
    row.leave();
    // The page goes with the next turn of the program's event loop, which a test stands in for.
    ASSERT_TRUE(waitFor([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return page() == nullptr;
    }, 8000));
    ASSERT_TRUE(waitFor([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return !server->requests("GET", "/api/order/unlock").isEmpty();
    }));
    settle(200);
    EXPECT_EQ(server->requests("GET", "/api/order/unlock").size(), 1) << "released once";
    EXPECT_EQ(onScreen(), nullptr) << "the order is off the screen";
    EXPECT_TRUE(selection().isEmpty());
  }
}

// The header: the texts of each kind of order and the block's height.
TEST_F(TakingOrderPageTest, TheHeaderShowsWhatTheOrderIsFor) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  Json togo = pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array({pageLine("d1", 1001, 1, 6.95), pageLine("d2", 1003, 2, 7.25), pageLine("d3", 1006, 2, 4.0)}))}));
  Json dinein = togo;
  dinein["orderType"] = "stay";
  dinein["tableName"] = "12";
  dinein["combinedFromTables"] = "13 14";
  dinein["numOfGuest"] = 3;
  Json bar = dinein;
  bar["orderType"] = "bar";
  Json pickup = togo;
  pickup["orderType"] = "pickup";
  pickup["customerName"] = "Mina Park";
  Json empty = pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array())}));
  openOrderEntry(togo);
  const struct {
    const char* name;
    Json order;
    int height;
    bool table, guest, customer;
    QString itemCaption;
  } rows[] = {
      {"to go", togo, OrderDetailHeader::kShortHeight, false, false, false, i18n("orderHeader.item") + " ( 5 )"},
      {"dine in", dinein, OrderDetailHeader::kTallHeight, true, true, false, i18n("orderHeader.item") + " ( 5 )"},
      {"bar", bar, OrderDetailHeader::kTallHeight, true, false, false, i18n("orderHeader.item") + " ( 5 )"},
      {"pickup with a customer", pickup, OrderDetailHeader::kTallHeight, false, false, true, i18n("orderHeader.item") + " ( 5 )"},
      {"no lines", empty, OrderDetailHeader::kShortHeight, false, false, false, i18n("orderHeader.item")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    putOrderOnScreen(row.order);
    pump(8);
    OrderDetailHeader* header = page()->findChild<OrderDetailHeader*>("OrderDetailHeader");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->height(), row.height);
    auto shown = [&](const char* key) {
      QWidget* w = header->findChild<QWidget*>(key);
      return w && !w->isHidden() && w->parent() != nullptr;
    };
    EXPECT_EQ(shown("OrderDetailHeaderTable"), row.table);
    EXPECT_EQ(shown("OrderDetailHeaderGuest"), row.guest);
    EXPECT_EQ(shown("OrderDetailHeaderCustomer"), row.customer);
    EXPECT_EQ(byName<QLabel>(header, "OrderDetailHeaderItemCaption")->text(), row.itemCaption);
    EXPECT_EQ(byName<QLabel>(header, "OrderDetailHeaderNumber")->text(), "# 17");
    if (row.table) {
      EXPECT_EQ(header->findChild<QPushButton*>("OrderDetailHeaderTable")->text(), i18n("table") + "1213+14");
    }
  }
}

// The seat column: one button per seat after the shared one, the add button asks for one more
// guest and chooses the new seat at once.
TEST_F(TakingOrderPageTest, TheSeatColumnChoosesAndAddsSeats) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  Json four = pageOrder("o1", "stay", Json::array({pageSeat(0, Json::array()), pageSeat(1, Json::array()), pageSeat(2, Json::array()), pageSeat(3, Json::array())}));
  four["numOfGuest"] = 3;
  server->onLockedOrder("POST", "/api/order/guests", [](Json&, const FakeRequest&) -> std::optional<FakeReply> { return std::nullopt; });
  openOrderEntry(four);
  OrderSeatPanel* seats = page()->findChild<OrderSeatPanel*>("OrderSeatPanel");
  ASSERT_NE(seats, nullptr);
  for (const char* key : {"OrderSeatPanelSeat_1", "OrderSeatPanelSeat_2", "OrderSeatPanelSeat_3"})
    EXPECT_NE(seats->findChild<QWidget*>(key), nullptr) << key;
  EXPECT_EQ(seats->findChild<QWidget*>("OrderSeatPanelSeat_4"), nullptr);
  press(page(), "OrderSeatPanelSeat_2");
  EXPECT_EQ(SeatNumber::read()->state(), 2);
  press(page(), "OrderSeatPanelShared");
  EXPECT_EQ(SeatNumber::read()->state(), 0);
  server->clearRequests();
  press(page(), "OrderSeatPanelAdd");
  EXPECT_EQ(SeatNumber::read()->state(), 4) << "the new seat at once";
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/guests"));
  const FakeRequest asked = *server->last("POST", "/api/order/guests");
  EXPECT_TRUE(asked.query("guests") == "4" || asked.body.contains("4")) << asked.body.toStdString();

  // One seat: no seat column.
  putOrderOnScreen(pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array())})));
  pump(8);
  EXPECT_FALSE(seats->isVisible());
  // The preview circle: three guests right, below and left of the table.
  EXPECT_NEAR(SeatCircularLayout::offsetOf(1, 3).x(), 150, 0.01);
  EXPECT_NEAR(SeatCircularLayout::offsetOf(2, 3).y(), 150, 0.01);
  EXPECT_NEAR(SeatCircularLayout::offsetOf(3, 3).x(), -150, 0.01);
  EXPECT_NEAR(SeatCircularLayout::offsetOf(4, 4).y(), -150, 0.01);
}

// The bottom bar names what a press does in each selection mode.
TEST_F(TakingOrderPageTest, TheBottomBarFollowsTheSelectionMode) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  openOrderEntry(pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array({pageLine("d1", 1001, 1, 6.95)}))})));
  auto label = [&](const char* key) {
    QWidget* button = page()->findChild<QWidget*>(key);
    EXPECT_NE(button, nullptr) << key;
    QStringList texts;
    if (button)
      for (QLabel* l : button->findChildren<QLabel*>()) texts.append(l->text());
    return texts.join(' ');
  };
  EXPECT_TRUE(label("TakingOrderPageModeButton").contains(i18n("multiSelect")));
  EXPECT_TRUE(label("TakingOrderPageSendButton").contains(i18n("sendAll")));
  press(page(), "TakingOrderPageModeButton");
  pump(6);
  EXPECT_EQ(SelectedOrderItems::read()->mode(), SelectionMode::MULTI);
  EXPECT_TRUE(label("TakingOrderPageModeButton").contains(i18n("singleSelect")));
  EXPECT_TRUE(label("TakingOrderPageSendButton").contains(i18n("sendSelect")));
  EXPECT_EQ(TakingOrderPageBottomLeft::barHeight(800), 144);
  EXPECT_EQ(TakingOrderPageBottomLeft::rowHeight(1536), 92);
}
