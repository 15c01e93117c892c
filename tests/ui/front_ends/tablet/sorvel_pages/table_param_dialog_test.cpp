// The table-parameter dialog over the branded menu by taps: the staff gate of each mode, a
// table switch (chooser, the party's new table at the store, the dialog closed) and a guest
// count change behind a passcode (back to the menu, the party size asked, sent to the store).
#include "ui/front_ends/tablet/widgets/table_param_dialog/table_param_dialog.h"

#include "ui/front_ends/tablet/sorvel_pages/vq_test_base.h"
#include "ui/front_ends/tablet/pages/tables_thumbnail_page/tables_thumbnail_page.h"
#include "ui/front_ends/tablet/widgets/tablet_order_guest_input/tablet_order_guest_input.h"

namespace {

// Opens the dialog through openDialog, which leaves o-1 locked at T1 and hands back the dialog
// once it is on top of the stack. A test that opens it more than once ends each round with
// window.reset(), so the next round begins from the home page again. `menu` is a QPointer, so it
// turns null by itself when that page is destroyed.
class TableParamDialogTest : public VqTest {
 protected:
  // The branded menu with dine-in order o-1 at T1 locked on it, and the dialog over it.
  tablet::TableParamDialog* openDialog(const TabletOrderSetting& s) {
    setSetting(s);
    openHome();
    setSetting(s);  // the start sequence kept it; the staff member asked for is signed in
    Json order = FakeStoreServer::newOrder("o-1");
    order["orderType"] = "dinein";
    order["tableName"] = "T1";
    server->putOrder(order);
    EXPECT_TRUE(runTask(TakingOrder::read()->subscribeToOrder("o-1")));
    nav()->pushRoute(RouteSettings::named("/vq-menu"));
    EXPECT_TRUE(waitForPage("VQTabletOrderMenuRoute"));
    // Taken while the menu is still the top page, because this widget becomes the dialog's parent.
    menu = nav()->topPage()->widget();
    auto* dialog = new tablet::TableParamDialog(menu);
    nav()->pushDialog(dialog, DialogOptions().named("TableParamDialog"));
    // A tap sent before the dialog is on top could reach the wrong route, so the helper returns
    // only after the navigator reports its name.
    EXPECT_TRUE(waitFor([&] { return Navigator::isNamed(nav()->top(), "TableParamDialog"); }));
    return dialog;
  }
  static TabletOrderSetting mode(const char* name, std::optional<qint64> staffId, bool protection) {
    TabletOrderSetting s;
    s.mode = QString::fromLatin1(name);
    s.staffId = staffId;
    s.passwordProtection = protection;
    return s;
  }
  // An empty stack gives an empty name, so a comparison fails with a readable message instead of
  // reading through null.
  QString top() const { return nav()->top() ? nav()->top()->name() : QString(); }
  QPointer<QWidget> menu;
};

// Five settings times two buttons make ten separate openings, and the tap's outcome is read from
// the name of the route that ends up on top.
TEST_F(TableParamDialogTest, EachButtonRunsAtOnceAsksAPasscodeOrDoesNothingByTheMode) {
  const struct {
    const char* name;
    TabletOrderSetting setting;
    // Null means that the action runs at once. The expected route then depends on the button:
    // TablesThumbnailRoute for the switch, UpdateNumOfGuest for the guest count.
    const char* opens;  // for either button
  } rows[] = {
      {"digital menu", mode("digitalMenu", 22, false), "TableParamDialog"},
      {"staff with the rights", mode("staffOrder", 22, false), nullptr},
      {"staff without them", mode("staffOrder", 23, false), "PasscodeRoute"},
      {"staff, protected", mode("staffOrder", 22, true), "PasscodeRoute"},
      {"guest tablet", mode("useTableSide", 22, false), "PasscodeRoute"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    for (const char* button : {"TableParamDialogSwitchTable", "TableParamDialogUpdateGuest"}) {
      SCOPED_TRACE(button);
      auto* dialog = openDialog(row.setting);
      tap(dialog, button);
      // In the digital menu the expected name is already on top before the tap, so the wait below
      // would pass at once. The pause gives a wrongly opened route time to appear.
      QTest::qWait(100);
      const bool isSwitch = QString(button) == "TableParamDialogSwitchTable";
      const QString expected = row.opens ? QString::fromLatin1(row.opens)
                               : isSwitch ? QStringLiteral("TablesThumbnailRoute")
                                          : QStringLiteral("UpdateNumOfGuest");
      EXPECT_TRUE(waitFor([&] { return top() == expected; })) << top().toStdString();
      window.reset();
    }
  }
}

TEST_F(TableParamDialogTest, ASwitchMovesThePartyToTheChosenTableAndClosingTheChooserMovesNothing) {
  // The party id in this answer is what the table request must carry: "p1" comes back as partyId
  // in the body checked below.
  server->reply("GET", "/v2/order/party/o-1", FakeReply::json({{"id", "p1"}, {"name", "p1"}, {"orders", Json::array()}}));
  server->reply("POST", "/v2/party/table", FakeReply::json(Json::object()));
  server->reply("GET", "/api/floor/fs-main", FakeReply::json({{"tableList", Json::array()}}));
  // The closed chooser goes first, while the order is still at T1. Requests are cleared in each
  // round, so the count of one in the second round covers that round's move alone.
  for (const bool choose : {false, true}) {
    SCOPED_TRACE(choose ? "a table chosen" : "the chooser closed");
    server->clearRequests();
    auto* dialog = openDialog(mode("staffOrder", 22, false));
    tap(dialog, "TableParamDialogSwitchTable");
    ASSERT_TRUE(waitForPage("TablesThumbnailRoute"));
    auto* chooser = page<tablet::TablesThumbnailPage>();
    if (choose) {
      QWidget* t2 = nullptr;
      // The table's widget may be built after the page is shown, so the search is repeated and its
      // result kept in t2 for the touch.
      ASSERT_TRUE(waitFor([&] { return (t2 = chooser->findChild<QWidget*>("TablesThumbnailPageTable_T2")) != nullptr; }));
      touch(t2);
      ASSERT_TRUE(waitFor([&] { return TakingOrder::read()->state()->tableName == "T2"; }));
      const QList<FakeRequest> moved = server->requests("POST", "/v2/party/table");
      ASSERT_EQ(moved.size(), 1);
      EXPECT_EQ(moved[0].json()["partyId"], "p1");
      EXPECT_EQ(moved[0].json()["tableName"], "T2");
      // The move has to reach the tablet's own setting as well as the order, or the two would name
      // different tables.
      ASSERT_TRUE(setting().selectedTableSection);
      EXPECT_EQ(setting().selectedTableSection->name, "T2");
    } else {
      tap(chooser, "LandscapeModeSimpleHeaderBack");
    }
    ASSERT_TRUE(waitFor([&] { return top() == "VQTabletOrderMenuRoute"; })) << "the dialog closes either way";
    if (!choose) {
      // Checked after the dialog has closed, so a request sent on the way out would be counted
      // too.
      EXPECT_TRUE(server->requests("POST", "/v2/party/table").isEmpty());
      EXPECT_EQ(TakingOrder::read()->state()->tableName, "T1");
    }
    window.reset();
  }
}

TEST_F(TableParamDialogTest, AGuestCountChangeBehindAPasscodeReturnsToTheMenuAndSendsTheNewCount) {
  // The reply carries the six guests itself; the test later waits for the held order to show that
  // number.
  Json answer = FakeStoreServer::newOrder("o-1");
  answer["orderType"] = "dinein";
  answer["numOfGuest"] = 6;
  server->reply("POST", "/api/order/guests", FakeReply::json(answer));
  auto* dialog = openDialog(mode("useTableSide", 22, false));
  tap(dialog, "TableParamDialogUpdateGuest");
  ASSERT_TRUE(waitForPage("PasscodeRoute"));
  typeCode("3456");  // Casey may not change the guest count
  EXPECT_EQ(top(), "PasscodeRoute");
  EXPECT_EQ(toast(), i18n("wrongPasscode"));
  // The refused code left the passcode page open, so the second code goes into the same page.
  typeCode("2345");
  tablet::UpdateNumOfGuest* sizes = nullptr;
  ASSERT_TRUE(waitFor([&] { return (sizes = shown<tablet::UpdateNumOfGuest>("UpdateNumOfGuest")) != nullptr; }));
  // Searches the whole stack, not just its top: a passcode page or dialog left underneath the
  // party-size input would come back into view after the confirmation.
  EXPECT_EQ(stackNames().filter("PasscodeRoute").size(), 0);
  EXPECT_EQ(stackNames().filter("TableParamDialog").size(), 0);
  screenshot(window.get(), "vq_table_param_guests");
  tap(sizes, "TabletOrderGuestInputTile-6");
  tap(sizes, "TabletOrderGuestInputConfirm");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/guests"));
  // The count travels in the query string, so it is compared as text.
  EXPECT_EQ(server->requests("POST", "/api/order/guests").first().query("guests"), "6");
  ASSERT_TRUE(waitFor([&] { return TakingOrder::read()->state()->numOfGuest == 6; }));
  EXPECT_EQ(top(), "VQTabletOrderMenuRoute");
}

}  // namespace
