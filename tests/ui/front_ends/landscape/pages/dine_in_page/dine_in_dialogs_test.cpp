/*
 * Checks the dine-in floor from its rules up to the whole page. The rules are called directly with
 * hand-made orders; the dialogs are opened alone in a DialogFrame, which presses their buttons and
 * holds the result they close with; the bar tests sign in, open the bar floor and judge it by the
 * POST requests the fake store receives. Where something must not happen, a test lets time pass
 * with settle before it looks, as there is no event to wait for.
 */
#include "ui/front_ends/landscape/pages/dine_in_page/dialogs/combine_dine_in_order_dialog.h"
#include "ui/front_ends/landscape/landscape_test_support.h"

#include "ui/front_ends/landscape/pages/dine_in_page/dialogs/enter_name.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dialogs/show_share_table.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_page.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_page_footer.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_preview_actions.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"

using landscape::CombineDineInOrderDialog;
using landscape::DineInPreviewActions;

namespace {

// Each pair is an order's id and status; "cur" gets the number "#cur". The tables belong to the
// party, so its orders share them.
Json _combineParty(const char* id, QList<std::pair<const char*, const char*>> orders, Json tables) {
  Json list = Json::array();
  for (const auto& [orderId, status] : orders)
    list.push_back({{"orderID", orderId}, {"orderNum", std::string("#") + orderId}, {"orderStatus", status},
                    {"staffName", "Sam"}, {"partySize", 3}});
  return {{"id", id}, {"tables", tables}, {"orders", list}};
}

// Orders differ in age only by the minute, so it must lie between 0 and 59, and a larger one means
// a younger order. A null group leaves orderGroupID unset.
Order::Ptr _combineOrder(const char* id, const char* group, qint64 createdMinute) {
  auto order = std::make_shared<Order>();
  order->id = QString::fromLatin1(id);
  if (group) order->orderGroupID = QString::fromLatin1(group);
  order->created = DateTime::fromFields(2026, 1, 1, 12, int(createdMinute), 0, 0, 0, true);
  return order;
}

}  // namespace

TEST(DineInPreviewRules, RightsTablesAndGroups) {
  Order own;
  own.serverName = "Sam";
  const Staff sam{.nickName = "Sam"};
  // Whether an order is one's own is decided by comparing its serverName with the staff's
  // nickName. For another's order fullAccessOrder joins the list, and comes first: the comparison
  // of lists minds the order.
  EXPECT_EQ(DineInPreviewActions::loadRights(own, sam), QList<StaffPermission>{StaffPermission::takeOrder});
  EXPECT_EQ(DineInPreviewActions::loadRights(own, Staff{.nickName = "Casey"}),
            (QList<StaffPermission>{StaffPermission::fullAccessOrder, StaffPermission::takeOrder}));
  // The name is recognised even with the percentage behind it.
  EXPECT_EQ(DineInPreviewActions::discountRight("Employee Discount (15 %)"), StaffPermission::employeeDiscount);
  EXPECT_EQ(DineInPreviewActions::discountRight("Happy Hour"), StaffPermission::discountAll);
  // Each text is split at its commas; blanks and repeats drop out and the first appearance sets
  // the place. "T1,T2" gives both, "T2" and "" add nothing, and "B1,T1" adds only B1.
  EXPECT_EQ(DineInPreviewActions::combinedTableNames({"T1,T2", "T2", "", "B1,T1"}), (QList<QString>{"T1", "T2", "B1"}));
  EXPECT_TRUE(DineInPreviewActions::combinedTableNames({}).isEmpty());
  // A1 and A2 of one group (A2 the older) are combined, B alone is not; orders without a group
  // form one group of their own.
  const auto groups = DineInPreviewActions::undoSplitGroups(
      {_combineOrder("A1", "g1", 30), _combineOrder("B", "g2", 10), _combineOrder("A2", "g1", 5),
       _combineOrder("N1", nullptr, 2), _combineOrder("N2", nullptr, 1)});
  // Within a group the oldest comes first: minute 5 before 30 gives A2, A1, and minute 1 before 2
  // gives N2, N1.
  EXPECT_EQ(groups, (QList<QList<QString>>{{"A2", "A1"}, {"N2", "N1"}}));
}

TEST(ShareViews, TitlesAndWidths) {
  // The order has no number, so the title falls back to 0000; the 4 in brackets is the party size.
  const Party none = Party::fromJson(Json{{"partySize", 4}, {"orders", Json::array({Json{{"orderStatus", "seated"}}})}});
  EXPECT_EQ(landscape::sharePartyTitle(none), "# 0000 (4)");
  EXPECT_EQ(landscape::ShowShareTable::minimumWrapWidth(1), 300);
  // The width does not simply grow with the argument: 4 needs 750, but 5 only 600.
  EXPECT_EQ(landscape::ShowShareTable::minimumWrapWidth(4), 750);
  EXPECT_EQ(landscape::ShowShareTable::minimumWrapWidth(5), 600);
  EXPECT_EQ(landscape::shareTileColor("check"), QColor(0x18, 0x95, 0xE7));
}

class CombineDineInDialogTest : public LandscapeTest {};

TEST_F(CombineDineInDialogTest, OffersTheOtherUnpaidOrdersAndClosesWithTheChosenInTheirOrder) {
  // Five orders in three parties: "cur" drops out as the current one and o3 as paid, which leaves
  // the three rows awaited below.
  server->reply("GET", "/v2/party",
                FakeReply::json(Json::array({_combineParty("p1", {{"cur", "seated"}, {"o2", "sent"}}, Json::array({"T1", "T2"})),
                                             _combineParty("p2", {{"o3", "paid"}, {"o4", "seated"}}, Json::array()),
                                             _combineParty("p3", {{"o5", "check"}}, Json::array({"B1"}))})));
  Order current;
  current.id = "cur";
  current.orderType = "stay";
  current.tableName = "T1";
  current.orderNumber = "12";
  DialogFrame frame;
  auto* dialog = frame.open(new CombineDineInOrderDialog(current));
  ASSERT_TRUE(waitFor([&] { return dialog->rows().size() == 3; }));
  QStringList ids;
  // Joins id and tables so that one comparison covers both. The party of o4 has no tables, so its
  // entry ends at the @, yet the order is still offered.
  for (const SimplePartyOrder& r : dialog->rows()) ids.append(r.orderID + "@" + r.tables);
  EXPECT_EQ(ids, (QStringList{"o2@T1,T2", "o4@", "o5@B1"})) << "never the current order, never a paid one";
  settle(50);
  screenshot(&frame.window, "dine_in_combine_dialog");
  frame.press("CombineDineInOrderRow_0");
  frame.press("CombineDineInOrderRow_2");
  // The second press on row 0 takes o2 out of the choice again, so only o5 from row 2 is left.
  frame.press("CombineDineInOrderRow_0");
  settle(20);
  frame.press("CombineDineInOrderDone");
  ASSERT_TRUE(frame.closed());
  const auto chosen = frame.result->value<QList<SimplePartyOrder>>();
  // Must be an ASSERT, since the next line reads the first element.
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen[0].orderID, "o5");
}

TEST_F(CombineDineInDialogTest, AFailedPartyListLeavesDoneWithNothingChosen) {
  server->reply("GET", "/v2/party", FakeReply::text("down", 500));
  DialogFrame frame;
  auto* dialog = frame.open(new CombineDineInOrderDialog(Order{}));
  // The rows are empty before the failed reply as well as after it, so there is no change to wait
  // for.
  settle(300);
  EXPECT_TRUE(dialog->rows().isEmpty());
  frame.press("CombineDineInOrderDone");
  ASSERT_TRUE(frame.closed());
  EXPECT_TRUE(frame.result->value<QList<SimplePartyOrder>>().isEmpty());
}

TEST(EnterNameDialog, ConfirmGivesTheTextEvenEmpty) {
  DialogFrame frame;
  auto* dialog = frame.open(new landscape::EnterName("editFloor.enterName", QString("T4")));
  EXPECT_EQ(dialog->field()->text(), "T4");
  dialog->field()->clear();
  frame.press("EnterNameDialogConfirmButton");
  ASSERT_TRUE(frame.closed());
  // The type is checked on its own because a QVariant without a value also converts to an empty
  // string; only the type shows that confirming gave a text.
  EXPECT_EQ(frame.result->typeId(), QMetaType::QString);
  EXPECT_TRUE(frame.result->toString().isEmpty());
}

// ---- the bar floor ----

class DineInBarTest : public LandscapeTest {};

TEST_F(DineInBarTest, TheBarFloorFollowsBarEventsAndNamesNewTabs) {
  // The bar section of the store's own payload also serves as the reply for the bar floor, so both
  // describe the same seats.
  Json bar = payload()["floorSections"][2];
  server->reply("GET", "/v2/floor/bar/fs-bar", FakeReply::json(bar));
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  nav()->pushRoute(landscape::LandscapePosRouter::dineInRoute("bar"));
  // Looks the page up on each call and gives null when another page is on top, which is why the
  // waits test page() first.
  auto page = [&] { return qobject_cast<landscape::DineInPage*>(nav()->topPage()->widget()); };
  ASSERT_TRUE(waitFor([&] { return page() && page()->findChild<QWidget*>("TableButton_S1"); }));
  ASSERT_TRUE(server->waitForRequests("GET", "/v2/floor/bar/fs-bar"));
  EXPECT_EQ(page()->findChild<QWidget*>("FloorSectionRadio")->isVisible(), false) << "one bar section: no bar";
  EXPECT_NE(page()->findChild<QWidget*>("BarNewOrderButton"), nullptr);

  // Ask-for-name on: an empty name is "Tab 001"; a cancelled dialog creates nothing.
  tap(page(), "BarAskForNameButton");
  ASSERT_TRUE(waitFor([&] { return AppWideProviders::flag(AppWideProviders::barAskForName)->state(); }));
  settle(50);
  screenshot(window.get(), "dine_in_bar_floor");
  tap(page(), "BarNewOrderButton");
  ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::TextInputDialog>() != nullptr; }));
  tap(nav()->top()->widget(), "TextInputDialogCancelButton");
  settle(200);
  // Cancel must differ from confirming an empty field: the first sends nothing, the second below
  // creates a tab with the default name.
  EXPECT_TRUE(server->requests("POST", "/api/order").isEmpty());
  tap(page(), "BarNewOrderButton");
  ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::TextInputDialog>() != nullptr; }));
  tap(nav()->top()->widget(), "TextInputDialogConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order"));
  // The dereference relies on the wait above having seen a request.
  const FakeRequest created = *server->last("POST", "/api/order");
  EXPECT_EQ(created.query("order_type"), "bar");
  EXPECT_EQ(created.query("customer_name"), "Tab 001");
  // A missing parameter and an empty one both count as no table.
  EXPECT_TRUE(created.query("table_name").value_or(QString()).isEmpty()) << "no table";
  ASSERT_TRUE(waitFor([&] { return landscape::LandscapePosRouter::currentPath(nav()) == "/taking-order"; }));
}

// A tab name of spaces only is no name: from "New order" the tab gets the default name, from a
// bar seat no tab opens.
TEST_F(DineInBarTest, ATabNameOfSpacesIsNoName) {
  Json bar = payload()["floorSections"][2];
  server->reply("GET", "/v2/floor/bar/fs-bar", FakeReply::json(bar));
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  nav()->pushRoute(landscape::LandscapePosRouter::dineInRoute("bar"));
  auto page = [&] { return qobject_cast<landscape::DineInPage*>(nav()->topPage()->widget()); };
  ASSERT_TRUE(waitFor([&] { return page() && page()->findChild<QWidget*>("TableButton_S1"); }));
  AppWideProviders::flag(AppWideProviders::barAskForName)->setState(true);
  settle(50);

  // An empty party list makes the seat a free one, so the tap leads to the name dialog and not to
  // an existing order.
  server->reply("GET", "/v2/party/bar/S1", FakeReply::json(Json::array()));
  tap(page(), "TableButton_S1");  // the signed-in manager is not asked for the passcode
  // The tap on a table is held back for this long, so the test's clock has to move on before the
  // dialog can open.
  advance(landscape::DineInPage::kTableDebounceMs);
  // Finds the dialog by its object name and gives null for a route without a widget, so it can be
  // polled.
  const auto named = [&]() -> QWidget* {
    Route* route = nav()->top();
    return route && route->widget() && route->widget()->objectName() == "EnterNameDialog" ? route->widget() : nullptr;
  };
  ASSERT_TRUE(waitFor([&] { return named() != nullptr; }));
  named()->findChild<QLineEdit*>("EnterNameTextInputField")->setText("   ");
  tap(named(), "EnterNameDialogConfirmButton");
  settle(300);
  EXPECT_TRUE(server->requests("POST", "/api/order").isEmpty()) << "no tab of spaces";

  // Closes whatever dialog is still open above the floor, so the next tap reaches the page; with
  // the page already on top it does nothing.
  nav()->popUntil([](Route* r) { return r->isPage(); });
  // Starts the record afresh, so the POST awaited below can only come from the "New order" button.
  server->clearRequests();
  tap(page(), "BarNewOrderButton");
  ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::TextInputDialog>() != nullptr; }));
  nav()->top()->widget()->findChild<QLineEdit*>("TextInputField")->setText("   ");
  tap(nav()->top()->widget(), "TextInputDialogConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order"));
  EXPECT_EQ(server->last("POST", "/api/order")->query("customer_name"), "Tab 001");
}

// A slow store: a second tap on "New order" while the first is being created makes no second
// bar order and opens the order-taking page once.
TEST_F(DineInBarTest, ASecondTapWhileANewBarOrderIsCreatedMakesNoSecondOrder) {
  Json bar = payload()["floorSections"][2];
  server->reply("GET", "/v2/floor/bar/fs-bar", FakeReply::json(bar));
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  nav()->pushRoute(landscape::LandscapePosRouter::dineInRoute("bar"));
  auto page = [&] { return qobject_cast<landscape::DineInPage*>(nav()->topPage()->widget()); };
  ASSERT_TRUE(waitFor([&] { return page() && page()->findChild<QWidget*>("BarNewOrderButton"); }));
  // With the flag off the button creates the order at once, with no name dialog in between.
  AppWideProviders::flag(AppWideProviders::barAskForName)->setState(false);
  settle(50);
  Json made = FakeStoreServer::newOrder("b-1");
  made["orderType"] = "bar";
  // The delay of 800 ms keeps the first creation under way while the further taps come.
  server->reply("POST", "/api/order", FakeReply::json(made).after(800));
  tap(page(), "BarNewOrderButton");
  // Waiting for the request to arrive makes sure that the first creation has really begun before
  // the second tap.
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order"));
  auto* footer = page()->findChild<landscape::DineInPageFooter*>();
  ASSERT_NE(footer, nullptr);
  EXPECT_FALSE(page()->findChild<QPushButton*>("BarNewOrderButton")->isEnabled()) << "the button waits";
  // This tap meets a disabled button, so it is the direct call below that tests whether the
  // handler itself refuses a second run.
  tap(page(), "BarNewOrderButton");
  spawn(footer->newBarOrderOnClicked(), footer);  // a tap that beat the mask
  ASSERT_TRUE(waitFor([&] { return landscape::LandscapePosRouter::currentPath(nav()) == "/taking-order"; }, 5000));
  // Gives a late second request or page the time to show up before they are counted.
  settle(300);
  EXPECT_EQ(server->requests("POST", "/api/order").size(), 1) << "one bar order";
  int takingOrder = 0;
  // Each comparison adds 0 or 1. The whole stack is counted, because the current path would look
  // the same with two such pages on it.
  for (Route* r : nav()->stack()) takingOrder += r->name() == "TakingOrderRoute";
  EXPECT_EQ(takingOrder, 1);
}
