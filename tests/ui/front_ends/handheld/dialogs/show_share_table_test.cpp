// The shared-table dialog of the hand-held floor, opened by a tap on a table with several
// parties or orders, against the fake store server.
#include "ui/front_ends/handheld/dialogs/show_share_table.h"

#include "ui/front_ends/handheld/handheld_test_base.h"
#include "ui/front_ends/handheld/pages/dine_in_page/dine_in_page.h"
#include "ui/front_ends/handheld/pages/home_page/home_page.h"
#include "ui/front_ends/handheld/pages/order_preview_page/order_preview.h"
#include "ui/front_ends/handheld/widgets/enter_guest_number/enter_guest_number.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "ui/shared_widgets/table_dialogs/combine_party_view.h"
#include "ui/shared_widgets/table_dialogs/select_new_table_view.h"

using handpos::ShareTableOrderTile;
using handpos::ShowShareTable;

namespace {

Json shareOrder(const char* id, const char* status, std::optional<const char*> number = "N-1") {
  Json order = {{"orderID", id}, {"orderStatus", status}, {"partySize", 3}, {"staffName", "Sam"}, {"amountDue", 8.25}};
  if (number) order["orderNum"] = *number;
  return order;
}

Json shareParty(const char* id, Json orders, const char* table = "T1") {
  return {{"id", id}, {"name", table}, {"tables", Json::array({table})}, {"createdBy", "Sam"}, {"partySize", 3},
          {"amountDue", 8.25}, {"orders", std::move(orders)}};
}

class HandposShareTableTest : public HandheldTest {
 protected:
  // Signed in as the manager, the floor open, table T1 tapped.
  ShowShareTable* openTable(const Json& parties) {
    server->reply("GET", "/v2/party/table/T1", FakeReply::json(parties));
    storeDemoBranch();
    openHandheld({720, 1280});
    if (!waitForPage("/passcode")) return nullptr;
    enterPasscode("1234");
    if (!waitForPage("/main")) return nullptr;
    tap(page<handpos::HomePage>(), "HomePageDineIn");
    if (!waitForPage("/dine-in")) return nullptr;
    QTest::mouseClick(page<handpos::DineInPage>()->findChild<QWidget*>("DineInTable_T1"), Qt::LeftButton);
    if (!waitFor([&] { return dialog<ShowShareTable>() != nullptr; })) return nullptr;
    return dialog<ShowShareTable>();
  }
  template <class Dialog>
  Dialog* dialog() const {
    return nav()->top() ? qobject_cast<Dialog*>(nav()->top()->widget()) : nullptr;
  }
  int floorLoads() const { return int(server->requests("GET", "/api/floor/fs-main").size()); }
};

TEST_F(HandposShareTableTest, EachPartyHasItsCardAndItsTilesAndATileOpensThatOrder) {
  const Json parties = Json::array({shareParty("p1", Json::array({shareOrder("o1", "sent"), shareOrder("o2", "paid", std::nullopt)})),
                                    shareParty("p2", Json::array({shareOrder("o3", "check")})),
                                    shareParty("p3", Json::array({shareOrder("o4", "seated")}))});
  server->putOrder(FakeStoreServer::newOrder("o2"));
  ShowShareTable* share = openTable(parties);
  ASSERT_NE(share, nullptr);
  for (int i = 0; i < 3; ++i) {
    auto* title = share->findChild<QLabel*>(QStringLiteral("ShareTablePartyTitle%1").arg(i));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Party %1").arg(i + 1));
  }
  auto* tile = share->findChild<ShareTableOrderTile*>("ShareTableOrder_o2");
  ASSERT_NE(tile, nullptr);
  const QStringList lines = ShareTableOrderTile::linesOf(tile->order());
  EXPECT_EQ(lines.value(0), QStringLiteral("# 0000 (3)"));  // no number of its own
  EXPECT_EQ(lines.value(2), QStringLiteral("Sam"));
  EXPECT_EQ(lines.value(3), QStringLiteral("$8.25"));
  screenshot(window.get(), "handheld_share_table");

  QTest::mouseClick(tile, Qt::LeftButton);
  ASSERT_TRUE(waitForPage("/order-preview"));
  EXPECT_EQ(nav()->topPage()->widget()->property("orderId").toString(), QStringLiteral("o2"));
}

TEST_F(HandposShareTableTest, ClearingAPartyAsksFirstUnlessEveryOrderIsPaidAndClearsThatParty) {
  server->reply("POST", "/v2/party/clear", FakeReply::json(true));
  server->reply("POST", "/v2/party/bar/clear", FakeReply::json(true));
  // The order service last held a bar order of another table: clearing this table's party still
  // clears this party, on the dine-in floor.
  Json bar = FakeStoreServer::newOrder("bar-9");
  bar["orderType"] = "bar";
  TakingOrder::read()->updateState(Order::fromJson(bar));
  OrderService::read()->setState(Order::fromJson(bar));
  const Json parties = Json::array({shareParty("p1", Json::array({shareOrder("o1", "sent")})),
                                    shareParty("p2", Json::array({shareOrder("o2", "paid"), shareOrder("o3", "paid")}))});
  ShowShareTable* share = openTable(parties);
  ASSERT_NE(share, nullptr);

  // A party with an unpaid order asks; "No" changes nothing.
  tap(share, "ShareTableClearParty0");
  ASSERT_TRUE(waitFor([&] { return dialog<ConfirmDialog>() != nullptr; }));
  tap(dialog<ConfirmDialog>(), "ConfirmDialogNo");
  ASSERT_TRUE(waitFor([&] { return dialog<ShowShareTable>() == share; }));
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/v2/party/clear").isEmpty());

  // "Yes" clears that party; the dialog closes and the floor reloads.
  const int loads = floorLoads();
  tap(share, "ShareTableClearParty0");
  ASSERT_TRUE(waitFor([&] { return dialog<ConfirmDialog>() != nullptr; }));
  tap(dialog<ConfirmDialog>(), "ConfirmDialogYes");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/clear"));
  EXPECT_EQ(server->last("POST", "/v2/party/clear")->query("party_id"), QStringLiteral("p1"));
  EXPECT_TRUE(server->requests("POST", "/v2/party/bar/clear").isEmpty());
  ASSERT_TRUE(waitFor([&] { return dialog<ShowShareTable>() == nullptr && topPath() == QStringLiteral("/dine-in"); }));
  EXPECT_TRUE(waitFor([&] { return floorLoads() == loads + 1; }));

  // A party whose orders are all paid is cleared without a question.
  server->clearRequests();
  QTest::mouseClick(page<handpos::DineInPage>()->findChild<QWidget*>("DineInTable_T1"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return dialog<ShowShareTable>() != nullptr; }));
  tap(dialog<ShowShareTable>(), "ShareTableClearParty1");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/clear"));
  EXPECT_EQ(server->last("POST", "/v2/party/clear")->query("party_id"), QStringLiteral("p2"));
  EXPECT_EQ(dialog<ConfirmDialog>(), nullptr);
}

TEST_F(HandposShareTableTest, ARefusedClearSaysSoAndKeepsTheDialog) {
  server->reply("POST", "/v2/party/clear", FakeReply::text("The party has open orders", 400));
  const Json parties = Json::array({shareParty("p1", Json::array({shareOrder("o1", "paid")})),
                                    shareParty("p2", Json::array({shareOrder("o2", "paid")}))});
  ShowShareTable* share = openTable(parties);
  ASSERT_NE(share, nullptr);
  tap(share, "ShareTableClearParty0");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/clear"));
  ASSERT_TRUE(waitFor([&] { return nav()->top()->name() == QStringLiteral("FailedAlert"); }));
  nav()->pop();
  EXPECT_TRUE(waitFor([&] { return dialog<ShowShareTable>() == share; }));
}

TEST_F(HandposShareTableTest, SwitchingAPartyMovesItOnTheDineInFloor) {
  server->reply("GET", "/api/floor/tables", FakeReply::json(Json::array({"T1", "T2", "T3"})));
  server->reply("POST", "/v2/party/table", FakeReply::json(true));
  server->reply("POST", "/v2/party/bar", FakeReply::json(true));
  Json bar = FakeStoreServer::newOrder("bar-9");
  bar["orderType"] = "bar";
  TakingOrder::read()->updateState(Order::fromJson(bar));
  const Json parties = Json::array({shareParty("p1", Json::array({shareOrder("o1", "sent")})),
                                    shareParty("p2", Json::array({shareOrder("o2", "sent")}))});
  ShowShareTable* share = openTable(parties);
  ASSERT_NE(share, nullptr);
  tap(share, "ShareTableSwitchTable1");
  ASSERT_TRUE(waitFor([&] {
    auto* view = dialog<SelectNewTableView>();
    return view && view->isLoaded();
  }));
  EXPECT_EQ(dialog<SelectNewTableView>()->tables(), (QList<QString>{"T2", "T3"}));
  // Closed without a move: the shared-table dialog stays.
  nav()->pop();
  ASSERT_TRUE(waitFor([&] { return dialog<ShowShareTable>() == share; }));
  tap(share, "ShareTableSwitchTable1");
  ASSERT_TRUE(waitFor([&] {
    auto* view = dialog<SelectNewTableView>();
    return view && view->isLoaded();
  }));
  tap(dialog<SelectNewTableView>(), "SelectNewTableButton_T3");
  tap(dialog<SelectNewTableView>(), "SelectNewTableDoneButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/table"));
  EXPECT_EQ(server->last("POST", "/v2/party/table")->json(), Json({{"partyId", "p2"}, {"tableName", "T3"}}));
  EXPECT_TRUE(server->requests("POST", "/v2/party/bar").isEmpty());
  ASSERT_TRUE(waitFor([&] { return dialog<ShowShareTable>() == nullptr && topPath() == QStringLiteral("/dine-in"); }));
}

TEST_F(HandposShareTableTest, CombiningPartiesOffersTheOthersAndARefusalKeepsTheView) {
  const Json p1 = shareParty("p1", Json::array({shareOrder("o1", "sent")}));
  const Json p2 = shareParty("p2", Json::array({shareOrder("o2", "sent")}), "T4");
  server->reply("GET", "/v2/party", FakeReply::json(Json::array({p1, p2})));
  server->replyOnce("POST", "/v2/party/combine", FakeReply::text("Cannot combine", 400));
  server->reply("POST", "/v2/party/combine", FakeReply::json(true));
  ShowShareTable* share = openTable(Json::array({p1, shareParty("p5", Json::array({shareOrder("o5", "sent")}))}));
  ASSERT_NE(share, nullptr);
  tap(share, "ShareTableCombineParty0");
  ASSERT_TRUE(waitFor([&] {
    auto* view = dialog<CombinePartyView>();
    return view && view->isLoaded();
  }));
  auto* view = dialog<CombinePartyView>();
  ASSERT_EQ(view->parties().size(), 1);
  EXPECT_EQ(view->parties().first().id, QStringLiteral("p2"));
  // Done with nothing chosen closes as a cancel: nothing is sent and the table stays on screen.
  tap(view, "CombinePartyDoneButton");
  ASSERT_TRUE(waitFor([&] { return dialog<CombinePartyView>() == nullptr; }));
  settle(200);
  EXPECT_TRUE(server->requests("POST", "/v2/party/combine").isEmpty());
  EXPECT_NE(dialog<ShowShareTable>(), nullptr);
  tap(share, "ShareTableCombineParty0");
  ASSERT_TRUE(waitFor([&] {
    auto* again = dialog<CombinePartyView>();
    return again && again->isLoaded();
  }));
  view = dialog<CombinePartyView>();
  tap(view, "CombinePartyButton_p2");
  screenshot(window.get(), "handheld_combine_party");
  tap(view, "CombinePartyDoneButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/combine"));
  ASSERT_TRUE(waitFor([&] { return nav()->top()->name() == QStringLiteral("FailedAlert"); }));
  nav()->pop();
  ASSERT_TRUE(waitFor([&] { return dialog<CombinePartyView>() == view; }));
  tap(view, "CombinePartyDoneButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/combine", 2));
  EXPECT_EQ(server->last("POST", "/v2/party/combine")->json(),
            Json({{"mainParty", "p1"}, {"combiningParties", Json::array({"p2"})}}));
  ASSERT_TRUE(waitFor([&] { return dialog<ShowShareTable>() == nullptr && topPath() == QStringLiteral("/dine-in"); }));
}

TEST_F(HandposShareTableTest, AddPartyAsksTheGuestsAndStartsANewOrderOnTheTable) {
  ShowShareTable* share = openTable(Json::array({shareParty("p1", Json::array({shareOrder("o1", "sent"), shareOrder("o2", "sent")}))}));
  ASSERT_NE(share, nullptr);
  tap(share, "ShareTableAddParty");
  ASSERT_TRUE(waitFor([&] { return nav()->top() && nav()->top()->name() == QStringLiteral("EnterGuestNumber"); }));
  auto* sheet = qobject_cast<EnterGuestNumber*>(nav()->top()->widget());
  ASSERT_NE(sheet, nullptr);
  tap(sheet, "PinpadNumber-2");
  tap(sheet, "EnterGuestNumberConfirm");
  ASSERT_TRUE(waitForPage("/takingOrder"));
  const auto created = server->last("POST", "/api/order");
  ASSERT_TRUE(created.has_value());
  EXPECT_EQ(created->query("table_name"), QStringLiteral("T1"));
  EXPECT_EQ(created->query("guests"), QStringLiteral("2"));
}

}  // namespace
