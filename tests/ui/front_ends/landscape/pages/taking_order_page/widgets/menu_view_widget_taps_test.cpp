// Taps on the menu view's items: demo mode, the order check, refusals, sold-out items, item events,
// the grid's screenshot, and weighed and open items.
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/menu_view_widget_test_support.h"

// In demo mode nothing reaches the store server: the tap adds the line locally and the newest
// line becomes the one selected.
TEST_F(OrderWidgetsTest, TappingAnItemInDemoModeAddsItLocallyAndSelectsIt) {
  useStore(payload());
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  run(TakingOrder::read()->createDemoOrder());
  placeAll();
  server->clearRequests();
  ItemButton* spring = menu->findChild<ItemButton*>("ItemButton_1001");
  ASSERT_NE(spring, nullptr);
  click(spring);
  ASSERT_TRUE(waitFor([] { return orderOnScreen() && orderOnScreen()->detailList().size() == 1; }));
  EXPECT_EQ(orderOnScreen()->detailList().first()->menuItemID, 1001);
  EXPECT_EQ(itemsChosen, 1);
  ASSERT_EQ(selection().size(), 1);
  EXPECT_EQ(selection().first()->rowId, orderOnScreen()->detailList().first()->id.value_or(""));
  EXPECT_TRUE(server->requests().isEmpty());
  pump();
  ASSERT_FALSE(list->rows().isEmpty());
  EXPECT_TRUE(list->rows().first().selected);
}

// In demo mode the quantity typed on the keypad before the item is the line's quantity, and its
// total is priced for it; nothing reaches the store server.
TEST_F(OrderWidgetsTest, AQuantityTypedBeforeTheItemInDemoModeIsTheLinesQuantity) {
  Json data = payload();
  itemOf(data, 1002)["askForQuantity"] = true;
  useStore(data);
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  run(TakingOrder::read()->createDemoOrder());
  placeAll();
  server->clearRequests();
  click(menu->findChild<ItemButton*>("ItemButton_1002"));
  ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::NumberInputPopup*>(topDialog() ? topDialog()->widget() : nullptr); }));
  QWidget* popup = topDialog()->widget();
  tap(popup, "NumberInputButton_3");
  tap(popup, "NumberInputConfirmButton");
  ASSERT_TRUE(waitFor([] { return orderOnScreen() && orderOnScreen()->detailList().size() == 1; }));
  const OrderDetail::Ptr added = orderOnScreen()->detailList().first();
  EXPECT_EQ(added->menuItemID, 1002);
  EXPECT_EQ(added->quantity, 3);
  EXPECT_TRUE(server->requests().isEmpty());
}

// Against the store server: the order check, then one add request naming the item, the seat,
// the quantity asked and the place after the selected line.
TEST_F(OrderWidgetsTest, TappingAnItemChecksTheOrderThenSendsOneAddRequest) {
  Json data = payload();
  itemOf(data, 1002)["askForQuantity"] = true;
  useStore(data);
  signIn("Manager");
  const Json shown = order("to go", Json::array({seat(0, Json::array({line("d1", 1001, 1, 6.95), line("d2", 1003, 1, 7.25)}))}));
  server->putOrder(shown);
  server->lock("pos-1", "o1");
  show(shown);
  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
  server->onLockedOrder("POST", "/v3/details", [](Json& o, const FakeRequest&) -> std::optional<FakeReply> {
    Json added = line("d3", 1002, 3, 25.5);
    added["lastAddedTime"] = "2026-12-16T10:00:00";
    o["seatList"][0]["detailsList"].insert(o["seatList"][0]["detailsList"].begin() + 1, added);
    return std::nullopt;
  });
  placeAll();
  tapRow(list->rowIndex("d1"));
  ASSERT_EQ(selection().size(), 1);

  click(menu->findChild<ItemButton*>("ItemButton_1002"));
  ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::NumberInputPopup*>(topDialog() ? topDialog()->widget() : nullptr); }));
  QWidget* popup = topDialog()->widget();
  tap(popup, "NumberInputButton_3");
  tap(popup, "NumberInputConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v3/details"));
  ASSERT_TRUE(waitFor([] { return orderOnScreen()->detailList().size() == 3; }));

  EXPECT_EQ(server->requests("GET", "/api/order/is-valid").size(), 1);
  const Json body = server->last("POST", "/v3/details")->json();
  EXPECT_EQ(body["itemId"], 1002) << body.dump();
  EXPECT_EQ(body["menuId"], 1);
  EXPECT_EQ(body["quantity"], 3);
  EXPECT_EQ(body["seat"], 0);
  EXPECT_EQ(body["staff"], "Manager");
  EXPECT_EQ(body["index"], 1);  // right after the selected line
  ASSERT_TRUE(waitFor([] { return selection().size() == 1 && selection().first()->rowId == "d3"; }));
  pump();
  EXPECT_TRUE(list->rows()[list->rowIndex("d3")].selected);
}

// The store server refuses the order: its reason is shown, its line is marked in the line list
// (red even while selected) and nothing is added; the next accepted check clears the mark.
TEST_F(OrderWidgetsTest, ARefusedOrderCheckShowsTheReasonAndMarksTheNamedLineRed) {
  useStore(payload());
  signIn("Manager");
  const Json shown = order("to go", Json::array({seat(0, Json::array({line("d1", 1001, 1, 6.95), line("d2", 1003, 1, 7.25)}))}));
  server->putOrder(shown);
  server->lock("pos-1", "o1");
  show(shown);
  server->replyOnce("GET", "/api/order/is-valid", FakeReply::json({{"detailID", "d2"}, {"reason", "Unsent items"}}));
  placeAll();
  tapRow(list->rowIndex("d2"));

  click(menu->findChild<ItemButton*>("ItemButton_1001"));
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains("Unsent items"); }));
  EXPECT_EQ(marker->lineId(), "d2");
  pump();
  EXPECT_TRUE(list->rows()[list->rowIndex("d2")].invalid);
  EXPECT_FALSE(list->rows()[list->rowIndex("d1")].invalid);
  const QImage shot = screenshot(list, "taking_order_line_list_invalid_line");
  EXPECT_GT(pixelsNear(shot, QColor(0xF4, 0x43, 0x36), 30), 20) << "no red text";
  EXPECT_TRUE(server->requests("POST", "/v3/details").isEmpty());
  EXPECT_EQ(itemsChosen, 0);

  // No answer at all: the store client's own alert says so, once, with nothing under it (an
  // empty "Oops" used to follow it), and the mark is cleared.
  nav->popUntil([](Route* r) { return r->isPage(); });
  ASSERT_TRUE(waitFor([&] { return failedAlerts().isEmpty(); }));
  server->replyOnce("GET", "/api/order/is-valid", FakeReply::empty(500));
  {
    RecordedAlerts client;
    click(menu->findChild<ItemButton*>("ItemButton_1001"));
    ASSERT_TRUE(waitFor([&] { return !client.failed.isEmpty(); })) << "the store's failure is said";
    settle(300);
    EXPECT_EQ(client.failed.size(), 1) << client.failed.join(" | ").toStdString();
    EXPECT_FALSE(client.failed.first().trimmed().isEmpty());
    EXPECT_TRUE(failedAlerts().isEmpty()) << "and nothing under it: " << failedAlerts().join(" | ").toStdString();
  }
  EXPECT_EQ(marker->lineId(), "");
  EXPECT_TRUE(server->requests("POST", "/v3/details").isEmpty());
}

// A sold-out item asks first; "No" adds nothing.
TEST_F(OrderWidgetsTest, ASoldOutItemIsAddedOnlyAfterAYes) {
  Json data = payload();
  itemOf(data, 1001)["isSoldOut"] = true;
  useStore(data);
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  run(TakingOrder::read()->createDemoOrder());
  placeAll();
  ItemButton* spring = menu->findChild<ItemButton*>("ItemButton_1001");
  ASSERT_NE(spring, nullptr);
  EXPECT_TRUE(spring->isSoldOut());
  click(spring);
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<ConfirmDialog*>(topDialog()->widget()); }));
  tap(topDialog()->widget(), "ConfirmDialogNo");
  pump();
  settle(50);
  EXPECT_TRUE(orderOnScreen()->detailList().isEmpty());
  click(spring);
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<ConfirmDialog*>(topDialog()->widget()); }));
  tap(topDialog()->widget(), "ConfirmDialogYes");
  ASSERT_TRUE(waitFor([] { return orderOnScreen()->detailList().size() == 1; }));
}

TEST_F(OrderWidgetsTest, MenuItemEventForAKnownItemReplacesItAndReturnsToTheFirstMenu) {
  useStore(payload());
  placeAll();
  click(menu->findChild<QWidget*>("menuButton_3"));
  ASSERT_EQ(menu->selectedMenu()->id, 3);
  // An item the store does not hold changes nothing.
  auto stranger = std::make_shared<MenuItem>();
  stranger->id = 999999;
  menu->refreshMenu(stranger);
  EXPECT_EQ(menu->selectedMenu()->id, 3);
  // A known one, now sold out.
  auto known = std::make_shared<MenuItem>(*LocalStorage::menuItemMap().find(1001)->get());
  known->isSoldOut = true;
  // The pushed item names where it is placed in the menu shown.
  auto placed = std::make_shared<MenuMenuItem>();
  placed->menuId = 3;
  placed->menuCategoryId = 101;
  placed->menuItemId = 1001;
  placed->defaultPrice = 6.95;
  known->menuBookItem = {placed};
  menu->refreshMenu(known);
  pump();
  EXPECT_EQ(menu->selectedMenu()->id, 1);
  EXPECT_EQ(menu->selectedCategoryIndex(), 0);
  ItemButton* spring = menu->findChild<ItemButton*>("ItemButton_1001");
  ASSERT_NE(spring, nullptr);
  EXPECT_TRUE(spring->isSoldOut());
}

TEST_F(OrderWidgetsTest, MenuGridScreenshot) {
  Json data = payload();
  itemOf(data, 1003)["isSoldOut"] = true;
  useStore(data);
  placeAll();
  const QImage shot = screenshot(menu, "taking_order_menu_grid");
  EXPECT_GT(menu->itemButtons().size(), 3);
  // The selected menu's tab in the dark primary colour.
  EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColorDark)), 200);
}

// A weighed item with no scale set up asks for the weight by hand; an open item asks for its
// name and price. Both go to the store server with what was typed.
TEST_F(OrderWidgetsTest, WeighedAndOpenItemsSendWhatTheCashierTyped) {
  Json data = payload();
  itemOf(data, 1001)["useScale"] = true;
  itemOf(data, 1001)["unitType"] = "lb";
  itemOf(data, 1002)["isOpenItem"] = true;
  useStore(data);
  signIn("Manager");
  const Json shown = order("to go", Json::array({seat(0, Json::array())}));
  server->putOrder(shown);
  server->lock("pos-1", "o1");
  show(shown);
  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
  answerEditsWithTheOrder();
  placeAll();

  click(menu->findChild<ItemButton*>("ItemButton_1001"));
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "enterWeight"; }));
  QWidget* pad = topDialog()->widget();
  for (const char* key : {"1", "2", "5"}) tap(pad, QStringLiteral("NumberInputButton_") + key);
  tap(pad, "NumberInputConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v3/details"));
  Json body = server->last("POST", "/v3/details")->json();
  EXPECT_EQ(body["itemId"], 1001);
  EXPECT_DOUBLE_EQ(body["weight"].get<double>(), 1.25) << body.dump();

  server->clearRequests();
  click(menu->findChild<ItemButton*>("ItemButton_1002"));
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::CustomItemView*>(topDialog()->widget()); }));
  auto* view = qobject_cast<landscape::CustomItemView*>(topDialog()->widget());
  ASSERT_NE(view->amountField(), nullptr);  // filled with the item's price in this menu
  view->nameField()->selectAll();
  QTest::keyClicks(view->nameField(), "Chef's special");
  tap(view, "CustomItemConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v3/details"));
  body = server->last("POST", "/v3/details")->json();
  EXPECT_EQ(body["itemId"], 1002);
  EXPECT_EQ(body["name"], "Chef's special") << body.dump();
  EXPECT_DOUBLE_EQ(body["priceOverride"].get<double>(), 8.5) << body.dump();
}
