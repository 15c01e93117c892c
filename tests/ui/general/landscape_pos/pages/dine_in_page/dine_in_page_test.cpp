/*
 * Drives the dine-in page through its real widgets against a fake store server, and checks both
 * what the screen shows and which requests were sent, often in which order. The base fixture
 * serves a prepared main room, so tests that tap a table go through the settling time, the
 * passcode and then the party answer for that table. Two derived fixtures build on it: one opens
 * an order preview and follows the lock, action and unlock requests, the other adds a fake cloud
 * for floor plan edits. Answers must be registered before the step that triggers their request,
 * and the request log is cleared where earlier traffic would blur a check.
 */
#include "ui/general/landscape_pos/pages/dine_in_page/dine_in_page.h"
#include "ui/general/landscape_pos/landscape_test_support.h"

#include "providers/udp_event_provider/store_event_fixtures.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "ui/general/landscape_pos/pages/dine_in_page/dialogs/show_share_table.h"
#include "ui/general/landscape_pos/pages/dine_in_page/dine_in_page_footer.h"
#include "ui/general/landscape_pos/pages/dine_in_page/floor_plan/floor_plan_geometry.h"
#include "ui/general/landscape_pos/pages/dine_in_page/floor_plan/floor_table.h"
#include "ui/general/landscape_pos/widgets/dialogs/number_input_popup.h"
#include "ui/general/landscape_pos/widgets/dialogs/text_input_dialog.h"
#include "ui/general/landscape_pos/widgets/order_preview/order_preview.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "ui/general/landscape_pos/pages/payment_page/scripted_terminal.h"
#include "ui/runtime/status_alert.h"
#include "support/fake_cloud_server.h"
#include <QSslCertificate>
#include <QMouseEvent>
#include "ui/shared_widgets/confirm_dialog.h"

namespace events = store_event_fixtures;
using landscape::DineInPage;

namespace {

// The demo store's main dining room as the store server answers for it, with a table in each
// state.
Json _floorMain(const Json& payload) {
  // Tests rely on the positions in this list: index 0 is T1, 1 is T2, 5 is the free T6 and 6 is
  // B1. Reordering the states or the payload's tables changes what the tests expect.
  Json section = payload["floorSections"][0];
  const char* states[] = {"seated", "sent", "check", "paid", "share", "available", "seated", "reserved"};
  // Both bounds matter: a room with fewer tables ends the loop early, and tables past the eighth
  // keep whatever state the payload gave them.
  for (size_t i = 0; i < section["tableList"].size() && i < std::size(states); ++i) {
    Json& t = section["tableList"][i];
    t["tableStatus"] = states[i];
    // The conversion to std::string makes this a comparison of text; two plain char pointers would
    // compare addresses. The free table gets no guests, order number or duration, so it looks
    // unoccupied.
    if (std::string(states[i]) != "available") {
      t["guests"] = int(i) + 2;
      t["orderNumber"] = "10" + std::to_string(i);
      t["server"] = "Sam";
      t["orderTotal"] = 12.5 * double(i + 1);
      // The duration is in minutes. T2 at index 1 gets 65 + 1 = 66, which a later test expects to
      // read as 1:06.
      t["duration"] = 65 + double(i);
    }
  }
  section["tableList"][0]["customerName"] = "Ana";
  // Index 6 is also seated, so the badge test can tell a QR order apart from a plain occupied
  // table such as T2.
  section["tableList"][6]["hasQROrder"] = true;
  return section;
}

// Builds one party as the party list answers it, with one entry for each pair of order id and
// status. The number of orders is what tests vary: one order leads to the preview, two lead to the
// share views. The amounts and the party size are fixed fillers and do not add up over the orders.
Json _party(const QString& id, const QList<std::pair<QString, QString>>& orders) {
  Json list = Json::array();
  for (const auto& [orderId, status] : orders)
    list.push_back({{"orderID", orderId.toStdString()}, {"orderNum", "A" + orderId.toStdString()}, {"orderStatus", status.toStdString()},
                    {"staffName", "Sam"}, {"amountDue", 20.0}, {"partySize", 2}});
  // The table is named T1 even when the party is served for T2; the answer is chosen by the
  // request path, not by this field.
  return {{"id", id.toStdString()}, {"partySize", 2}, {"tables", Json::array({"T1"})}, {"createdBy", "Sam"},
          {"seatDuration", 125}, {"amountDue", 20.0}, {"orders", list}};
}

}  // namespace

class DineInPageTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    // The payload is kept in the member first, since the floor answer is built from it and later
    // tests derive further answers from the same copy.
    store = payload();
    server->reply("GET", "/api/floor/fs-main", FakeReply::json(_floorMain(store)));
  }
  // Home, then the dine-in button; the page shows the store server's copy of the main room.
  bool openFloor() {
    // Returns false instead of asserting, because a fatal gtest assertion needs a void function.
    // Callers wrap the call in ASSERT_TRUE so the test stops there.
    if (!openHome()) return false;
    tap(top(), "homeButton_dinein");
    if (!waitFor([&] { return page() != nullptr; })) return false;
    // Waiting for the page alone is not enough: its section may still be empty. The first table
    // being seated matches the answer registered in SetUp, so tests may use the table list without
    // further checks once this holds.
    return waitFor([&] {
      const auto shown = page()->shownSection()->state();
      return shown && !shown->tableList.isEmpty() && shown->tableList.first()->tableStatus == "seated";
    });
  }
  // The topmost route may be a dialog, which is why buttons inside dialogs are tapped through this
  // and not through page().
  QWidget* top() const { return nav()->top() ? nav()->top()->widget() : nullptr; }
  DineInPage* page() const {
    Route* r = nav()->topPage();
    // The cast gives null when another page is on top, such as the order page after a table was
    // seated, so callers must be on the dine-in page before they dereference the result.
    return r ? qobject_cast<DineInPage*>(r->widget()) : nullptr;
  }
  QString path() const { return nav()->topPage() ? nav()->topPage()->path() : QString(); }
  // A tap on a table, then its 200-ms settling time.
  void tapTable(const QString& name) {
    tap(page(), "TableButton_" + name);
    advance(DineInPage::kTableDebounceMs);
  }
  void enterPasscode(const QString& pin) {
    // A failed assertion here leaves only this helper, not the calling test, which then runs on
    // and fails at its next own check.
    ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::PosStaffPasscode>() != nullptr; }));
    for (QChar c : pin) tap(top(), QString("PosPasscodeNumberButton_") + c);
    tap(top(), "PosPasscodeEnterButton");
    // The entry is submitted after its own debounce, so time is moved past that limit plus 100 ms
    // before callers look for the next dialog.
    advance(landscape::PosStaffPasscode::kSubmitDebounceMs + 100);
  }
  void enterNumber(const QString& digits) {
    ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::NumberInputPopup>() != nullptr; }));
    // An empty string skips this loop, so the confirm button is pressed with nothing entered. The
    // guest count test uses that as its second row.
    for (QChar c : digits) tap(top(), QString("NumberInputButton_") + c);
    tap(top(), "NumberInputConfirmButton");
  }

  QStringList failedAlerts() const {
    QStringList out;
    // Alerts are found by object name among the navigator's children and then filtered by
    // visibility, so one that is hidden but not yet deleted does not count.
    for (auto* alert : nav()->findChildren<StatusAlertView*>("FailedAlert"))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }

  // The unmodified demo payload; _floorMain works on a copy of its first section, so the original
  // stays usable as a source for the patio and for new answers.
  Json store;
};

// Follows one order from the floor to the server: room drawn, free table tapped, staff signed in,
// guests entered, order created. The final query parameters prove that the table and guest count
// survived all those steps.
TEST_F(DineInPageTest, TheFloorShowsEveryTableStateAndATapOnAFreeTableSeatsANewOrder) {
  ASSERT_TRUE(openFloor());
  EXPECT_TRUE(server->waitForRequests("GET", "/api/floor/fs-main"));
  // Two dine-in sections: the section bar is there, with the shown one first.
  EXPECT_NE(page()->findChild<QWidget*>("FloorSectionButton_fs-main"), nullptr);
  EXPECT_NE(page()->findChild<QWidget*>("FloorSectionButton_fs-patio"), nullptr);
  EXPECT_EQ(page()->findChild<QWidget*>("FloorSectionButton_fs-bar"), nullptr) << "bar sections are the bar page's";
  auto* t1 = page()->findChild<landscape::FloorTable*>("TableButton_T1");
  ASSERT_NE(t1, nullptr);
  // T1 has index 0, so its guest count is 0 + 2 = 2, and the customer name comes on a line before
  // the table name.
  EXPECT_EQ(t1->lines(), (QStringList{"Ana", "T1 (2)"})) << "no switch is on: name and guests only";
  EXPECT_EQ(t1->boxColor(), QColor(0xFF, 0xE6, 0x00));
  EXPECT_NE(page()->findChild<QWidget*>("TableQRBadge_B1"), nullptr) << "a seated table with a QR order";
  EXPECT_EQ(page()->findChild<QWidget*>("TableQRBadge_T2"), nullptr);
  screenshot(window.get(), "dine_in_floor_states");

  // T6 is free: the passcode signs the manager in, no party sits there, 3 guests open a stay
  // order.
  EXPECT_FALSE(signedIn());
  // An empty party list is what makes the page ask for a guest count; a list with parties would
  // lead to the preview or the share view instead.
  server->reply("GET", "/v2/party/table/T6", FakeReply::json(Json::array()));
  tapTable("T6");
  enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] { return signedIn() && signedIn()->nickName == "Manager"; }));
  enterNumber("3");
  ASSERT_TRUE(waitFor([&] { return path() == "/taking-order"; }));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order"));
  // Dereferencing is sound because the assertion above has already established that a matching
  // request was recorded.
  const FakeRequest created = *server->last("POST", "/api/order");
  EXPECT_EQ(created.query("order_type"), "stay");
  EXPECT_EQ(created.query("table_name"), "T6");
  EXPECT_EQ(created.query("guests"), "3");
}

TEST_F(DineInPageTest, TheGuestCountDecidesWhetherAnOrderIsMade) {
  ASSERT_TRUE(openFloor());
  signIn(staffWithPin("1234"));
  server->reply("GET", "/v2/party/table/T6", FakeReply::json(Json::array()));
  // Both rows must leave the page where it was. The second iteration depends on this too, since it
  // taps T6 again on the same page.
  struct Row {
    const char* name;
    QString digits;
  };
  for (const Row& row : {Row{"zero guests", "0"}, Row{"an empty entry", ""}}) {
    SCOPED_TRACE(row.name);
    tapTable("T6");
    enterPasscode("1234");
    enterNumber(row.digits);
    // An absence can't be waited for, so the test lets 200 ms pass, giving a wrongly sent order
    // request time to show up.
    settle(200);
    EXPECT_EQ(path(), "/dine-in");
    EXPECT_TRUE(server->requests("POST", "/api/order").isEmpty());
  }
}

// The choice depends on the number of orders as well as parties: one party with one order opens
// the preview, while one party with two orders or two parties open the share view.
TEST_F(DineInPageTest, TablesWithPartiesOpenThePreviewOrTheShareViews) {
  ASSERT_TRUE(openFloor());
  signIn(staffWithPin("1234"));
  server->reply("GET", "/v2/party/table/T1", FakeReply::json(Json::array({_party("p1", {{"o1", "seated"}})})));
  server->putOrder(FakeStoreServer::newOrder("o1"));
  tapTable("T1");
  enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::OrderPreview>() != nullptr; }));
  EXPECT_EQ(page()->previewFlag(), true);
  EXPECT_TRUE(server->requests("GET", "/api/order/lock/o1").isEmpty()) << "nothing is locked before an action is chosen";
  // Popping the dialog must also lower the page's preview flag. This happens asynchronously, hence
  // the wait, and it has to be done before the next table is tapped.
  nav()->pop();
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
    enterPasscode("1234");
    ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::ShowShareTable>() != nullptr; }));
    auto* view = dialogOf<landscape::ShowShareTable>();
    // Tiles are numbered from 0, so the last one is tiles - 1 and the number after it must not
    // exist. With two parties, tile 1 is present and tile 2 is absent.
    EXPECT_NE(view->findChild<QWidget*>("ShareTableParty_" + QString::number(row.tiles - 1)), nullptr);
    EXPECT_EQ(view->findChild<QWidget*>("ShareTableParty_" + QString::number(row.tiles)), nullptr);
    EXPECT_NE(view->findChild<QWidget*>("ShareTableAddParty"), nullptr);
    if (row.tiles == 2) screenshot(window.get(), "dine_in_share_table");
    tap(view, "ShowShareTableHeaderClose");
    // The share view must be gone before the next row, or the lookup there could find the old
    // dialog and pass too early.
    ASSERT_TRUE(waitFor([&] { return topDialog() == nullptr; }));
  }
}

TEST_F(DineInPageTest, ABurstOfTapsOpensOnlyTheLastTable) {
  ASSERT_TRUE(openFloor());
  for (const char* name : {"T1", "T2", "T6"}) {
    tap(page(), QString("TableButton_") + name);
    // The taps fall at 0, 50 and 100 ms, and the check comes at 150 ms. That is inside the
    // settling time even when counted from the first tap, so no passcode dialog may be up yet.
    advance(50);
  }
  EXPECT_EQ(dialogOf<landscape::PosStaffPasscode>(), nullptr) << "still settling";
  advance(DineInPage::kTableDebounceMs);
  // The wildcard answers for all three tables, so a request for T1 or T2 would succeed and be
  // logged. It can be registered this late because the party is asked for after the passcode.
  server->reply("GET", "/v2/party/table*", FakeReply::json(Json::array()));
  enterPasscode("1234");
  ASSERT_TRUE(server->waitForRequests("GET", "/v2/party/table/T6"));
  settle(100);
  EXPECT_EQ(server->requests("GET", "/v2/party/table/T1").size(), 0);
  EXPECT_EQ(server->requests("GET", "/v2/party/table/T2").size(), 0);
}

// Covers three reasons not to reload: the event concerns another kind of section, the editor is
// open, or the page is gone. The reload in between proves that the fixtures' frames do work when
// none of these applies.
TEST_F(DineInPageTest, FloorEventsReloadTheShownSectionUntilThePageCloses) {
  ASSERT_TRUE(openFloor());
  // The fixtures' key and the company id are stored before the first frame is handed over, as the
  // later calls are expected to accept their frames.
  EXPECT_TRUE(StoreEventCipher::storeKey(events::kKey));
  EXPECT_TRUE(LocalStorage::setCompanyId("c1"));
  server->clearRequests();
  EXPECT_TRUE(UdpEventManager::handleFrame(events::kBarPlan));
  settle(100);
  EXPECT_TRUE(server->requests("GET", "/api/floor/fs-main").isEmpty()) << "a bar event leaves the dining room alone";
  EXPECT_TRUE(UdpEventManager::handleFrame(events::kFloorPlan));
  // Only 50 ms have passed here, well inside the delay, so a request at this point would mean that
  // the event was not held back.
  settle(50);
  EXPECT_TRUE(server->requests("GET", "/api/floor/fs-main").isEmpty()) << "200 ms after the event";
  advance(UdpEventManager::kFloorPlanDelayMs);
  EXPECT_TRUE(server->waitForRequests("GET", "/api/floor/fs-main"));

  // While the editor is open nothing reloads.
  page()->editFlag()->setState(true);
  // The log still holds the reload from the first floor event, so it is emptied before checking
  // that no new one appears.
  server->clearRequests();
  EXPECT_TRUE(UdpEventManager::handleFrame(events::kFloorPlan));
  advance(UdpEventManager::kFloorPlanDelayMs + 100);
  settle(100);
  EXPECT_TRUE(server->requests("GET", "/api/floor/fs-main").isEmpty());
  page()->editFlag()->setState(false);

  // A QPointer turns null when its object is destroyed, so it can tell whether the page is really
  // gone without touching freed memory.
  QPointer<DineInPage> closed(page());
  tap(top(), "AppBarHomeButton");
  ASSERT_TRUE(waitFor([&] { return path() == "/"; }));
  // Objects released with deleteLater live until their deferred delete event is handled. Sending
  // those events now makes the destruction certain before the next check, so the last frame
  // arrives with no page left.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(closed);
  server->clearRequests();
  EXPECT_TRUE(UdpEventManager::handleFrame(events::kFloorPlan));
  advance(UdpEventManager::kFloorPlanDelayMs + 100);
  settle(100);
  EXPECT_TRUE(server->requests("GET", "/api/floor/fs-main").isEmpty());
}

// Starts two loads whose answers arrive in reverse order. The newer request must win, whichever
// answer comes last.
TEST_F(DineInPageTest, AnOlderSectionAnswerNeverReplacesANewerOne) {
  ASSERT_TRUE(openFloor());
  Json slow = _floorMain(store);
  slow["name"] = "old";
  Json fresh = _floorMain(store);
  fresh["name"] = "new";
  // One-time answers are used up in the order they were registered, so the first reload gets the
  // slow one and the second gets the immediate one. Swapping these two lines would remove the
  // race.
  server->replyOnce("GET", "/api/floor/fs-main", FakeReply::json(slow).after(600));
  server->replyOnce("GET", "/api/floor/fs-main", FakeReply::json(fresh));
  server->clearRequests();
  spawn(page()->reloadFloor(), page());
  ASSERT_TRUE(server->waitForRequests("GET", "/api/floor/fs-main"));  // the first load has the slow answer
  spawn(page()->reloadFloor(), page());
  ASSERT_TRUE(waitFor([&] { return page()->shownSection()->state()->name == "new"; }));
  // 900 ms is longer than the 600 ms delay, so the old answer has arrived by the time the name is
  // checked again.
  settle(900);
  EXPECT_EQ(page()->shownSection()->state()->name, "new");
}

// The same race as for sections, but for the party answer. Here a late result would not just show
// old data, it would open a preview for a table the user has already left.
TEST_F(DineInPageTest, AnOlderPartyAnswerNeverDecidesAfterANewerTap) {
  ASSERT_TRUE(openFloor());
  signIn(staffWithPin("1234"));
  server->putOrder(FakeStoreServer::newOrder("o1"));
  server->reply("GET", "/v2/party/table/T1",
                FakeReply::json(Json::array({_party("p1", {{"o1", "seated"}})})).after(600));
  server->reply("GET", "/v2/party/table/T6", FakeReply::json(Json::array()));
  // Both tables are fetched before the loads begin and are passed straight to loadTable, which
  // skips the tap, the settling time and the passcode. That way the two loads can overlap, which
  // taps through the debounce would make hard to arrange.
  const auto t1 = page()->shownSection()->state()->tableList[0];
  const auto t6 = page()->shownSection()->state()->tableList[5];
  spawn(page()->loadTable(t1), page());
  // The second load may start only once the first request is out; otherwise there would be no
  // older answer in flight to ignore.
  ASSERT_TRUE(server->waitForRequests("GET", "/v2/party/table/T1"));
  spawn(page()->loadTable(t6), page());
  ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::NumberInputPopup>() != nullptr; }));
  settle(900);
  EXPECT_EQ(dialogOf<landscape::OrderPreview>(), nullptr) << "T1's late answer opens nothing";
  EXPECT_NE(dialogOf<landscape::NumberInputPopup>(), nullptr);
}

// The chosen section is kept in two places, the page's shown section and the app-wide holder. Both
// must move together on a switch, and both must stay put while the plan is being edited.
TEST_F(DineInPageTest, TheSectionBarSwitchesTheChosenSection) {
  Json patio = store["floorSections"][1];
  server->reply("GET", "/api/floor/fs-patio", FakeReply::json(patio));
  ASSERT_TRUE(openFloor());
  tap(page(), "FloorSectionButton_fs-patio");
  ASSERT_TRUE(waitFor([&] { return page()->shownSection()->state()->id == "fs-patio"; }));
  EXPECT_EQ(AppWideProviders::sectionHolder(AppWideProviders::selectedDineInSection)->state(), "fs-patio");
  EXPECT_NE(page()->findChild<QWidget*>("TableButton_P1"), nullptr);
  // The editor open: a switch changes neither the chosen section nor the shown one.
  page()->editFlag()->setState(true);
  tap(page(), "FloorSectionButton_fs-main");
  settle(200);
  EXPECT_EQ(page()->shownSection()->state()->id, "fs-patio");
  EXPECT_EQ(AppWideProviders::sectionHolder(AppWideProviders::selectedDineInSection)->state(), "fs-patio");
}

// Checks the switches in the dialog, in local storage and on the drawn tables, because one tap has
// to reach all three.
TEST_F(DineInPageTest, TheInformationSwitchesAllowTwoLinesAndAreKept) {
  ASSERT_TRUE(openFloor());
  signIn(staffWithPin("1234"));
  tap(page(), "FloorPlanInfoButton");
  ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::FloorPlanSettingRow>() != nullptr; }));
  auto* row = dialogOf<landscape::FloorPlanSettingRow>();
  // Iterating over a Qt map yields its values, so this visits the on and off states and not the
  // switch names.
  for (bool on : row->shown()) EXPECT_FALSE(on);
  tap(row, "FloorPlanSettingButton_duration");
  tap(row, "FloorPlanSettingButton_time");
  // Duration and time already fill both places, so this tap must change nothing. It is not a
  // replacement of the oldest switch.
  tap(row, "FloorPlanSettingButton_waiter");
  EXPECT_FALSE(row->shown().value("waiter")) << "a third line stays off";
  EXPECT_TRUE(LocalStorage::floorPlanSetting().duration);
  EXPECT_TRUE(LocalStorage::floorPlanSetting().time);
  settle(100);
  auto* t2 = page()->findChild<landscape::FloorTable*>("TableButton_T2");
  ASSERT_NE(t2, nullptr);
  EXPECT_EQ(t2->lines().size(), 3) << "the name and two lines";
  EXPECT_EQ(t2->lines().at(1), "1:06");
  auto* t6 = page()->findChild<landscape::FloorTable*>("TableButton_T6");
  EXPECT_EQ(t6->lines(), QStringList{"T6"}) << "an available table shows no lines";
  screenshot(window.get(), "dine_in_floor_info_switches");
  // Switching time off frees one of the two places, and the same waiter tap that was refused
  // before is now accepted.
  tap(row, "FloorPlanSettingButton_time");
  tap(row, "FloorPlanSettingButton_waiter");
  EXPECT_TRUE(row->shown().value("waiter"));
  EXPECT_FALSE(row->shown().value("time"));
  EXPECT_TRUE(LocalStorage::floorPlanSetting().waiter);
}

// Tests the rule as a plain function on maps, with no window or server. Two switches are the
// limit: turning one on is refused at two, while turning one off always works, as the last row
// shows.
TEST(FloorPlanSettingRow, ToggleRule) {
  using S = landscape::FloorPlanSettingRow::Switches;
  const S none{{"duration", false}, {"seqNum", false}, {"time", false}, {"waiter", false}, {"amountDue", false}};
  S two = none;
  two["duration"] = two["time"] = true;
  // The key names the switch whose state is checked afterwards; in these rows it is the one that
  // was tapped.
  struct Row {
    const char* name;
    S stored;
    QString tapped;
    QString key;
    bool after;
  };
  const Row rows[] = {{"one off to on", none, "seqNum", "seqNum", true},
                      {"a third stays off", two, "waiter", "waiter", false},
                      {"one of two turns off", two, "time", "time", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(landscape::FloorPlanSettingRow::toggled(row.stored, row.stored, row.tapped).value(row.key), row.after);
  }
}

// ---- the preview's actions: lock, action, release at the store server ----

class DineInActionsTest : public DineInPageTest {
 protected:
  void TearDown() override {
    // The driver override is global state and would carry over into other tests, so it is cleared
    // here for all tests of the fixture, including those that never set one.
    PaymentTerminalApi::setDriverOverrideForTesting(nullptr);
    DineInPageTest::TearDown();
  }
  // The preview of order `id` of party p1 at T1, opened by a tap, with the manager signed in.
  void openPreview(const QString& id, const QString& status, const QString& pin = QStringLiteral("1234"),
                   const QString& server_ = QStringLiteral("Casey")) {
    // The status is written both to the order and to the party entry, so the two server answers
    // agree with each other. The default server name differs from the manager's, making it someone
    // else's order unless a test says otherwise.
    Json order = FakeStoreServer::newOrder(id);
    order["orderStatus"] = status.toStdString();
    order["tableName"] = "T1";
    order["serverName"] = server_.toStdString();
    server->putOrder(order);
    server->reply("GET", "/v2/party/table/T1", FakeReply::json(Json::array({_party("p1", {{id, status}})})));
    tapTable("T1");
    enterPasscode(pin);
    // The dialog can be up before its order has loaded. Waiting for the order as well means that a
    // following press acts on a loaded preview.
    ASSERT_TRUE(waitFor([&] {
      auto* preview = dialogOf<landscape::OrderPreview>();
      return preview && preview->order();
    }));
  }
  void press(const QString& action) { tap(top(), "OrderPreviewActionButton_" + action); }
  // The paths of the requests from the lock on, in order.
  QStringList roadFrom(const QString& lockPath) const {
    QStringList out;
    bool on = false;
    for (const FakeRequest& r : server->requests()) {
      if (r.path == lockPath) on = true;
      if (on) out.append(r.method + " " + r.path);
    }
    return out;
  }
};

// The unlock must come after the clear request, and the lock before it; the exact list pins that
// order. Releasing earlier would leave the order open to others while it is being cleared.
TEST_F(DineInActionsTest, ClearingATableReleasesTheLockItTook) {
  ASSERT_TRUE(openFloor());
  signIn(staffWithPin("1234"));
  server->reply("POST", "/v2/party/clear", FakeReply::empty(200));
  openPreview("o1", "paid");
  press("clearTable");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
  EXPECT_EQ(roadFrom("/api/order/lock/o1"),
            (QStringList{"GET /api/order/lock/o1", "POST /v2/party/clear", "GET /api/order/unlock"}));
  EXPECT_EQ(server->last("POST", "/v2/party/clear")->query("party_id"), "p1");
  EXPECT_TRUE(waitFor([&] { return TakingOrder::read()->state() == nullptr; })) << "the order left the screen with its lock";
}

TEST_F(DineInActionsTest, ShareTableReleasesTheOldOrderOnEveryRoad) {
  ASSERT_TRUE(openFloor());
  signIn(staffWithPin("1234"));
  // Cancelled guest count: the lock taken for the action goes again.
  openPreview("o1", "seated");
  press("shareTable");
  ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::NumberInputPopup>() != nullptr; }));
  // Popping the route stands for dismissing the dialog with no value. The action ends here, yet
  // the lock was already taken, so the unlock must still follow.
  nav()->pop();  // closed without a number
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
  EXPECT_EQ(path(), "/dine-in");

  // Two guests: the old order is released before the new party's order is made.
  server->clearRequests();
  openPreview("o1", "seated");
  press("shareTable");
  enterNumber("2");
  ASSERT_TRUE(waitFor([&] { return path() == "/taking-order"; }));
  EXPECT_EQ(roadFrom("/api/order/lock/o1"),
            (QStringList{"GET /api/order/lock/o1", "GET /api/order/unlock", "POST /api/order"}));
  EXPECT_EQ(server->last("POST", "/api/order")->query("table_name"), "T1");
  EXPECT_EQ(server->last("POST", "/api/order")->query("guests"), "2");
  // The dine-in page is no longer beneath the order page, so going back from the new order leads
  // home.
  EXPECT_EQ(pageNames(), (QStringList{"MainRoute", "TakingOrderRoute"})) << "the routes above home are gone";
}

// Covers a partial failure: the card is reversed at the terminal and recorded, then the store
// server refuses to void the order. The money has moved but the order is still open, so staff must
// be told, and the lock must be released as well.
TEST_F(DineInActionsTest, AVoidThatReversedCardsButLeftTheOrderOpenSaysSo) {
  ASSERT_TRUE(openFloor());
  signIn(staffWithPin("1234"));
  auto terminal = std::make_shared<VoidingTerminal>();
  // The lambda holds a shared pointer and returns the same terminal whatever it is asked for, so
  // the test can read afterwards which payments were voided.
  PaymentTerminalApi::setDriverOverrideForTesting([terminal](const QString&) { return terminal; });
  const Json card{{"POSReferenceNumber", "ref-1"}, {"cardNum", "4242"}, {"totalAmount", 20.0},
                  {"creditTerminalType", "pax"}, {"terminalIP", "127.0.0.9"}, {"RefNum", "9"}};
  server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array({card})));
  server->reply("POST", "/v2/creditcard/void", FakeReply::json(card));
  // Only this last step fails. The two answers above succeed, which is what creates the mismatch
  // between the cards and the order.
  server->reply("POST", "/api/order/void", FakeReply::text("The order is closed", 400));
  openPreview("o1", "seated");
  press("void_order");
  ASSERT_TRUE(waitFor([&] { return dialogOf<ConfirmDialog>() != nullptr; }));
  tap(top(), "ConfirmDialogYes");
  ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::TextInputDialog>() != nullptr; }));
  dialogOf<landscape::TextInputDialog>()->field()->setText("Guest left");
  tap(top(), "TextInputDialogConfirmButton");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock", 1, 8000));
  // The terminal is asked once, with the card's POSReferenceNumber. A second entry would mean that
  // the same payment was reversed twice.
  EXPECT_EQ(terminal->voids, QList<QString>{"ref-1"});
  EXPECT_EQ(server->requests("POST", "/v2/creditcard/void").size(), 1);
  // The alert must name the number of reversed payments, here 1, so a general failure message
  // would not be enough. On a timeout the alerts that were visible are printed.
  ASSERT_TRUE(waitFor([&] {
    for (const QString& m : failedAlerts())
      if (m.contains("1 card payment")) return true;
    return false;
  }, 5000)) << failedAlerts().join(" | ").toStdString();
}

// ---- the floor editor: taps and drags, then the publish at the customer cloud ----

class DineInEditorTest : public DineInPageTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, then the cloud is created, since its certificate and its
    // address are both read from it below. Publishing goes over TLS, so the client has to accept
    // the fake cloud's own CA.
    DineInPageTest::SetUp();
    cloud = std::make_unique<FakeCloudServer>();
    HttpClient::setExtraCaCertificates(QSslCertificate::fromData(cloud->caPem(), QSsl::Pem));
    _oldHost = qgetenv("POS_CLOUD_HOST");
    qputenv("POS_CLOUD_HOST", cloud->authority().toUtf8());
  }
  void TearDown() override {
    // The old value is put back because the environment is shared by the whole process. qgetenv
    // returns the same empty result for an unset and an empty variable, so both end up unset.
    if (_oldHost.isEmpty()) qunsetenv("POS_CLOUD_HOST");
    else qputenv("POS_CLOUD_HOST", _oldHost);
    HttpClient::setExtraCaCertificates({});
    DineInPageTest::TearDown();
    // The cloud goes last, so it outlives everything that the base teardown closes.
    cloud.reset();
  }
  // Null while the editor is closed, which openEditor relies on as its signal. It needs the
  // dine-in page on top, because the result of page() is not checked.
  landscape::EditFloorPlanPage* editor() const { return page()->floorPlan()->area()->editor(); }
  bool openEditor() {
    if (!openFloor()) return false;
    signIn(staffWithPin("1234"));
    tap(page(), "FloorPlanEditButton");
    return waitFor([&] { return editor() != nullptr; });
  }
  // Looks the table up by name in the current state at each call instead of keeping a pointer, so
  // tests see the effect of renames, deletions and reloads. With no match it returns null, which
  // tests use to prove that a table is gone.
  FloorSectionTable::Ptr table(const QString& name) const {
    for (const auto& t : page()->shownSection()->state()->tableList)
      if (t->name == name) return t;
    return nullptr;
  }
  // A drag of a table's box (or of its handle) by `delta` screen units, as the pointer reports it.
  void drag(QWidget* what, QPoint delta) {
    // The pointer's screen points are fixed at the start; the widget under it moves on the way.
    const QPointF start = what->mapToGlobal(QPointF(what->rect().center()));
    auto send = [what, start](QEvent::Type type, QPointF offset, Qt::MouseButtons buttons) {
      const QPointF global = start + offset;
      // The local position is worked out again for each event from the fixed global point. Reusing
      // the first local position would add the widget's own movement to the drag.
      QMouseEvent event(type, what->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
      QCoreApplication::sendEvent(what, &event);
    };
    send(QEvent::MouseButtonPress, {}, Qt::LeftButton);
    // A stop halfway gives the widget two moves, as a real pointer would, so an error that adds up
    // from move to move would show in the final position.
    send(QEvent::MouseMove, QPointF(delta) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(delta), Qt::LeftButton);
    // On a release, Qt reports the buttons still held, so the left button is named as the cause
    // but no longer listed as pressed.
    send(QEvent::MouseButtonRelease, QPointF(delta), Qt::NoButton);
  }
  std::unique_ptr<FakeCloudServer> cloud;

 private:
  QByteArray _oldHost;
};

// One pass through the editor: popover, flip, duplicate, refused drop, accepted drop, smallest
// size, save. The steps share one plan, so T6 is already turned when T5 is dropped on it.
TEST_F(DineInEditorTest, TablesAreEditedByTapsAndDragsAndPublishedThroughTheCloud) {
  ASSERT_TRUE(openEditor());
  EXPECT_NE(page()->findChild<QWidget*>("FloorPlanEditSaveButton"), nullptr) << "the footer's edit face";
  EXPECT_EQ(page()->findChild<QWidget*>("FloorPlanEditButton"), nullptr);
  const double g = editor()->gridStep();

  // A seated table offers flip and duplicate only; a free one its name, type and delete too.
  QTest::mouseClick(editor()->tableWidget("T1"), Qt::LeftButton);
  ASSERT_NE(editor()->popover(), nullptr);
  EXPECT_EQ(editor()->popover()->findChild<QWidget*>("EditTableNameButton"), nullptr);
  QTest::mouseClick(editor()->tableWidget("T6"), Qt::LeftButton);
  ASSERT_NE(editor()->popover()->findChild<QWidget*>("EditTableNameButton"), nullptr);
  tap(editor()->popover(), "EditTableFlipButton");
  EXPECT_EQ(table("T6")->rotation, 90);
  EXPECT_EQ(table("T6")->width, 80);
  EXPECT_EQ(table("T6")->height, 120);
  tap(editor()->popover(), "EditTableDuplicateButton");
  ASSERT_NE(table("T6_Dup"), nullptr);
  // The copy is shifted by 20 layout units, so it does not hide exactly beneath or above its
  // original.
  EXPECT_EQ(table("T6_Dup")->x, table("T6")->x.value() + 20);

  // T5 dropped onto T6 goes back; dropped on the free right-hand side it stays there, on the grid.
  const double x5 = table("T5")->x.value();
  const double y5 = table("T5")->y.value();
  const QRect t5 = editor()->tableWidget("T5")->geometry();
  const QRect t6 = editor()->tableWidget("T6")->geometry();
  const double s = editor()->scale();
  // A drag starts from the table's place on the grid.
  const double gridX5 = landscape::FloorPlanGeometry::snap(x5, s) / s;
  const double gridY5 = landscape::FloorPlanGeometry::snap(y5, s) / s;
  // The vector between the two centres puts T5 right on top of T6, an overlap that can't be
  // accepted. It returns to its grid position, not to the raw stored one.
  drag(editor()->tableWidget("T5"), t6.center() - t5.center());
  EXPECT_NEAR(table("T5")->x.value(), gridX5, 1e-6);
  EXPECT_NEAR(table("T5")->y.value(), gridY5, 1e-6);
  // The step is fractional on screen, so 30 steps are rounded to a whole pixel and snapping
  // removes the remainder. In layout units the move is 30 * 10.5 = 315.
  drag(editor()->tableWidget("T5"), QPoint(int(std::lround(g * 30)), 0));
  EXPECT_NEAR(table("T5")->x.value(), gridX5 + 30 * 10.5, 1e-6);
  EXPECT_NEAR(table("T5")->y.value(), gridY5, 1e-6);
  // The handle shrinks T2 no further than 30 screen units a side.
  drag(editor()->tableWidget("T2")->findChild<QWidget*>("EditTableResizeHandle"), QPoint(-600, -600));
  // Widths are stored in layout units while the limit is in screen units, so the width is
  // multiplied by the scale before it is compared with 30.
  EXPECT_NEAR(table("T2")->width.value() * editor()->scale(), 30, 1e-6);
  settle(100);
  screenshot(window.get(), "dine_in_floor_editor");

  // Save: the cloud first, then the store server, then the section again from the store server.
  cloud->reply("PUT", "/api/v1/floor-section/fs-main", FakeReply::empty(200));
  server->reply("GET", "/v2/data/invalidate/floor", FakeReply::empty(200));
  server->clearRequests();
  tap(page(), "FloorPlanEditSaveButton");
  // The section reload is the last request of a save, so once it is seen the cloud and the
  // invalidate call have already happened and can be checked without more waiting.
  ASSERT_TRUE(server->waitForRequests("GET", "/api/floor/fs-main"));
  ASSERT_EQ(cloud->requests().size(), 1);
  const Json sent = cloud->requests().first().json();
  QStringList names;
  for (const Json& t : sent["tableList"]) names.append(QString::fromStdString(t["name"].get<std::string>()));
  EXPECT_TRUE(names.contains("T6_Dup"));
  // The invalidate call has to precede the section reload at the store server, so that the reload
  // does not return a plan from before the save.
  EXPECT_EQ(server->requests().first().path, "/v2/data/invalidate/floor");
  EXPECT_FALSE(page()->editFlag()->state());
  // The fake store server still answers with the room from SetUp, which has no duplicate. T6_Dup
  // disappearing therefore proves that the plan came from the server and not from the edited copy.
  ASSERT_TRUE(waitFor([&] { return table("T6_Dup") == nullptr; })) << "the store server's copy is shown again";
}

// Edits change the shown section in memory and nothing else until a save. The rename and deletion
// are visible at once, and a cancel drops them by loading the section again.
TEST_F(DineInEditorTest, RenamingRefusesANameAnotherTableHasAndCancelDropsTheChanges) {
  ASSERT_TRUE(openEditor());
  QTest::mouseClick(editor()->tableWidget("T6"), Qt::LeftButton);
  tap(editor()->popover(), "EditTableNameButton");
  ASSERT_TRUE(waitFor([&] { return top() && top()->objectName() == "EnterNameDialog"; }));
  auto* field = top()->findChild<QLineEdit*>("EnterNameTextInputField");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "T6");
  field->setText("T2");
  tap(top(), "EnterNameDialogConfirmButton");
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains("Duplicate the name of the table"); }));
  EXPECT_EQ(table("T6")->name, "T6");
  // The refused name leaves a dialog to close, so all routes above the page are popped before the
  // table is clicked again.
  nav()->popUntil([](Route* r) { return r->isPage(); });
  QTest::mouseClick(editor()->tableWidget("T6"), Qt::LeftButton);
  tap(editor()->popover(), "EditTableNameButton");
  ASSERT_TRUE(waitFor([&] { return top() && top()->objectName() == "EnterNameDialog"; }));
  top()->findChild<QLineEdit*>("EnterNameTextInputField")->setText("Window 1");
  tap(top(), "EnterNameDialogConfirmButton");
  ASSERT_TRUE(waitFor([&] { return table("Window 1") != nullptr; }));
  // The popover still belongs to the renamed table, so the delete must find it under its new name.
  tap(editor()->popover(), "EditTableDeleteButton");
  EXPECT_EQ(table("Window 1"), nullptr);

  server->clearRequests();
  tap(page(), "FloorPlanEditCancelButton");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/floor/fs-main"));
  EXPECT_TRUE(cloud->requests().isEmpty()) << "cancel publishes nothing";
  // T6 is back under its old name because the store server never heard of the rename or the
  // deletion.
  ASSERT_TRUE(waitFor([&] { return table("T6") != nullptr; }));
}

// Each lock must have exactly one end: an unlock when the action finishes or is given up, or a
// handover when another page goes on with the order. No staff sign-in is done up front, because
// the pin in each row decides who is acting.
TEST_F(DineInActionsTest, EachActionEndsItsLockOrHandsTheOrderOn) {
  ASSERT_TRUE(openFloor());
  server->reply("POST", "/v2/party/check-requested", FakeReply::empty(200));
  struct Row {
    const char* name;
    const char* action;
    QString pin;          // who taps the table (and so is signed in)
    QString serverName;   // the order's server
    bool dismissDialog;   // the action's first dialog is closed without an answer
    QString page;         // where the road ends
    bool released;
  };
  const Row rows[] = {
      {"a server may not void: refused", "void_order", "2345", "Casey", true, "/dine-in", true},
      {"a server may not change the server: refused", "changeServer", "2345", "Casey", true, "/dine-in", true},
      {"the staff chooser closed", "changeServer", "1234", "Casey", true, "/dine-in", true},
      {"the order types closed", "orderType", "1234", "Casey", true, "/dine-in", true},
      {"the tip dialog closed", "tip", "1234", "Casey", true, "/dine-in", true},
      {"the check of a sent order", "check", "1234", "Casey", false, "/dine-in", true},
      {"the split of a sent order", "split", "1234", "Casey", false, "/split-check", false},
      {"one's own order loads without more rights", "load", "1234", "Manager", false, "/taking-order", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Cleared for each row, so that the single lock counted below belongs to this action alone.
    server->clearRequests();
    openPreview("o1", "sent", row.pin, row.serverName);  // sent: the split button is enabled
    press(row.action);
    if (row.dismissDialog) {
      // Waits until the preview has been replaced by the action's own dialog. Popping earlier
      // would close the preview itself and test a different road.
      ASSERT_TRUE(waitFor([&] { return topDialog() && !dialogOf<landscape::OrderPreview>(); }));
      nav()->pop();
    }
    if (row.released) {
      ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
    } else {
      ASSERT_TRUE(waitFor([&] { return path() == row.page; }));
      // The check for no unlock comes after the page change plus 200 ms, so a release sent late by
      // the closing preview would still be caught.
      settle(200);
      EXPECT_TRUE(server->requests("GET", "/api/order/unlock").isEmpty()) << "the next page works on the order";
    }
    EXPECT_EQ(path(), row.page);
    EXPECT_EQ(server->requests("GET", "/api/order/lock/o1").size(), 1);
    if (QString(row.action) == "check") {
      EXPECT_EQ(server->requests("POST", "/v2/party/check-requested").size(), 1);
    }
    if (path() != "/dine-in") {
      // Unlike sharing a table, these roads leave the dine-in page underneath, so one pop returns
      // to it and the next row can start.
      nav()->pop();
      ASSERT_TRUE(waitFor([&] { return path() == "/dine-in"; }));
    }
  }
}

TEST_F(DineInActionsTest, APartyOfTwoOrdersIsClearedAfterAskingAndItsSplitUndone) {
  ASSERT_TRUE(openFloor());
  signIn(staffWithPin("1234"));
  server->reply("GET", "/v2/party/table/T2",
                FakeReply::json(Json::array({_party("p1", {{"A1", "sent"}, {"A2", "paid"}})})));
  server->reply("POST", "/v2/party/clear", FakeReply::empty(200));
  // Opens the share view for T2 and then the party's orders. An assertion that fails inside the
  // lambda returns from the lambda only, as in the other helpers.
  auto openParty = [&] {
    tapTable("T2");
    enterPasscode("1234");
    ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::ShowShareTable>() != nullptr; }));
    EXPECT_NE(top()->findChild<QWidget*>("ShareTablePartyBadge"), nullptr) << "two orders: a badge";
    tap(top(), "ShareTableParty_0");
    ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::ShowShareOrder>() != nullptr; }));
  };
  openParty();
  screenshot(window.get(), "dine_in_share_order");
  tap(top(), "ShareOrderAction_clearParty");
  // A1 is sent but not paid, and that alone is enough to ask before the whole party is cleared,
  // although A2 is paid.
  ASSERT_TRUE(waitFor([&] { return dialogOf<ConfirmDialog>() != nullptr; })) << "one order is not paid";
  tap(top(), "ConfirmDialogYes");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/clear"));
  EXPECT_EQ(server->last("POST", "/v2/party/clear")->query("party_id"), "p1");

  // Undo split: the two orders of one group combine again, the older first; the lock goes.
  Json a1 = FakeStoreServer::newOrder("A1");
  a1["orderGroupID"] = "g1";
  a1["created"] = "2026-01-01T12:30:00.000Z";
  Json a2 = FakeStoreServer::newOrder("A2");
  a2["orderGroupID"] = "g1";
  a2["created"] = "2026-01-01T12:05:00.000Z";
  Json b = FakeStoreServer::newOrder("B");
  b["orderGroupID"] = "g2";
  server->putOrder(a1);
  // The list is deliberately unhelpful: the newer A1 comes before the older A2, and B from another
  // group sits between them.
  server->reply("GET", "/v2/order/orders-in-party/p1", FakeReply::json(Json::array({a1, b, a2})));
  server->reply("POST", "/v2/order/combine", FakeReply::json(a2));
  server->clearRequests();
  openParty();
  tap(top(), "ShareOrderAction_undoSplit");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
  ASSERT_EQ(server->requests("POST", "/v2/order/combine").size(), 1);
  // JSON arrays compare in order, so this checks two things: A2 from 12:05 comes before A1 from
  // 12:30, and B is left out because its group is g2.
  EXPECT_EQ(server->last("POST", "/v2/order/combine")->json()["orderIds"], Json::array({"A2", "A1"}));
  // The lock goes to A1, the first order in the party's list, even though A2 is the older one and
  // leads the combine request.
  EXPECT_EQ(server->requests("GET", "/api/order/lock/A1").size(), 1) << "the party's first order is locked";
}
