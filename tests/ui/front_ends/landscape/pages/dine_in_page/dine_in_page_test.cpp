/*
 * Drives the dine-in page from the home page on, against a scripted store server, and judges it by
 * the dialogs that open, the route path and the requests the server recorded. A table tap goes
 * through a settling time, the passcode pad if it is needed, and a party lookup whose answer leads
 * to the guest count, the order preview or the share-table view. Other tests cover what arrives
 * from outside or out of turn: floor events, late answers and a new theme. An answer has to be
 * registered before the request that needs it, and the recorded requests are cleared where a check
 * concerns only later ones.
 */
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_page_test_support.h"

#include "services/theme_service/theme_utils.h"

TEST_F(DineInPageTest, TheFloorShowsEveryTableStateAndATapOnAFreeTableSeatsANewOrder) {
  ASSERT_TRUE(openFloor());
  EXPECT_TRUE(server->waitForRequests("GET", "/api/floor/fs-main"));
  // Two dine-in sections: the section bar is there, with the shown one first.
  EXPECT_NE(page()->findChild<QWidget*>("FloorSectionButton_fs-main"), nullptr);
  EXPECT_NE(page()->findChild<QWidget*>("FloorSectionButton_fs-patio"), nullptr);
  EXPECT_EQ(page()->findChild<QWidget*>("FloorSectionButton_fs-bar"), nullptr) << "bar sections are the bar page's";
  auto* t1 = page()->findChild<landscape::FloorTable*>("TableButton_T1");
  ASSERT_NE(t1, nullptr);
  // _floorMain gives the first table 0 + 2 = 2 guests and the customer Ana, hence the "(2)" after
  // the name.
  EXPECT_EQ(t1->lines(), (QStringList{"Ana", "T1 (2)"})) << "no switch is on: name and guests only";
  EXPECT_EQ(t1->boxColor(), QColor(0xFF, 0xE6, 0x00));
  // _floorMain sets hasQROrder on the seventh table only, which is why B1 has the badge and T2 has
  // none.
  EXPECT_NE(page()->findChild<QWidget*>("TableQRBadge_B1"), nullptr) << "a seated table with a QR order";
  EXPECT_EQ(page()->findChild<QWidget*>("TableQRBadge_T2"), nullptr);
  screenshot(window.get(), "dine_in_floor_states");

  // T6 is free: the passcode signs the manager in, no party sits there, 3 guests open a stay
  // order.
  EXPECT_FALSE(signedIn());
  // An empty list means that no party sits at the table, which leads to the guest count instead of
  // a preview.
  server->reply("GET", "/v2/party/table/T6", FakeReply::json(Json::array()));
  tapTable("T6");
  enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] { return signedIn() && signedIn()->nickName == "Manager"; }));
  enterNumber("3");
  ASSERT_TRUE(waitFor([&] { return path() == "/taking-order"; }));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order"));
  // last is dereferenced unchecked; the wait above makes sure that there is such a request.
  const FakeRequest created = *server->last("POST", "/api/order");
  EXPECT_EQ(created.query("order_type"), "stay");
  EXPECT_EQ(created.query("table_name"), "T6");
  EXPECT_EQ(created.query("guests"), "3");
}

// A table tap tries the staff member signed in first: one who may take orders opens the table
// without the pad; with nobody signed in the pad signs the one who taps in; one signed in without
// the right gets the pad in supervisor mode, and whoever authorises there takes the table. A pad
// closed without a passcode opens nothing.
TEST_F(DineInPageTest, ATableTapAsksThePasscodeOnlyWhenTheSignedInStaffMayNotTakeOrders) {
  Json data = payload();
  // The right is taken away in each of this person's permission entries, so none of them still
  // grants it. The change is made in the payload before the floor opens, because the staff are
  // loaded from there.
  for (Json& staff : data["staffs"])
    if (staff["posPin"] == "2345")
      for (Json& permission : staff["permissionsList"]) permission["staffType"]["takeOrder"] = false;
  ASSERT_TRUE(openFloor(data));
  server->reply("GET", "/v2/party/table/T6", FakeReply::json(Json::array()));
  const struct {
    const char* name;
    const char* signedInPin;  // empty: nobody
    bool padOpens;
    bool supervisorMode;
    const char* typedPin;     // empty: the pad is closed without one
    const char* takenBy;      // who is signed in once the table opens; empty: it does not open
  } rows[] = {
      {"nobody signed in", "", true, false, "3456", "Casey"},
      {"signed in with the right", "1234", false, false, "", "Manager"},
      {"signed in without the right", "2345", true, true, "1234", "Manager"},
      {"without the right, the pad closed", "2345", true, true, "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row opens the same table, so the count of exactly one lookup below needs an empty list
    // to start from.
    server->clearRequests();
    // The row before may have left someone signed in; an empty pin signs them out.
    signIn(QString(row.signedInPin).isEmpty() ? std::nullopt : staffWithPin(row.signedInPin));
    tapTable("T6");
    if (row.padOpens) {
      ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::PosStaffPasscode>() != nullptr; }));
      EXPECT_EQ(dialogOf<landscape::PosStaffPasscode>()->isSupervisorMode(), row.supervisorMode);
      if (QString(row.typedPin).isEmpty()) {
        nav()->pop();
      } else {
        enterPasscode(row.typedPin);
      }
    }
    if (QString(row.takenBy).isEmpty()) {
      ASSERT_TRUE(waitFor([&] { return topDialog() == nullptr; }));
      // Nothing marks a table that stays closed, so a wrong lookup gets time to reach the server
      // before the list is read.
      settle(300);
      EXPECT_TRUE(server->requests("GET", "/v2/party/table/T6").isEmpty()) << "the table does not open";
      ASSERT_TRUE(signedIn());
      // In this row 2345 was signed in and must still be: closing the supervisor pad neither signs
      // that person out nor changes who it is.
      EXPECT_EQ(signedIn()->posPin.value_or(QString()), QString(row.signedInPin)) << "who was signed in stays";
      continue;
    }
    ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::NumberInputPopup>() != nullptr; }));
    // By now the guest count is open, so a pad that should not have come would have had its
    // chance.
    if (!row.padOpens) {
      EXPECT_EQ(dialogOf<landscape::PosStaffPasscode>(), nullptr);
    }
    EXPECT_EQ(server->requests("GET", "/v2/party/table/T6").size(), 1);
    ASSERT_TRUE(signedIn());
    // In the supervisor row this goes from the person with 2345 to Manager: the one who authorises
    // becomes the one signed in.
    EXPECT_EQ(signedIn()->nickName, row.takenBy);
    // Closes the guest count without confirming it, so no order is made and the next row starts
    // from the bare floor.
    nav()->pop();
    ASSERT_TRUE(waitFor([&] { return topDialog() == nullptr; }));
  }
}

TEST_F(DineInPageTest, TheGuestCountDecidesWhetherAnOrderIsMade) {
  ASSERT_TRUE(openFloor());
  signIn(staffWithPin("1234"));
  server->reply("GET", "/v2/party/table/T6", FakeReply::json(Json::array()));
  struct Row {
    const char* name;
    QString digits;
  };
  // For the empty entry enterNumber taps no digit and goes straight to Confirm, so both rows do
  // confirm the dialog.
  for (const Row& row : {Row{"zero guests", "0"}, Row{"an empty entry", ""}}) {
    SCOPED_TRACE(row.name);
    tapTable("T6");  // the signed-in manager is not asked for the passcode
    enterNumber(row.digits);
    settle(200);
    EXPECT_EQ(path(), "/dine-in");
    EXPECT_TRUE(server->requests("POST", "/api/order").isEmpty());
  }
}

TEST_F(DineInPageTest, TablesWithPartiesOpenThePreviewOrTheShareViews) {
  ASSERT_TRUE(openFloor());
  signIn(staffWithPin("1234"));
  server->reply("GET", "/v2/party/table/T1", FakeReply::json(Json::array({_party("p1", {{"o1", "seated"}})})));
  // The party refers to o1 by id, so the order itself has to be at the server for the preview to
  // show.
  server->putOrder(FakeStoreServer::newOrder("o1"));
  tapTable("T1");  // the signed-in manager is not asked for the passcode
  ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::OrderPreview>() != nullptr; }));
  EXPECT_EQ(dialogOf<landscape::PosStaffPasscode>(), nullptr);
  EXPECT_EQ(page()->previewFlag(), true);
  EXPECT_TRUE(server->requests("GET", "/api/order/lock/o1").isEmpty()) << "nothing is locked before an action is chosen";
  nav()->pop();
  // The flag falls only after the preview has closed, so the next taps wait for it.
  ASSERT_TRUE(waitFor([&] { return page()->previewFlag() == false; }));

  // One party with two orders, and two parties: the share-table view, not a preview.
  struct Row {
    const char* name;
    Json parties;
    int tiles;
  };
  const Row rows[] = {{"one party, two orders", Json::array({_party("p1", {{"o1", "seated"}, {"o2", "sent"}})}), 1},
                      {"two parties", Json::array({_party("p1", {{"o1", "seated"}}), _party("p2", {{"o3", "paid"}})}), 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server->reply("GET", "/v2/party/table/T2", FakeReply::json(row.parties));
    tapTable("T2");
    ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::ShowShareTable>() != nullptr; }));
    auto* view = dialogOf<landscape::ShowShareTable>();
    // Tiles are numbered from 0, so the last expected one must exist and the next must not: for
    // two parties ShareTableParty_1 is there and ShareTableParty_2 is missing.
    EXPECT_NE(view->findChild<QWidget*>("ShareTableParty_" + QString::number(row.tiles - 1)), nullptr);
    EXPECT_EQ(view->findChild<QWidget*>("ShareTableParty_" + QString::number(row.tiles)), nullptr);
    EXPECT_NE(view->findChild<QWidget*>("ShareTableAddParty"), nullptr);
    if (row.tiles == 2) screenshot(window.get(), "dine_in_share_table");
    tap(view, "ShowShareTableHeaderClose");
    ASSERT_TRUE(waitFor([&] { return topDialog() == nullptr; }));
  }
}

TEST_F(DineInPageTest, ABurstOfTapsOpensOnlyTheLastTable) {
  ASSERT_TRUE(openFloor());
  for (const char* name : {"T1", "T2", "T6"}) {
    tap(page(), QString("TableButton_") + name);
    // 50 ms is shorter than the settling time, so each tap comes while the one before is still
    // waiting and replaces it.
    advance(50);
  }
  EXPECT_EQ(dialogOf<landscape::PosStaffPasscode>(), nullptr) << "still settling";
  advance(DineInPage::kTableDebounceMs);
  // The wildcard answers for whichever table opens, so the request counts below decide, not a
  // missing answer.
  server->reply("GET", "/v2/party/table*", FakeReply::json(Json::array()));
  enterPasscode("1234");
  ASSERT_TRUE(server->waitForRequests("GET", "/v2/party/table/T6"));
  settle(100);
  EXPECT_EQ(server->requests("GET", "/v2/party/table/T1").size(), 0);
  EXPECT_EQ(server->requests("GET", "/v2/party/table/T2").size(), 0);
}

TEST_F(DineInPageTest, FloorEventsReloadTheShownSectionUntilThePageCloses) {
  ASSERT_TRUE(openFloor());
  // The key and the company id are in place before the first frame is handed in, as the checks
  // expect handleFrame to accept the fixture frames.
  EXPECT_TRUE(StoreEventCipher::storeKey(events::kKey));
  EXPECT_TRUE(LocalStorage::setCompanyId("c1"));
  server->clearRequests();
  EXPECT_TRUE(UdpEventManager::handleFrame(events::kBarPlan));
  settle(100);
  EXPECT_TRUE(server->requests("GET", "/api/floor/fs-main").isEmpty()) << "a bar event leaves the dining room alone";
  EXPECT_TRUE(UdpEventManager::handleFrame(events::kFloorPlan));
  settle(50);
  EXPECT_TRUE(server->requests("GET", "/api/floor/fs-main").isEmpty()) << "200 ms after the event";
  // The reload waits for this delay after the event, so the clock is moved on by it before the
  // request is expected.
  advance(UdpEventManager::kFloorPlanDelayMs);
  EXPECT_TRUE(server->waitForRequests("GET", "/api/floor/fs-main"));

  // While the editor is open nothing reloads.
  page()->editFlag()->setState(true);
  server->clearRequests();
  EXPECT_TRUE(UdpEventManager::handleFrame(events::kFloorPlan));
  advance(UdpEventManager::kFloorPlanDelayMs + 100);
  settle(100);
  EXPECT_TRUE(server->requests("GET", "/api/floor/fs-main").isEmpty());
  // With the flag left on, the silence after closing could be due to the editor; off, it can only
  // come from the page being gone.
  page()->editFlag()->setState(false);

  QPointer<DineInPage> closed(page());
  tap(top(), "AppBarHomeButton");
  ASSERT_TRUE(waitFor([&] { return path() == "/"; }));
  // Runs the pending deleteLater calls now. The QPointer turns null only when the page is really
  // destroyed, and that is the state the last event has to meet.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(closed);
  server->clearRequests();
  EXPECT_TRUE(UdpEventManager::handleFrame(events::kFloorPlan));
  advance(UdpEventManager::kFloorPlanDelayMs + 100);
  settle(100);
  EXPECT_TRUE(server->requests("GET", "/api/floor/fs-main").isEmpty());
}

TEST_F(DineInPageTest, AnOlderSectionAnswerNeverReplacesANewerOne) {
  ASSERT_TRUE(openFloor());
  // Both answers are built from the same section and differ in name only, so the name tells which
  // one is shown.
  Json slow = _floorMain(store);
  slow["name"] = "old";
  Json fresh = _floorMain(store);
  fresh["name"] = "new";
  // The two answers are handed out in this order: the first reload gets the one held back for 600
  // ms, the second gets the quick one.
  server->replyOnce("GET", "/api/floor/fs-main", FakeReply::json(slow).after(600));
  server->replyOnce("GET", "/api/floor/fs-main", FakeReply::json(fresh));
  server->clearRequests();
  spawn(page()->reloadFloor(), page());
  // The second reload may start only when the first request has reached the server, or the slow
  // answer could go to the wrong one.
  ASSERT_TRUE(server->waitForRequests("GET", "/api/floor/fs-main"));  // the first load has the slow answer
  spawn(page()->reloadFloor(), page());
  ASSERT_TRUE(waitFor([&] { return page()->shownSection()->state()->name == "new"; }));
  // Longer than the 600 ms delay, so the old answer has arrived by the time the name is read
  // again.
  settle(900);
  EXPECT_EQ(page()->shownSection()->state()->name, "new");
}

TEST_F(DineInPageTest, AnOlderPartyAnswerNeverDecidesAfterANewerTap) {
  ASSERT_TRUE(openFloor());
  signIn(staffWithPin("1234"));
  // With o1 at the server, T1's late answer could open a preview; if none opens, it is because the
  // answer was ignored and not because the order was missing.
  server->putOrder(FakeStoreServer::newOrder("o1"));
  server->reply("GET", "/v2/party/table/T1",
                FakeReply::json(Json::array({_party("p1", {{"o1", "seated"}})})).after(600));
  server->reply("GET", "/v2/party/table/T6", FakeReply::json(Json::array()));
  const auto t1 = page()->shownSection()->state()->tableList[0];
  const auto t6 = page()->shownSection()->state()->tableList[5];
  // loadTable is called directly to skip the settling time of a tap, so that both lookups really
  // are under way together.
  spawn(page()->loadTable(t1), page());
  ASSERT_TRUE(server->waitForRequests("GET", "/v2/party/table/T1"));
  spawn(page()->loadTable(t6), page());
  ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::NumberInputPopup>() != nullptr; }));
  settle(900);
  EXPECT_EQ(dialogOf<landscape::OrderPreview>(), nullptr) << "T1's late answer opens nothing";
  EXPECT_NE(dialogOf<landscape::NumberInputPopup>(), nullptr);
}

// A new theme reaches the floor already drawn: a section button not shown and the footer's info
// button in the new card fill, the legend's free square and a free table in the new primary
// colour, and a table's QR mark in the new alert colour.
TEST_F(DineInPageTest, ANewThemeRedrawsTheFloorAndItsFooter) {
  ASSERT_TRUE(openFloor());
  ASSERT_TRUE(waitFor([&] { return page()->findChild<QWidget*>("TableQRBadge_B1") != nullptr; }));
  // Only three colours differ from the standard theme, so a match below can only come from the new
  // one.
  AppTheme other = ThemeUtils::getPosTheme();
  other.cardFillColor = QColor(0xFC, 0xE4, 0xEC).rgba();
  other.primaryColor = QColor(0x8E, 0x24, 0xAA).rgba();
  other.alertColor = QColor(0x1B, 0x5E, 0x20).rgba();
  ThemeScope::set(root, other);
  expectEachRowShows({
      {"section button", [&] { return sheetNames(page(), "FloorSectionButton_fs-patio", {other.cardFillColor}); }},
      {"info button", [&] { return sheetNames(page(), "FloorPlanInfoButton", {other.cardFillColor}); }},
      {"legend's free square", [&] { return sheetNames(page(), "FloorLegendColor_available", {other.primaryColor}); }},
      {"free table",
       [&] {
         // The table is looked up again on each call, so a widget replaced by the redraw is no
         // problem, and one not found counts as not shown yet.
         auto* table = page()->findChild<landscape::FloorTable*>("TableButton_T6");
         return table && table->boxColor() == QColor::fromRgba(other.primaryColor);
       }},
      {"QR mark",
       [&] {
         auto* badge = page()->findChild<QWidget*>("TableQRBadge_B1");
         // The badge is drawn to an image and its pixels are compared with a small tolerance;
         // asking for more than 20 keeps a few stray matches from passing.
         return badge && pixelsNear(badge->grab().toImage(), QColor::fromRgba(other.alertColor), 2) > 20;
       }},
  });
  ThemeScope::set(root, ThemeUtils::getPosTheme());
}
