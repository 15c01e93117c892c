/*
 * Checks price overrides and notes from the press on the line action column to the body the store
 * server receives. The page tests show an order, select a line or nothing, press an action, work
 * the dialog that opens and then wait for the request. What is selected decides where an edit
 * goes: a note goes to the selected line, or to the order when nothing is selected. One test skips
 * the page and asks currentPriceOf directly for the price of each kind of row.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/line_edit_dialogs_test_support.h"

// One item line at 5.00 (no override): the cashier, who may raise prices, is held to the line's
// price: 4.50 is refused with the supervisor text and nothing is sent; 6.00 is sent for the line.
TEST_F(LineEditTest, PriceOverrideOfOneLineIsHeldToItsCurrentPrice) {
  showOrder(order("to go", Json::array({seat(0, Json::array({line("d1", 1001, 1, 5.00), line("d2", 1002, 1, 8.5)}))})));
  tapRow(list->rowIndex("d1"));
  struct Row {
    const char* typed;
    bool sent;
  };
  // The pad takes digits as cents: "450" is 4.50, below the line's 5.00, and "600" is 6.00. The
  // refused row comes first and must leave the price at 5.00 for the second.
  for (const Row& row : {Row{"450", false}, Row{"600", true}}) {
    SCOPED_TRACE(row.typed);
    server->clearRequests();
    press("priceOverride");
    ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "enterNewPrice"; }));
    QWidget* pad = topDialog()->widget();
    for (const char c : std::string(row.typed)) tap(pad, QStringLiteral("NumberInputButton_") + QChar(c));
    tap(pad, "NumberInputConfirmButton");
    if (row.sent) {
      ASSERT_TRUE(server->waitForRequests("PATCH", "/v2/order/update/prices"));
      const Json body = server->last("PATCH", "/v2/order/update/prices")->json();
      // The order has two lines, so a body of one entry shows that d2 is left alone.
      ASSERT_EQ(body.size(), 1u) << body.dump();
      EXPECT_EQ(body[0]["itemID"], "d1");
      EXPECT_DOUBLE_EQ(body[0]["price"].get<double>(), 6.0);
    } else {
      ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(i18n("supervisorContext")); }));
      // Leaves time for a request that might still follow the alert; checking at once could miss
      // it.
      settle(200);
      EXPECT_TRUE(server->requests("PATCH", "/v2/order/update/prices").isEmpty());
      for (auto* alert : nav->findChildren<StatusAlertView*>()) alert->hide();
    }
  }
}

// The price entry stops at the most a line takes ($99,999.99, what the order column shows in
// full): a key that would go beyond it changes nothing, and the price sent is the one shown.
TEST_F(LineEditTest, APriceOverrideStopsAtTheHighestPrice) {
  showOrder(order("to go", Json::array({seat(0, Json::array({line("d1", 1001, 1, 5.00)}))})));
  tapRow(list->rowIndex("d1"));
  server->clearRequests();
  press("priceOverride");
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "enterNewPrice"; }));
  QWidget* pad = topDialog()->widget();
  // Types ten nines. The first seven make 9999999 cents, which is 99,999.99, and the last three
  // must change nothing.
  for (const char c : std::string("9999999999")) tap(pad, QStringLiteral("NumberInputButton_") + QChar(c));
  auto* popup = qobject_cast<NumberInputPopup*>(pad);
  ASSERT_NE(popup, nullptr);
  // Read before confirming, so the amount on the pad and the amount in the request are each held
  // to the same limit.
  EXPECT_DOUBLE_EQ(popup->entry().result().toDouble(), LineEditDialogs::kMaxPrice);
  tap(pad, "NumberInputConfirmButton");
  ASSERT_TRUE(server->waitForRequests("PATCH", "/v2/order/update/prices"));
  const Json body = server->last("PATCH", "/v2/order/update/prices")->json();
  ASSERT_EQ(body.size(), 1u) << body.dump();
  EXPECT_DOUBLE_EQ(body[0]["price"].get<double>(), 99999.99);
}

// Needs no page or server, because currentPriceOf works from the order and the selection in its
// context alone. Line d1 costs 5.00 with an override of 7.00, so 7.00 is expected; d2 has no
// override and keeps its 8.50.
TEST(LineEditPrices, TheLowestPriceIsTheOverrideWhenSet) {
  Json withOverride = OrderWidgetsTest::line("d1", 1001, 1, 5.00);
  withOverride["priceOverride"] = 7.0;
  // The two kinds of sub-row carry their price under different keys: the modifier in
  // subtotalAmount, the special request in price.
  withOverride["modifierList"] = Json::array({Json{{"id", "m1"}, {"modifierItemID", 2011}, {"subtotalAmount", 1.5}}});
  withOverride["specialRequestList"] = Json::array({Json{{"id", "s1"}, {"price", 0.75}}});
  const Order::Ptr o = Order::fromJson(OrderWidgetsTest::order(
      "to go", Json::array({OrderWidgetsTest::seat(0, Json::array({withOverride, OrderWidgetsTest::line("d2", 1002, 1, 8.5)}))})));
  // A modifier or special request names its line in the path, here d1; an item line has no path.
  auto pick = [](QString id, QString kind, std::optional<QString> path) {
    auto s = std::make_shared<SelectedOrderItem>();
    s->rowId = id;
    s->rowType = kind;
    s->parentPath = path;
    return s;
  };
  struct Row {
    const char* name;
    // Goes with the kind of the picked row: 4 for an item line, 16 for a modifier, 32 for a
    // special request.
    int code;
    SelectedOrderItem::Ptr picked;
    // Empty when there is no price to find, as for d9, which is not in the order. That differs
    // from a price of 0.
    std::optional<double> lowest;
  };
  const QList<Row> rows = {
      {"item line with an override", 4, pick("d1", "detail", std::nullopt), 7.0},
      {"item line without", 4, pick("d2", "detail", std::nullopt), 8.5},
      {"modifier", 16, pick("m1", "modifier", QString("d1")), 1.5},
      {"special request", 32, pick("s1", "special_request", QString("d1")), 0.75},
      {"missing line", 4, pick("d9", "detail", std::nullopt), std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const LineEditDialogs::Context c{.order = o, .selection = {row.picked}, .selectionCode = row.code};
    EXPECT_EQ(LineEditDialogs::currentPriceOf(c), row.lowest);
  }
}

// The note of one line opens with that line's note and an amount; with nothing selected the
// order note opens with the order's note and without an amount, so a cashier who opens it to
// read it and confirms keeps it (an allergy note is never wiped that way).
TEST_F(LineEditTest, NotesOpenWithTheLinesNoteAndGoToTheLine) {
  // The line and the order carry different notes, so a dialog that opened with the wrong one would
  // show it.
  Json first = line("d1", 1001, 1, 5.00);
  first["note"] = "no onions";
  Json o = order("to go", Json::array({seat(0, Json::array({first, line("d2", 1002, 1, 8.5)}))}));
  o["note"] = "ring the bell";
  showOrder(o);
  tapRow(list->rowIndex("d1"));
  press("note");
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::CustomItemView*>(topDialog()->widget()); }));
  auto* view = qobject_cast<landscape::CustomItemView*>(topDialog()->widget());
  EXPECT_EQ(view->nameField()->text(), "no onions");
  ASSERT_NE(view->amountField(), nullptr);
  // Typing replaces selected text. Without the selection the new words would be added to "no
  // onions".
  view->nameField()->selectAll();
  QTest::keyClicks(view->nameField(), "extra crispy");
  tap(view, "CustomItemConfirmButton");
  ASSERT_TRUE(server->waitForRequests("PATCH", "/v2/order/update/notes"));
  const Json body = server->last("PATCH", "/v2/order/update/notes")->json();
  ASSERT_EQ(body.size(), 1u);
  EXPECT_EQ(body[0]["itemID"], "d1");
  EXPECT_EQ(body[0]["note"], "extra crispy");

  // With d1 still selected, the next press would open the line's note again.
  SelectedOrderItems::read()->clearSelection();
  pump();
  press("note");
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::CustomItemView*>(topDialog()->widget()); }));
  view = qobject_cast<landscape::CustomItemView*>(topDialog()->widget());
  EXPECT_EQ(view->nameField()->text(), "ring the bell");
  EXPECT_EQ(view->amountField(), nullptr);
  tap(view, "CustomItemConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/note"));
  EXPECT_EQ(server->last("POST", "/api/order/note")->query("note"), "ring the bell") << "read and confirmed: kept";

  press("note");
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::CustomItemView*>(topDialog()->widget()); }));
  view = qobject_cast<landscape::CustomItemView*>(topDialog()->widget());
  view->nameField()->selectAll();
  QTest::keyClicks(view->nameField(), "at the door");
  tap(view, "CustomItemConfirmButton");
  // The confirmed "ring the bell" is already recorded as the first request, so only a count of two
  // shows that the new text has arrived.
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/note", 2));
  EXPECT_EQ(server->last("POST", "/api/order/note")->query("note"), "at the door");
}

// A paid order refuses the note and opens nothing.
TEST_F(LineEditTest, APaidOrderRefusesTheEdit) {
  Json o = order("to go", Json::array({seat(0, Json::array({line("d1", 1001, 1, 5.00)}))}));
  // A part payment is enough: 1.00 against a line of 5.00 already makes the order refuse edits.
  o["paymentList"] = Json::array({Json{{"id", "p1"}, {"paymentTypeID", 1}, {"amount", 1.0}}});
  showOrder(o);
  tapRow(list->rowIndex("d1"));
  for (const char* key : {"note", "priceOverride", "discount"}) {
    SCOPED_TRACE(key);
    // The button must be there, since the refusal is expected as an answer to the press and not as
    // a missing button.
    ASSERT_NE(middle->button(key), nullptr);
    press(key);
    ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(TakingOrderPageMiddle::kPaidMessage); }));
    // The dialogs are looked for only after the alert and a pause, so one that opened late would
    // still be found.
    settle(100);
    EXPECT_TRUE(nav->findChildren<landscape::CustomItemView*>().isEmpty());
    EXPECT_TRUE(nav->findChildren<landscape::NumberInputPopup*>().isEmpty());
    EXPECT_TRUE(nav->findChildren<DiscountSurchargeView*>().isEmpty());
    nav->popUntil([](Route* r) { return r->isPage(); });
    pump();
    // Clears the refusal so that the next key has to raise its own.
    for (auto* alert : nav->findChildren<StatusAlertView*>()) alert->hide();
  }
}
