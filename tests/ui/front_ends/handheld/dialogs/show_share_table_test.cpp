// The shared-table dialog of the hand-held floor, opened by a tap on a table with several
// parties or orders, against the local store server: the parties and orders at the table are
// those made there by another terminal, and every clear, move and combine is checked in what the
// store keeps.
#include "ui/front_ends/handheld/dialogs/show_share_table.h"

#include "ui/front_ends/handheld/pages/floor_store_test_support.h"
#include "ui/front_ends/handheld/pages/order_preview_page/order_preview.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "ui/shared_widgets/table_dialogs/combine_party_view.h"
#include "ui/shared_widgets/table_dialogs/select_new_table_view.h"
#include "utils/math_utils.h"

using handpos::ShareTableOrderTile;
using handpos::ShowShareTable;

namespace {

class HandposShareTableTest : public HandposDineInStoreTest {
 protected:
  // Signed in as the manager, the floor open, table T1 tapped.
  ShowShareTable* openTable() {
    handpos::DineInPage* dineIn = openDineIn();
    if (!dineIn || !table(dineIn, "T1")) return nullptr;
    QTest::mouseClick(table(dineIn, "T1"), Qt::LeftButton);
    if (!waitFor([&] { return dialog<ShowShareTable>() != nullptr; })) return nullptr;
    return dialog<ShowShareTable>();
  }
  template <class Dialog>
  Dialog* dialog() const {
    return nav()->top() ? qobject_cast<Dialog*>(nav()->top()->widget()) : nullptr;
  }
  int floorLoads() const { return int(local->requests("GET", "/api/floor/fs-main").size()); }
  // The store's party that holds the order `orderId` (empty when none does), and its entry for
  // that order.
  QString partyOf(const QString& orderId) const { return QString::fromStdString(entryOf(orderId).value("partyID", std::string())); }
  Json entryOf(const QString& orderId) const {
    const store_server_test::Answer all = local->call("GET", "/v2/party", QByteArray(), QStringLiteral("pos-9"));
    if (all.status != 200) return Json::object();
    for (const Json& party : all.json())
      for (const Json& o : party["orders"])
        if (o.value("orderID", std::string()) == orderId.toStdString()) return o;
    return Json::object();
  }
  // The parties of `others` joined to the party of `main` at another terminal.
  void combine(const QString& main, const QStringList& others) {
    Json from = Json::array();
    for (const QString& o : others) from.push_back(partyOf(o).toStdString());
    const store_server_test::Answer a = local->call(
        "POST", "/v2/party/combine", Json{{"mainParty", partyOf(main).toStdString()}, {"combiningParties", from}}, QStringLiteral("pos-2"));
    ASSERT_EQ(a.status, 200) << a.text().toStdString();
  }
  // The hand-held last held a bar order (made at the store as this terminal makes one): what the
  // dialog does is still done on the dine-in floor.
  void lastHeldABarOrder() {
    const store_server_test::Answer made = local->call("POST", "/api/order?order_type=bar&staff=Manager&guests=1", QByteArray(), kDevice);
    ASSERT_EQ(made.status, 200) << made.text().toStdString();
    ASSERT_EQ(local->call("GET", "/api/order/unlock", QByteArray(), kDevice).status, 200);
    TakingOrder::read()->updateState(Order::fromJson(made.json()));
    OrderService::read()->setState(Order::fromJson(made.json()));
  }
  static inline const QString kDevice = QStringLiteral("pos-1");
};

// Each party has its card and each order its tile, which reads as the store's entry for it; a
// tile opens that order's preview.
TEST_F(HandposShareTableTest, EachPartyHasItsCardAndItsTilesAndATileOpensThatOrder) {
  const QString sent = tableOrder("T1", true, false), paid = tableOrder("T1", true, true);
  ASSERT_NO_FATAL_FAILURE(combine(sent, {paid}));
  tableOrder("T1", true, false, true);  // the check asked for
  tableOrder("T1", false, false);       // seated
  ASSERT_EQ(partiesAt("T1").size(), 3u) << partiesAt("T1").dump();
  const Json entry = entryOf(paid);
  ShowShareTable* share = openTable();
  ASSERT_NE(share, nullptr);
  for (int i = 0; i < 3; ++i) {
    auto* title = share->findChild<QLabel*>(QStringLiteral("ShareTablePartyTitle%1").arg(i));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Party %1").arg(i + 1));
  }
  auto* tile = share->findChild<ShareTableOrderTile*>("ShareTableOrder_" + paid);
  ASSERT_NE(tile, nullptr);
  const QStringList lines = ShareTableOrderTile::linesOf(tile->order());
  EXPECT_EQ(lines.value(0), QStringLiteral("# %1 (2)").arg(QString::fromStdString(entry.value("orderNum", std::string()))));
  EXPECT_EQ(lines.value(2), QStringLiteral("Sam"));
  EXPECT_EQ(lines.value(3), MathUtils::currencyFormat(entry.value("amountDue", -1.0)));
  EXPECT_EQ(lines.value(3), MathUtils::currencyFormat(0)) << "paid: nothing due";
  screenshot(window.get(), "handheld_share_table");

  QTest::mouseClick(tile, Qt::LeftButton);
  ASSERT_TRUE(waitForPage("/order-preview"));
  EXPECT_EQ(nav()->topPage()->widget()->property("orderId").toString(), paid);
}

// Clearing a party with an order not paid asks first; "No" leaves the store's parties as they
// are, "Yes" clears that party (on the dine-in floor, though a bar order was held last) and the
// floor reloads; a party whose orders are all paid is cleared without a question.
TEST_F(HandposShareTableTest, ClearingAPartyAsksFirstUnlessEveryOrderIsPaidAndClearsThatParty) {
  ASSERT_NO_FATAL_FAILURE(lastHeldABarOrder());
  const QString open = tableOrder("T1", true, false);
  const QString paid = tableOrder("T1", true, true), alsoPaid = tableOrder("T1", true, true);
  ASSERT_NO_FATAL_FAILURE(combine(paid, {alsoPaid}));
  const QString openParty = partyOf(open), paidParty = partyOf(paid);
  ShowShareTable* share = openTable();
  ASSERT_NE(share, nullptr);

  tap(share, "ShareTableClearParty0");
  ASSERT_TRUE(waitFor([&] { return dialog<ConfirmDialog>() != nullptr; }));
  tap(dialog<ConfirmDialog>(), "ConfirmDialogNo");
  ASSERT_TRUE(waitFor([&] { return dialog<ShowShareTable>() == share; }));
  settle(100);
  EXPECT_TRUE(local->requests("POST", "/v2/party/clear").isEmpty());
  EXPECT_EQ(partiesAt("T1").size(), 2u);

  const int loads = floorLoads();
  tap(share, "ShareTableClearParty0");
  ASSERT_TRUE(waitFor([&] { return dialog<ConfirmDialog>() != nullptr; }));
  tap(dialog<ConfirmDialog>(), "ConfirmDialogYes");
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/party/clear"));
  EXPECT_EQ(local->last("POST", "/v2/party/clear")->queryValue("party_id").value_or(""), openParty);
  EXPECT_TRUE(local->requests("POST", "/v2/party/bar/clear").isEmpty());
  ASSERT_TRUE(waitFor([&] { return dialog<ShowShareTable>() == nullptr && topPath() == QStringLiteral("/dine-in"); }));
  EXPECT_TRUE(waitFor([&] { return floorLoads() == loads + 1; }));
  ASSERT_EQ(partiesAt("T1").size(), 1u) << partiesAt("T1").dump();
  EXPECT_EQ(partiesAt("T1")[0]["id"], paidParty.toStdString());

  // The paid party alone is left, with its two orders: the table shares again, and the clear
  // asks nothing.
  local->faults().clearRequests();
  QTest::mouseClick(page<handpos::DineInPage>()->findChild<QWidget*>("DineInTable_T1"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return dialog<ShowShareTable>() != nullptr; }));
  tap(dialog<ShowShareTable>(), "ShareTableClearParty0");
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/party/clear"));
  EXPECT_EQ(local->last("POST", "/v2/party/clear")->queryValue("party_id").value_or(""), paidParty);
  EXPECT_EQ(dialog<ConfirmDialog>(), nullptr);
  EXPECT_TRUE(waitFor([&] { return partiesAt("T1").empty(); })) << partiesAt("T1").dump();
}

// A clear the store refuses is said, keeps the dialog and leaves the party.
TEST_F(HandposShareTableTest, ARefusedClearSaysSoAndKeepsTheDialog) {
  tableOrder("T1", true, true);
  tableOrder("T1", true, true);
  local->faults().refuseNext("POST", "/v2/party/clear", 400, QStringLiteral("The party has open orders"));
  ShowShareTable* share = openTable();
  ASSERT_NE(share, nullptr);
  tap(share, "ShareTableClearParty0");
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/party/clear"));
  ASSERT_TRUE(waitFor([&] { return nav()->top()->name() == QStringLiteral("FailedAlert"); }));
  nav()->pop();
  EXPECT_TRUE(waitFor([&] { return dialog<ShowShareTable>() == share; }));
  EXPECT_EQ(partiesAt("T1").size(), 2u);
}

// Switch table offers the store's free tables (never this one); closed, nothing moves; a table
// chosen moves that party there on the dine-in floor.
TEST_F(HandposShareTableTest, SwitchingAPartyMovesItOnTheDineInFloor) {
  ASSERT_NO_FATAL_FAILURE(lastHeldABarOrder());
  tableOrder("T1", true, false);
  const QString moved = tableOrder("T1", true, false);
  ShowShareTable* share = openTable();
  ASSERT_NE(share, nullptr);
  tap(share, "ShareTableSwitchTable1");
  ASSERT_TRUE(waitFor([&] {
    auto* view = dialog<SelectNewTableView>();
    return view && view->isLoaded();
  }));
  const QList<QString> offered = dialog<SelectNewTableView>()->tables();
  EXPECT_TRUE(offered.contains("T3")) << QStringList(offered).join(", ").toStdString();
  EXPECT_FALSE(offered.contains("T1"));
  nav()->pop();
  ASSERT_TRUE(waitFor([&] { return dialog<ShowShareTable>() == share; }));
  EXPECT_TRUE(local->requests("POST", "/v2/party/table").isEmpty());
  tap(share, "ShareTableSwitchTable1");
  ASSERT_TRUE(waitFor([&] {
    auto* view = dialog<SelectNewTableView>();
    return view && view->isLoaded();
  }));
  tap(dialog<SelectNewTableView>(), "SelectNewTableButton_T3");
  tap(dialog<SelectNewTableView>(), "SelectNewTableDoneButton");
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/party/table"));
  EXPECT_TRUE(local->requests("POST", "/v2/party/bar").isEmpty());
  ASSERT_TRUE(waitFor([&] { return dialog<ShowShareTable>() == nullptr && topPath() == QStringLiteral("/dine-in"); }));
  ASSERT_EQ(partiesAt("T3").size(), 1u) << partiesAt("T3").dump();
  EXPECT_EQ(partiesAt("T3")[0]["orders"][0]["orderID"], moved.toStdString());
  EXPECT_EQ(partiesAt("T1").size(), 1u);
}

// Combine offers the other parties of the floor; Done with none chosen is a cancel; a refusal
// of the store is said and keeps the view; then the party at another table joins this one.
TEST_F(HandposShareTableTest, CombiningPartiesOffersTheOthersAndARefusalKeepsTheView) {
  const QString here = tableOrder("T1", true, false);
  tableOrder("T1", true, false);
  const QString there = tableOrder("T4", true, false);
  const QString hereParty = partyOf(here), thereParty = partyOf(there);
  local->faults().refuseNext("POST", "/v2/party/combine", 400, QStringLiteral("Cannot combine"));
  ShowShareTable* share = openTable();
  ASSERT_NE(share, nullptr);
  tap(share, "ShareTableCombineParty0");
  ASSERT_TRUE(waitFor([&] {
    auto* view = dialog<CombinePartyView>();
    return view && view->isLoaded();
  }));
  auto* view = dialog<CombinePartyView>();
  QStringList offered;
  for (const Party& p : view->parties()) offered << p.id.value_or(QString());
  EXPECT_TRUE(offered.contains(thereParty)) << offered.join(", ").toStdString();
  EXPECT_FALSE(offered.contains(hereParty)) << "never the party itself";
  tap(view, "CombinePartyDoneButton");
  ASSERT_TRUE(waitFor([&] { return dialog<CombinePartyView>() == nullptr; }));
  settle(200);
  EXPECT_TRUE(local->requests("POST", "/v2/party/combine").isEmpty());
  EXPECT_NE(dialog<ShowShareTable>(), nullptr);
  tap(share, "ShareTableCombineParty0");
  ASSERT_TRUE(waitFor([&] {
    auto* again = dialog<CombinePartyView>();
    return again && again->isLoaded();
  }));
  view = dialog<CombinePartyView>();
  tap(view, "CombinePartyButton_" + thereParty);
  screenshot(window.get(), "handheld_combine_party");
  tap(view, "CombinePartyDoneButton");
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/party/combine"));
  ASSERT_TRUE(waitFor([&] { return nav()->top()->name() == QStringLiteral("FailedAlert"); }));
  nav()->pop();
  ASSERT_TRUE(waitFor([&] { return dialog<CombinePartyView>() == view; }));
  EXPECT_EQ(partyOf(there), thereParty) << "the refused combine moved nothing";
  tap(view, "CombinePartyDoneButton");
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/party/combine", 2));
  ASSERT_TRUE(waitFor([&] { return dialog<ShowShareTable>() == nullptr && topPath() == QStringLiteral("/dine-in"); }));
  EXPECT_EQ(partyOf(there), hereParty) << "the other table's order is in this party now";
}

// Add party asks the guests and starts a new order of that many at the table, held by the
// hand-held.
TEST_F(HandposShareTableTest, AddPartyAsksTheGuestsAndStartsANewOrderOnTheTable) {
  const QString first = tableOrder("T1", true, false), second = tableOrder("T1", true, false);
  ASSERT_NO_FATAL_FAILURE(combine(first, {second}));
  ShowShareTable* share = openTable();
  ASSERT_NE(share, nullptr);
  tap(share, "ShareTableAddParty");
  ASSERT_TRUE(waitFor([&] { return nav()->top() && nav()->top()->name() == QStringLiteral("EnterGuestNumber"); }));
  auto* sheet = qobject_cast<EnterGuestNumber*>(nav()->top()->widget());
  ASSERT_NE(sheet, nullptr);
  tap(sheet, "PinpadNumber-2");
  tap(sheet, "EnterGuestNumberConfirm");
  ASSERT_TRUE(waitForPage("/takingOrder"));
  const QString made = local->lockedOrderId(kDevice);
  ASSERT_FALSE(made.isEmpty());
  const Json order = *local->order(made);
  EXPECT_EQ(order["tableName"], "T1");
  EXPECT_EQ(order["numOfGuest"], 2);
  EXPECT_EQ(ordersAt("T1").size(), 3);
}

}  // namespace
