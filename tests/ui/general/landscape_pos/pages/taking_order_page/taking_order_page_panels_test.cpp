// The panels of the taking-order page, opened by taps on the lines and on the line-action column:
// options, combos, special requests, note and price, transfer and bar tabs.
#include "ui/general/landscape_pos/pages/taking_order_page/taking_order_page_test_support.h"

namespace {

Json& _panelItemOf(Json& data, qint64 id) {
  for (Json& i : data["menuItems"])
    if (i["id"] == id) return i;
  throw std::runtime_error("no such item");
}

// A beef noodle soup of the demo store (sizes, noodles, spice, toppings), small, hand-pulled.
Json _panelNoodleLine(const QString& id) {
  Json l = pageLine(id, 1021, 1, 13.95);
  l["variantID"] = 3001;
  l["modifierList"] = Json::array({Json{{"id", "m1"}, {"modifierItemID", 2011}, {"quantity", 1}}});
  return l;
}

// The lunch combo of the demo store with noodles as its main.
Json _panelComboLine(const QString& id) {
  Json l = pageLine(id, 1111, 1, 14.95);
  l["comboDetailsList"] = Json::array(
      {Json{{"id", "cd1"}, {"menuItemID", 1024}, {"comboSectionID", "cs-1111-main"}, {"addedTime", "2026-12-16T10:00:00"}}});
  return l;
}

// An approval of the card terminal for a hold of `cents`, transaction 77.
QByteArray _panelTabApproval(const QByteArray& cents) {
  auto part = [](const QList<QByteArray>& parts) { return parts.join('\x1f'); };
  return FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", part({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                 part({cents, "", "0"}), part({"1111", "1", "1230", "", "", "", "01", "JANE DOE"}),
                                 part({"77", "R1", "20261216"}), "", "", "", "EDCTYPE=CREDIT"});
}

}  // namespace

// A line whose item asks for full-screen options opens the large panel over the menu at a tap;
// a topping tapped goes to the store server for that line; "done" hides the panel with the line
// still selected, and choosing the line again opens it again. Without the full-screen flag the
// same item gets the strip under the menu instead, and a plain item gets neither.
TEST_F(TakingOrderPanelsTest, TheOptionPanelsFollowTheChosenLine) {
  Json data = payload();
  _panelItemOf(data, 1021)["isFullScreenModifiers"] = true;
  openWith(pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array({_panelNoodleLine("d1"), pageLine("d2", 1006, 1, 4.5)}))})),
           data);
  tapRow("d1");
  ASSERT_TRUE(waitFor([&] { return fullScreenShown(); }));
  EXPECT_FALSE(miniShown()) << "a full-screen item gets no strip";
  screenshot(window.get(), "taking_order_page_full_screen_options");

  server->clearRequests();
  clickOn(right()->fullScreenPanel()->findChild<OptionButton*>("modifierButton_2022"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/modifier/toggle"));
  const auto toggled = server->last("POST", "/api/modifier/toggle");
  EXPECT_EQ(toggled->query("detail_id"), "d1");
  EXPECT_EQ(toggled->query("modifier_id"), "2022");

  clickOn(right()->fullScreenPanel()->findChild<QWidget*>("FullScreenModifierDone"));
  ASSERT_TRUE(waitFor([&] { return !fullScreenShown(); }));
  EXPECT_FALSE(right()->fullScreenPanelOpen());
  ASSERT_EQ(selection().size(), 1);
  EXPECT_EQ(selection().first()->rowId, "d1");

  tapRow("d2");
  EXPECT_FALSE(fullScreenShown());
  EXPECT_FALSE(miniShown()) << "an item without options gets no strip";
  tapRow("d1");
  ASSERT_TRUE(waitFor([&] { return fullScreenShown(); })) << "a newly chosen line opens the panel again";

  // The same soup without the full-screen flag: the strip under the menu.
  useStore(payload());
  tapRow("d2");
  tapRow("d1");
  ASSERT_TRUE(waitFor([&] { return miniShown(); }));
  EXPECT_FALSE(fullScreenShown());
  EXPECT_EQ(right()->miniPanel()->height(), right()->miniPanel()->heightForRows());
  EXPECT_GT(right()->miniPanel()->heightForRows(), 0);
  screenshot(window.get(), "taking_order_page_mini_options");
  server->clearRequests();
  clickOn(right()->miniPanel()->findChild<OptionButton*>("miniModifierButton_2023"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/modifier/toggle"));
  EXPECT_EQ(server->last("POST", "/api/modifier/toggle")->query("detail_id"), "d1");
  EXPECT_EQ(server->last("POST", "/api/modifier/toggle")->query("modifier_id"), "2023");

  // Two lines selected: only the menu.
  SelectedOrderItems::read()->setSelectionMode(SelectionMode::MULTI);
  SelectedOrderItems::read()->addToSelection(SelectedOrderItem::fromOrderDetail(0, *onScreen()->getDetail("d2")));
  pump();
  EXPECT_FALSE(miniShown());
  EXPECT_FALSE(fullScreenShown());
}

// A combo line opens its sections over the menu; a side chosen goes to the store server for the
// combo line; "back" closes the panel once the store server finds the order valid.
TEST_F(TakingOrderPanelsTest, AComboLineOpensItsSectionsAndBackClosesThem) {
  openWith(pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array({_panelComboLine("c1")}))})), payload());
  server->onLockedOrder("POST", "/api/combodetail", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    Json& line = o["seatList"][0]["detailsList"][0];
    const std::string id = "cd" + std::to_string(line["comboDetailsList"].size() + 1);
    line["comboDetailsList"].push_back(Json{{"id", id},
                                            {"menuItemID", r.query("item_id").value_or("0").toLongLong()},
                                            {"comboSectionID", r.query("combo_section_id").value_or("").toStdString()},
                                            {"addedTime", "2026-12-16T11:00:00"}});
    return std::nullopt;
  });
  tapRow("c1");
  ASSERT_TRUE(waitFor([&] { return comboShown(); }));
  EXPECT_EQ(right()->comboPanel()->sectionTexts().value(0), "Main");
  screenshot(window.get(), "taking_order_page_combo_sections");

  server->clearRequests();
  clickOn(right()->comboPanel()->findChild<ItemButton*>("ComboItemButton_1_1001"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/combodetail"));
  const auto added = server->last("POST", "/api/combodetail");
  EXPECT_EQ(added->query("detail_id"), "c1");
  EXPECT_EQ(added->query("combo_section_id"), "cs-1111-side");
  EXPECT_EQ(added->query("item_id"), "1001");
  // The new choice becomes the selected line; its combo's sections stay open.
  ASSERT_TRUE(waitFor([&] { return selection().size() == 1 && selection().first()->rowType == "combo_detail"; }));
  pump();
  ASSERT_TRUE(comboShown());

  clickOn(right()->comboPanel()->findChild<QWidget*>("ComboSectionBack"));
  ASSERT_TRUE(waitFor([&] { return !comboShown(); }));
  EXPECT_FALSE(right()->comboPanelOpen());
  EXPECT_FALSE(server->requests("GET", "/api/order/is-valid").isEmpty());
}

// The special-request button lays the panel over the right side; a request goes to the selected
// line; "done" takes the panel away.
TEST_F(TakingOrderPanelsTest, TheSpecialRequestButtonOpensThePanelOverTheMenu) {
  openWith(pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array({pageLine("d1", 1021, 1, 13.95), pageLine("d2", 1006, 1, 4.5)}))})),
           payload());
  tapRow("d1");
  pressAction("specialRequest");
  ASSERT_TRUE(page()->specialRequestOpen());
  ASSERT_NE(page()->specialRequestPanel(), nullptr);
  ASSERT_TRUE(page()->specialRequestPanel()->isVisible());
  EXPECT_EQ(page()->specialRequestPanel()->geometry().size(), page()->right()->size());
  screenshot(window.get(), "taking_order_page_special_request");

  server->clearRequests();
  clickOn(page()->specialRequestPanel()->findChild<OptionButton*>("specialRequestItem_2071"));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/specialrequest"));
  const Json body = server->last("POST", "/v2/specialrequest")->json();
  ASSERT_TRUE(body.is_array());
  ASSERT_EQ(body.size(), 1u) << body.dump();
  EXPECT_EQ(body[0]["detailParentID"], "d1");
  EXPECT_EQ(body[0]["requestID"], 2071);

  clickOn(page()->specialRequestPanel()->findChild<QWidget*>("SpecialRequestDone"));
  pump();
  EXPECT_FALSE(page()->specialRequestOpen());
  ASSERT_TRUE(waitFor([&] { return page()->specialRequestPanel() == nullptr; }));
}

// The note and price buttons of the column open their dialogs and change the chosen line.
TEST_F(TakingOrderPanelsTest, TheColumnEditsALinesNoteAndPrice) {
  openWith(pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array({pageLine("d1", 1001, 1, 5.0), pageLine("d2", 1002, 1, 8.5)}))})),
           payload());
  tapRow("d1");
  pressAction("note");
  ASSERT_TRUE(waitFor([&] { return dialogOf<CustomItemView>() != nullptr; }));
  auto* note = dialogOf<CustomItemView>();
  screenshot(window.get(), "taking_order_page_line_note");
  QTest::keyClicks(note->nameField(), "extra crispy");
  tap(note, "CustomItemConfirmButton");
  ASSERT_TRUE(server->waitForRequests("PATCH", "/v2/order/update/notes"));
  const Json notes = server->last("PATCH", "/v2/order/update/notes")->json();
  ASSERT_EQ(notes.size(), 1u) << notes.dump();
  EXPECT_EQ(notes[0]["itemID"], "d1");
  EXPECT_EQ(notes[0]["note"], "extra crispy");
  ASSERT_TRUE(waitFor([&] { return dialogOf<CustomItemView>() == nullptr; }));

  pressAction("priceOverride");
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "enterNewPrice"; }));
  QWidget* pad = topDialog()->widget();
  for (const char c : std::string("600")) tap(pad, QStringLiteral("NumberInputButton_") + QChar(c));
  tap(pad, "NumberInputConfirmButton");
  ASSERT_TRUE(server->waitForRequests("PATCH", "/v2/order/update/prices"));
  const Json prices = server->last("PATCH", "/v2/order/update/prices")->json();
  ASSERT_EQ(prices.size(), 1u) << prices.dump();
  EXPECT_EQ(prices[0]["itemID"], "d1");
  EXPECT_DOUBLE_EQ(prices[0]["price"].get<double>(), 6.0);
}

// Transfer from the column: the other order of the floor, a line moved onto it, one call.
TEST_F(TakingOrderPanelsTest, TransferFromTheColumnMovesALineInOneCall) {
  Json o = pageOrder("o1", "dinein", Json::array({pageSeat(1, Json::array({pageLine("d1", 1001, 1, 5.0), pageLine("d2", 1002, 1, 8.5)}))}));
  o["tableName"] = "5";
  Json other = FakeStoreServer::newOrder("o2");
  other["orderType"] = "dinein";
  other["seatList"] = Json::array({pageSeat(1, Json::array({pageLine("e1", 1003, 1, 7.25)}))});
  server->putOrder(other);
  server->reply("GET", "/v2/party",
                FakeReply::json(Json::array(
                    {Json{{"id", "p1"}, {"tables", Json::array({"5"})}, {"orders", Json::array({Json{{"orderID", "o1"}, {"partyID", "p1"}}})}},
                     Json{{"id", "p2"},
                          {"tables", Json::array({"6"})},
                          {"orders", Json::array({Json{{"orderID", "o2"}, {"partyID", "p2"}, {"orderNum", "1002"}}})}}})));
  server->reply("POST", "/v2/order/transfer-items", FakeReply::json(true));
  openWith(o, payload());

  pressAction("transferItem");
  ASSERT_TRUE(waitFor([&] {
    auto* d = dialogOf<TransferItemDialog>();
    return d && !d->isLoading();
  }));
  auto* first = dialogOf<TransferItemDialog>();
  ASSERT_EQ(first->rows().size(), 1);
  EXPECT_EQ(first->rows()[0].orderId, "o2");
  screenshot(window.get(), "taking_order_page_transfer");
  tap(first, "transferOrderRow_o2");
  pump();
  tap(first, "TransferItemDialogTransfer");
  ASSERT_TRUE(waitFor([&] {
    auto* d = dialogOf<_SelectTransferItems>();
    return d && !d->isLoading();
  }));
  auto* second = dialogOf<_SelectTransferItems>();
  for (const char* key : {"transferCurrentLine_d2", "transferMoveButton"}) {
    tap(second, key);
    pump();
  }
  tap(second, "transferCompleteButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/order/transfer-items"));
  const Json body = server->last("POST", "/v2/order/transfer-items")->json();
  EXPECT_EQ(body["transferOrderID"], "o2");
  EXPECT_EQ(body["transferedItems"], Json::array({"d2"}));
}

// The first send of a bar order with the card hold turned on opens a tab on the card terminal
// before the lines go to the kitchen; a declined card sends nothing to the kitchen.
TEST_F(TakingOrderPanelsTest, ABarOrdersFirstSendOpensItsTabOnTheCardTerminal) {
  PaymentTerminalService::forgetPreAuthsForTesting();
  FakePaxTerminal pax;
  Json data;
  ASSERT_NO_FATAL_FAILURE(useBarTabTerminal(pax, data));
  Json tab = pageOrder("o1", "bar", Json::array({pageSeat(0, Json::array({pageLine("d1", 1001, 1, 6.0)}))}));
  tab["customerName"] = "Dana";
  Json sent = tab;
  sent["seatList"][0]["detailsList"][0]["sendStatus"] = "sent";
  server->reply("POST", "/v2/details/send/new", FakeReply::json(sent));
  openWith(tab, data);
  server->onLockedOrder("POST", "/v2/order/bar-tab-auth", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
    const Json body = r.json();
    order["authorizedAmount"] = body["authorizedAmount"];
    order["transactionNum"] = body["transactionNum"];
    return std::nullopt;
  });

  // Declined: nothing goes to the kitchen.
  pax.reply(FakePaxTerminal::frame({"0", "T01", "1.28", "100001", "DECLINE"}));
  pressSend();
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "Pre-authorization"; }, 5000));
  tap(topDialog()->widget(), "TwoChoiceDialogFirst");
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(BarTabPreAuth::kDeclined); }, 10000));
  settle(200);
  EXPECT_TRUE(server->requests("POST", "/v2/details/send/new").isEmpty());
  EXPECT_TRUE(server->requests("POST", "/v2/order/bar-tab-auth").isEmpty());
  closeAlerts();
  advance(TakingOrderPage::kSendThrottleMs + 100, 20);

  // Approved: the hold is kept on the order, then the kitchen send.
  pax.reply(_panelTabApproval("2500"));
  pressSend();
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "Pre-authorization"; }, 5000));
  screenshot(window.get(), "taking_order_page_bar_tab");
  EXPECT_EQ(topDialog()->widget()->findChild<QPushButton*>("TwoChoiceDialogFirst")->text(), "Create a new tab and pre-auth 25.0");
  tap(topDialog()->widget(), "TwoChoiceDialogFirst");

  // The tab is named: the dialog shows the hold and the order's name; an empty name is
  // ignored, a new one becomes the order's customer before the kitchen send.
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "BarTabDialog"; }, 10000));
  auto* named = qobject_cast<BarTabDialog*>(topDialog()->widget());
  ASSERT_NE(named, nullptr);
  EXPECT_FALSE(topDialog()->barrierDismissible());
  EXPECT_EQ(named->field()->text(), "Dana");
  EXPECT_EQ(named->findChild<QLabel*>("BarTabDialogAmount")->text(), "$25.00");
  EXPECT_TRUE(server->requests("POST", "/v2/details/send/new").isEmpty()) << "nothing is sent before the name";
  named->field()->clear();
  tap(named, "BarTabDialogSendButton");
  settle(100);
  ASSERT_TRUE(topDialog() && topDialog()->name() == "BarTabDialog") << "the tab needs a name";
  QTest::keyClicks(named->field(), "Dana and Lee");
  screenshot(window.get(), "taking_order_page_bar_tab_name");
  tap(named, "BarTabDialogSendButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/details/send/new", 1, 10000));
  const auto renamed = server->last("POST", "/api/order/customer");
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->query("name"), QString("Dana and Lee"));
  ASSERT_EQ(pax.frames().size(), 2);
  EXPECT_TRUE(pax.frames()[1].contains("2500")) << pax.frames()[1].toStdString();
  const auto stored = server->last("POST", "/v2/order/bar-tab-auth");
  ASSERT_TRUE(stored);
  EXPECT_DOUBLE_EQ(stored->json()["authorizedAmount"].get<double>(), 25.0);
  PaymentTerminalService::forgetPreAuthsForTesting();
}

// "Add to an existing tab": the tab choice lists the open tabs from the store server; back
// moves nothing and sends nothing. A chosen tab takes every line of the order, becomes the
// order on the page (one line selected at a time) and is sent there without leaving the page,
// within its card hold (no terminal call).
TEST_F(TakingOrderPanelsTest, AddingToAnExistingTabMovesTheLinesAndSendsTheTab) {
  PaymentTerminalService::forgetPreAuthsForTesting();
  FakePaxTerminal pax;
  Json data;
  ASSERT_NO_FATAL_FAILURE(useBarTabTerminal(pax, data));
  const Json lines = Json::array({pageLine("d1", 1001, 1, 6.0), pageLine("d2", 1006, 1, 4.5)});
  Json walkIn = pageOrder("o1", "bar", Json::array({pageSeat(0, lines)}));
  // The tab as the store server holds it once the lines moved onto it.
  Json tab = pageOrder("tab1", "bar", Json::array({pageSeat(0, lines)}));
  tab["customerName"] = "Lee";
  tab["orderNumber"] = "212";
  tab["authorizedAmount"] = 40;
  tab["totalAmount"] = 10.5;
  tab["transactionNum"] = "77";
  tab["ecrRefNum"] = "R1";
  tab["terminalIp"] = pax.host().toStdString();
  server->putOrder(tab);
  auto listed = [](const char* id, const char* number, const char* name, double authorized) {
    return Json{{"id", id},          {"orderType", "bar"}, {"orderStatus", "open"}, {"orderNumber", number},
                {"customerName", name}, {"authorizedAmount", authorized}, {"totalAmount", 10.5},
                {"created", "2024-05-01T08:00:00"}, {"createdTimeForDisplay", "2024-05-01T08:00:00"}};
  };
  server->reply("GET", "/api/report/last-closeout-time", FakeReply::text("2024-05-01T06:00:00"));
  server->reply("GET", "/api/order/date",
                FakeReply::json(Json::array({listed("o9", "209", "Kim", 0), listed("tab1", "212", "Lee", 40)})));
  server->reply("POST", "/v2/order/bar-tab-transfer-items", FakeReply::json(true));
  Json sentTab = tab;
  for (Json& l : sentTab["seatList"][0]["detailsList"]) l["sendStatus"] = "sent";
  server->reply("POST", "/v2/details/send/new", FakeReply::json(sentTab));
  openWith(walkIn, data);

  auto chooseExistingTab = [&]() -> SelectTabDialog* {
    pressSend();
    EXPECT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "Pre-authorization"; }, 5000));
    if (!topDialog()) return nullptr;
    tap(topDialog()->widget(), "TwoChoiceDialogSecond");
    EXPECT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "SelectTabDialog"; }, 5000));
    auto* dialog = topDialog() ? qobject_cast<SelectTabDialog*>(topDialog()->widget()) : nullptr;
    EXPECT_TRUE(dialog && waitFor([&] { return dialog->tabs().size() == 1; }, 5000));
    return dialog;
  };

  // Back: nothing moves, nothing is sent, the order stays.
  SelectTabDialog* dialog = chooseExistingTab();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(topDialog()->barrierDismissible());
  EXPECT_EQ(dialog->tabs().first().id, "tab1") << "a bar order without a card hold is no tab";
  tap(dialog, "SelectTabDialogBackButton");
  settle(200);
  EXPECT_TRUE(server->requests("POST", "/v2/order/bar-tab-transfer-items").isEmpty());
  EXPECT_TRUE(server->requests("POST", "/v2/details/send/new").isEmpty());
  EXPECT_EQ(onScreen()->id, "o1");
  advance(TakingOrderPage::kSendThrottleMs + 100, 20);

  // The tab of Lee: the lines move, the tab is opened and sent.
  dialog = chooseExistingTab();
  ASSERT_NE(dialog, nullptr);
  tap(dialog, "SelectTabDialogTab0");
  pump();
  screenshot(window.get(), "taking_order_page_select_tab");
  tap(dialog, "SelectTabDialogConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/details/send/new", 1, 10000));
  const auto moved = server->last("POST", "/v2/order/bar-tab-transfer-items");
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->json()["transferOrderID"], "tab1");
  EXPECT_EQ(moved->json()["transferedItems"], Json::array({"d1", "d2"}));
  EXPECT_EQ(moved->json()["receivedItems"], Json::array());
  EXPECT_EQ(server->lockedOrderId("pos-1"), "tab1");
  ASSERT_TRUE(waitFor([&] { return onScreen() && onScreen()->id == "tab1"; }));
  EXPECT_EQ(SelectedOrderItems::read()->mode(), SelectionMode::SINGLE);
  EXPECT_TRUE(pax.frames().isEmpty()) << "the tab is within its hold";
  EXPECT_EQ(server->requests("POST", "/v2/details/send/new").size(), 1);
  EXPECT_EQ(nav()->topPage()->path(), "/taking-order");
  PaymentTerminalService::forgetPreAuthsForTesting();
}
