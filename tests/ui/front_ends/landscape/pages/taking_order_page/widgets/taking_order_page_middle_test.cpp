/*
 * Checks the column of line-action buttons on the order-taking page. The table tests call
 * buttonStates directly with an order, a selection code and the switches, then compare the keys
 * that are shown and enabled. The fixture tests put the column beside a real order list and a fake
 * server, tap lines and buttons, and read the result from requests, alerts, dialogs and the
 * selection. They set the store first, then show or create the order, then place the widgets; most
 * pump after a change before they read the column. The last test drives reselectAfterRemoval on
 * the shared providers without any widget.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/taking_order_page_middle_test_support.h"

namespace {

// The sequence matters as much as the content: tests compare this list with == against the keys in
// the order buttonStates returns them, so a new button must be added at its own position here.
const QStringList kAllActions = {"specialRequest", "add",      "minus",         "delete",       "delaySend",
                                 "assignSeat",     "discount", "surcharge",     "comp",         "breakline",
                                 "note",           "priceOverride", "transferItem", "togo", "orderDetailOperations.scale"};

// A button counts only when it is shown as well as enabled, so a hidden one that is still marked
// enabled does not appear. The result keeps the order of the states.
QStringList enabledOf(const QList<TakingOrderPageMiddle::ButtonState>& states) {
  QStringList out;
  for (const auto& s : states)
    if (s.shown && s.enabled) out.append(s.key);
  return out;
}
QStringList shownOf(const QList<TakingOrderPageMiddle::ButtonState>& states) {
  QStringList out;
  for (const auto& s : states)
    if (s.shown) out.append(s.key);
  return out;
}

// The seats are numbered from 0 and hold no lines: 2 gives empty seats 0 and 1. The selection
// under test comes from the code passed to buttonStates, so the order needs no lines to match it.
Order::Ptr dineInWithSeats(int seats) {
  Json list = Json::array();
  for (int i = 0; i < seats; ++i) list.push_back(OrderWidgetsTest::seat(i, Json::array()));
  return Order::fromJson(OrderWidgetsTest::order("dinein", list));
}

}  // namespace

// Which buttons a selection enables: one row per kind of selection, on a dine-in order with
// every switch on, so that every button is shown.
TEST(LineActionMasks, EachSelectionEnablesTheButtonsWhoseMaskAdmitsIt) {
  // The seat count is part of a row because assignSeat depends on it: with nothing selected it is
  // enabled on one seat and off on two, where an item line has to be selected first.
  struct Row {
    const char* name;
    QStringList kinds;
    int seats;
    QStringList enabled;
  };
  // With nothing selected, the actions that can take the whole order stay on and the edits of a
  // single line go off. A mixed selection narrows the choice: a break line alone allows only
  // delete, so an item line together with a break line drops from fourteen buttons to delete.
  const QList<Row> rows = {
      {"nothing, one seat", {}, 1, {"delaySend", "assignSeat", "discount", "surcharge", "comp", "breakline", "note", "transferItem"}},
      {"nothing, two seats", {}, 2, {"delaySend", "discount", "surcharge", "comp", "breakline", "note", "transferItem"}},
      {"an item line",
       {"detail"},
       2,
       {"specialRequest", "add", "minus", "delete", "delaySend", "assignSeat", "discount", "surcharge", "comp", "breakline",
        "note", "priceOverride", "togo", "orderDetailOperations.scale"}},
      {"a special request", {"special_request"}, 1, {"add", "minus", "delete", "priceOverride"}},
      {"a modifier's request", {"combo_modifier_special_request"}, 1, {"add", "minus", "delete", "priceOverride"}},
      {"a break line", {"breakline"}, 1, {"delete"}},
      {"an item line and a modifier", {"detail", "modifier"}, 1, {"specialRequest", "add", "minus", "delete", "note", "priceOverride"}},
      {"a combo item",
       {"combo_detail"},
       1,
       {"specialRequest", "add", "minus", "delete", "note", "priceOverride", "orderDetailOperations.scale"}},
      {"a line and a break line", {"detail", "breakline"}, 1, {"delete"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Order::Ptr order = dineInWithSeats(row.seats);
    // The kinds are folded into one number, and buttonStates gets only that number and the order.
    // It cannot tell which lines were selected, just what kinds they were.
    const int code = SelectedItemUtils::getSelectionCode(row.kinds);
    const auto states = TakingOrderPageMiddle::buttonStates(order.get(), code, false, true, true, true);
    // The shown set is the same for each row, so a selection may dim a button but must not remove
    // it; hiding is left to the order type and the switches in the next test.
    EXPECT_EQ(shownOf(states), kAllActions);
    EXPECT_EQ(enabledOf(states), row.enabled);
  }
}

TEST(LineActionMasks, WhichButtonsShowByOrderTypeSwitchesAndDemoMode) {
  struct Row {
    const char* name;
    QString type;
    bool demo, orderBySeat, delaySend, groups;
    QStringList hidden;
  };
  // Several causes can hide the same button. In the to-go demo row, demo mode drops delaySend
  // though its switch is on, the missing seats drop assignSeat and the missing groups drop
  // specialRequest: eight of fifteen keys go and seven remain. In the plain to-go row, the order
  // type hides assignSeat and delaySend although both switches are on.
  const QList<Row> rows = {
      {"demo mode: the edits a demo order takes", "dinein", true, true, true, true,
       {"delaySend", "comp", "breakline", "transferItem", "togo", "orderDetailOperations.scale"}},
      {"demo mode without seats", "dinein", true, false, true, true,
       {"delaySend", "assignSeat", "comp", "breakline", "transferItem", "togo", "orderDetailOperations.scale"}},
      {"demo mode without special-request groups", "to go", true, false, true, false,
       {"specialRequest", "delaySend", "assignSeat", "comp", "breakline", "transferItem", "togo",
        "orderDetailOperations.scale"}},
      {"to go", "to go", false, true, true, true, {"delaySend", "assignSeat", "transferItem", "togo"}},
      {"seats and delayed sends off", "dinein", false, false, false, true, {"delaySend", "assignSeat"}},
      {"no special-request groups", "dinein", false, true, true, false, {"specialRequest"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Order::Ptr order = Order::fromJson(OrderWidgetsTest::order(row.type, Json::array({OrderWidgetsTest::seat(0, Json::array())})));
    // The selection code is held fixed, since the shown set does not move with the selection.
    const auto states = TakingOrderPageMiddle::buttonStates(order.get(), 1, row.demo, row.orderBySeat, row.delaySend, row.groups);
    QStringList expected = kAllActions;
    // Removing from the full list keeps the order of what remains, so the comparison below still
    // checks positions. A key that matches nothing is ignored here and shows up only as a mismatch
    // there.
    for (const QString& h : row.hidden) expected.removeAll(h);
    EXPECT_EQ(shownOf(states), expected);
  }
}

// The column follows the selection as the cashier taps lines.
TEST_F(OrderWidgetsTest, TheColumnEnablesItsButtonsForTheTappedLine) {
  useStore(payload());
  show(order("dinein", Json::array({seat(0, Json::array({line("d1", 1001, 1, 6.95)})), seat(1, Json::array())})));
  answerEditsWithTheOrder();
  placeAll(false);
  // With nothing selected, transferItem is on and add is off; the tap on d1 has to swap the two,
  // which shows that the column follows the selection and does not keep its first state.
  ASSERT_NE(middle->button("transferItem"), nullptr);
  EXPECT_TRUE(middle->button("transferItem")->isEnabled());
  EXPECT_FALSE(middle->button("add")->isEnabled());
  screenshot(middle, "taking_order_line_actions_nothing_selected");  // add, minus and delete dimmed
  tapRow(list->rowIndex("d1"));
  pump();
  EXPECT_FALSE(middle->button("transferItem")->isEnabled());
  EXPECT_TRUE(middle->button("add")->isEnabled());
  EXPECT_TRUE(middle->button("togo")->isEnabled());
  screenshot(middle, "taking_order_line_actions");
  // No order: nothing is drawn.
  TakingOrder::read()->updateState(nullptr, true);
  pump();
  // A null button means the column has none with that key, which is how the test tells "not drawn"
  // from "disabled".
  EXPECT_EQ(middle->button("add"), nullptr);
}

// Demo mode: add and minus change the line locally; minus to 0 on the only line clears the
// selection; delete removes without a reason.
TEST_F(OrderWidgetsTest, DemoAddMinusAndDeleteChangeTheLinesLocally) {
  useStore(payload());
  // The flag is set before the order is created and the widgets are placed, so both start out in
  // demo mode.
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  run(TakingOrder::read()->createDemoOrder());
  placeAll();
  click(menu->findChild<landscape::ItemButton*>("ItemButton_1001"));
  ASSERT_TRUE(waitFor([] { return orderOnScreen()->detailList().size() == 1; }));
  pump();
  // No line is tapped first, so this relies on a newly added item being the selected one.
  click(middle->button("add"));
  ASSERT_TRUE(waitFor([] { return orderOnScreen()->detailList().first()->quantity == 2; }));
  pump();
  click(middle->button("minus"));
  ASSERT_TRUE(waitFor([] { return orderOnScreen()->detailList().first()->quantity == 1; }));
  pump();
  // The quantity goes 1, 2, 1 and then the line disappears; it must not stay on the order with
  // quantity 0. The selection has to empty too, or it would name a line that is gone.
  click(middle->button("minus"));
  ASSERT_TRUE(waitFor([] { return orderOnScreen()->detailList().isEmpty(); }));
  ASSERT_TRUE(waitFor([] { return selection().isEmpty(); }));
  // Adding the item, add and both minus taps are covered here: none of them may have reached the
  // server.
  EXPECT_TRUE(server->requests().isEmpty());

  click(menu->findChild<landscape::ItemButton*>("ItemButton_1001"));
  click(menu->findChild<landscape::ItemButton*>("ItemButton_1002"));
  ASSERT_TRUE(waitFor([] { return orderOnScreen()->detailList().size() == 2; }));
  pump();
  // Two lines are on the order, and only the selected one may go.
  click(middle->button("delete"));
  ASSERT_TRUE(waitFor([] { return orderOnScreen()->detailList().size() == 1; }));
  EXPECT_EQ(topDialog(), nullptr) << "no reason asked in demo mode";
}

// A paid order refuses the note (nothing opens) but still takes an added quantity.
TEST_F(OrderWidgetsTest, APaidOrderRefusesTheNoteButStillTakesAdd) {
  useStore(payload());
  signIn("Manager");
  Json shown = order("to go", Json::array({seat(0, Json::array({line("d1", 1001, 1, 6.95)}))}));
  // A payment of 2.0 does not cover the 6.95 line, yet any payment like this is enough for the
  // note to be refused.
  shown["paymentList"] = Json::array({Json{{"id", "p1"}, {"paymentTypeID", 1}, {"amount", 2.0}}});
  server->putOrder(shown);
  server->lock("pos-1", "o1");
  show(shown);
  answerEditsWithTheOrder();
  placeAll(false);
  int notes = 0;
  // The counter stands in for the note dialog, so a count of 0 shows that the refusal came before
  // the dialog would have opened.
  middle->setDialogs({.note = [&](const TakingOrderPageMiddle::Context&) { ++notes; }});
  tapRow(list->rowIndex("d1"));
  pump();
  click(middle->button("note"));
  // The alert is awaited before the count is read, because right after the click the count would
  // be 0 whether or not the note was refused.
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(TakingOrderPageMiddle::kPaidMessage); }));
  EXPECT_EQ(notes, 0);
  // The alert is closed and the earlier requests dropped, so the next wait can be met only by what
  // the add button sends.
  nav->popUntil([](Route* r) { return r->isPage(); });
  server->clearRequests();
  click(middle->button("add"));
  ASSERT_TRUE(waitFor([&] { return !server->requests().isEmpty(); }));
  // The line had quantity 1, so one add must send 2. The body is searched as raw text, which makes
  // the test depend on JSON written without spaces.
  EXPECT_NE(server->requests().last().body.indexOf("\"quantity\":2"), -1) << server->requests().last().body.toStdString();
}

// Comp asks for the right: the manager comps at once, a cashier without it gets the passcode
// pad and nothing is sent while it is open.
TEST_F(OrderWidgetsTest, CompNeedsTheCompRight) {
  useStore(payload());
  const Json shown = order("to go", Json::array({seat(0, Json::array({line("d1", 1001, 1, 6.95)}))}));
  server->putOrder(shown);
  server->lock("pos-1", "o1");
  show(shown);
  answerEditsWithTheOrder();
  placeAll(false);
  signIn("Casey");
  // Requests made by signing in are dropped, so the emptiness checked below speaks for the comp
  // button alone.
  server->clearRequests();
  click(middle->button("comp"));
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::PosStaffPasscode*>(topDialog()->widget()); }));
  // The pause gives a wrongly sent request time to arrive; checking as soon as the pad opens could
  // miss it.
  settle(50);
  EXPECT_TRUE(server->requests().isEmpty());
  // The pad must be gone before the manager's turn, or the final check for no dialog would find
  // this one.
  nav->popUntil([](Route* r) { return r->isPage(); });

  signIn("Manager");
  server->clearRequests();
  click(middle->button("comp"));  // nothing selected: the whole order
  ASSERT_TRUE(waitFor([&] { return !server->requests().isEmpty(); }));
  EXPECT_EQ(topDialog(), nullptr);
}

// Assign seat with several seats lists them ("Shared" for seat 0) and reseats to the chosen
// position; with one seat it turns the order into seats at once.
TEST_F(OrderWidgetsTest, AssignSeatListsTheSeatsAndReseatsTheSelection) {
  Json data = payload();
  useStore(data);
  signIn("Manager");
  const Json shown =
      order("dinein", Json::array({seat(0, Json::array({line("d1", 1001, 1, 6.95)})), seat(1, Json::array()), seat(2, Json::array())}));
  server->putOrder(shown);
  server->lock("pos-1", "o1");
  show(shown);
  // An empty 204 lets the seat action go on; the next test answers the same check with a refusal.
  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
  answerEditsWithTheOrder();
  placeAll(false);
  tapRow(list->rowIndex("d1"));
  pump();
  ASSERT_NE(middle->button("assignSeat"), nullptr);
  server->clearRequests();
  click(middle->button("assignSeat"));
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::SelectionDialog*>(topDialog()->widget()); }));
  QWidget* dialog = topDialog()->widget();
  QStringList texts;
  // The text filter leaves out the dialog's other buttons, such as OK.
  for (auto* b : dialog->findChildren<QPushButton*>())
    if (b->text() == "Shared" || b->text().startsWith("Seat ")) texts.append(b->text());
  EXPECT_EQ(texts, (QStringList{"Shared", "Seat 1", "Seat 2"}));
  for (auto* b : dialog->findChildren<QPushButton*>())
    if (b->text() == "Seat 1") click(b);
  // Tapping a seat only picks it; the reseat is sent after OK.
  for (auto* b : dialog->findChildren<QPushButton*>())
    if (b->text() == "OK") click(b);
  // The validity check goes to the server too, so waiting for just any request could end before
  // the reseat was sent.
  ASSERT_TRUE(waitFor([&] {
    for (const FakeRequest& r : server->requests())
      if (r.path != "/api/order/is-valid") return true;
    return false;
  }));
  const std::optional<FakeRequest> reseat = server->last("PATCH", "/v2/order/update/seats");
  ASSERT_TRUE(reseat);
  EXPECT_NE(reseat->body.indexOf("d1"), -1) << reseat->body.toStdString();
  // The number in the label is the seat position: "Seat 1" must send 1, position 0 being the
  // shared seat.
  EXPECT_NE(reseat->body.indexOf(":1"), -1) << reseat->body.toStdString();
}

// A refused order check before a seat action marks the named line and stops.
TEST_F(OrderWidgetsTest, ARefusedCheckBeforeAssignSeatMarksTheLine) {
  useStore(payload());
  signIn("Manager");
  const Json shown = order("dinein", Json::array({seat(0, Json::array({line("d1", 1001, 1, 6.95)}))}));
  server->putOrder(shown);
  server->lock("pos-1", "o1");
  show(shown);
  // The answer carries both parts the test looks for: the reason becomes the alert text and
  // detailID the marked line.
  server->replyOnce("GET", "/api/order/is-valid", FakeReply::json({{"detailID", "d1"}, {"reason", "Unsent items"}}));
  answerEditsWithTheOrder();
  placeAll(false);
  server->clearRequests();
  // No line is tapped: on an order with one seat the button is enabled without a selection.
  click(middle->button("assignSeat"));
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains("Unsent items"); }));
  EXPECT_EQ(marker->lineId(), "d1");
  settle(50);
  EXPECT_EQ(server->requests().size(), 1);  // the check alone
}

// Delete of the second line of a seat selects the one above it; of a modifier alone, its line.
TEST(LineActionReselection, AfterARemovalTheLineAboveOrTheParentIsSelected) {
  // There is no fixture here, and the providers are shared by the whole process, so they are reset
  // before and after to keep the selection out of other tests.
  Providers::reset();
  TakingOrder::defineProviders();
  // This is the order as it stands after the removal: b sat between a and c, at index 1.
  auto updated = Order::fromJson(OrderWidgetsTest::order(
      "to go", Json::array({OrderWidgetsTest::seat(0, Json::array({OrderWidgetsTest::line("a", 1001, 1, 1), OrderWidgetsTest::line("c", 1003, 1, 1)}))})));
  SeatNumber::read()->setState(0);
  auto removedLine = std::make_shared<SelectedOrderItem>(SelectedOrderItem{.seatIndex = 0, .rowId = "b", .rowType = "detail"});
  // The second argument is the index the removed line had. From 1 the choice moves up to index 0,
  // which is a; from 0 there is nothing above, so the line now at 0 is taken.
  TakingOrderPageMiddle::reselectAfterRemoval({removedLine}, 1, *updated);
  ASSERT_EQ(SelectedOrderItems::read()->state().size(), 1);
  EXPECT_EQ(SelectedOrderItems::read()->state().first()->rowId, "a");
  TakingOrderPageMiddle::reselectAfterRemoval({removedLine}, 0, *updated);
  EXPECT_EQ(SelectedOrderItems::read()->state().first()->rowId, "a");  // the new first line
  // Index 0 would lead to a if the modifier were treated as a line, so getting c proves that the
  // parent is used.
  auto modifier = std::make_shared<SelectedOrderItem>(
      SelectedOrderItem{.rowId = "m9", .parentPath = QString("c"), .rowType = "modifier"});
  TakingOrderPageMiddle::reselectAfterRemoval({modifier}, 0, *updated);
  EXPECT_EQ(SelectedOrderItems::read()->state().first()->rowId, "c");
  auto empty = Order::fromJson(OrderWidgetsTest::order("to go", Json::array({OrderWidgetsTest::seat(0, Json::array())})));
  // With no line left in the seat there is nothing to select, and the old selection must be
  // cleared.
  TakingOrderPageMiddle::reselectAfterRemoval({removedLine}, 0, *empty);
  EXPECT_TRUE(SelectedOrderItems::read()->state().isEmpty());
  Providers::reset();
}
