// An online order from the event stream accepted, prepared and completed on the page.
#include "ui/front_ends/landscape/pages/online_order_page/online_order_page_test_support.h"

#include "ui/front_ends/landscape/theme_change_support.h"

// The whole road of an online order, by taps: it arrives through the store's event stream, is
// accepted with 30 minutes, goes to the kitchen with its tickets and its sales receipt, is made
// ready and, once paid, completed.
TEST_F(OnlineOrderPageTest, AnOrderFromTheEventStreamIsAcceptedPreparedAndCompleted) {
  usePrinters();
  openBoard();
  EXPECT_EQ(countOf("new"), 0);
  EXPECT_EQ(board()->findChild<QWidget*>("OnlineOrderStatus-catering"), nullptr) << "no catering order, no catering row";
  ASSERT_NE(board()->findChild<QWidget*>("OnlineOrderStatus-scheduled"), nullptr);

  // The order arrives: the store server lists it and tells every terminal.
  server->putOrder(_onlineOrder("oo-1", "new"));
  server->reply("GET", "/v2/external-order", FakeReply::json(_board({{"newOrders", Json::array({_boardRow("oo-1", "new")})}})));
  EXPECT_TRUE(StoreEventCipher::storeKey(store_event_fixtures::kKey));
  EXPECT_TRUE(LocalStorage::setCompanyId("c1"));
  EXPECT_TRUE(UdpEventManager::handleFrame(store_event_fixtures::kOnlineOrder));
  waitForBoard([&] { return countOf("new") == 1; });
  EXPECT_EQ(countOf("allactive"), 1);
  ASSERT_NE(board()->findChild<QWidget*>("OnlineOrderOrderItem-oo-1"), nullptr);
  EXPECT_EQ(textOf(board(), "OnlineOrderQuickAction-oo-1"), i18n("onlineOrderPage.viewOrder"));
  screenshot(window.get(), "online_order_board");

  // Its card opens the preview; a new order stops the bell at every terminal.
  server->clearRequests();
  press(board(), "OnlineOrderOrderTap-oo-1");
  waitForBoard([&] { return board()->preview() != nullptr; });
  EXPECT_EQ(textOf(board()->preview(), "OnlineOrderPreviewNumber"), i18n("onlineOrderPage.newOrder") + " (DD-8841)");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/notification"));
  EXPECT_TRUE(server->last("POST", "/v2/notification")->body.contains("STOP_NOTIFICATION_SOUND"));
  screenshot(window.get(), "online_order_preview");

  // Accept: 30 minutes; the kitchen send numbers the order and sends its lines.
  server->onLockedOrder("GET", "/v2/order/sequence-number", [](Json& o, const FakeRequest&) -> std::optional<FakeReply> {
    o["orderNumber"] = "57";
    return std::nullopt;
  });
  server->onLockedOrder("POST", "/v2/details/send/unsent", [](Json& o, const FakeRequest&) -> std::optional<FakeReply> {
    for (auto& line : o["seatList"][0]["detailsList"]) line["sendStatus"] = "sent";
    return std::nullopt;
  });
  server->reply("GET", "/v2/external-order",
                FakeReply::json(_board({{"inprogressOrders", Json::array({_boardRow("oo-1", "inprogress")})}})));
  press(board()->preview(), "OnlineOrderPreviewAction-accept");
  OnlineOrderPrepTimeDialog* prep = nullptr;
  ASSERT_TRUE(waitFor([&] { return (prep = dialogOf<OnlineOrderPrepTimeDialog>()) != nullptr; }));
  EXPECT_EQ(server->lockedOrderId("pos-1"), "oo-1");
  EXPECT_EQ(prep->minutes(), 20) << "the store's pickup default";
  press(prep, "OnlineOrderPrepTimeMore");
  QTest::mouseClick(prep->findChild<IndividualToggleButtons*>()->button(4), Qt::LeftButton);
  press(prep, "OnlineOrderPrepTimeConfirm");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock", 1, 10000));
  EXPECT_EQ(marks, QStringList({"inprogress:oo-1"}));
  const Json inprogress = server->last("PATCH", "/v2/external-order/status/inprogress")->json();
  EXPECT_EQ(inprogress["duration"], 30);
  EXPECT_EQ(inprogress["staff"], "Manager");
  EXPECT_EQ(server->requests("POST", "/v2/details/send/unsent").size(), 1);
  ASSERT_TRUE(kitchen.waitForClosed(1));
  // The runner ticket carries the number the send gave the order and both new lines.
  const QString ticket = textAt(kitchen);
  EXPECT_TRUE(ticket.contains("#57")) << ticket.toStdString();
  EXPECT_EQ(ticket.count("Spring Rolls"), 2) << ticket.toStdString();
  ASSERT_TRUE(printQueued(front));
  EXPECT_TRUE(textAt(front).contains("Subtotal")) << "our platform's settings print the sales receipt";
  waitForBoard([&] { return countOf("inprogress") == 1 && board()->preview() == nullptr; });
  EXPECT_TRUE(server->lockedOrderId("pos-1").isEmpty());
  EXPECT_EQ(textOf(board(), "OnlineOrderQuickAction-oo-1"), i18n("onlineOrderPage.markReady"));

  // Ready from the card, without the preview.
  Json cooking = *server->order("oo-1");
  cooking["originStatus"] = "inprogress";
  server->putOrder(cooking);
  server->reply("GET", "/v2/external-order",
                FakeReply::json(_board({{"readyOrders", Json::array({_boardRow("oo-1", "ready", "paid")})}})));
  press(board(), "OnlineOrderQuickAction-oo-1");
  waitForBoard([&] { return countOf("ready") == 1; });
  EXPECT_EQ(marks, QStringList({"inprogress:oo-1", "ready:oo-1"}));
  EXPECT_EQ(textOf(board(), "OnlineOrderQuickAction-oo-1"), i18n("onlineOrderPage.markComplete"));

  // Paid and ready: completed from the card.
  Json ready = *server->order("oo-1");
  ready["originStatus"] = "ready";
  ready["orderStatus"] = "paid";
  server->putOrder(ready);
  server->reply("GET", "/v2/external-order",
                FakeReply::json(_board({{"completedOrders", Json::array({_boardRow("oo-1", "completed", "paid")})}})));
  press(board(), "OnlineOrderQuickAction-oo-1");
  waitForBoard([&] { return countOf("completed") == 1 && countOf("allactive") == 0; });
  EXPECT_EQ(marks, QStringList({"inprogress:oo-1", "ready:oo-1", "completed:oo-1"}));
  EXPECT_TRUE(server->lockedOrderId("pos-1").isEmpty());

  // Closed, the page no longer follows the online-order events.
  nav()->pop();
  ASSERT_TRUE(waitFor([&] { return page() == nullptr; }));
  settle(50);
  server->clearRequests();
  EXPECT_TRUE(UdpEventManager::handleFrame(store_event_fixtures::kOnlineOrder));
  settle(100);
  EXPECT_TRUE(server->requests("GET", "/v2/external-order").isEmpty());
}

// A new theme reaches the board and the open preview: the status column and its chosen row, an
// order's card with its quick action, the filters, and the preview's header, details band,
// action buttons (the reject one in the theme's faded red) and totals.
TEST_F(OnlineOrderPageTest, ANewThemeRedrawsTheBoardAndThePreview) {
  using namespace theme_change;
  server->putOrder(_onlineOrder("oo-1", "new"));
  server->reply("GET", "/v2/external-order", FakeReply::json(_board({{"newOrders", Json::array({_boardRow("oo-1", "new")})}})));
  openBoard();
  waitForBoard([&] { return countOf("new") == 1; });
  press(board(), "OnlineOrderOrderTap-oo-1");
  waitForBoard([&] { return board()->preview() != nullptr; });
  const AppTheme other = otherTheme();
  ThemeScope::set(root, other);
  const auto has = [&](const char* key, std::initializer_list<quint32> colours) {
    return sheetHas(shownChild(page(), key), colours);
  };
  expectEachRowShows({
      {"status column", [&] { return has("OnlineOrderLeft", {other.cardFillColor}); }},
      {"chosen status row", [&] { return has("OnlineOrderStatus-allactive", {other.primaryColorLight, other.primaryColor}); }},
      {"order card", [&] { return has("OnlineOrderOrderItem-oo-1", {other.cardFillColor, other.strongTextColor}); }},
      {"quick action", [&] { return has("OnlineOrderQuickAction-oo-1", {other.primaryColor, other.colorScheme.onPrimary}); }},
      {"type filter", [&] { return has("OnlineOrderTypeFilter", {other.cardFillColor, other.outlineColor, other.textColor}); }},
      {"preview header", [&] { return has("OnlineOrderPreviewHeader", {other.primaryColor}); }},
      {"preview details", [&] { return has("OnlineOrderPreviewDetails", {other.bandFillColor}); }},
      {"accept", [&] { return has("OnlineOrderPreviewAction-accept", {other.primaryColor, other.colorScheme.onPrimary}); }},
      {"reject", [&] { return has("OnlineOrderPreviewAction-reject", {other.cardFillColor, other.fadedDangerColor}); }},
      {"totals", [&] { return has("OnlineOrderPreviewTotals", {other.primaryColor}); }},
  });
  ThemeScope::set(root, ThemeUtils::getPosTheme());
}
