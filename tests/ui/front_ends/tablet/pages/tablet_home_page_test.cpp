// The tablet's home page by taps against the local store server: the start rules of each mode,
// the table binding (an order gone meanwhile from the store's fault hooks), the settings code and
// the languages.
#include "ui/front_ends/tablet/pages/home_page/tablet_home_page.h"

#include "ui/front_ends/tablet/tablet_test_base.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include "models/store/data/data.h"
#include "services/store/party/party_service.h"
#include "ui/front_ends/tablet/pages/tables_thumbnail_page/tables_thumbnail_page.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/settings_access_code.h"
#include "ui/shared_pages/passcode_page.h"
#include "ui/shared_widgets/enter_guest_number.h"
#include "utils/sp_utils.h"
#include "support/fake_web_site.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "tools/store_server/store_server_test_support.h"

#include "ui/runtime/status_alert.h"

namespace {

// Every message the program logs while a test types codes.
QStringList& loggedLines() {
  // The list is built on first use and lives for the whole program, so a test that reads it has to
  // clear it first.
  static QStringList lines;
  return lines;
}
// Filled from the return value of qInstallMessageHandler and handed back to it when the test has
// finished typing.
QtMessageHandler previousHandler = nullptr;
// Qt takes a plain function here, which can capture nothing, so the lines go to the shared list.
// Each message is also passed on, so the usual output still appears.
void keepLogLine(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  loggedLines() << text;
  if (previousHandler) previousHandler(type, context, text);
}

using tablet::HomePageLanguageDropdown;
using tablet::TabletOrderHomePage;


// Adds to the tablet fixture the steps that the tests share: writing the tablet setting, opening
// the home page, and typing on the guest pad and the passcode page. The passcode lock and the
// locale are static state that outlives a test, so they are reset here.
class TabletHomePageTest : public TabletTest {
 protected:
  void SetUp() override {
    TabletTest::SetUp();
    PartyService::defineProvider();
    // Reset both here and in TearDown, so a test neither starts with wrong codes counted by an
    // earlier one nor leaves the entry locked for the next.
    SettingsAccessCode::resetForTesting();
    storeBranch();
  }
  void TearDown() override {
    SettingsAccessCode::resetForTesting();
    // The language test changes the locale of this one shared instance, so it is put back to
    // English whatever the test chose.
    Translations::instance().setLocale(QStringLiteral("en_US"));
    TabletTest::TearDown();
  }
  // Replaces the whole setting, so a field the caller leaves alone gets the default of
  // TabletOrderSetting, not its earlier value. The tests call it before openHome, which opens the
  // page with that setting.
  void setSetting(const TabletOrderSetting& setting) {
    AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->setState(setting);
  }
  TabletOrderSetting setting() const {
    return AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->state();
  }
  // Waits in two steps, first for the route and then for the page to report itself ready. ASSERT_*
  // needs a function returning void, so the checks are EXPECT_*: after a failure the caller still
  // gets a pointer, which may be null.
  TabletOrderHomePage* openHome() {
    openTablet();
    EXPECT_TRUE(waitForPage("TabletOrderHomeRoute"));
    auto* home = page<TabletOrderHomePage>();
    EXPECT_NE(home, nullptr);
    EXPECT_TRUE(waitFor([&] { return home && home->isReady(); }, 8000));
    return home;
  }
  // Fills in just the id and the name: "T5" gives the id "id-T5" and the name "T5". The store is
  // asked about a table by its name, as in /v2/party/table/T5.
  static std::shared_ptr<FloorSectionTable> table(const char* name) {
    auto t = std::make_shared<FloorSectionTable>();
    t->id = QStringLiteral("id-") + name;
    t->name = QString::fromLatin1(name);
    return t;
  }
  template <class W>
  W* shown(const char* name) const {
    // Searches the window at any depth by type and object name. It gives null when there is no
    // match, so it serves both for polling until a widget appears and for checking that one is
    // absent.
    return window->findChild<W*>(QString::fromLatin1(name));
  }
  void typeGuests(const QString& digits) {
    EnterGuestNumber* pad = nullptr;
    // The poll assigns `pad` itself, so the pointer is set as soon as the wait succeeds. A failed
    // ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(waitFor([&] { return (pad = shown<EnterGuestNumber>("EnterGuestNumber")) != nullptr; }));
    for (const QChar d : digits) pad->press(QString(d));
    tap(pad, "EnterGuestNumberConfirm");
  }
  void typeCode(const QString& code) {
    auto* passcode = page<PasscodePage>();
    ASSERT_NE(passcode, nullptr);
    // Each digit is a tap on the button whose name ends in it, so "7352" taps
    // PasscodePageButton-7, then -3, -5 and -2, before enter submits the code.
    for (const QChar d : code) tap(passcode, QStringLiteral("PasscodePageButton-") + d);
    tap(passcode, "PasscodePageButton-enter");
    // Lets queued events run, so that callers can read the route or the toast straight after
    // typing.
    QCoreApplication::processEvents();
  }
};

// The home page against the local store server: the demo store (with a test's flags) served
// there, the tablet's orders made there.
class TabletHomePageStoreTest : public TabletHomePageTest {
 protected:
  void SetUp() override {
    TabletHomePageTest::SetUp();
    ASSERT_TRUE(data.isValid());
    // An ASSERT inside startStore returns from startStore alone; this macro passes the stop on, so
    // no test runs without its store.
    ASSERT_NO_FATAL_FAILURE(startStore());
  }
  void TearDown() override {
    // Every request went to the store server: the scripted peer heard none.
    for (const FakeRequest& r : server->requests())
      ADD_FAILURE() << "a request went to the scripted peer: " << r.method.toStdString() << " " << r.path.toStdString();
    TabletHomePageTest::TearDown();
    // The store server stops last, so it still answers while the base fixture cleans up.
    local.reset();
  }
  // A store server of its own for the demo store changed by `edit`, the tablet's store; what the
  // one before it read is kept in `earlier`.
  void startStore(const std::function<void(Json&)>& edit = {}) {
    // The request log belongs to the server about to be destroyed, so it is copied out first. On
    // the first call there is no server and nothing to copy.
    if (local) earlier += local->faults().requests();
    // The old server is stopped before the new one is built; a plain assignment from make_unique
    // would have both alive for a moment.
    local.reset();
    // Each start gets a new folder, so no order is carried over from the run before. SetUp takes
    // run-1, so the first serveStore of a test uses run-2.
    const QString dir = data.path() + QStringLiteral("/run-%1").arg(++_runs);
    ASSERT_TRUE(QDir().mkpath(dir));
    local = std::make_unique<store_server_test::LocalServer>(dir, store_server_test::testKey(), QString(),
                                                             edit ? store_server_test::writeStore(dir, edit) : QString());
    // Stored again on every start, so that the tablet's address is that of the server now running.
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
  }
  // The demo store with these self-order flags, served to a tablet that fetches it.
  void serveStore(bool stayToGo, bool rewards, std::optional<QString> secondLanguage = std::nullopt) {
    // The two flags are written in every case, while the second language of the demo store stays
    // as it is unless one is given.
    ASSERT_NO_FATAL_FAILURE(startStore([&](Json& p) {
      p["selfOrderSetting"]["showStayToGo"] = stayToGo;
      p["selfOrderSetting"]["enableRewards"] = rewards;
      if (secondLanguage) p["posDisplaySetting"]["secondLanguage"] = secondLanguage->toStdString();
    }));
    // With this switched off the tablet does not fetch the store's data at all, so a changed store
    // would go unnoticed.
    ASSERT_TRUE(LocalStorage::setEnableLocalServer(true));
  }
  // Counts from the log of the present server, so it starts at zero after each startStore and
  // after clearRequests.
  QList<store_server::HttpCall> created() const { return local->requests("POST", "/api/order"); }
  // The orders the store holds.
  QList<Json> orders() const {
    // Lists the orders over a very wide range of dates, then reads each one by its id for the full
    // record. It asks as "pos-9", which is neither the tablet ("pos-1") nor the other terminal
    // ("pos-2"). A refused listing gives an empty list.
    QList<Json> out;
    const store_server_test::Answer listed = local->call(
        "GET", "/api/order/date?start=2000-01-01%2000%3A00%3A00.000&end=2100-01-01%2000%3A00%3A00.000", QByteArray(), QStringLiteral("pos-9"));
    if (listed.status == 200)
      for (const Json& o : listed.json()) out << *local->order(QString::fromStdString(o["id"].get<std::string>()));
    return out;
  }

  // Declared before `local`, and so destroyed after it: the folder outlasts the server that works
  // in it.
  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
  QList<store_server::HttpCall> earlier;

 private:
  int _runs = 0;
};

// The stay-or-to-go question comes before the rewards: with both flags on, start leads to the stay
// page. With rewards alone it leads to the membership page, and with neither an order is made at
// once. The digital menu opens without any order.
TEST_F(TabletHomePageStoreTest, TheStartButtonFollowsTheModeAndTheSelfOrderFlags) {
  const struct {
    const char* mode;
    bool stayToGo, rewards;
    const char* page;  // where start leads
    int orders;
    const char* record;
  } rows[] = {
      {"selfOrder", true, true, "TabletOrderStayTogoRoute", 0, nullptr},
      {"selfOrder", false, true, "TabletOrderMembershipRoute", 0, "TabletOrderMembershipRouteArgs{key: null, orderType: to go}"},
      {"selfOrder", false, false, "TabletOrderMenuRoute", 1, nullptr},
      {"digitalMenu", false, false, "TabletOrderMenuRoute", 0, nullptr},
      {"useTableSide", false, false, "TabletOrderHomeRoute", 0, nullptr},  // no table bound: nothing
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.mode) + (row.stayToGo ? " stay" : "") + (row.rewards ? " rewards" : ""));
    // A fresh store for each row, so the counts of requests and orders below belong to this row
    // alone.
    serveStore(row.stayToGo, row.rewards);
    setMode(row.mode);
    TabletOrderHomePage* home = openHome();
    ASSERT_NE(home, nullptr);
    tap(home, "TabletOrderHomePageStart");
    // Both conditions are needed. In the "useTableSide" row the expected page is the home page
    // itself, which is on top from the start, so the end of the action is what shows that the tap
    // was dealt with.
    ASSERT_TRUE(waitFor([&] { return !home->startAction()->isRunning() && topPath() == row.page; }));
    EXPECT_EQ(created().size(), row.orders);
    const QList<Json> held = orders();
    EXPECT_EQ(held.size(), row.orders) << "the orders the store holds";
    if (row.orders) {
      EXPECT_EQ(created()[0].queryValue("order_type"), "to go");
      EXPECT_EQ(created()[0].queryValue("guests"), "1");
      EXPECT_FALSE(created()[0].queryValue("table_name").has_value());
      ASSERT_EQ(held.size(), 1);
      EXPECT_EQ(held[0]["orderType"], "to go");
      EXPECT_EQ(held[0]["numOfGuest"], 1);
      EXPECT_EQ(OrderService::read()->state()->id, QString::fromStdString(held[0]["id"].get<std::string>()))
          << "the tablet's order is the store's";
      // Making the order also leaves it locked by the tablet, known to the store as "pos-1".
      EXPECT_EQ(local->lockedOrderId("pos-1"), QString::fromStdString(held[0]["id"].get<std::string>()));
    }
    if (row.record) {
      EXPECT_EQ(nav()->topPage()->widget()->property("routeArgs").toString(), row.record);
    }
    // The window goes before the next row replaces the store server; openHome then opens a new
    // one.
    window.reset();
  }
}

// The store server is running here, so the missing requests come from the switched-off setting and
// not from a server that cannot be reached.
TEST_F(TabletHomePageStoreTest, WithoutTheLocalServerNothingIsFetchedAndStartAsksForTheNetwork) {
  ASSERT_TRUE(LocalStorage::setEnableLocalServer(false));
  // Set to something other than the expected mode, so the check after opening proves that the
  // tablet wrote "tablet_order" itself.
  ASSERT_TRUE(LocalStorage::setPosMode("pos"));
  TabletOrderHomePage* home = nullptr;
  {
    openTablet();
    ASSERT_TRUE(waitForPage("TabletOrderHomeRoute"));
    home = page<TabletOrderHomePage>();
    ASSERT_TRUE(waitFor([&] { return home->isReady(); }));
  }
  EXPECT_EQ(LocalStorage::posMode(), "tablet_order");
  EXPECT_TRUE(local->requests("GET", "/api/data").isEmpty());
  // Opening alone gives no message; the network warning below is the answer to the tap on start.
  EXPECT_EQ(toast(), "");
  tap(home, "TabletOrderHomePageStart");
  ASSERT_TRUE(waitFor([&] { return toast() == "Please check your network."; }));
  EXPECT_TRUE(created().isEmpty());
  EXPECT_TRUE(orders().isEmpty());
  EXPECT_EQ(topPath(), "TabletOrderHomeRoute");
}

TEST_F(TabletHomePageStoreTest, OpeningSignsInTheOrderingStaffByMode) {
  serveStore(false, false);
  // Guests' modes: the first staff member who may take orders, kept in the setting.
  setMode("useTableSide");
  openHome();
  ASSERT_TRUE(StaffService::read()->state().has_value());
  EXPECT_EQ(StaffService::read()->state()->id, 21);
  EXPECT_EQ(setting().staffId, 21);
  window.reset();
  // A staff tablet with its own staff member signs that one in and keeps the setting.
  TabletOrderSetting staff;
  staff.mode = "staffOrder";
  // Differs from the 21 chosen above, so the result tells the staff member of the setting apart
  // from the first one allowed to take orders.
  staff.staffId = 23;
  setSetting(staff);
  openHome();
  ASSERT_TRUE(StaffService::read()->state().has_value());
  EXPECT_EQ(StaffService::read()->state()->id, 23);
  EXPECT_EQ(setting().staffId, 23);
}

// A tablet locked to table T5: Start takes up the table's one open order, asks the guests for a
// new one where the table has none or several, and says the table is taken where its order is
// paid, held by another terminal or gone before the tablet could take it. The table's orders are
// made at another terminal ("pos-2").
TEST_F(TabletHomePageStoreTest, ATableIsResumedRefusedOrGivenANewOrderForTheGuestsCounted) {
  const struct {
    const char* name;
    int orders;          // at T5, made by the other terminal
    bool combined;       // into one party
    bool paid;           // the first of them
    bool heldElsewhere;  // the other terminal keeps it
    bool goneMeanwhile;  // taken off the store as the tablet asks for it
    // Null expects no pad, "" closes the pad, and other text is typed and confirmed. A confirmed
    // "0" ends like a closed pad: no order, and the home page stays.
    const char* guests;  // typed on the pad, or none when no pad should open
    const char* page;
    int created;
    bool occupied;
  } rows[] = {
      {"no party, 4 guests", 0, false, false, false, false, "4", "TabletOrderMenuRoute", 1, false},
      {"two parties, pad closed", 2, false, false, false, false, "", "TabletOrderHomeRoute", 0, false},
      {"one party, two orders, 0 guests", 2, true, false, false, false, "0", "TabletOrderHomeRoute", 0, false},
      {"its open order", 1, false, false, false, false, nullptr, "TabletOrderMenuRoute", 0, false},
      {"its paid order", 1, false, true, false, false, nullptr, "TabletOrderHomeRoute", 0, true},
      {"its order gone meanwhile", 1, false, false, false, true, nullptr, "TabletOrderHomeRoute", 0, true},
      {"its open order, held by another terminal", 1, false, false, true, false, nullptr, "TabletOrderHomeRoute", 0, true},
  };
  const QString other = QStringLiteral("pos-2");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    serveStore(false, false);
    QStringList made;
    for (int i = 0; i < row.orders; ++i) {
      // The calls that follow do not name the order: they act on the one "pos-2" holds. So each
      // order gets its item, its payment and its unlock before the next one is made.
      const store_server_test::Answer order =
          local->call("POST", "/api/order?order_type=stay&staff=Sam&guests=2&table_name=T5", QByteArray(), other);
      ASSERT_EQ(order.status, 200) << order.text().toStdString();
      made << QString::fromStdString(order.json()["id"].get<std::string>());
      ASSERT_EQ(local->call("POST", "/v3/details", Json{{"itemId", 1001}, {"quantity", 1}, {"seat", 0}, {"menuId", 1}, {"staff", "Sam"}}, other)
                    .status,
                200);
      if (row.paid && i == 0) {
        ASSERT_EQ(local->call("POST", "/v2/payment/cash?paid_amount=50", QByteArray(), other).status, 200);
      }
      // Skipping the unlock is what keeps the order held: in that row "pos-2" still has its lock
      // when the tablet asks.
      if (!(row.heldElsewhere && i == 0)) {
        ASSERT_EQ(local->call("GET", "/api/order/unlock", QByteArray(), other).status, 200);
      }
    }
    if (row.combined) {
      // Two orders made separately at T5 are two parties. Merging the second into the first gives
      // one party with two orders, which shows that the tablet counts orders too and not just
      // parties.
      const store_server_test::Answer parties = local->call("GET", "/v2/party/table/T5", QByteArray(), QStringLiteral("pos-9"));
      ASSERT_EQ(parties.status, 200);
      const Json list = parties.json();
      ASSERT_EQ(list.size(), 2u) << list.dump();
      ASSERT_EQ(local->call("POST", "/v2/party/combine", Json{{"mainParty", list[0]["id"]}, {"combiningParties", Json::array({list[1]["id"]})}},
                            other)
                    .status,
                200);
    }
    if (row.goneMeanwhile)
      local->faults().refuseNext("GET", "/api/order/lock/" + made.first(), 404, QStringLiteral("Order not found"));
    TabletOrderSetting locked;
    // A tablet is bound to a table by both lockTable and lockedTableSection; with lockTable alone,
    // start opens the table picker.
    locked.mode = "staffOrder";
    locked.staffId = 21;
    locked.lockTable = true;
    locked.lockedTableSection = table("T5");
    setSetting(locked);
    // The requests that prepared the table are dropped here. Otherwise created() would count the
    // orders of "pos-2" as well, giving 2 instead of 0 in the row with two parties.
    local->faults().clearRequests();
    TabletOrderHomePage* home = openHome();
    tap(home, "TabletOrderHomePageStart");
    if (row.guests) {
      if (QString::fromLatin1(row.guests).isEmpty()) {
        EnterGuestNumber* pad = nullptr;
        ASSERT_TRUE(waitFor([&] { return (pad = shown<EnterGuestNumber>("EnterGuestNumber")) != nullptr; }));
        tap(pad, "EnterGuestNumberClose");
      } else {
        typeGuests(QString::fromLatin1(row.guests));
      }
    }
    ASSERT_TRUE(waitFor([&] { return !home->startAction()->isRunning(); }, 8000));
    EXPECT_TRUE(waitForPage(row.page));
    EXPECT_EQ(local->requests("GET", "/v2/party/table/T5").size(), 1) << "no picker on a locked tablet";
    EXPECT_TRUE(local->requests("GET", "/api/floor/fs-main").isEmpty());
    EXPECT_EQ(created().size(), row.created);
    if (row.created) {
      EXPECT_EQ(created()[0].queryValue("order_type").value_or(""), "stay");
      // value_or turns a missing parameter into an empty text, which fails the comparison instead
      // of throwing.
      EXPECT_EQ(created()[0].queryValue("guests").value_or(""), row.guests);
      EXPECT_EQ(created()[0].queryValue("table_name").value_or(""), "T5");
      const QString mine = local->lockedOrderId(QStringLiteral("pos-1"));
      ASSERT_FALSE(mine.isEmpty());
      EXPECT_EQ(local->order(mine).value()["tableName"], "T5");
    }
    // True for one row, "its open order": a single order that is not paid, not held elsewhere and
    // not gone.
    const bool takenUp = row.orders == 1 && !row.paid && !row.heldElsewhere && !row.goneMeanwhile;
    if (takenUp) {
      EXPECT_EQ(OrderService::read()->state()->id, made.first()) << "the table's order is the current one";
      EXPECT_EQ(local->lockedOrderId(QStringLiteral("pos-1")), made.first()) << "and locked by the tablet";
    }
    auto* occupied = shown<tablet::HomePageTableOccupiedDialog>("HomePageTableOccupiedDialog");
    EXPECT_EQ(occupied != nullptr, row.occupied);
    if (occupied) {
      EXPECT_FALSE(local->requests("GET", "/api/order/lock/" + made.first()).isEmpty()) << "the lock was asked for";
      if (row.heldElsewhere) {
        EXPECT_EQ(local->lockedOrderId(other), made.first()) << "the other terminal keeps it";
        // An alert may exist without being shown, so one counts against the tablet only when it is
        // visible and speaks of permission.
        for (auto* alert : window->findChildren<StatusAlertView*>())
          EXPECT_FALSE(alert->isVisible() && alert->shownText().contains("permission")) << "one message, in the tablet's words";
      }
      if (row.paid) {
        // The tablet asks for the lock even where the order turns out to be paid, so it has to
        // give it back. The unlock request is awaited before the lock itself is read.
        EXPECT_TRUE(local->waitForRequests("GET", "/api/order/unlock")) << "no lock kept on an order not taken";
        EXPECT_TRUE(local->lockedOrderId(QStringLiteral("pos-1")).isEmpty());
      }
      screenshot(window.get(), "tablet_home_table_occupied");
      tap(occupied, "HomePageTableOccupiedOk");
      EXPECT_TRUE(waitFor([&] { return !Navigator::isNamed(nav()->top(), "HomePageTableOccupiedDialog"); }));
      EXPECT_EQ(topPath(), "TabletOrderHomeRoute");
    }
    window.reset();
  }
}

TEST_F(TabletHomePageStoreTest, AServerPicksTheTableOnThePlanAndClosingThePickerStartsNothing) {
  serveStore(false, false);
  TabletOrderSetting staff;
  staff.mode = "staffOrder";
  staff.staffId = 22;
  staff.lockTable = true;  // locked, but to no table: the picker all the same
  setSetting(staff);
  TabletOrderHomePage* home = openHome();
  tap(home, "TabletOrderHomePageStart");
  ASSERT_TRUE(waitForPage("TablesThumbnailRoute"));
  auto* picker = page<tablet::TablesThumbnailPage>();
  EXPECT_EQ(picker->currentTableId(), "") << "the home page's picker shows no table as current";
  tap(picker, "LandscapeModeSimpleHeaderBack");
  // Closing the picker ends the start action, which frees the page for the second start below.
  ASSERT_TRUE(waitFor([&] { return !home->startAction()->isRunning(); }));
  EXPECT_EQ(topPath(), "TabletOrderHomeRoute");
  EXPECT_TRUE(local->requests("GET", "/v2/party/table/T3").isEmpty());
  EXPECT_TRUE(created().isEmpty());

  tap(home, "TabletOrderHomePageStart");
  ASSERT_TRUE(waitForPage("TablesThumbnailRoute"));
  // The first picker was closed, so the page is looked up again instead of using the old pointer.
  picker = page<tablet::TablesThumbnailPage>();
  tap(picker, "TablesThumbnailPageTable_T3");
  typeGuests("2");
  ASSERT_TRUE(waitForPage("TabletOrderMenuRoute"));
  // The log was not cleared after the first start, so exactly one request here also confirms that
  // the closed picker asked for nothing.
  ASSERT_EQ(local->requests("GET", "/v2/party/table/T3").size(), 1);
  ASSERT_EQ(created().size(), 1);
  EXPECT_EQ(created()[0].queryValue("table_name"), "T3");
  EXPECT_EQ(created()[0].queryValue("guests"), "2");
  const QList<Json> held = orders();
  ASSERT_EQ(held.size(), 1);
  EXPECT_EQ(held[0]["tableName"], "T3");
  EXPECT_EQ(held[0]["numOfGuest"], 2);
  EXPECT_EQ(held[0]["serverName"].get<std::string>().empty(), false) << "taken in the server's name";
  // The store's floor has T3 taken by that order.
  const store_server_test::Answer parties = local->call("GET", "/v2/party/table/T3", QByteArray(), QStringLiteral("pos-9"));
  ASSERT_EQ(parties.status, 200);
  EXPECT_TRUE(parties.text().contains(QString::fromStdString(held[0]["id"].get<std::string>()))) << parties.text().toStdString();
  // The picked table is kept as the selected one in the setting. The pointer is asserted first
  // because the next line reads through it.
  ASSERT_TRUE(setting().selectedTableSection);
  EXPECT_EQ(setting().selectedTableSection->name, "T3");
  // Home and menu make two: the picker has left the stack, so going back from the menu leads home.
  EXPECT_EQ(nav()->stack().size(), 2) << "the menu lies on the home page";
}

TEST_F(TabletHomePageStoreTest, TheSettingsOpenForTheCodeOrOneStaffPasscodeWithTheRightAndLockAfterWrongCodes) {
  serveStore(false, false);
  setMode("selfOrder");
  TabletOrderHomePage* home = openHome();
  screenshot(window.get(), "tablet_home_page");
  // The list outlives a test, and the lines from opening the page are not wanted either, so
  // collecting starts just before the first code is typed.
  loggedLines().clear();
  previousHandler = qInstallMessageHandler(keepLogLine);
  const struct {
    const char* code;
    bool opens;
  } rows[] = {{"7352", true},    // the settings code
              {"1234", true},    // the manager, who has the right
              {"2345", false},   // a server without it
              {"9999", false}};  // nobody's
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    tap(home, "TabletOrderHomePageSetting");
    ASSERT_TRUE(waitForPage("PasscodeRoute"));
    typeCode(QString::fromLatin1(row.code));
    if (row.opens) {
      ASSERT_TRUE(waitForPage("TabletOrderSettingsRoute"));
      EXPECT_EQ(nav()->stack().size(), 3) << "the passcode page stays under the settings";
      nav()->pop();
    } else {
      // The same words for a code of nobody and a code without the right: the entry tells nobody
      // which codes are staff members'.
      ASSERT_TRUE(waitFor([&] { return toast() == "Wrong passcode"; })) << toast().toStdString();
      EXPECT_EQ(topPath(), "PasscodeRoute");
      // Clears the message, so the next wrong code cannot pass on the toast left by this one.
      LoadingWidget::dismiss();
    }
    // Takes off the passcode page in both cases: after a right code the settings above it are
    // already popped, after a wrong one it is on top.
    nav()->pop();
    ASSERT_TRUE(waitForPage("TabletOrderHomeRoute"));
  }

  // Two staff members sharing a passcode never open the settings with it.
  ASSERT_NO_FATAL_FAILURE(startStore([](Json& p) { p["staffs"][1]["posPin"] = "1234"; }));
  // The tablet still holds the data of the store before, so it is fetched again before the shared
  // passcode is judged. The same "1234" opened the settings above, while it belonged to one
  // person.
  ASSERT_TRUE(runTask(DataService::read()->getDataFromPos()));
  EXPECT_FALSE(TabletOrderHomePage::staffMayOpenSettings(*DataService::storeData(), "1234"));

  // Wrong codes lock the entry: then even the right code is not compared.
  SettingsAccessCode::resetForTesting();
  tap(home, "TabletOrderHomePageSetting");
  ASSERT_TRUE(waitForPage("PasscodeRoute"));
  // The reset above cleared what the table's wrong codes had counted, so these attempts start from
  // zero and reach the limit exactly.
  for (int i = 0; i < SettingsAccessCode::kMaxWrongAttempts; ++i) typeCode("0000");
  EXPECT_TRUE(SettingsAccessCode::isLocked());
  // This code opened the settings in the first row, so staying on the passcode page can only come
  // from the lock.
  typeCode("7352");
  EXPECT_EQ(topPath(), "PasscodeRoute");
  EXPECT_TRUE(toast().contains("Too many wrong codes")) << toast().toStdString();
  // Put back before the checks, so the list no longer grows while it is being looped over.
  qInstallMessageHandler(previousHandler);
  // No typed code reaches a log: neither the program's nor the store's.
  EXPECT_FALSE(loggedLines().isEmpty()) << "the typing was logged at all";
  for (const char* code : {"7352", "0000", "2345", "9999"}) {
    for (const QString& line : loggedLines()) EXPECT_FALSE(line.contains(code)) << line.toStdString();
    // The store was restarted during the test, so the requests of the stopped servers are searched
    // together with those of the running one.
    for (const store_server::HttpCall& request : earlier + local->faults().requests())
      if (request.path.startsWith("/api/log")) {
        EXPECT_FALSE(request.body.contains(code)) << request.path.toStdString();
      }
  }
}

TEST_F(TabletHomePageStoreTest, TheLanguageBoxOffersEnglishAndTheStoresSecondLanguage) {
  serveStore(false, false, QStringLiteral("es-MX"));
  // A locale that this store does not offer, to show that the box then falls back to English.
  Translations::instance().setLocale(QStringLiteral("zh-Hans"));
  TabletOrderHomePage* home = openHome();
  EXPECT_EQ(HomePageLanguageDropdown::getLanguages(), (QStringList{"English", "Español"}));
  auto* box = home->findChild<HomePageLanguageDropdown*>("HomePageLanguageDropdown");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->shownLabel(), "English") << "简体 is not offered by this store";
  tap(home, "HomePageLanguageDropdown");
  QWidget* option = nullptr;
  // Options are numbered from 0 in the order of getLanguages, so 1 is "Español".
  ASSERT_TRUE(waitFor([&] { return (option = shown<QWidget>("HomePageLanguageOption_1")) != nullptr; }));
  screenshot(window.get(), "tablet_home_language_menu");
  tap(option->parentWidget(), "HomePageLanguageOption_1");
  ASSERT_TRUE(waitFor([&] { return Translations::instance().locale() == "es-MX"; }));
  // The language code follows the place in the box and not the locale: 2 for the second language,
  // 1 for English.
  EXPECT_EQ(LanguageCode::read()->state(), 2);
  // The box is looked up again from the current page, since the old pointer may not outlast a
  // change of language.
  box = page<TabletOrderHomePage>()->findChild<HomePageLanguageDropdown*>("HomePageLanguageDropdown");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->shownLabel(), "Español");
  box->selectLanguage("Klingon");
  EXPECT_EQ(Translations::instance().locale(), "es-MX") << "a label outside the table does nothing";
  box->selectLanguage("English");
  EXPECT_EQ(Translations::instance().locale(), "en_US");
  EXPECT_EQ(LanguageCode::read()->state(), 1);
}

// The logo is probed at the image store under the company and the stored branch, and shown in the
// circle only when the store has it; the background is the store's self-order picture (its
// address written with backslashes), else the built-in one.
TEST_F(TabletHomePageStoreTest, TheLogoAndTheBackgroundComeFromTheImageStoreOnlyWhenItHasThem) {
  const QColor logoColour(0x33, 0x99, 0x66), backgroundColour(0x10, 0xE0, 0x20);
  const struct {
    const char* name;
    bool logo;
    bool background;
  } rows[] = {{"both served", true, true}, {"neither", false, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // An image store of each row's own (its own port), so that the picture cache never answers for it.
    FakeWebSite images(QStringLiteral("127.0.0.3"));
    // Set before the home page opens, because the logo is probed on opening.
    qputenv("POS_LOGO_BASE_URL", images.origin().toUtf8());
    const QString logoPath =
        QStringLiteral("/d3a0c0de5e1f4b7a9c2e8f6b1a4d7c90/") + QString::fromLatin1(DemoStore::branchId) + QStringLiteral("/homepage-logo.png");
    const QString backgroundPath = QStringLiteral("/pictures/start.png");
    // A path without a page is not served, which is how the second row stands for a store that has
    // no picture.
    if (row.logo) images.page(logoPath, pngOf(logoColour, {400, 300}));
    if (row.background) images.page(backgroundPath, pngOf(backgroundColour, {800, 600}));
    ASSERT_NO_FATAL_FAILURE(startStore([&](Json& payload) {
      if (row.background) {
        QString stored = images.origin() + backgroundPath;
        // Only the path gets backslashes, the origin stays as it is. backgroundUrl is expected to
        // return the address with forward slashes again.
        stored.replace(QStringLiteral("/pictures/"), QStringLiteral("\\pictures\\"));
        payload["images"] = Json::array({Json{{"id", 77}, {"imageUrl", stored.toStdString()}}});
        // Has to match the id in `images` above: the setting refers to the picture by its id, and
        // the address comes from that entry.
        payload["selfOrderSetting"]["imageID"] = 77;
      }
    }));
    // startStore does not switch this on; serveStore does, but it cannot add the pictures.
    ASSERT_TRUE(LocalStorage::setEnableLocalServer(true));
    TabletOrderHomePage* home = openHome();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(images.waitForPath(logoPath, 5000)) << "probed on opening";
    EXPECT_EQ(TabletOrderHomePage::homeLogoUrl(), images.origin() + logoPath);
    EXPECT_EQ(TabletOrderHomePage::backgroundUrl(), row.background ? images.origin() + backgroundPath : QString());
    EXPECT_EQ(home->logoPresent(), row.logo);
    if (row.background) {
      EXPECT_TRUE(images.waitForPath(backgroundPath, 5000));
    }
    // Gives the pictures that have arrived time to be painted before the widgets are grabbed.
    settle(300);
    QWidget* circle = home->findChild<QWidget*>("TabletOrderHomePageLogo");
    QWidget* background = home->findChild<QWidget*>("TabletOrderHomePageBackground");
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(background, nullptr);
    const QImage shownLogo = circle->grab().toImage();
    // The logo has to cover more than a quarter of the grabbed square: of 100 by 100 pixels, more
    // than 2500 near its colour. Without a logo the count has to stay at or below that.
    EXPECT_EQ(pixelsNear(shownLogo, logoColour, 8) > shownLogo.width() * shownLogo.height() / 4, row.logo);
    // The background's middle, under the dark shade, leans to the picture's green.
    const QColor middle = background->grab().toImage().pixelColor(background->width() / 2, background->height() / 2);
    // Compares the channels with each other because the shade darkens them all. The picture's
    // green is 224 against 16 and 32; at half brightness that is 112, still well above twice 16.
    EXPECT_EQ(middle.green() > 2 * std::max(middle.red(), middle.blue()), row.background)
        << middle.name().toStdString();
    if (row.logo) screenshot(window.get(), "tablet_home_logo_and_background");
    window.reset();
    // The image store ends with this round of the loop, so the window is closed and pending events
    // are run before it goes.
    QCoreApplication::processEvents();
  }
}

}  // namespace
