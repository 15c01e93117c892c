// The taking-order page's column: a line's note and price edited, and a transfer in one call.
#include "ui/front_ends/landscape/pages/taking_order_page/taking_order_page_panels_test_support.h"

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
  const auto shows = [](const char* lineId) {
    const Order::Ptr shown = TakingOrder::read()->state();
    return shown && QString::fromStdString(shown->toJson().dump()).contains(QString("\"%1\"").arg(lineId));
  };
  // A refused move is said and leaves the dialog open; nothing is read again.
  server->reply("POST", "/v2/order/transfer-items", FakeReply::empty(409));
  server->clearRequests();
  tap(second, "transferCompleteButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/order/transfer-items"));
  ASSERT_TRUE(waitFor([&] { return dialogOf<StatusAlertView>() != nullptr; }));
  EXPECT_EQ(dialogOf<StatusAlertView>()->message(), "The items were not moved. Try again.");
  EXPECT_TRUE(server->requests("GET", "/api/order/o1").isEmpty());
  nav()->pop();
  pump();
  ASSERT_EQ(dialogOf<_SelectTransferItems>(), second) << "the dialog stays open under the alert";

  // The move goes through: the order on screen is read again and no longer shows the line.
  Json after = o;
  after["seatList"] = Json::array({pageSeat(1, Json::array({pageLine("d1", 1001, 1, 5.0)}))});
  server->reply("GET", "/api/order/o1", FakeReply::json(after));
  server->reply("POST", "/v2/order/transfer-items", FakeReply::json(true));
  server->clearRequests();
  ASSERT_TRUE(shows("d2"));
  tap(second, "transferCompleteButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/order/transfer-items"));
  const Json body = server->last("POST", "/v2/order/transfer-items")->json();
  EXPECT_EQ(body["transferOrderID"], "o2");
  EXPECT_EQ(body["transferedItems"], Json::array({"d2"}));
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/o1"));
  ASSERT_TRUE(waitFor([&] { return !shows("d2"); })) << "the moved line leaves the screen";
  EXPECT_TRUE(shows("d1"));
  EXPECT_TRUE(waitFor([&] { return dialogOf<_SelectTransferItems>() == nullptr; }));
}
