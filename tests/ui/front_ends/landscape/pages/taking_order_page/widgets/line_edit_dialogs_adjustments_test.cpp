// The line edit dialogs' transfers, discounts and surcharges with the rights they ask.
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/line_edit_dialogs_test_support.h"

// Transfer from the line-action column: the other orders of the floor (never the one on screen), a line moved right and a
// line moved left are sent together; a line moved and moved back is not sent at all.
TEST_F(LineEditTest, TransferMovesLinesBothWaysInOneCall) {
  Json o = order("dinein", Json::array({seat(1, Json::array({line("d1", 1001, 1, 5.00), line("d2", 1002, 1, 8.5)}))}));
  o["tableName"] = "5";
  o["orderNumber"] = "1001";
  o["numOfGuest"] = 2;
  showOrder(o);
  Json other = FakeStoreServer::newOrder("o2");
  other["orderType"] = "dinein";
  other["seatList"] = Json::array({seat(1, Json::array({line("e1", 1003, 1, 7.25)}))});
  server->putOrder(other);
  const Json parties = Json::array(
      {Json{{"id", "p1"}, {"tables", Json::array({"5"})}, {"orders", Json::array({Json{{"orderID", "o1"}, {"partyID", "p1"}, {"orderNum", "1001"}}})}},
       Json{{"id", "p2"},
            {"tables", Json::array({"5", "6"})},
            {"orders", Json::array({Json{{"orderID", "o2"}, {"partyID", "p2"}, {"orderNum", "1002"}, {"staffName", "Sam"}, {"partySize", 4}}})}}});
  server->reply("GET", "/v2/party", FakeReply::json(parties));
  server->reply("POST", "/v2/order/transfer-items", FakeReply::json(true));

  press("transferItem");  // nothing selected: the order check, the right, then the dialog
  ASSERT_TRUE(waitFor([&] {
    auto* d = topDialog() ? qobject_cast<TransferItemDialog*>(topDialog()->widget()) : nullptr;
    return d && !d->isLoading();
  }));
  auto* first = qobject_cast<TransferItemDialog*>(topDialog()->widget());
  ASSERT_EQ(first->rows().size(), 1);
  EXPECT_EQ(first->rows()[0].orderId, "o2");
  EXPECT_EQ(first->rows()[0].tables, "5, 6");
  tap(first, "transferOrderRow_o2");
  pump();
  tap(first, "TransferItemDialogTransfer");
  ASSERT_TRUE(waitFor([&] {
    auto* d = topDialog() ? qobject_cast<landscape::_SelectTransferItems*>(topDialog()->widget()) : nullptr;
    return d && !d->isLoading();
  }));
  auto* second = qobject_cast<landscape::_SelectTransferItems*>(topDialog()->widget());
  ASSERT_EQ(second->currentLines().size(), 2);
  ASSERT_EQ(second->targetLines().size(), 1);
  // d1 right and back again, then d2 right, then e1 left.
  for (const char* key : {"transferCurrentLine_d1", "transferMoveButton", "transferTargetLine_d1", "transferMoveButton",
                          "transferCurrentLine_d2", "transferMoveButton", "transferTargetLine_e1", "transferMoveButton"}) {
    tap(second, key);
    pump();
  }
  // The move button with nothing selected changes nothing.
  tap(second, "transferMoveButton");
  pump();
  const QImage shot = screenshot(second, "taking_order_transfer_items");
  EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColor)), 500);  // the move glyph and the band
  EXPECT_EQ(second->transferredIds(), QList<QString>{"d2"});
  EXPECT_EQ(second->receivedIds(), QList<QString>{"e1"});
  tap(second, "transferCompleteButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/order/transfer-items"));
  const Json body = server->last("POST", "/v2/order/transfer-items")->json();
  EXPECT_EQ(body["transferOrderID"], "o2");
  EXPECT_EQ(body["transferedItems"], Json::array({"d2"}));
  EXPECT_EQ(body["receivedItems"], Json::array({"e1"}));
  ASSERT_TRUE(waitFor([&] { return !topDialog(); }));
}

// Discount: the right follows the choice. A server may not give "10% Off" (the passcode pad
// opens after the choice and nothing is sent) but may give the employee discount, which goes on
// the whole order when nothing is selected.
TEST_F(LineEditTest, DiscountAsksForTheRightOfTheChosenDiscount) {
  showOrder(order("to go", Json::array({seat(0, Json::array({line("d1", 1001, 1, 5.00)}))})));
  signIn("Sam");
  server->clearRequests();
  press("discount");
  ASSERT_TRUE(waitFor([&] { return !nav->findChildren<DiscountSurchargeView*>().isEmpty(); }));
  auto* view = nav->findChildren<DiscountSurchargeView*>().first();
  const auto presets = view->findChildren<Button*>("DiscountSurchargePresetButton");
  ASSERT_FALSE(presets.isEmpty());
  click(presets.first());
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::PosStaffPasscode*>(topDialog()->widget()); }));
  settle(50);
  EXPECT_TRUE(server->requests("POST", "/api/order/discount").isEmpty());
  nav->popUntil([](Route* r) { return r->isPage(); });
  pump();

  press("discount");
  ASSERT_TRUE(waitFor([&] {
    for (auto* v : nav->findChildren<DiscountSurchargeView*>())
      if (v->isVisible() && v->findChild<Button*>("DiscountSurchargeEmployeeButton")) return true;
    return false;
  }));
  for (auto* v : nav->findChildren<DiscountSurchargeView*>())
    if (v->isVisible()) view = v;
  click(view->findChild<Button*>("DiscountSurchargeEmployeeButton"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/discount"));
  const auto sent = server->last("POST", "/api/order/discount");
  EXPECT_TRUE(sent->query("discount_name").value_or("").startsWith("Employee Discount")) << sent->rawQuery.toStdString();
}

// Surcharge asks for its right before anything else: a cashier without it gets the passcode pad
// and no surcharge dialog.
TEST_F(LineEditTest, SurchargeAsksForTheRightFirst) {
  showOrder(order("to go", Json::array({seat(0, Json::array({line("d1", 1001, 1, 5.00)}))})));
  signIn("Casey");
  press("surcharge");
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::PosStaffPasscode*>(topDialog()->widget()); }));
  EXPECT_TRUE(nav->findChildren<DiscountSurchargeView*>().isEmpty());
  nav->popUntil([](Route* r) { return r->isPage(); });
  pump();
  signIn("Manager");
  server->clearRequests();
  press("surcharge");
  ASSERT_TRUE(waitFor([&] { return !nav->findChildren<DiscountSurchargeView*>().isEmpty(); }));
  auto* view = nav->findChildren<DiscountSurchargeView*>().first();
  const auto presets = view->findChildren<Button*>("DiscountSurchargePresetButton");
  ASSERT_FALSE(presets.isEmpty());
  click(presets.first());
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/order/surcharge"));
  const Json body = server->last("POST", "/v2/order/surcharge")->json();
  EXPECT_NE(body.dump().find("Large Party 18%"), std::string::npos) << body.dump();
}
