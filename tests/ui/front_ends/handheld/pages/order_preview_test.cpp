// The hand-held order preview and its action bar, opened by taps from the floor or the orders
// list against the fake store server, which keeps the orders and this terminal's lock.
#include "ui/front_ends/handheld/pages/order_preview_page/order_preview.h"

#include <QLabel>

#include "ui/front_ends/handheld/dialogs/amount_popup/handpos_amount_popup.h"
#include "ui/front_ends/handheld/dialogs/combine_order_view.h"
#include "ui/front_ends/handheld/handheld_test_base.h"
#include "ui/front_ends/handheld/pages/dine_in_page/dine_in_page.h"
#include "ui/front_ends/handheld/pages/home_page/home_page.h"
#include "ui/front_ends/handheld/pages/orders_page/orders_page.h"
#include "ui/front_ends/handheld/pages/payment_page/payment_page.h"
#include "ui/front_ends/handheld/pages/taking_order_page/order_detail_list.h"
#include "ui/front_ends/handheld/widgets/payment_info_details/payment_info_details.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "ui/shared_widgets/table_dialogs/combine_party_view.h"
#include "ui/shared_widgets/table_dialogs/select_new_table_view.h"

using handpos::OrderPreview;
using handpos::OrderPreviewPageBottom;
using handpos::PreviewAction;

namespace {

// The defaults describe an open, never printed order of the manager with one sent line and no
// payment. A test names only the fields it varies, in the order declared here, as designated
// initializers require.
struct PreviewOrderShape {
  const char* status = "open";
  const char* server = "Manager";
  qint64 printCount = 0;
  bool payment = false;
  const char* lineStatus = "sent";
};

// The id runs through the order: o1 gets the number N-o1 and a line called line-o1, and tests look
// for both.
Json previewOrder(const char* id, PreviewOrderShape shape = {}) {
  Json order = FakeStoreServer::newOrder(QString::fromLatin1(id));
  order["orderType"] = "stay";
  order["tableName"] = "T1";
  order["orderStatus"] = shape.status;
  order["serverName"] = shape.server;
  order["printCount"] = shape.printCount;
  order["orderNumber"] = std::string("N-") + id;
  order["totalAmount"] = 12.5;
  order["subtotalAmount"] = 11.5;
  order["balanceAmount"] = 12.5;
  order["seatList"] = Json::array({{{"seat", 0},
                                    {"detailsList", Json::array({{{"id", std::string("line-") + id},
                                                                  {"menuID", 1},
                                                                  {"menuItemID", 1001},
                                                                  {"quantity", 1},
                                                                  {"price", 11.5},
                                                                  {"subtotalAmount", 11.5},
                                                                  {"sendStatus", shape.lineStatus},
                                                                  {"breakLine", false},
                                                                  {"orderType", "stay"},
                                                                  {"menuItemName", "Spring Rolls"}}})}}});
  // Only the entry is added. The balance stays 12.5, so a test with a payment checks that one is
  // recorded, not how much is left.
  if (shape.payment)
    order["paymentList"] = Json::array({{{"id", "pay-1"}, {"paymentType", "cash"}, {"paidAmount", 5.0}}});
  return order;
}

// This status belongs to the party's entry and is set apart from the order's own orderStatus, so
// the two have to be chosen to fit: a paid order usually goes with a paid entry.
Json previewPartyOrder(const char* id, const char* status) {
  return {{"orderID", id}, {"orderNum", std::string("N-") + id}, {"orderStatus", status}, {"partySize", 2},
          {"staffName", "Sam"}, {"amountDue", 12.5}};
}

// Name and tables are both T1, the table the tests tap. A test that needs a party elsewhere
// overwrites tables afterwards.
Json previewParty(const char* id, Json orders) {
  return {{"id", id}, {"name", "T1"}, {"tables", Json::array({"T1"})}, {"createdBy", "Sam"}, {"partySize", 2},
          {"amountDue", 12.5}, {"orders", std::move(orders)}};
}

// The usual path is openOrder, which serves the order, signs in and taps table T1. A test that
// opens several previews in one window calls serve and signIn once and openFromTable for each.
// Lock checks look at order o1 and at the unlock requests the server has recorded.
class HandposPreviewTest : public HandheldTest {
 protected:
  // The order on the fake, the table's party (its only party, or none) and the party the store
  // names for the order.
  void serve(const Json& order, std::optional<Json> party) {
    // The order goes to the server first, since opening the preview locks and loads it from there.
    server->putOrder(order);
    const QString id = QString::fromStdString(order["id"].get<std::string>());
    // The floor shows one party with this one order, so a tap opens the preview at once.
    server->reply("GET", "/v2/party/table/T1",
                  FakeReply::json(Json::array({previewParty("p-floor", Json::array({previewPartyOrder(order["id"].get<std::string>().c_str(), "sent")}))})));
    // The floor's party is p-floor, while this one has the id the test gave it. A request that
    // names p1 or p7 therefore shows that the preview used the party it asked for by order.
    // Without a party the 404 leaves the preview with none.
    if (party) server->reply("GET", "/v2/order/party/" + id, FakeReply::json(*party));
    else server->reply("GET", "/v2/order/party/" + id, FakeReply::empty(404));
  }
  // An ASSERT in here returns only from this helper, so callers must check HasFatalFailure before
  // they go on.
  void signIn() {
    storeDemoBranch();
    openHandheld({720, 1280});
    ASSERT_TRUE(waitForPage("/passcode"));
    enterPasscode("1234");
    ASSERT_TRUE(waitForPage("/main"));
  }
  // From the main menu: the floor, then table T1.
  OrderPreview* openFromTable() {
    tap(page<handpos::HomePage>(), "HomePageDineIn");
    if (!waitForPage("/dine-in")) return nullptr;
    // The table button exists only if the floor offers T1; a null result makes the test fail
    // instead of clicking on nothing.
    auto* t1 = page<handpos::DineInPage>()->findChild<QWidget*>("DineInTable_T1");
    if (!t1) return nullptr;
    QTest::mouseClick(t1, Qt::LeftButton);
    if (!waitForPage("/order-preview")) return nullptr;
    OrderPreview* preview = page<OrderPreview>();
    // The page is on the stack before its order has arrived, so the load is awaited separately.
    if (!preview || !waitFor([&] { return preview->isLoaded(); })) return nullptr;
    return preview;
  }
  OrderPreview* openOrder(const Json& order, std::optional<Json> party) {
    serve(order, std::move(party));
    signIn();
    if (HasFatalFailure()) return nullptr;
    OrderPreview* preview = openFromTable();
    // The value was moved out of party above, but an optional stays engaged after a move, so it
    // still tells whether a party was given. The party comes by a request of its own, and buttons
    // such as combine depend on it.
    if (preview && party) waitFor([&] { return preview->hasParty(); });
    settle(50);
    return preview;
  }
  QString terminal() const {
    // The terminal's id is read from the header of its last lock request for o1, so no test has to
    // know it. It is empty if o1 was never locked.
    const auto lock = server->last("GET", "/api/order/lock/o1");
    return lock ? QString::fromUtf8(lock->header("pos_id")) : QString();
  }
  // Counts since the last clearRequests. A test that leaves the preview more than once compares
  // with a count taken before.
  int unlocks() const { return int(server->requests("GET", "/api/order/unlock").size()); }
  QWidget* bottomButton(OrderPreview* preview, PreviewAction action) const {
    return preview->findChild<QWidget*>(QStringLiteral("OrderPreviewBottom_") + handpos::previewActionKey(action));
  }
  // Follows the order of previewActions(), and a button that is not there counts as not enabled.
  QStringList enabledButtons(OrderPreview* preview) const {
    QStringList on;
    for (PreviewAction action : handpos::previewActions()) {
      QWidget* b = bottomButton(preview, action);
      if (b && b->isEnabled()) on << handpos::previewActionKey(action);
    }
    return on;
  }
  // Looks only at the top route, so a dialog covered by an alert gives nullptr until the alert is
  // popped. Some tests rely on that.
  template <class Dialog>
  Dialog* dialog() const {
    return nav()->top() ? qobject_cast<Dialog*>(nav()->top()->widget()) : nullptr;
  }
};

TEST_F(HandposPreviewTest, TheTwelveButtonsFollowTheOrderTheLockAndTheParty) {
  // The lists are compared with their order, so these keys must stand in the order of
  // previewActions().
  const QStringList all{"load", "send", "check", "pay", "discount", "tip", "split", "combine", "shareTable",
                        "clearTable", "switchTable", "changeServer"};
  // Removes keys without moving the others, which keeps the result comparable with enabledButtons.
  const auto without = [&](QStringList off) {
    QStringList on = all;
    for (const QString& k : off) on.removeAll(k);
    return on;
  };
  const Json unpaidParty = previewParty("p1", Json::array({previewPartyOrder("o1", "sent")}));
  // Two orders, both paid: clearTable waits for the whole party, not just for the order on screen.
  const Json paidParty = previewParty("p1", Json::array({previewPartyOrder("o1", "paid"), previewPartyOrder("o9", "paid")}));
  // A row gives the order, who holds its lock, its party and the buttons that must then be
  // enabled, and no others.
  const struct {
    const char* name;
    PreviewOrderShape shape;
    bool lockedElsewhere;
    std::optional<Json> party;
    QStringList enabled;
  } rows[] = {
      {"open, locked, unpaid party", {}, false, unpaidParty, without({"clearTable"})},
      {"paid, locked, party all paid", {.status = "paid"}, false, paidParty, {"clearTable"}},
      {"open, shown without the lock", {}, true, unpaidParty, {"shareTable"}},
      {"a payment is recorded", {.payment = true}, false, unpaidParty, without({"split", "clearTable"})},
      {"a line is still new", {.lineStatus = "new"}, false, unpaidParty, without({"split", "clearTable"})},
      {"no party", {}, false, std::nullopt, without({"combine", "switchTable", "clearTable"})},
      {"void, party all paid", {.status = "void"}, false, paidParty, {"clearTable"}},
      {"combined", {.status = "combined"}, false, unpaidParty, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The last row's window goes first: destroying its preview lets go of o1, so the new row
    // starts with the order free.
    window.reset();
    server->clearRequests();
    // Must come before the preview opens, so that its own request for the lock finds the order
    // taken.
    if (row.lockedElsewhere) server->lock("another-terminal", "o1");
    OrderPreview* preview = openOrder(previewOrder("o1", row.shape), row.party);
    ASSERT_NE(preview, nullptr);
    // The preview still opens and loads without the lock; it is just not subscribed to the order.
    EXPECT_EQ(preview->isSubscribed(), !row.lockedElsewhere);
    EXPECT_EQ(enabledButtons(preview), row.enabled);
    // Without the lock the grey layer covers the lines and the bar.
    EXPECT_EQ(preview->findChild<QWidget*>("OrderPreviewLockLayer") != nullptr, row.lockedElsewhere);
    // Comparing with a std::string compares the text; two const char pointers would compare
    // addresses.
    EXPECT_EQ(preview->findChild<QLabel*>("OrderPreviewPaidStamp") != nullptr, row.shape.status == std::string("paid"));
    EXPECT_EQ(preview->findChild<QLabel*>("OrderPreviewVoidStamp") != nullptr, row.shape.status == std::string("void"));
    if (row.shape.status == std::string("paid")) screenshot(window.get(), "handheld_order_preview_paid");
    if (row.lockedElsewhere) {
      // A tap on the bar lands on the layer: nothing opens.
      QWidget* share = bottomButton(preview, PreviewAction::shareTable);
      ASSERT_NE(share, nullptr);
      // The button's centre is translated through global coordinates to the window, to find what a
      // finger would hit there.
      const QPoint at = window->mapFromGlobal(share->mapToGlobal(share->rect().center()));
      // QTest::mouseClick delivers to the widget it is given, so clicking the share button itself
      // would go past the layer. childAt finds the topmost widget at the point, and that one gets
      // the click.
      QWidget* hit = window->childAt(at);
      ASSERT_NE(hit, nullptr);
      EXPECT_EQ(hit->objectName(), QStringLiteral("OrderPreviewLockLayer"));
      QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFromGlobal(window->mapToGlobal(at)));
      settle(100);
      EXPECT_EQ(nav()->top()->name(), QStringLiteral("/order-preview"));
      // Ends the other terminal's lock, because the next row expects to get o1 for itself.
      server->lock("another-terminal", "");
    }
  }
}

TEST_F(HandposPreviewTest, TheLockIsReleasedOnEveryRoadOutAndKeptForOrderTaking) {
  // With a second order in the party, combine opens the list of orders; a party with one order
  // would be offered other parties instead.
  const Json party = previewParty("p1", Json::array({previewPartyOrder("o1", "sent"), previewPartyOrder("o2", "sent")}));
  server->onLockedOrder("POST", "/v2/details/send/new", [](Json& o, const FakeRequest&) -> std::optional<FakeReply> {
    for (Json& seat : o["seatList"])
      for (Json& l : seat["detailsList"]) l["sendStatus"] = "sent";
    return std::nullopt;
  });
  server->reply("POST", "/v2/order/combine", FakeReply::json(previewOrder("o1")));
  server->reply("POST", "/v2/party/table/copy", FakeReply::json(true));
  server->reply("POST", "/api/order/staff", FakeReply::json(true));
  // T2 is there so that the switch table road has a table to move to.
  server->reply("GET", "/api/floor/tables", FakeReply::json(Json::array({"T1", "T2"})));
  server->reply("POST", "/v2/party/table", FakeReply::json(true));
  serve(previewOrder("o1"), party);
  signIn();
  ASSERT_FALSE(HasFatalFailure());

  // A road is a way to leave the preview and the page it must end on. They share one window and
  // one server, so the order of the rows must not matter.
  const struct {
    const char* name;
    std::function<void(OrderPreview*)> leave;
    const char* landsOn;
  } roads[] = {
      {"back", [&](OrderPreview* p) { tap(p, "HandposHeaderBarBack"); }, "/dine-in"},
      {"send", [&](OrderPreview* p) { QTest::mouseClick(bottomButton(p, PreviewAction::send), Qt::LeftButton); },
       "/dine-in"},
      {"combine",
       [&](OrderPreview* p) {
         // The ASSERT after this click ends only the lambda. The loop checks HasFatalFailure
         // afterwards to stop the test.
         QTest::mouseClick(bottomButton(p, PreviewAction::combine), Qt::LeftButton);
         ASSERT_TRUE(waitFor([&] { return dialog<handpos::CombineOrderView>() != nullptr; }));
         tap(dialog<handpos::CombineOrderView>(), "CombineOrderButton_o2");
         tap(dialog<handpos::CombineOrderView>(), "CombineOrderDoneButton");
       },
       "/dine-in"},
      {"switch table",
       [&](OrderPreview* p) {
         // This dialog asks the store for its tables, so isLoaded is awaited before a table button
         // can be tapped.
         QTest::mouseClick(bottomButton(p, PreviewAction::switchTable), Qt::LeftButton);
         ASSERT_TRUE(waitFor([&] {
           auto* view = dialog<SelectNewTableView>();
           return view && view->isLoaded();
         }));
         tap(dialog<SelectNewTableView>(), "SelectNewTableButton_T2");
         tap(dialog<SelectNewTableView>(), "SelectNewTableDoneButton");
       },
       "/dine-in"},
      {"change server",
       [&](OrderPreview* p) {
         QTest::mouseClick(bottomButton(p, PreviewAction::changeServer), Qt::LeftButton);
         ASSERT_TRUE(waitFor([&] { return dialog<handpos::AssignNewStaffView>() != nullptr; }));
         tap(dialog<handpos::AssignNewStaffView>(), "AssignStaffButton_Sam");
         tap(dialog<handpos::AssignNewStaffView>(), "AssignStaffDoneButton");
       },
       "/dine-in"},
      {"home", [&](OrderPreview* p) { tap(p, "HandposHeaderBarHome"); }, "/main"},
      // A reload (the store data changed, the staff signed out) takes every page away.
      {"every page replaced", [&](OrderPreview*) { nav()->replaceAll({RouteSettings::named("/main")}); }, "/main"},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    // Most roads end on the floor, and openFromTable starts from the main menu. The roads that end
    // there already skip this.
    if (topPath() != "/main") {
      nav()->replaceAll({RouteSettings::named("/main")});
      ASSERT_TRUE(waitForPage("/main"));
    }
    // The count is cumulative over all roads, so each is measured from its own start.
    const int before = unlocks();
    OrderPreview* preview = openFromTable();
    ASSERT_NE(preview, nullptr);
    // Combine and switch table are disabled until the party is known, and a click on them would
    // then do nothing.
    ASSERT_TRUE(waitFor([&] { return preview->hasParty(); }));
    settle(50);
    // The lock has to be held here, or finding it free after leaving would prove nothing.
    EXPECT_EQ(server->lockedOrderId(terminal()), QStringLiteral("o1"));
    road.leave(preview);
    if (HasFatalFailure()) return;
    // The longer wait leaves room for the send road, which shows its sent dialog before the floor
    // opens.
    ASSERT_TRUE(waitForPage(road.landsOn, 5000));
    // The release is a request of its own and may reach the server after the next page is already
    // up.
    ASSERT_TRUE(waitFor([&] { return unlocks() == before + 1; }));
    EXPECT_EQ(server->lockedOrderId(terminal()), QString());
    // Left by the page's own road, the floor stands on the main menu.
    EXPECT_EQ(nav()->stack().first()->name(), QStringLiteral("/main"));
  }

  // Order taking takes the lock along: nothing is released.
  nav()->replaceAll({RouteSettings::named("/main")});
  ASSERT_TRUE(waitForPage("/main"));
  const int before = unlocks();
  OrderPreview* preview = openFromTable();
  ASSERT_NE(preview, nullptr);
  QTest::mouseClick(bottomButton(preview, PreviewAction::load), Qt::LeftButton);
  ASSERT_TRUE(waitForPage("/takingOrder"));
  // Waiting for something that must not happen needs a fixed pause: a wrong release would get its
  // chance to arrive before the count is compared.
  settle(200);
  EXPECT_EQ(unlocks(), before);
  EXPECT_EQ(server->lockedOrderId(terminal()), QStringLiteral("o1"));

  // So does the payment page; its own way back then lets the order go, once.
  nav()->replaceAll({RouteSettings::named("/main")});
  ASSERT_TRUE(waitForPage("/main"));
  // A release caused by leaving order taking should arrive now and not be counted into the payment
  // part below.
  settle(200);
  const int beforePay = unlocks();
  preview = openFromTable();
  ASSERT_NE(preview, nullptr);
  QTest::mouseClick(bottomButton(preview, PreviewAction::pay), Qt::LeftButton);
  ASSERT_TRUE(waitForPage("/payment"));
  settle(200);
  EXPECT_EQ(unlocks(), beforePay);
  EXPECT_EQ(server->lockedOrderId(terminal()), QStringLiteral("o1"));
  page<handpos::PaymentPage>()->onBack();
  ASSERT_TRUE(waitForPage("/dine-in"));
  ASSERT_TRUE(waitFor([&] { return unlocks() == beforePay + 1; }));
  // waitFor stops at the first match, so only a further pause can show a second release, for
  // example one from the preview under the payment page.
  settle(300);
  EXPECT_EQ(unlocks(), beforePay + 1) << "released once";

  // The window closed under the preview: the page destroyed lets the order go.
  nav()->replaceAll({RouteSettings::named("/main")});
  ASSERT_TRUE(waitForPage("/main"));
  settle(200);
  const int beforeClose = unlocks();
  preview = openFromTable();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(server->lockedOrderId(terminal()), QStringLiteral("o1"));
  // Destroys the page without any navigation. The release it starts must still reach the server
  // although the window is gone.
  window.reset();
  ASSERT_TRUE(waitFor([&] { return unlocks() == beforeClose + 1; }));
  EXPECT_EQ(server->lockedOrderId(terminal()), QString());
}

TEST_F(HandposPreviewTest, AReleaseTheStoreRefusesStillLeavesAndTakesTheOrderOffTheScreen) {
  // Leaving must not depend on the answer to the release.
  server->reply("GET", "/api/order/unlock", FakeReply::text("down", 500));
  OrderPreview* preview = openOrder(previewOrder("o1"), std::nullopt);
  ASSERT_NE(preview, nullptr);
  tap(preview, "HandposHeaderBarBack");
  ASSERT_TRUE(waitForPage("/dine-in"));
  // One request only: the refused release is not tried again.
  EXPECT_EQ(unlocks(), 1);
  // The order is dropped on this terminal even though the store did not confirm it.
  EXPECT_EQ(TakingOrder::read()->state(), nullptr);
}

TEST_F(HandposPreviewTest, OpenedFromTheOrdersListBackReturnsThere) {
  server->reply("GET", "/api/report/last-closeout-time", FakeReply::text("2024-05-01T06:00:00"));
  Json listed = previewOrder("o1");
  listed["sequenceNumber"] = 1;
  // Taken from the app's own clock, so the order counts as current in the list; a fixed time would
  // grow old.
  listed["created"] = Clock::instance().now().toIso().toStdString();
  server->reply("GET", "/api/order/date", FakeReply::json(Json::array({listed})));
  // The list entry and the order are served apart: the card comes from the list, the preview then
  // loads o1 itself.
  serve(previewOrder("o1"), std::nullopt);
  signIn();
  ASSERT_FALSE(HasFatalFailure());
  tap(page<handpos::HomePage>(), "HomePageOrders");
  ASSERT_TRUE(waitForPage("/orders"));
  // The cards appear only when the list has arrived, and the single order is card 0.
  ASSERT_TRUE(waitFor([&] { return root->findChild<QWidget*>("OrdersPageOrderCard0") != nullptr; }));
  QTest::mouseClick(root->findChild<QWidget*>("OrdersPageOrderCard0"), Qt::LeftButton);
  ASSERT_TRUE(waitForPage("/order-preview"));
  OrderPreview* preview = page<OrderPreview>();
  ASSERT_TRUE(waitFor([&] { return preview->isLoaded(); }));
  // The same page is reached from the floor too, so it has to remember which route to go back to.
  EXPECT_EQ(preview->previousRoute(), QStringLiteral("/orders"));
  tap(preview, "HandposHeaderBarBack");
  ASSERT_TRUE(waitForPage("/orders"));
  EXPECT_EQ(unlocks(), 1);
}

TEST_F(HandposPreviewTest, AnOrderTheStoreDoesNotKnowSaysSoAndGoesBack) {
  // The floor offers an order that was never put on the server. serve is not used here, because it
  // would put it there.
  server->reply("GET", "/v2/party/table/T1",
                FakeReply::json(Json::array({previewParty("p1", Json::array({previewPartyOrder("gone", "sent")}))})));
  signIn();
  ASSERT_FALSE(HasFatalFailure());
  tap(page<handpos::HomePage>(), "HomePageDineIn");
  ASSERT_TRUE(waitForPage("/dine-in"));
  QTest::mouseClick(page<handpos::DineInPage>()->findChild<QWidget*>("DineInTable_T1"), Qt::LeftButton);
  ASSERT_TRUE(waitForPage("/order-preview"));
  // The message is awaited before the page change, since the preview leaves by itself without a
  // tap.
  ASSERT_TRUE(waitFor([&] { return toast() == QStringLiteral("Order Not Found"); }));
  ASSERT_TRUE(waitForPage("/dine-in"));
  // The release is sent even though no order was ever loaded.
  EXPECT_EQ(unlocks(), 1);
}

TEST_F(HandposPreviewTest, CombiningOrdersSendsTheChosenOrdersAndARefusalKeepsTheDialogOpen) {
  // Three orders give two candidates, enough to tell the order of choosing from the order of the
  // list.
  const Json party = previewParty("p1", Json::array({previewPartyOrder("o1", "sent"), previewPartyOrder("o2", "sent"), previewPartyOrder("o3", "sent")}));
  // The single refusal is used up by the first request, and the lasting reply below answers the
  // second.
  server->replyOnce("POST", "/v2/order/combine", FakeReply::text("Orders cannot be combined", 400));
  server->reply("POST", "/v2/order/combine", FakeReply::json(previewOrder("o1")));
  server->reply("POST", "/v2/party/table/copy", FakeReply::json(true));
  OrderPreview* preview = openOrder(previewOrder("o1"), party);
  ASSERT_NE(preview, nullptr);
  QTest::mouseClick(bottomButton(preview, PreviewAction::combine), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return dialog<handpos::CombineOrderView>() != nullptr; }));
  auto* view = dialog<handpos::CombineOrderView>();
  // The order on screen is never its own candidate.
  EXPECT_EQ(view->findChild<QWidget*>("CombineOrderButton_o1"), nullptr);
  // Chosen against the order of the list, so the request shows whether the choice is sent as
  // tapped.
  tap(view, "CombineOrderButton_o3");
  tap(view, "CombineOrderButton_o2");
  screenshot(window.get(), "handheld_combine_order");

  // Refused: said so, nothing seated, the dialog and the preview stay.
  tap(view, "CombineOrderDoneButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/order/combine"));
  // Gives a wrong seating request time to arrive before its absence is checked.
  settle(300);
  EXPECT_TRUE(server->requests("POST", "/v2/party/table/copy").isEmpty());
  ASSERT_EQ(dialog<handpos::CombineOrderView>(), nullptr);  // the failure alert is on top
  EXPECT_TRUE(waitFor([&] { return nav()->top()->name() == QStringLiteral("FailedAlert"); }));
  nav()->pop();
  // The very same view must come back, not a new one, because its two choices are needed for the
  // second try.
  ASSERT_TRUE(waitFor([&] { return dialog<handpos::CombineOrderView>() == view; }));
  // The order is still on screen, so its lock must not have been released by the refusal.
  EXPECT_EQ(unlocks(), 0);

  // Accepted: the ids in the order they were chosen, then the party seated at the order's table.
  server->clearRequests();
  tap(view, "CombineOrderDoneButton");
  // Seating follows an accepted combine, so once this request is in, the combine request is
  // recorded too.
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/table/copy"));
  const Json body = server->last("POST", "/v2/order/combine")->json();
  EXPECT_EQ(body["orderIds"], Json::array({"o3", "o2"}));
  EXPECT_EQ(body["combinedBy"], "Manager");
  EXPECT_EQ(body["authorizedBy"], "Manager");
  EXPECT_EQ(server->last("POST", "/v2/party/table/copy")->json(),
            Json({{"partyId", "p1"}, {"tableNames", Json::array({"T1"})}}));
  ASSERT_TRUE(waitForPage("/dine-in"));
  EXPECT_TRUE(waitFor([&] { return unlocks() == 1; }));
}

TEST_F(HandposPreviewTest, ABarOrderCombinesWithoutSeatingThePartyAndAnEmptyChoiceCombinesNothing) {
  const Json party = previewParty("p1", Json::array({previewPartyOrder("o1", "sent"), previewPartyOrder("o2", "sent")}));
  Json bar = previewOrder("o1");
  // The order type alone decides here: table and party are the same as for an order that does get
  // seated.
  bar["orderType"] = "bar";
  server->reply("POST", "/v2/order/combine", FakeReply::json(bar));
  OrderPreview* preview = openOrder(bar, party);
  ASSERT_NE(preview, nullptr);
  // The empty choice goes first. It leaves the preview open, and the second pass goes on with it.
  for (const bool choose : {false, true}) {
    SCOPED_TRACE(choose ? "one chosen" : "none chosen");
    if (topPath() != "/order-preview") {
      nav()->replaceAll({RouteSettings::named("/main")});
      ASSERT_TRUE(waitForPage("/main"));
      preview = openFromTable();
      ASSERT_NE(preview, nullptr);
      ASSERT_TRUE(waitFor([&] { return preview->hasParty(); }));
      settle(50);
    }
    // The action of the last tap has ended (the preview takes the next one then).
    ASSERT_TRUE(waitFor([&] {
      // The page is looked up again on each try, so the wait does not hold on to a preview that
      // has been replaced.
      QWidget* combine = bottomButton(page<OrderPreview>(), PreviewAction::combine);
      return combine && combine->isEnabled();
    }));
    settle(300);
    QTest::mouseClick(bottomButton(page<OrderPreview>(), PreviewAction::combine), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return dialog<handpos::CombineOrderView>() != nullptr; }));
    if (choose) tap(dialog<handpos::CombineOrderView>(), "CombineOrderButton_o2");
    tap(dialog<handpos::CombineOrderView>(), "CombineOrderDoneButton");
    // Done with nothing chosen is a cancel: the preview stays, as after no combine.
    ASSERT_TRUE(waitFor([&] { return dialog<handpos::CombineOrderView>() == nullptr; }));
    ASSERT_TRUE(waitForPage(choose ? "/dine-in" : "/order-preview"));
    // The requests are not cleared between the passes: 0 after the empty choice, then 1 in total.
    EXPECT_EQ(server->requests("POST", "/v2/order/combine").size(), choose ? 1 : 0);
    EXPECT_TRUE(server->requests("POST", "/v2/party/table/copy").isEmpty());
  }
}

TEST_F(HandposPreviewTest, SwitchingTheTableMovesThePartyToTheChosenTable) {
  const Json party = previewParty("p1", Json::array({previewPartyOrder("o1", "sent")}));
  // Given unsorted and with the party's own table T1, so that both the sorting and the leaving out
  // can be seen.
  server->reply("GET", "/api/floor/tables", FakeReply::json(Json::array({"T2", "T10", "T1", "A3"})));
  server->replyOnce("POST", "/v2/party/table", FakeReply::text("That table is taken", 400));
  server->reply("POST", "/v2/party/table", FakeReply::json(true));
  OrderPreview* preview = openOrder(previewOrder("o1"), party);
  ASSERT_NE(preview, nullptr);
  QTest::mouseClick(bottomButton(preview, PreviewAction::switchTable), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] {
    auto* view = dialog<SelectNewTableView>();
    return view && view->isLoaded();
  }));
  auto* view = dialog<SelectNewTableView>();
  // The table the party sits at is not offered; the rest are sorted as text.
  EXPECT_EQ(view->tables(), (QList<QString>{"A3", "T10", "T2"}));
  // Done with nothing chosen asks nothing.
  tap(view, "SelectNewTableDoneButton");
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/v2/party/table").isEmpty());
  tap(view, "SelectNewTableButton_T10");
  // The second tap replaces the first choice; a party moves to one table only.
  tap(view, "SelectNewTableButton_T2");
  EXPECT_EQ(view->selectedTable(), QStringLiteral("T2"));
  screenshot(window.get(), "handheld_select_new_table");
  // A refusal keeps the view open and the preview where it is.
  tap(view, "SelectNewTableDoneButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/table"));
  ASSERT_TRUE(waitFor([&] { return nav()->top()->name() == QStringLiteral("FailedAlert"); }));
  nav()->pop();
  // The same view is back with T2 still chosen, so Done can be tapped again without choosing anew.
  ASSERT_TRUE(waitFor([&] { return dialog<SelectNewTableView>() == view; }));
  tap(view, "SelectNewTableDoneButton");
  // The refused request still counts, hence 2.
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/table", 2));
  EXPECT_EQ(server->last("POST", "/v2/party/table")->json(), Json({{"partyId", "p1"}, {"tableName", "T2"}}));
  ASSERT_TRUE(waitForPage("/dine-in"));
  EXPECT_TRUE(waitFor([&] { return unlocks() == 1; }));
}

TEST_F(HandposPreviewTest, APartyWithOneOrderCombinesOtherPartiesIntoItself) {
  const Json party = previewParty("p1", Json::array({previewPartyOrder("o1", "sent")}));
  Json other = previewParty("p2", Json::array({previewPartyOrder("o5", "sent")}));
  other["tables"] = Json::array({"T4", "T5"});
  // The store lists the party itself as well, so the view has to leave p1 out.
  server->reply("GET", "/v2/party", FakeReply::json(Json::array({party, other})));
  server->reply("POST", "/v2/party/combine", FakeReply::json(true));
  OrderPreview* preview = openOrder(previewOrder("o1"), party);
  ASSERT_NE(preview, nullptr);
  QTest::mouseClick(bottomButton(preview, PreviewAction::combine), Qt::LeftButton);
  // One order in the party leaves nothing to combine inside it, so the party dialog opens in place
  // of the order dialog. It loads its parties from the store.
  ASSERT_TRUE(waitFor([&] {
    auto* view = dialog<CombinePartyView>();
    return view && view->isLoaded();
  }));
  auto* view = dialog<CombinePartyView>();
  ASSERT_EQ(view->parties().size(), 1);  // never offered to itself
  tap(view, "CombinePartyButton_p2");
  tap(view, "CombinePartyButton_p2");  // a second tap unchooses
  EXPECT_TRUE(view->selectedPartyIds().isEmpty());
  tap(view, "CombinePartyButton_p2");
  tap(view, "CombinePartyDoneButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/combine"));
  // The party of the order on screen is the one that stays; the chosen ones are merged into it.
  EXPECT_EQ(server->last("POST", "/v2/party/combine")->json(),
            Json({{"mainParty", "p1"}, {"combiningParties", Json::array({"p2"})}}));
  ASSERT_TRUE(waitForPage("/dine-in"));
}

TEST_F(HandposPreviewTest, ARefusedServerChangeKeepsTheDialogOpen) {
  server->replyOnce("POST", "/api/order/staff", FakeReply::text("No such server", 400));
  server->reply("POST", "/api/order/staff", FakeReply::json(true));
  // No party is needed: changing the server concerns the order alone.
  OrderPreview* preview = openOrder(previewOrder("o1"), std::nullopt);
  ASSERT_NE(preview, nullptr);
  QTest::mouseClick(bottomButton(preview, PreviewAction::changeServer), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return dialog<handpos::AssignNewStaffView>() != nullptr; }));
  auto* view = dialog<handpos::AssignNewStaffView>();
  // Every staff member of the store, the order's own server too.
  for (const char* name : {"Manager", "Sam", "Casey", "Jordan"})
    EXPECT_NE(view->findChild<QWidget*>(QStringLiteral("AssignStaffButton_") + name), nullptr) << name;
  tap(view, "AssignStaffDoneButton");  // nobody chosen: nothing asked
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/api/order/staff").isEmpty());
  // Casey is neither the order's server nor the one signed in, so the name in the request can only
  // come from this tap.
  tap(view, "AssignStaffButton_Casey");
  tap(view, "AssignStaffDoneButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/staff"));
  ASSERT_TRUE(waitFor([&] { return nav()->top()->name() == QStringLiteral("FailedAlert"); }));
  nav()->pop();
  // The dialog returns as the same view, with Casey still chosen for the second try.
  ASSERT_TRUE(waitFor([&] { return dialog<handpos::AssignNewStaffView>() == view; }));
  EXPECT_EQ(topPath(), QStringLiteral("/order-preview"));
  tap(view, "AssignStaffDoneButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/staff", 2));
  // The name travels in the query, unlike the JSON bodies of the combine and table requests.
  EXPECT_EQ(server->last("POST", "/api/order/staff")->query("staff"), QStringLiteral("Casey"));
  ASSERT_TRUE(waitForPage("/dine-in"));
}

TEST_F(HandposPreviewTest, AfterASendTheSentDialogShowsTheNumberAndTheFloorOpens) {
  server->onLockedOrder("POST", "/v2/details/send/new", [](Json& o, const FakeRequest&) -> std::optional<FakeReply> {
    for (Json& seat : o["seatList"])
      for (Json& l : seat["detailsList"]) l["sendStatus"] = "sent";
    return std::nullopt;
  });
  // The line starts as new, so there is something for the kitchen, and the handler above marks it
  // sent.
  OrderPreview* preview = openOrder(previewOrder("o1", {.lineStatus = "new"}), std::nullopt);
  ASSERT_NE(preview, nullptr);
  // A double tap sends once.
  QWidget* send = bottomButton(preview, PreviewAction::send);
  QTest::mouseClick(send, Qt::LeftButton);
  // The second click follows at once, while the first send is still under way.
  QTest::mouseClick(send, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return nav()->top()->name() == QStringLiteral("OrderSentDialog"); }));
  auto* number = nav()->top()->widget()->findChild<QLabel*>("OrderSentDialogNumber");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->text(), QStringLiteral("N-o1"));
  // Nobody taps the dialog: it goes away by itself, and the floor must open within this time.
  ASSERT_TRUE(waitForPage("/dine-in", 3000));
  // Checked after the floor has opened, when a second send would have arrived.
  EXPECT_EQ(server->requests("POST", "/v2/details/send/new").size(), 1);
  EXPECT_TRUE(waitFor([&] { return unlocks() == 1; }));
}

TEST_F(HandposPreviewTest, ClearTableClearsThePartyOfThisOrder) {
  // The party's only order is paid, which is what enables clearTable.
  const Json paid = previewParty("p7", Json::array({previewPartyOrder("o1", "paid")}));
  server->reply("POST", "/v2/party/clear", FakeReply::json(true));
  OrderPreview* preview = openOrder(previewOrder("o1", {.status = "paid"}), paid);
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(bottomButton(preview, PreviewAction::clearTable)->isEnabled());
  QTest::mouseClick(bottomButton(preview, PreviewAction::clearTable), Qt::LeftButton);
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/clear"));
  // p7 is the party the store named for this order; the floor's own list says p-floor.
  EXPECT_EQ(server->last("POST", "/v2/party/clear")->query("party_id"), QStringLiteral("p7"));
  ASSERT_TRUE(waitForPage("/dine-in"));
  EXPECT_EQ(nav()->stack().first()->name(), QStringLiteral("/main"));
  EXPECT_TRUE(waitFor([&] { return unlocks() == 1; })) << "the cleared table's order is let go";
}

TEST_F(HandposPreviewTest, LoadAndCheckAskTheirRightsOnlyWhenTheOrderSaysSo) {
  int prompts = 0;
  // Replaces the passcode question with a counter that answers as if the user dismissed it. A
  // right that has to be asked for is thus refused, and the action stops.
  StaffService::setPasscodePrompt([&prompts](StaffService::PasscodeRequest) -> QCoro::Task<std::optional<QString>> {
    ++prompts;
    co_return std::nullopt;  // dismissed
  });
  // A row names the order's server and print count, how often a passcode must be asked for and
  // where the tap leads. The staff member is called Nobody, so an order served by Nobody is their
  // own.
  const struct {
    const char* name;
    PreviewAction action;
    PreviewOrderShape shape;
    int prompts;
    const char* landsOn;
  } rows[] = {
      {"load on the staff member's own order", PreviewAction::load, {.server = "Nobody"}, 0, "/takingOrder"},
      {"load on another server's order", PreviewAction::load, {.server = "Manager"}, 1, "/order-preview"},
      {"check of an order never printed", PreviewAction::check, {.server = "Nobody"}, 0, "/order-preview"},
      {"check of an order printed before", PreviewAction::check, {.server = "Nobody", .printCount = 2}, 1, "/order-preview"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    window.reset();
    // Set back for each row, as the prompt's counter is shared by all of them.
    prompts = 0;
    OrderPreview* preview = openOrder(previewOrder("o1", row.shape), std::nullopt);
    ASSERT_NE(preview, nullptr);
    // A staff member without any right of their own.
    Staff plain;
    plain.nickName = QStringLiteral("Nobody");
    // Sign-in is done by the manager, who would never be asked. The staff member is swapped only
    // once the preview is open.
    spawn(StaffService::read()->setStaff(plain), window.get());
    settle(100);
    // Looked up again after the staff change, so the click goes to the page that is on screen now.
    preview = page<OrderPreview>();
    ASSERT_NE(preview, nullptr);
    QTest::mouseClick(bottomButton(preview, row.action), Qt::LeftButton);
    settle(300);
    // With server Nobody, load asks 0 times and opens order taking. With server Manager it asks
    // once, is dismissed and stays. Check asks once for a print count of 2 and not at all for 0.
    EXPECT_EQ(prompts, row.prompts);
    EXPECT_TRUE(waitForPage(row.landsOn));
  }
}

// Check prints the order's check on this hand-held's printer; a check that did not print is
// said, and the order stays on screen.
TEST_F(HandposPreviewTest, ACheckThatDidNotPrintIsSaid) {
  const struct {
    const char* name;
    const char* printerType;
    int relayStatus;  // 0: the relay is not asked
    bool printed;
  } rows[] = {
      {"this hand-held has no printer of its own", "localPrinter", 0, false},
      {"the store's relay refuses it", "ipPrinter", 500, false},
      {"the store's relay prints it", "ipPrinter", 200, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    window.reset();
    server->clearRequests();
    // The printer is chosen before the window opens, so the preview finds it in the local storage.
    ASSERT_TRUE(LocalStorage::setPrinterType(QString::fromLatin1(row.printerType)));
    ASSERT_TRUE(LocalStorage::setPrinterId(QStringLiteral("demo-receipt")));
    // Where the relay must not be asked, it would still answer 200. A wrong request then shows up
    // in the count at the end and not as a failed print.
    server->reply("POST", "/api/printv2/order-cc", FakeReply::empty(row.relayStatus ? row.relayStatus : 200),
                  FakeStoreServer::kRelayPort);
    // The store is told of a print here, apart from the relay that does the printing.
    server->reply("POST", "/v2/order/print", FakeReply::empty(200));
    OrderPreview* preview = openOrder(previewOrder("o1"), std::nullopt);
    ASSERT_NE(preview, nullptr);
    QTest::mouseClick(bottomButton(preview, PreviewAction::check), Qt::LeftButton);
    // Hidden alerts are still children of the window, so only visible ones count as said.
    const auto failures = [&] {
      QStringList out;
      for (auto* alert : window->findChildren<StatusAlertView*>("FailedAlert"))
        if (alert->isVisible()) out.append(alert->message());
      return out;
    };
    if (row.printed) {
      ASSERT_TRUE(server->waitForRequests("POST", "/v2/order/print"));
      // An alert might come later than the print request, so the list is checked after a pause.
      settle(300);
      EXPECT_TRUE(failures().isEmpty()) << failures().join(u'|').toStdString();
    } else {
      ASSERT_TRUE(waitFor([&] { return !failures().isEmpty(); }));
      EXPECT_EQ(failures(), QStringList{i18n("handPos.checkNotPrinted")});
      EXPECT_TRUE(server->requests("POST", "/v2/order/print").isEmpty()) << "a check that did not print is not counted";
      // The alert is whole on the hand-held's screen: inside the window, its OK button inside it.
      for (auto* alert : window->findChildren<StatusAlertView*>("FailedAlert")) {
        if (!alert->isVisible()) continue;
        // Alert and window are compared in the window's coordinates; the alert's own position is
        // relative to its parent.
        const QRect at(alert->mapTo(window.get(), QPoint(0, 0)), alert->size());
        EXPECT_TRUE(window->rect().contains(at)) << at.width() << " wide at " << at.x();
        ASSERT_NE(alert->okButton(), nullptr);
        EXPECT_TRUE(alert->rect().contains(QRect(alert->okButton()->mapTo(alert, QPoint(0, 0)), alert->okButton()->size())));
      }
      if (row.relayStatus == 0) screenshot(window.get(), "handheld_preview_check_not_printed");
    }
    // Asked once whether it prints or refuses, so a refusal is not tried again; a local printer
    // never reaches it.
    EXPECT_EQ(server->requests("POST", "/api/printv2/order-cc").size(),
              row.relayStatus ? 1 : 0);
    EXPECT_EQ(topPath(), QStringLiteral("/order-preview"));
  }
}

// The preview draws the lines as the order page does, for reading: a tap on a line opens
// nothing, a tap on a break line opens its line modal, and a sent line is drawn as a new one.
TEST_F(HandposPreviewTest, ABreakLineTappedInThePreviewOpensItsLineModal) {
  Json order = previewOrder("o1");
  // A copy of the first line, so the break line has all the fields a line needs. Its id must
  // differ, because rows are found by id.
  Json rule = order["seatList"][0]["detailsList"][0];
  rule["id"] = "break-1";
  rule["breakLine"] = true;
  rule["menuItemName"] = "";
  order["seatList"][0]["detailsList"].push_back(rule);
  OrderPreview* preview = openOrder(order, std::nullopt);
  ASSERT_NE(preview, nullptr);
  auto* lines = preview->findChild<handpos::OrderDetailList*>("OrderPreviewLines");
  ASSERT_NE(lines, nullptr) << "the order page's list, not a read-only preview";
  // Rows are built after the order has loaded, and tapRow uses rowOf without a check of its own.
  ASSERT_TRUE(waitFor([&] { return lines->rowOf("break-1") && lines->rowOf("line-o1"); }));
  const auto tapRow = [&](const char* id, bool card) {
    auto* list = page<OrderPreview>()->findChild<handpos::OrderDetailList*>("OrderPreviewLines");
    // An order line is tapped on its card, a break line anywhere in its row.
    const QRect place = card ? list->rowOf(id)->cardRect() : list->rowOf(id)->geometry();
    // The row may lie outside the visible part. It is scrolled in first, then its centre is turned
    // from list coordinates into viewport ones for the click.
    list->ensureVisible(place);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->toViewport(place.center()));
  };
  tapRow("line-o1", true);
  // Opening something by mistake would take a moment, so the route is checked after a pause.
  settle(300);
  EXPECT_EQ(topPath(), QStringLiteral("/order-preview")) << "a line is for reading";
  tapRow("break-1", false);
  ASSERT_TRUE(waitFor([&] { return nav()->top() && nav()->top()->name() == QStringLiteral("TakingOrderPageItemModal"); }));
  screenshot(window.get(), "handheld_preview_break_line_modal");
}

// Discount and Tip by taps on the pop-ups the preview opens: the order discount's pad, and the
// tip pop-up with the store's suggestions (not a price pad). The totals block shows the
// discount, service fee, subtotal, surcharge, tax and tip rows, and the balance only while one is
// due, and follows each answer of the store.
TEST_F(HandposPreviewTest, DiscountAndTipAreAskedOnTheirPopupsAndTheTotalsShowEveryRow) {
  // Ten percent of 11.50 is 1.15, and 12.50 less 1.15 is 11.35. The answer is the same whatever
  // the pad sends.
  server->onLockedOrder("POST", "/api/order/discount", [](Json& o, const FakeRequest&) -> std::optional<FakeReply> {
    o["totalDiscountAmount"] = 1.15;
    o["totalAmount"] = 11.35;
    o["balanceAmount"] = 11.35;
    return std::nullopt;
  });
  server->onLockedOrder("POST", "/api/order/tips", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    // The tip comes from the request, while the total is fixed for a tip of 3.00: 11.35 and 3.00
    // make 14.35. The balance is set to 0 so that its row has to go.
    o["tipsAmount"] = r.query("tips").value_or("0").toDouble();
    o["totalAmount"] = 14.35;
    o["balanceAmount"] = 0;
    return std::nullopt;
  });
  Json order = previewOrder("o1");
  order["preDiscountSubtotalAmount"] = 11.5;
  order["serviceChargeAmount"] = 0.5;
  order["totalSurchargeAmount"] = 0.25;
  order["totalTaxAmount"] = 1.02;
  OrderPreview* preview = openOrder(order, std::nullopt);
  ASSERT_NE(preview, nullptr);
  // Finds the page and the row anew on each call, since the totals are redrawn after an answer. A
  // missing row reads as "(none)", which tells it from one showing $0.00.
  const auto row = [&](const char* key) -> QString {
    auto* r = page<OrderPreview>()->findChild<handpos::PaymentInfoDetailRow*>(QStringLiteral("PaymentInfoDetails_") + key);
    return r ? r->amount() : QStringLiteral("(none)");
  };
  EXPECT_EQ(row("discount"), QStringLiteral("-$0.00"));
  EXPECT_EQ(row("serviceFee"), QStringLiteral("$0.50"));
  EXPECT_EQ(row("subTotal"), QStringLiteral("$11.50"));
  EXPECT_EQ(row("surcharge"), QStringLiteral("$0.25"));
  EXPECT_EQ(row("tax"), QStringLiteral("$1.02"));
  EXPECT_EQ(row("tip"), QStringLiteral("$0.00"));
  EXPECT_EQ(row("balance"), QStringLiteral("$12.50"));
  // The rows show the store's figures and are not added up here: 11.50, 0.50, 0.25 and 1.02 would
  // make 13.27.
  EXPECT_EQ(row("total"), QStringLiteral("$12.50"));

  QTest::mouseClick(bottomButton(preview, PreviewAction::discount), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return dialog<handpos::HandposDiscountPopup>() != nullptr; }));
  auto* discount = dialog<handpos::HandposDiscountPopup>();
  // Switches the pad from an amount to a percentage, which discount_type confirms below.
  tap(discount, "NumberInputPopupMode");
  for (const char* k : {"1", "0", "00"}) tap(discount, QString("NumberInputPopupPadKey_") + k);
  tap(discount, "NumberInputPopupConfirm");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/discount"));
  const auto asked = server->last("POST", "/api/order/discount");
  EXPECT_EQ(asked->query("discount_type"), QStringLiteral("percent"));
  EXPECT_EQ(asked->query("discount_name"), QStringLiteral("Order Discount"));
  ASSERT_TRUE(waitFor([&] { return row("discount") == QStringLiteral("-$1.15"); }));
  // The total arrives in the same answer as the discount, so it needs no wait of its own.
  EXPECT_EQ(row("total"), QStringLiteral("$11.35"));

  // The page is looked up again here, as the discount has changed the order since preview was
  // taken.
  QTest::mouseClick(bottomButton(page<OrderPreview>(), PreviewAction::tip), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return dialog<handpos::HandposTipsPopup>() != nullptr; }));
  auto* tips = dialog<handpos::HandposTipsPopup>();
  EXPECT_NE(tips->findChild<QWidget*>("NumberInputPopupTip0"), nullptr) << "the store's suggestions are offered";
  screenshot(window.get(), "handheld_preview_tip_popup");
  // The button toggles, so it is tapped only when the pop-up opened in percent mode.
  if (!tips->amountMode()) tap(tips, "NumberInputPopupMode");
  // The keys make 300, read as cents: a tip of 3.00.
  for (const char* k : {"3", "00"}) tap(tips, QString("NumberInputPopupPadKey_") + k);
  tap(tips, "NumberInputPopupConfirm");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/tips"));
  EXPECT_DOUBLE_EQ(server->last("POST", "/api/order/tips")->query("tips").value_or("").toDouble(), 3.0);
  ASSERT_TRUE(waitFor([&] { return row("tip") == QStringLiteral("$3.00"); }));
  EXPECT_EQ(row("total"), QStringLiteral("$14.35"));
  EXPECT_EQ(row("balance"), QStringLiteral("(none)")) << "no balance row at 0";
  EXPECT_EQ(topPath(), QStringLiteral("/order-preview"));
  screenshot(window.get(), "handheld_preview_totals");
}

}  // namespace
