#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_widgets_test_support.h"

#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"

using landscape::OrderDetailList;
using Kind = landscape::OrderDetailList::RowKind;

namespace {

// Three seats sent out of order; seat 1's first line has a modifier with a priced note and a
// request of its own, a special request and a discount; seat 2 holds a sent line and a break.
Json threeSeats() {
  Json first = OrderWidgetsTest::line("d1", 1001, 2, 13.9);
  first["specialRequestList"] = Json::array({Json{{"id", "sr1"}, {"name", "No onions"}, {"quantity", 1}}});
  first["modifierList"] = Json::array({Json{{"id", "m1"},
                                           {"modifierItemID", 2002},
                                           {"name", "Extra sauce"},
                                           {"quantity", 1},
                                           {"notePrice", 0.5},
                                           {"specialRequestList", Json::array({Json{{"id", "msr1"}, {"name", "On the side"}}})}}});
  first["discountList"] = Json::array({Json{{"id", "x1"}, {"name", "Happy hour"}, {"amount", 1.0}}});
  Json sent = OrderWidgetsTest::line("d3", 1003, 1, 7.25, "sent");
  Json rule = OrderWidgetsTest::line("b1", 0, 1, 0);
  rule["breakLine"] = true;
  return OrderWidgetsTest::order(
      "dinein", Json::array({OrderWidgetsTest::seat(2, Json::array({sent, rule})),
                             OrderWidgetsTest::seat(0, Json::array({OrderWidgetsTest::line("d0", 1002, 1, 8.5)})),
                             OrderWidgetsTest::seat(1, Json::array({first, OrderWidgetsTest::line("d2", 1004, 1, 9.0)}))}));
}

QStringList headings(const OrderDetailList& list) {
  QStringList out;
  for (const auto& r : list.rows())
    if (r.kind == Kind::seatHeading) out.append(r.text);
  return out;
}

}  // namespace

TEST_F(OrderWidgetsTest, LinesStandBySeatInAscendingOrderWithTheirSubLines) {
  useStore(payload());
  show(threeSeats());
  answerEditsWithTheOrder();
  placeAll(false);
  EXPECT_EQ(headings(*list), (QStringList{"Share", "Seat 1", "Seat 2"}));
  // Seat 1: the item line, then its request, modifier, the modifier's note and request, discount.
  const int at = list->rowIndex("d1");
  ASSERT_GE(at, 0);
  const auto& rows = list->rows();
  EXPECT_EQ(rows[at].quantity, "2");
  EXPECT_EQ(rows[at].right, "$13.90");
  EXPECT_EQ(rows[at + 1].rowId, "sr1");
  EXPECT_TRUE(rows[at + 1].text.startsWith("- "));
  EXPECT_EQ(rows[at + 2].rowId, "m1");
  EXPECT_EQ(rows[at + 3].kind, Kind::modifierNote);  // a priced note without text still shows
  EXPECT_EQ(rows[at + 4].rowId, "msr1");
  EXPECT_EQ(rows[at + 4].level, 2);
  EXPECT_EQ(rows[at + 5].kind, Kind::charge);
  EXPECT_EQ(rows[at + 5].right, "-$1.00");
  EXPECT_TRUE(rows[at + 5].endsGroup);
  EXPECT_TRUE(rows[list->rowIndex("d3")].sent);
  EXPECT_EQ(rows[list->rowIndex("b1")].kind, Kind::breakLine);

  // One seat: no headings.
  show(order("to go", Json::array({seat(0, Json::array({line("d9", 1001, 1, 6.95)}))})));
  pump();
  EXPECT_TRUE(headings(*list).isEmpty());
}

// Taps select as a cashier does: a line, then one of its sub-lines (single selection moves),
// a discount row changes nothing, a seat heading makes its seat current and clears the choice.
TEST_F(OrderWidgetsTest, TapsSelectLinesAndSubLinesAndSeatHeadingsChooseTheSeat) {
  useStore(payload());
  show(threeSeats());
  answerEditsWithTheOrder();
  placeAll(false);
  tapRow(list->rowIndex("d1"));
  ASSERT_EQ(selection().size(), 1);
  EXPECT_EQ(selection().first()->rowType, "detail");
  EXPECT_EQ(selection().first()->seatIndex, 1);
  EXPECT_EQ(SeatNumber::read()->state(), 1);
  EXPECT_TRUE(list->rows()[list->rowIndex("d1")].selected);
  EXPECT_NE(SelectedOrderItems::read()->reference("d1"), nullptr);

  tapRow(list->rowIndex("msr1"));
  ASSERT_EQ(selection().size(), 1);
  EXPECT_EQ(selection().first()->rowType, "modifier_special_request");
  EXPECT_EQ(selection().first()->parentPath, "d1,m1");
  EXPECT_TRUE(list->rows()[list->rowIndex("d1")].holdsSelection);
  EXPECT_EQ(list->anchorRow(), list->rowIndex("d1"));  // the scroll goes to the holding line

  const int discount = list->rowIndex("msr1") + 1;
  ASSERT_EQ(list->rows()[discount].kind, Kind::charge);
  tapRow(discount);
  EXPECT_EQ(selection().size(), 1);

  tapRow(list->rowIndex("b1"));
  ASSERT_EQ(selection().size(), 1);
  EXPECT_EQ(selection().first()->rowType, "breakline");
  tapRow(list->rowIndex("b1"));  // a second tap deselects
  EXPECT_TRUE(selection().isEmpty());

  tapRow(list->rowIndex("d3"));
  tapRow(list->headingIndex(0));
  EXPECT_EQ(SeatNumber::read()->state(), 0);
  EXPECT_TRUE(selection().isEmpty());
  EXPECT_TRUE(list->rows()[list->headingIndex(0)].currentSeat);
  screenshot(list, "taking_order_line_list");
}

// The quantity of a line through its dialog: the line becomes the only one selected; 0 is sent
// as 1; below what the kitchen already has asks for the right to reduce.
TEST_F(OrderWidgetsTest, QuantityDialogSendsTheEnteredQuantityAndGuardsReductions) {
  Json data = payload();
  // Casey, a cashier, may not reduce quantities here.
  for (Json& staff : data["staffs"])
    if (staff["nickName"] == "Casey")
      for (Json& right : staff["permissionsList"]) right["staffType"]["qtyReduction"] = false;
  for (Json& type : data["staffTypes"])
    if (type["id"] == 13) type["qtyReduction"] = false;
  useStore(data);
  signIn("Manager");
  const Json shown = threeSeats();
  server->putOrder(shown);
  server->lock("pos-1", "o1");
  show(shown);
  answerEditsWithTheOrder();
  placeAll(false);
  auto enter = [&](const QString& digits) {
    tapRow(list->rowIndex("d2"), true);
    ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::NumberInputPopup*>(topDialog()->widget()); }));
    EXPECT_EQ(selection().size(), 1);
    EXPECT_EQ(selection().first()->rowId, "d2");
    QWidget* popup = topDialog()->widget();
    for (QChar c : digits) tap(popup, QStringLiteral("NumberInputButton_") + c);
    tap(popup, "NumberInputConfirmButton");
    pump();
  };
  server->clearRequests();
  enter("0");
  ASSERT_TRUE(waitFor([&] { return !server->requests().isEmpty(); }));
  const FakeRequest sent = server->requests().last();
  EXPECT_NE(sent.body.indexOf("\"quantity\":1"), -1) << sent.body.toStdString();
  EXPECT_NE(sent.body.indexOf("d2"), -1) << sent.body.toStdString();

  // The kitchen has 3 of it: entering 2 asks for someone who may reduce; closing the pad
  // sends nothing.
  auto three = std::make_shared<OrderDetail>(*Order::fromJson(shown)->getDetail("d2"));
  three->quantity = 3;
  orderDetailsSnapshot().insert("d2", three);
  signIn("Casey");
  settle(50);
  server->clearRequests();
  enter("2");
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::PosStaffPasscode*>(topDialog()->widget()); }));
  nav->popUntil([](Route* r) { return r->isPage(); });
  settle(100);
  EXPECT_TRUE(server->requests().isEmpty());
  // Entering 4 (above the kitchen's) asks nobody.
  enter("4");
  ASSERT_TRUE(waitFor([&] { return !server->requests().isEmpty(); }));
  EXPECT_NE(server->requests().last().body.indexOf("\"quantity\":4"), -1);
}

TEST_F(OrderWidgetsTest, TheListJumpsToTheSelectedLineAfterTheOrderChanges) {
  useStore(payload());
  Json many = Json::array();
  for (int i = 0; i < 40; ++i) many.push_back(line(QStringLiteral("L%1").arg(i), 1001, 1, 6.95));
  show(order("to go", Json::array({seat(0, many)})));
  answerEditsWithTheOrder();
  placeAll(false);
  EXPECT_EQ(list->verticalScrollBar()->value(), 0);
  SelectedOrderItems::read()->replaceSelectionWithOne(
      SelectedOrderItem::fromOrderDetail(0, *orderOnScreen()->getDetail("L30")));
  show(order("to go", Json::array({seat(0, many)})));  // a new answer
  pump();
  EXPECT_EQ(list->verticalScrollBar()->value(), 0);
  clock.advance(OrderDetailList::kScrollDelayMs);
  pump();
  const int top = list->rows()[list->rowIndex("L30")].top;
  EXPECT_EQ(list->verticalScrollBar()->value(), std::min(top, list->verticalScrollBar()->maximum()));
  EXPECT_GT(list->verticalScrollBar()->value(), 0);
}

// The list keeps the order it shows (its rows point into it) and nothing older: once a new
// answer is drawn and the event loop has run, the order and the lines it replaced are gone.
TEST_F(OrderWidgetsTest, TheListLetsGoOfTheOrderItReplaced) {
  useStore(payload());
  show(order("to go", Json::array({seat(0, Json::array({line("d1", 1001, 1, 6.95), line("d2", 1002, 2, 17.0)}))})));
  placeAll(false);
  std::weak_ptr<const Order> before = orderOnScreen();
  std::weak_ptr<const OrderDetail> lineBefore = orderOnScreen()->getDetail("d1");
  ASSERT_FALSE(lineBefore.expired());
  for (const char* third : {"d3", "d4"}) {  // two answers, each drawn
    show(order("to go", Json::array({seat(0, Json::array({line("d1", 1001, 1, 6.95), line("d2", 1002, 2, 17.0),
                                                          line(third, 1003, 1, 7.25)}))})));
    pump();
    EXPECT_TRUE(before.expired()) << third;
    EXPECT_TRUE(lineBefore.expired()) << third;
    ASSERT_GE(list->rowIndex(third), 0);
    EXPECT_EQ(list->rows()[list->rowIndex(third)].line, orderOnScreen()->getDetail(third));
    before = orderOnScreen();
    lineBefore = orderOnScreen()->getDetail("d1");
  }
  // Two answers with no turn of the loop between them: the list still holds only what it shows
  // once the loop runs.
  show(order("to go", Json::array({seat(0, Json::array({line("d5", 1001, 1, 6.95)}))})));
  list->rebuildNow();
  const std::weak_ptr<const Order> between = orderOnScreen();
  show(order("to go", Json::array({seat(0, Json::array({line("d6", 1001, 1, 6.95)}))})));
  list->rebuildNow();
  pump();
  EXPECT_TRUE(before.expired());
  EXPECT_TRUE(lineBefore.expired());
  EXPECT_TRUE(between.expired());
  EXPECT_EQ(list->rows().size(), 1);
  EXPECT_EQ(list->rows()[0].rowId, "d6");
}

// A list made before it has its size (a page opened with an order already on screen) lays its
// rows out again once it gets it: the amounts stand at the right edge, not cut in 120 px.
TEST_F(OrderWidgetsTest, TheRowsAreLaidOutAgainWhenTheListIsResized) {
  useStore(payload());
  show(threeSeats());
  // Shown in a column a layout not yet run leaves narrow.
  auto* early = place(new landscape::OrderDetailList(marker), QRect(0, 0, 60, kHeight));
  early->rebuildNow();
  const int at = early->rowIndex("d1");
  ASSERT_GE(at, 0);
  ASSERT_LE(early->canvas()->width(), 140);
  const int squeezed = early->rows()[at].height;
  early->setGeometry(QRect(0, 0, 380, kHeight));
  pump();
  EXPECT_EQ(early->canvas()->width(), early->viewport()->width());
  EXPECT_GT(early->canvas()->width(), 300);
  EXPECT_LT(early->rows()[at].height, squeezed) << "the line's name no longer wraps in the narrow column";
  EXPECT_GT(early->quantityRect(at).width(), 0);
  early->resize(300, kHeight);
  pump();
  EXPECT_EQ(early->canvas()->width(), early->viewport()->width());
}
