/*
 * Drives the line edits of the landscape order page (price override, note, item transfer,
 * discount, surcharge) against a fake store server, checking which dialog opens and which request
 * goes out. The fixture puts one order both on the server and on the screen, then attaches the
 * dialogs to the middle column. A test selects rows in the list, presses a column button by its
 * key and works the dialog it finds on top. Opening a dialog and sending a request take time, so
 * each of these is waited for, and a check that nothing was sent comes after a wait. The price
 * lookup is tested apart from the widgets, on a context built by hand.
 */
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/order_widgets_test_support.h"

#include <QLineEdit>

#include "models/general/party/party.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/line_edit_dialogs.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/transfer_item_dialog.h"
#include "ui/general/landscape_pos/widgets/dialogs/custom_item_view.h"
#include "ui/general/landscape_pos/widgets/dialogs/number_input_popup.h"
#include "ui/general/landscape_pos/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/discount_surcharge_view.h"

using landscape::LineEditDialogs;
using landscape::TakingOrderPageMiddle;
using landscape::TransferItemDialog;

class LineEditTest : public OrderWidgetsTest {
 protected:
  // Call this before tapRow or press: it places the widgets they work on. The same JSON goes to
  // the server and to the screen, so edits start from one state. The lock is taken for "o1", so
  // the order passed in has to carry that id. It signs in as Manager; a test about missing rights
  // signs in as someone else afterwards.
  void showOrder(Json o) {
    EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));  // the landscape terminal's dialogs
    useStore(payload());
    signIn("Manager");
    shown = std::move(o);
    server->putOrder(shown);
    server->lock("pos-1", "o1");
    show(shown);
    answerEditsWithTheOrder();
    // An empty 204 means the order check passes. A refusal would come as a body with a line id and
    // a reason, and no edit would get past it.
    server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
    placeAll(false);
    // Has to follow placeAll, because it attaches to the middle column placed there.
    LineEditDialogs::install(middle);
  }
  // Pending events run first, so the button is looked up after the column has caught up with the
  // latest selection.
  void press(const QString& key) {
    pump();
    click(middle->button(key));
  }
  Json shown;
};

// One item line at 5.00 (no override): the cashier, who may raise prices, is held to the line's
// price: 4.50 is refused with the supervisor text and nothing is sent; 6.00 is sent for the line.
TEST_F(LineEditTest, PriceOverrideOfOneLineIsHeldToItsCurrentPrice) {
  // The second line, d2, is never selected; it is there to show that the request names d1 alone.
  showOrder(order("to go", Json::array({seat(0, Json::array({line("d1", 1001, 1, 5.00), line("d2", 1002, 1, 8.5)}))})));
  tapRow(list->rowIndex("d1"));
  struct Row {
    const char* typed;
    bool sent;
  };
  // The pad fills in cents from the right: the keys 4, 5, 0 give 4.50, below the line's 5.00, and
  // 6, 0, 0 give 6.00, above it.
  for (const Row& row : {Row{"450", false}, Row{"600", true}}) {
    SCOPED_TRACE(row.typed);
    // Each round judges only its own requests.
    server->clearRequests();
    press("priceOverride");
    ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "enterNewPrice"; }));
    QWidget* pad = topDialog()->widget();
    for (const char c : std::string(row.typed)) tap(pad, QStringLiteral("NumberInputButton_") + QChar(c));
    tap(pad, "NumberInputConfirmButton");
    if (row.sent) {
      ASSERT_TRUE(server->waitForRequests("PATCH", "/v2/order/update/prices"));
      const Json body = server->last("PATCH", "/v2/order/update/prices")->json();
      ASSERT_EQ(body.size(), 1u) << body.dump();
      EXPECT_EQ(body[0]["itemID"], "d1");
      EXPECT_DOUBLE_EQ(body[0]["price"].get<double>(), 6.0);
    } else {
      ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(i18n("supervisorContext")); }));
      // The alert alone does not prove that nothing was sent, so a late PATCH gets 200 ms to
      // arrive before the list is checked.
      settle(200);
      EXPECT_TRUE(server->requests("PATCH", "/v2/order/update/prices").isEmpty());
      for (auto* alert : nav->findChildren<StatusAlertView*>()) alert->hide();
    }
  }
}

// Each kind of row takes its price from a different field. Line d1 gives its override, 7.0, and
// not its own 5.00; d2 has no override and gives 8.5; the modifier gives its subtotalAmount, 1.5,
// and the special request its price, 0.75.
TEST(LineEditPrices, TheLowestPriceIsTheOverrideWhenSet) {
  Json withOverride = OrderWidgetsTest::line("d1", 1001, 1, 5.00);
  withOverride["priceOverride"] = 7.0;
  withOverride["modifierList"] = Json::array({Json{{"id", "m1"}, {"modifierItemID", 2011}, {"subtotalAmount", 1.5}}});
  withOverride["specialRequestList"] = Json::array({Json{{"id", "s1"}, {"price", 0.75}}});
  const Order::Ptr o = Order::fromJson(OrderWidgetsTest::order(
      "to go", Json::array({OrderWidgetsTest::seat(0, Json::array({withOverride, OrderWidgetsTest::line("d2", 1002, 1, 8.5)}))})));
  // An item line has no parent path; a modifier or special request carries the id of the line it
  // hangs under, here d1.
  auto pick = [](QString id, QString kind, std::optional<QString> path) {
    auto s = std::make_shared<SelectedOrderItem>();
    s->rowId = id;
    s->rowType = kind;
    s->parentPath = path;
    return s;
  };
  struct Row {
    const char* name;
    int code;
    SelectedOrderItem::Ptr picked;
    // No value means that no price was found, which is different from a price of 0.
    std::optional<double> lowest;
  };
  // The code and the picked row have to agree: 4 goes with an item line, 16 with a modifier and 32
  // with a special request.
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
// order note opens empty without an amount, even when the order has one.
TEST_F(LineEditTest, NotesOpenWithTheLinesNoteAndGoToTheLine) {
  Json first = line("d1", 1001, 1, 5.00);
  first["note"] = "no onions";
  Json o = order("to go", Json::array({seat(0, Json::array({first, line("d2", 1002, 1, 8.5)}))}));
  // Set only so that the empty field further down proves the order note is not filled in from the
  // order.
  o["note"] = "ring the bell";
  showOrder(o);
  tapRow(list->rowIndex("d1"));
  press("note");
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::CustomItemView*>(topDialog()->widget()); }));
  auto* view = qobject_cast<landscape::CustomItemView*>(topDialog()->widget());
  EXPECT_EQ(view->nameField()->text(), "no onions");
  ASSERT_NE(view->amountField(), nullptr);
  // The field already holds "no onions"; without selecting it first, the typed text would be mixed
  // with the old note.
  view->nameField()->selectAll();
  QTest::keyClicks(view->nameField(), "extra crispy");
  tap(view, "CustomItemConfirmButton");
  ASSERT_TRUE(server->waitForRequests("PATCH", "/v2/order/update/notes"));
  const Json body = server->last("PATCH", "/v2/order/update/notes")->json();
  ASSERT_EQ(body.size(), 1u);
  EXPECT_EQ(body[0]["itemID"], "d1");
  EXPECT_EQ(body[0]["note"], "extra crispy");

  // With no line selected, the same button now edits the order's note.
  SelectedOrderItems::read()->clearSelection();
  pump();
  press("note");
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::CustomItemView*>(topDialog()->widget()); }));
  view = qobject_cast<landscape::CustomItemView*>(topDialog()->widget());
  EXPECT_EQ(view->nameField()->text(), "");
  EXPECT_EQ(view->amountField(), nullptr);
  QTest::keyClicks(view->nameField(), "at the door");
  tap(view, "CustomItemConfirmButton");
  // The order note travels as a query parameter of a POST, while a line's note goes in a JSON list
  // by PATCH.
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/note"));
  EXPECT_EQ(server->last("POST", "/api/order/note")->query("note"), "at the door");
}

// A paid order refuses the note and opens nothing.
TEST_F(LineEditTest, APaidOrderRefusesTheEdit) {
  Json o = order("to go", Json::array({seat(0, Json::array({line("d1", 1001, 1, 5.00)}))}));
  // One payment of 1.00 against a line of 5.00 is enough for the refusal; the order need not be
  // paid in full.
  o["paymentList"] = Json::array({Json{{"id", "p1"}, {"paymentTypeID", 1}, {"amount", 1.0}}});
  showOrder(o);
  tapRow(list->rowIndex("d1"));
  for (const char* key : {"note", "priceOverride", "discount"}) {
    SCOPED_TRACE(key);
    ASSERT_NE(middle->button(key), nullptr);
    press(key);
    ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(TakingOrderPageMiddle::kPaidMessage); }));
    // Gives a dialog that might still open after the message time to show up before its absence is
    // checked.
    settle(100);
    EXPECT_TRUE(nav->findChildren<landscape::CustomItemView*>().isEmpty());
    EXPECT_TRUE(nav->findChildren<landscape::NumberInputPopup*>().isEmpty());
    EXPECT_TRUE(nav->findChildren<DiscountSurchargeView*>().isEmpty());
    nav->popUntil([](Route* r) { return r->isPage(); });
    pump();
    // Hidden so that the next key has to raise the message itself and cannot pass on this one.
    for (auto* alert : nav->findChildren<StatusAlertView*>()) alert->hide();
  }
}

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
  // Both parties sit at table 5, so the on-screen order o1 must be left out by its order id;
  // leaving out its table would lose o2 as well.
  const Json parties = Json::array(
      {Json{{"id", "p1"}, {"tables", Json::array({"5"})}, {"orders", Json::array({Json{{"orderID", "o1"}, {"partyID", "p1"}, {"orderNum", "1001"}}})}},
       Json{{"id", "p2"},
            {"tables", Json::array({"5", "6"})},
            {"orders", Json::array({Json{{"orderID", "o2"}, {"partyID", "p2"}, {"orderNum", "1002"}, {"staffName", "Sam"}, {"partySize", 4}}})}}});
  server->reply("GET", "/v2/party", FakeReply::json(parties));
  server->reply("POST", "/v2/order/transfer-items", FakeReply::json(true));

  press("transferItem");  // nothing selected: the order check, the right, then the dialog
  // The dialog opens before its orders have arrived, so the wait also covers loading; rows read
  // earlier could be missing.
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
    // The pump lets both columns redraw between taps: the row transferTargetLine_d1 exists only
    // once d1 has moved right. After all eight taps d1 is back where it started, d2 is on the
    // right and e1 on the left, so the lists hold only d2 and e1.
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
  // The order on screen is the giving side: transferOrderID names the other order, transferedItems
  // are lines that leave the screen's order and receivedItems are lines that join it.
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
  // Replaces the Manager signed in by showOrder; the order stays open and only the staff member
  // changes.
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
  // Closes the passcode pad and anything else above the page, so the second attempt starts from
  // the bare page.
  nav->popUntil([](Route* r) { return r->isPage(); });
  pump();

  press("discount");
  // The view from the first attempt may still be among the navigator's children, so only a visible
  // one with the employee button counts.
  ASSERT_TRUE(waitFor([&] {
    for (auto* v : nav->findChildren<DiscountSurchargeView*>())
      if (v->isVisible() && v->findChild<Button*>("DiscountSurchargeEmployeeButton")) return true;
    return false;
  }));
  // The pointer still refers to the first attempt's view; move it to the visible one before
  // clicking.
  for (auto* v : nav->findChildren<DiscountSurchargeView*>())
    if (v->isVisible()) view = v;
  click(view->findChild<Button*>("DiscountSurchargeEmployeeButton"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/discount"));
  const auto sent = server->last("POST", "/api/order/discount");
  // A missing parameter turns into an empty string and fails the check with the raw query printed.
  // Only the start of the name is compared, so text after it is allowed.
  EXPECT_TRUE(sent->query("discount_name").value_or("").startsWith("Employee Discount")) << sent->rawQuery.toStdString();
}

// Surcharge asks for its right before anything else: a cashier without it gets the passcode pad
// and no surcharge dialog.
TEST_F(LineEditTest, SurchargeAsksForTheRightFirst) {
  showOrder(order("to go", Json::array({seat(0, Json::array({line("d1", 1001, 1, 5.00)}))})));
  signIn("Casey");
  press("surcharge");
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::PosStaffPasscode*>(topDialog()->widget()); }));
  // Here the pad comes before any choice, unlike the discount, where the choice is shown first and
  // the pad follows it.
  EXPECT_TRUE(nav->findChildren<DiscountSurchargeView*>().isEmpty());
  nav->popUntil([](Route* r) { return r->isPage(); });
  pump();
  // The Manager has the right, so the same button now leads straight to the choice.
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
  // Searches the whole body as text, so the check does not depend on which field holds the
  // preset's name.
  EXPECT_NE(body.dump().find("Large Party 18%"), std::string::npos) << body.dump();
}
