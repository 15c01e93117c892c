/*
 * Drives the landscape point-of-sale screens from outside: a case opens the home page against a
 * fake store server, taps controls by object name, and checks the page stack, the dialogs, the
 * recorded requests and the widgets' text, size and colour. Two kinds of time run side by side.
 * Delays and countdowns follow the fake clock, which a case steps by hand, while server replies
 * and queued events arrive in real time and are awaited with waitFor, waitForRequests or settle.
 * An exact request count is therefore read after such a wait, and usually after clearRequests has
 * dropped the traffic of the preparation. Store data, local storage, translations and the static
 * state of MainPage outlive a single window, so the table-driven cases rebuild their starting
 * state at the head of each row.
 */
#include "ui/general/landscape_pos/landscape_pos.h"

#include <QRegularExpression>

#include "providers/udp_event_provider/store_event_cipher.h"
#include "providers/udp_event_provider/store_event_fixtures.h"
#include "ui/general/landscape_pos/landscape_test_support.h"
#include "ui/general/landscape_pos/widgets/app_bar/landscape_pos_app_bar.h"
#include "ui/general/landscape_pos/widgets/dialogs/notice_dialog.h"
#include "ui/general/landscape_pos/widgets/pos_main_content.h"
#include "ui/general/landscape_pos/widgets/popups/reload_pos_request_popup.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/theme_service/pos_theme_service.h"
#include "ui/runtime/overlay.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/json.h"

using namespace landscape;
namespace fx = store_event_fixtures;

namespace {

// Counts what the server has recorded up to this moment and does not wait. Call waitForRequests or
// settle first, or a request still on its way is missed. The count starts again after
// clearRequests.
int requestCount(FakeStoreServer& server, const QByteArray& method, const QString& path) {
  return int(server.requests(method, path).size());
}

// ---- main page ----

TEST_F(LandscapeTest, TheHomePageLoadsTheStoreOnItsThirdAttempt) {
  // The two one-time failures are used up before the standing reply, so attempts 1 and 2 get a 500
  // and attempt 3 gets the payload.
  server->replyOnce("GET", "/api/data", FakeReply::text("down", 500));
  server->replyOnce("GET", "/api/data", FakeReply::text("down", 500));
  server->reply("GET", "/api/data", FakeReply::json(payload()));
  open();
  EXPECT_EQ(pageNames(), QStringList{"MainRoute"});
  ASSERT_NE(mainPage(), nullptr);
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    ASSERT_TRUE(server->waitForRequests("GET", "/api/data", attempt, 5000));
    // The request reaching the server is not enough. The failed reply must also have come back and
    // started the pause, or the clock would move before there is a timer for it to run down.
    ASSERT_TRUE(waitForAttemptPause());
    EXPECT_EQ(mainPage()->frame(), nullptr) << "the indicator shows until the data is in";
    // 1999 ms and then 1 ms test the edge of the 2000 ms pause. The settle between them gives an
    // attempt sent too early the real time it needs to show up in the count.
    clock.advance(1999);
    settle(20);
    EXPECT_EQ(requestCount(*server, "GET", "/api/data"), attempt) << "the next attempt waits 2 s";
    clock.advance(1);
  }
  ASSERT_TRUE(server->waitForRequests("GET", "/api/data", 3, 5000));
  ASSERT_TRUE(waitForHome());
  EXPECT_EQ(requestCount(*server, "GET", "/api/data"), 3);
  EXPECT_TRUE(mainPage()->isLoaded());
  // The flag belongs to the class, not to this page, so a home page created later in the same run
  // knows that the data is already there.
  EXPECT_FALSE(MainPage::isFirstDataLoad());
  EXPECT_EQ(topDialog(), nullptr) << "no retry pop-up";
  EXPECT_GE(requestCount(*server, "GET", "/api/data/terminal"), 1) << "the terminal name is asked for";
  auto* grid = mainPage()->frame()->findChild<MainPageContent*>("MainPageContent");
  ASSERT_NE(grid, nullptr);
  // Nine is the number of buttons the test payload describes. The store reload case further down
  // removes one entry and expects eight.
  EXPECT_EQ(grid->findChildren<BrelmIconTextButton*>().size(), 9);
  EXPECT_NE(grid->findChild<QWidget*>("homeButton_togo"), nullptr);
  EXPECT_NE(mainPage()->findChild<QWidget*>("MainPageExitButton"), nullptr) << "nobody is signed in";
  EXPECT_FALSE(mainPage()->frame()->appBar()->showsBackButton());
  screenshot(window.get(), "landscape_main_page_1280x800");
}

TEST_F(LandscapeTest, AfterThreeFailuresTheRetryPopUpHoldsThePageUntilARetrySucceeds) {
  // This reply stands for the whole case, so the manual retry against this server fails as well.
  // Only the change of address to the second server can end the pop-up.
  server->reply("GET", "/api/data", FakeReply::text("down", 500));
  open();
  for (int attempt = 1; attempt <= 3; ++attempt) {
    SCOPED_TRACE(attempt);
    ASSERT_TRUE(server->waitForRequests("GET", "/api/data", attempt, 5000));
    ASSERT_TRUE(waitForAttemptPause());
    // The pause is stepped through after the third failure too, before the pop-up is expected.
    clock.advance(MainPage::kAttemptPauseMs);
  }
  ASSERT_TRUE(waitFor([&] { return dialogOf<RetryPopup>() != nullptr; }, 5000));
  RetryPopup* popup = dialogOf<RetryPopup>();
  EXPECT_EQ(popup->findChild<QLabel*>("RetryPopupAddress")->text(), server->host());
  screenshot(window.get(), "landscape_retry_popup");
  // The barrier does not close it.
  QTest::mouseClick(popup->parentWidget(), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(dialogOf<RetryPopup>(), popup);
  // A failed retry brings the buttons back.
  tap(popup, "RetryPopupRetry");
  // A press on the pop-up's buttons takes effect after a 200 ms delay, so the clock moves before
  // the retry state is read.
  clock.advance(200);
  EXPECT_TRUE(popup->isRetrying());
  // The fourth request is the manual one: three automatic attempts came before it.
  ASSERT_TRUE(server->waitForRequests("GET", "/api/data", 4, 5000));
  ASSERT_TRUE(waitFor([&] { return !popup->isRetrying(); }));
  EXPECT_EQ(dialogOf<RetryPopup>(), popup);
  // A second store server; the edited address is stored before the next retry.
  FakeStoreServer second;
  second.reply("GET", "/api/data", FakeReply::json(payload()));
  tap(popup, "RetryPopupEdit");
  EXPECT_TRUE(popup->isEditing());
  auto* field = popup->findChild<QLineEdit*>("RetryPopupAddressField");
  field->setText(second.host());
  tap(popup, "RetryPopupConfirm");
  // Confirming the address has to reach three places at once: local storage, the label in the
  // pop-up and the address the home page reports.
  EXPECT_EQ(LocalStorage::serverIp(), second.host());
  EXPECT_EQ(popup->findChild<QLabel*>("RetryPopupAddress")->text(), second.host());
  EXPECT_EQ(mainPage()->serverAddress(), second.host());
  // Opening the editor again and confirming it untouched must leave the new address in place for
  // the retry that follows.
  tap(popup, "RetryPopupEdit");
  EXPECT_EQ(field->text(), second.host()) << "the field offers the last confirmed text";
  tap(popup, "RetryPopupConfirm");
  tap(popup, "RetryPopupRetry");
  clock.advance(200);
  // The request arriving at the second server shows that the retry used the edited address and not
  // the one the page was opened with.
  ASSERT_TRUE(second.waitForRequests("GET", "/api/data", 1, 5000));
  ASSERT_TRUE(waitFor([&] { return mainPage()->frame() != nullptr; }, 5000));
  EXPECT_EQ(topDialog(), nullptr);
  server->clearRequests();
  second.clearRequests();
  // A later home page of the run finds the load done and does not fetch again.
  nav()->pushRoute(LandscapePosRouter::byPath("/summary"));
  LandscapePosRouter::replaceAllWithMain(nav());
  settle(100);
  // An absent request can only be judged after some real time has passed, which is what the settle
  // before this check provides.
  EXPECT_TRUE(second.requests("GET", "/api/data").isEmpty());
}

TEST_F(LandscapeTest, WithoutABranchTheLoginReplacesTheStack) {
  // The branch is removed before the window opens because the decision between login and home
  // falls while the home page starts. The empty request list below shows that no load was begun
  // first.
  EXPECT_TRUE(LocalStorage::setBranch(std::nullopt));
  open();
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"LoginRoute"}; }));
  EXPECT_TRUE(server->requests("GET", "/api/data").isEmpty());
}

TEST_F(LandscapeTest, DemoModeLoadsTheDemoStoreAndAsksTheServerNothing) {
  // Both settings are stored before open(), since the first load acts on them.
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  EXPECT_TRUE(LocalStorage::setCurrentLanguage(2));
  int windows = 0;
  // Two screens are offered on purpose. With one screen no customer window would open anyway, and
  // the count of 0 would say nothing about demo mode.
  MainPage::setWindowSystem({.screens = [] { return QList<QRect>{QRect(0, 0, 1280, 800), QRect(1280, 0, 1920, 1080)}; },
                             .programScreen = [] { return QRect(0, 0, 1280, 800); },
                             .createWindow = [&](const Json&) { return ++windows; },
                             .placeWindow = {}});
  open();
  ASSERT_TRUE(waitFor([&] { return mainPage() && mainPage()->frame(); }, 5000));
  EXPECT_TRUE(server->requests("GET", "/api/data").isEmpty());
  EXPECT_EQ(windows, 0) << "no customer window in demo mode";
  EXPECT_EQ(Translations::instance().locale(), "zh-Hans") << "the first load switches the language";
  // The translations are one instance for the whole process, so the language is put back for the
  // tests that run after this one.
  Translations::instance().setLocale("en_US");
}

TEST_F(LandscapeTest, TheCustomerWindowOpensOnceOnTheOtherScreen) {
  // The program sits on the screen at (0, 0) in each row and only the list of screens changes. In
  // the third row the program's screen comes second in the list and the other lies at x = -1920,
  // so picking the second entry, or the one further right, would fail.
  const struct {
    const char* name;
    QList<QRect> screens;
    int expectedWindows;
    QRect expectedFrame;
  } rows[] = {
      {"one screen: none", {QRect(0, 0, 1280, 800)}, 0, {}},
      {"two screens: on the one without the program", {QRect(0, 0, 1280, 800), QRect(1280, 0, 1920, 1080)}, 1,
       QRect(1280, 0, 1920, 1080)},
      {"the program on the second: on the first", {QRect(-1920, 0, 1920, 1080), QRect(0, 0, 1280, 800)}, 1,
       QRect(-1920, 0, 1920, 1080)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The home page opens the customer window once per run and remembers it outside the window
    // object. Without this reset and the cleared relay, a row would inherit the window opened by
    // the row before.
    MainPage::resetForTesting();
    CustomerFacingDisplayRelay::setCustomerWindow(false, 0);
    QList<Json> created;
    QList<QRect> placed;
    // The callbacks hold references to this row's lists, so each row has to install its own set
    // before it opens a home page.
    MainPage::setWindowSystem({.screens = [&] { return row.screens; },
                               .programScreen = [] { return QRect(0, 0, 1280, 800); },
                               .createWindow = [&](const Json& args) {
                                 created.append(args);
                                 // The first window gets the id 1 + 6 = 7. The relay reporting 7
                                 // below therefore shows that it received the id returned here and
                                 // not a default such as 0 or 1.
                                 return int(created.size()) + 6;
                               },
                               .placeWindow = [&](int, QRect frame) { placed.append(frame); }});
    // The old window goes first, then the store data, so that openHome() runs a complete first
    // load for this row.
    window.reset();
    DataService::setStoreData(nullptr);
    ASSERT_TRUE(openHome());
    EXPECT_EQ(created.size(), row.expectedWindows);
    if (row.expectedWindows) {
      // value(0) yields an empty rectangle when nothing was placed, so a missing call is reported
      // as a failed comparison instead of reading past the end of the list.
      EXPECT_EQ(placed.value(0), row.expectedFrame);
      EXPECT_TRUE(CustomerFacingDisplayRelay::isCustomerWindowOpen());
      EXPECT_EQ(CustomerFacingDisplayRelay::customerWindowId(), 7);
      // The arguments are compared as one text, so an additional or missing key fails as well as a
      // wrong value.
      EXPECT_EQ(QString::fromStdString(created[0].dump()), R"({"adImages":[],"theme":"#6CBEBF"})");
      // A new home page does not open a second window.
      nav()->pushRoute(LandscapePosRouter::byPath("/summary"));
      nav()->replaceAll({LandscapePosRouter::mainRoute()});
      settle(50);
      // The list is still the one the callback appends to, so a second window opened by the new
      // home page would raise this to 2.
      EXPECT_EQ(created.size(), 1);
    }
  }
}

TEST_F(LandscapeTest, TheGuardSignsOutOnlyWhenTheTerminalSaysSo) {
  // Signing out needs both conditions. The first row has the setting and a branch id, and each of
  // the other two takes one of them away.
  const struct {
    const char* name;
    bool autoLogout;
    QString branchId;
    bool signedOut;
  } rows[] = {
      {"auto-logout on", true, kBranchId, true},
      {"auto-logout off", false, kBranchId, false},
      {"no branch id", true, QString(), false},
  };
  ASSERT_TRUE(openHome());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PosTerminalSetting setting = PosTerminalSettings::read()->state();
    setting.generalSetting.home.autoLogout = row.autoLogout;
    PosTerminalSettings::read()->setGeneralSettingHome(setting.generalSetting.home);
    EXPECT_TRUE(LocalStorage::setBranchId(row.branchId));
    signIn(staffWithPin("1234"));
    // Cleared after the sign-in, so that the last-sync request counted below can only come from
    // the return to the home page.
    server->clearRequests();
    // The guard acts when the home page is entered, so another page is put on the stack first and
    // the home page is then entered again.
    nav()->pushRoute(LandscapePosRouter::byPath("/summary"));
    LandscapePosRouter::replaceAllWithMain(nav());
    settle(100);
    EXPECT_EQ(!signedIn().has_value(), row.signedOut);
    // With a branch id the refresh is awaited here, so that it cannot arrive during the next row.
    if (!row.branchId.isEmpty()) {
      EXPECT_TRUE(server->waitForRequests("GET", "/service/last-sync-time", 1, 5000))
          << "the last-sync time is refreshed with a branch id";
    } else {
      EXPECT_TRUE(server->requests("GET", "/service/last-sync-time").isEmpty()) << "no refresh without a branch id";
    }
    EXPECT_EQ(pageNames(), QStringList{"MainRoute"});
  }
}

// ---- home grid ----

TEST(MainPageContentGrid, CellsFollowRowsAndColumns) {
  // x is the column and y the row. The colour is the same for each entry because the layout does
  // not depend on it.
  auto entry = [](qint64 x, qint64 y, qint64 type) {
    PosHomeSetting e;
    e.x = x;
    e.y = y;
    e.typeId = type;
    e.color = "#123456";
    return e;
  };
  // Turns the grid into one string per row so that a whole layout can be compared at a glance: a
  // filled cell becomes its type id and a gap becomes a dot. The ids used here have one digit,
  // which keeps one character per cell.
  auto shape = [](const QList<QList<std::optional<PosHomeSetting>>>& rows) {
    QStringList out;
    for (const auto& row : rows) {
      QString line;
      for (const auto& cell : row) line += cell ? QString::number(*cell->typeId) : QStringLiteral(".");
      out.append(line);
    }
    return out;
  };
  // Columns count from the leftmost one in use. With x values 1 and 3 in row 0 and 2 in row 1, the
  // first row becomes 6, gap, 7 and the second gap, 9: the gap before a button is kept, but none
  // is added after the last. Two entries at the same place leave the first one standing.
  const struct {
    const char* name;
    QList<PosHomeSetting> entries;
    QStringList expected;
  } rows[] = {
      {"empty", {}, {}},
      {"three columns, nothing after the last button", {entry(1, 0, 6), entry(3, 0, 7), entry(2, 1, 9)}, {"6.7", ".9"}},
      {"row 3 is not shown", {entry(0, 0, 6), entry(0, 3, 7)}, {"6"}},
      {"the first of two at one place", {entry(0, 0, 6), entry(0, 0, 7), entry(1, 0, 9)}, {"69"}},
      {"unsorted entries are ordered by row, then column", {entry(1, 1, 2), entry(0, 0, 1), entry(1, 0, 3)},
       {"13", ".2"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(shape(MainPageContent::getHomeIcons(row.entries)), row.expected);
  }
}

TEST(MainPageContentGrid, ColoursAndTypes) {
  AppTheme theme;
  // The theme stores its colour as one number with the opaque alpha FF in front, so the button
  // colour expected below is red 11, green 22, blue 33.
  theme.primaryColor = 0xFF112233;
  PosHomeSetting e;
  e.color = "#6CBEBF";
  // This exact spelling stands for the theme's primary colour. The comparison respects case, which
  // is why the same digits in lower case are read as an ordinary colour.
  EXPECT_EQ(MainPageContent::buttonColor(e, theme), QColor(0x11, 0x22, 0x33)) << "follows the theme";
  e.color = "#6cbebf";
  EXPECT_EQ(MainPageContent::buttonColor(e, theme), QColor(0x6C, 0xBE, 0xBF)) << "lower case is a fixed colour";
  // An unreadable colour and a missing one both give an empty result, so the caller has to handle
  // a button without a colour of its own.
  e.color = "#zzzzzz";
  EXPECT_FALSE(MainPageContent::buttonColor(e, theme));
  e.color = std::nullopt;
  EXPECT_FALSE(MainPageContent::buttonColor(e, theme));
  EXPECT_EQ(MainPageContent::buttonType(3).keyWord, "dinein");
  EXPECT_EQ(MainPageContent::buttonType(10).icon, char32_t(0xF3F9));
  // An id outside the table and a missing id share one fallback entry, so the lookup yields a
  // usable type for both.
  EXPECT_EQ(MainPageContent::buttonType(42).keyWord, "unknown");
  EXPECT_EQ(MainPageContent::buttonType(std::nullopt).keyWord, "unknown");
}

TEST_F(LandscapeTest, HomeButtonsAskForAPasscodeThatSignsIn) {
  ASSERT_TRUE(openHome());
  // The reply is set before the button is pressed, because order entry asks the server for a new
  // order as part of being opened.
  server->reply("POST", "/api/order", FakeReply::json(FakeStoreServer::newOrder("o-7")));
  tap(mainPage(), "homeButton_stay");
  ASSERT_TRUE(waitFor([&] { return dialogOf<PosStaffPasscode>() != nullptr; }));
  EXPECT_EQ(dialogOf<PosStaffPasscode>()->objectName(), "PosPasscode");
  screenshot(window.get(), "landscape_home_passcode_1280x800");
  // The dialog is looked up again for each digit, so no pointer is held across a tap that might
  // close it.
  for (QChar c : QString("2345")) tap(dialogOf<PosStaffPasscode>(), QString("PosPasscodeNumberButton_") + c);
  tap(dialogOf<PosStaffPasscode>(), "PosPasscodeEnterButton");
  // The entered code is acted on after a delay on the fake clock, and only then can the page
  // change be awaited in real time.
  advance(300);
  ASSERT_TRUE(waitFor([&] { return pageNames().last() == "TakingOrderRoute"; }, 5000));
  ASSERT_TRUE(signedIn());
  // Id 22 is the staff member whose code is 2345, so the sign-in came from the digits typed and
  // not from an earlier state.
  EXPECT_EQ(signedIn()->id, 22);
  EXPECT_EQ(server->last("POST", "/api/order")->query("order_type"), "stay");
  // Back on the home page the sign-out button stands where the exit button was.
  LandscapePosRouter::replaceAllWithMain(nav());
  ASSERT_TRUE(waitFor([&] { return mainPage()->findChild<QWidget*>("MainPageSignOutButton") != nullptr; }));
  screenshot(window.get(), "landscape_home_signed_in_1280x800");
  tap(mainPage(), "MainPageSignOut");
  // Signing out is finished on a later turn of the event loop, so the queued events run before the
  // result is read.
  QCoreApplication::processEvents();
  EXPECT_FALSE(signedIn());
  ASSERT_TRUE(waitFor([&] { return mainPage()->findChild<QWidget*>("MainPageExitButton") != nullptr; }));
  int exitCode = -1;
  // The replacement records the code and lets the test go on. The start value -1 cannot be
  // mistaken for the 0 that the button passes.
  MainPageExitButton::setExitAction([&](int code) { exitCode = code; });
  // The second tap of a double tap on "Sign Out" lands on the exit button: it does nothing.
  advance(MainPageExitButton::kIgnoreAfterShownMs - 1);
  tap(mainPage(), "MainPageExit");
  EXPECT_EQ(exitCode, -1) << "a press right after the button appeared";
  advance(1);
  tap(mainPage(), "MainPageExit");
  EXPECT_EQ(exitCode, 0);
  // The action is static and refers to a local variable of this test, so it has to be removed
  // before the test returns.
  MainPageExitButton::setExitAction({});
}

// The last-sync time at the bottom of the home page is written as the app bar's clock writes
// the time: no leading zero, no seconds.
TEST_F(LandscapeTest, TheLastSyncTimeReadsLikeTheClock) {
  // The hour 01 loses its zero and the seconds go, while 12 in the morning stays 12. An empty text
  // and one that is no time come back unchanged, so the label does not invent a value.
  const struct {
    const char* stored;
    const char* shown;
  } rows[] = {{"12/16/2026 01:06:35 PM", "12/16/2026 1:06 PM"},
              {"01/02/2026 12:00:00 AM", "01/02/2026 12:00 AM"},
              {"", ""},
              {"not a time", "not a time"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.stored);
    EXPECT_EQ(MainPage::lastSyncText(QString::fromLatin1(row.stored)), QString::fromLatin1(row.shown));
  }
  // The server writes the time in another form, 24 hours with a T before them, so this part covers
  // the whole way from the reply to the label.
  server->reply("GET", "/service/last-sync-time", FakeReply::text("2026-12-16T13:06:35"));
  ASSERT_TRUE(openHome());
  QLabel* sync = nullptr;
  // The label may be replaced while the page loads, so it is searched for on each poll. With only
  // the prefix in it the time has not arrived yet, hence the comparison of lengths.
  ASSERT_TRUE(waitFor([&] {
    sync = mainPage() ? mainPage()->findChild<QLabel*>("MainPageLastSync") : nullptr;
    return sync && sync->text().size() > QStringLiteral("Last Sync: ").size();
  }));
  // The hour is 1 to 9 or 10 to 12 and must follow the space directly, so 01:06 does not match
  // while 1:06 does.
  static const QRegularExpression clockForm(QStringLiteral("^Last Sync: \\d{2}/\\d{2}/\\d{4} ([1-9]|1[0-2]):\\d{2} (AM|PM)$"));
  EXPECT_TRUE(clockForm.match(sync->text()).hasMatch()) << sync->text().toStdString();
}

TEST_F(LandscapeTest, RightsTheHomeButtonsAsk) {
  ASSERT_TRUE(openHome());
  // Each row starts signed out, presses a home button and types a code. The code 2345 opens the
  // delivery, pick-up and bar pages but not the drawer, and 3456 starts an order.
  const struct {
    const char* key;
    QString pin;
    QString expectedPage;  // empty: stays home
  } rows[] = {
      {"homeButton_delivery", "2345", "CustomerInfoRoute"},
      {"homeButton_pickup", "2345", "CustomerInfoRoute"},
      {"homeButton_bar", "2345", "DineInRoute"},
      {"homeButton_startOrder", "3456", "TakingOrderRoute"},
      {"homeButton_nosale", "2345", ""},      // a server may not open the drawer
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    // Signed out first, because the staff member of the previous row would otherwise still be
    // signed in and the passcode dialog might not appear.
    signIn(std::nullopt);
    LandscapePosRouter::replaceAllWithMain(nav());
    QCoreApplication::processEvents();
    tap(mainPage(), row.key);
    ASSERT_TRUE(waitFor([&] { return dialogOf<PosStaffPasscode>() != nullptr; }));
    for (QChar c : row.pin) tap(dialogOf<PosStaffPasscode>(), QString("PosPasscodeNumberButton_") + c);
    tap(dialogOf<PosStaffPasscode>(), "PosPasscodeEnterButton");
    advance(300);
    // The last row expects nothing to happen, so a page that opened by mistake gets real time to
    // appear before the stack is read.
    settle(200);
    if (!row.expectedPage.isEmpty()) {
      ASSERT_TRUE(waitFor([&] { return pageNames().last() == row.expectedPage; }, 3000));
    } else {
      EXPECT_EQ(pageNames().last(), "MainRoute");
    }
    while (topDialog()) nav()->pop();
  }
  // Dine in, pressed twice within a second, opens one floor plan; no passcode is asked.
  LandscapePosRouter::replaceAllWithMain(nav());
  // The clock stands still between the two taps, so the second falls within the second during
  // which a repeated press is ignored. Without that rule DineInRoute would be on the stack twice.
  tap(mainPage(), "homeButton_dinein");
  tap(mainPage(), "homeButton_dinein");
  QCoreApplication::processEvents();
  EXPECT_EQ(pageNames(), (QStringList{"MainRoute", "DineInRoute"}));
}

// ---- app bar ----

TEST_F(LandscapeTest, BackAndHomeOnARealNavigator) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  // Here unlocks is the number of release requests with the row's own order state, and forced says
  // whether one is still sent when no order is on screen. Back from payment returns to order
  // entry, which still needs its order, so that row expects 0 both times.
  const struct {
    const char* name;
    QStringList pushed;  // paths over the home page
    bool order;
    const char* press;   // "back" or "home"
    QStringList expected;
    int unlocks;
    bool forced;
  } rows[] = {
      {"back from order entry opened from home: forced unlock, home alone", {"/taking-order"}, true, "back",
       {"MainRoute"}, 1, true},
      {"back from a page over order entry keeps the order locked", {"/taking-order", "/payment"}, true, "back",
       {"MainRoute", "TakingOrderRoute"}, 0, false},
      {"back over another page unsubscribes without forcing", {"/summary", "/payout"}, true, "back",
       {"MainRoute", "SummaryRoute"}, 1, false},
      {"home forces the unlock", {"/summary", "/payout"}, true, "home", {"MainRoute"}, 1, true},
      {"home without an order still tells the server", {"/summary"}, false, "home", {"MainRoute"}, 1, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    LandscapePosRouter::replaceAllWithMain(nav());
    for (const QString& path : row.pushed) nav()->pushRoute(LandscapePosRouter::byPath(path));
    if (row.order) {
      server->putOrder(FakeStoreServer::newOrder("o-1"));
      // The order exists on the server and is locked for this terminal before it is shown, so that
      // leaving the page has a real lock to release.
      server->lock("pos-1", "o-1");
      putOrderOnScreen(FakeStoreServer::newOrder("o-1"));
    } else {
      // Clears the order left by an earlier row, so that this row really runs without one.
      TakingOrder::read()->updateState(nullptr, true);
    }
    server->clearRequests();
    // The panel is opened beforehand, since only an open panel can show which of the two buttons
    // closes it.
    AppWideProviders::flag(AppWideProviders::toggleMoreSettings)->setState(true);
    QWidget* page = nav()->topPage()->widget();
    if (QByteArray(row.press) == "back") {
      tap(page, "AppBarBackButton");
      // The back button acts after a 200 ms delay on the fake clock. The home button in the other
      // branch needs no such step.
      advance(200);
    } else {
      tap(page, "AppBarHomeButton");
    }
    settle(150);
    EXPECT_EQ(pageNames(), row.expected);
    // The release reaches the server on its own time, which a loaded machine stretches.
    if (row.unlocks) {
      EXPECT_TRUE(server->waitForRequests("GET", "/api/order/unlock", row.unlocks, 5000));
    }
    // The exact count catches a second release as well as a missing one, and it is the actual
    // check for the row that expects none.
    EXPECT_EQ(requestCount(*server, "GET", "/api/order/unlock"), row.unlocks);
    if (row.unlocks) {
      // The order leaves the screen once the release is answered, which a busy machine may take
      // longer than the settle above to deliver.
      EXPECT_TRUE(waitFor([] { return TakingOrder::read()->state() == nullptr; }, 3000)) << "the order left the screen";
    }
    const bool panelOpen = AppWideProviders::flag(AppWideProviders::toggleMoreSettings)->state();
    EXPECT_EQ(panelOpen, QByteArray(row.press) != "back") << "back closes the panel, home leaves it";
    AppWideProviders::flag(AppWideProviders::toggleMoreSettings)->setState(false);

    // The same press with no order on screen: only a forced release still asks the server.
    LandscapePosRouter::replaceAllWithMain(nav());
    for (const QString& path : row.pushed) nav()->pushRoute(LandscapePosRouter::byPath(path));
    TakingOrder::read()->updateState(nullptr, true);
    settle(150);
    server->clearRequests();
    QWidget* again = nav()->topPage()->widget();
    if (QByteArray(row.press) == "back") {
      tap(again, "AppBarBackButton");
      advance(200);
    } else {
      tap(again, "AppBarHomeButton");
    }
    settle(150);
    if (row.forced) {
      EXPECT_TRUE(server->waitForRequests("GET", "/api/order/unlock", 1, 5000));
    }
    // A release that is not forced is skipped without an order. Back from payout to summary sends
    // one request in the first half of the row and none here.
    EXPECT_EQ(requestCount(*server, "GET", "/api/order/unlock"), row.forced ? 1 : 0) << "forced or not";
    // A press while a release is still on its way sends no second one: the next row starts once
    // this release is answered.
    EXPECT_TRUE(waitFor([] { return !TakingOrder::read()->isLeavingOrder(); }, 5000));
  }
}

TEST_F(LandscapeTest, AnEmptyDineInOrderIsOfferedForVoiding) {
  ASSERT_TRUE(openHome());
  // The order has no items but already carries a table, the state in which leaving order entry
  // asks whether to void it.
  Json empty = FakeStoreServer::newOrder("o-2");
  empty["orderType"] = "stay";
  empty["tableName"] = "T4";
  server->reply("POST", "/api/order/void", FakeReply::json(Json(true)));
  // The row decides who is signed in, which button is pressed and what is answered. The code 1234
  // has the right to void. The code 2345 has not, so on the back path a supervisor's code is asked
  // for, while the home path voids without asking.
  const struct {
    const char* name;
    const char* press;
    QString signedInPin;
    const char* answer;  // "void" or "keep"
    bool passcodeDismissed;
    int voids;
    QStringList expected;
  } rows[] = {
      {"back, keep: home without voiding", "back", "1234", "keep", false, 0, {"MainRoute"}},
      {"back, void with the rights: voided, then home", "back", "1234", "void", false, 1, {"MainRoute"}},
      {"back, void, the passcode dismissed: nothing happens", "back", "2345", "void", true, 0,
       {"MainRoute", "TakingOrderRoute"}},
      {"home, void: no passcode asked", "home", "2345", "void", false, 1, {"MainRoute"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    signIn(staffWithPin(row.signedInPin));
    LandscapePosRouter::replaceAllWithMain(nav());
    nav()->pushRoute(LandscapePosRouter::byPath("/taking-order"));
    putOrderOnScreen(empty);
    server->clearRequests();
    QWidget* page = nav()->topPage()->widget();
    const bool back = QByteArray(row.press) == "back";
    tap(page, back ? "AppBarBackButton" : "AppBarHomeButton");
    advance(200);
    ASSERT_TRUE(waitFor([&] { return dialogOf<NoticeDialog>() != nullptr; }));
    // On the back path "void" is the left button; at home it is the right one.
    const bool voiding = QByteArray(row.answer) == "void";
    // The comparison covers both layouts: back with void gives Cancel, back with keep gives
    // Confirm, home with void gives Confirm and home with keep gives Cancel.
    const char* button = (voiding == back) ? "NoticeDialogCancel" : "NoticeDialogConfirm";
    tap(dialogOf<NoticeDialog>(), button);
    QCoreApplication::processEvents();
    if (row.passcodeDismissed) {
      ASSERT_TRUE(waitFor([&] { return dialogOf<PosStaffPasscode>() != nullptr; }));
      // Supervisor mode marks this dialog as a request for a right, not as a sign-in. Closing it
      // has to leave both the order and the page as they are.
      EXPECT_TRUE(dialogOf<PosStaffPasscode>()->isSupervisorMode());
      tap(dialogOf<PosStaffPasscode>(), "PosPasscodeClose");
    }
    // The void and the page change follow the server's answer, which an instrumented build on a
    // busy machine may take longer than a fixed settle to deliver; a wrong void would still show
    // after the settle.
    EXPECT_TRUE(waitFor([&] {
      return requestCount(*server, "POST", "/api/order/void") == row.voids && pageNames() == row.expected;
    }, 5000));
    if (row.voids) {
      // A voided order leaves the screen once its answers are in; the next row must not find it
      // leaving under its own order.
      EXPECT_TRUE(waitFor([] { return TakingOrder::read()->state() == nullptr; }, 5000)) << "the order left the screen";
    }
    settle(200);
    EXPECT_EQ(requestCount(*server, "POST", "/api/order/void"), row.voids);
    if (row.voids) {
      // The reason is sent as a query parameter, so the server can tell this void from others.
      EXPECT_EQ(server->last("POST", "/api/order/void")->query("void_reason"), "Empty Order");
    }
    EXPECT_EQ(pageNames(), row.expected);
    while (topDialog()) nav()->pop();
  }
}

TEST_F(LandscapeTest, TheBarShowsTheStaffAndTheClock) {
  ASSERT_TRUE(openHome());
  advance(1000);
  auto* title = mainPage()->frame()->findChild<AppBarTitle*>("AppBarTitle");
  ASSERT_NE(title, nullptr);
  static const QRegularExpression shape(R"(^\d\d/\d\d/\d{4} (Mon|Tue|Wed|Thu|Fri|Sat|Sun) \d{1,2}:\d\d (AM|PM)$)");
  EXPECT_TRUE(shape.match(title->clockText()).hasMatch()) << title->clockText().toStdString();
  const QString before = title->clockText();
  // The text shows minutes but no seconds, so a full minute has to pass before a change is
  // certain. It passes in steps of 1000 ms.
  advance(60000, 1000);
  EXPECT_NE(title->clockText(), before) << "the clock runs";
  EXPECT_EQ(title->width(), 300);
  EXPECT_FALSE(title->isSignedInLook());
  // A copy is changed, so the staff list keeps its nick name. The code has to belong to somebody,
  // because the result is dereferenced without a check.
  Staff ten = *staffWithPin("1234");
  ten.nickName = "Abcdefghij";
  signIn(ten);
  QCoreApplication::processEvents();
  // The title grows with the name: 300 without one and 367 for these ten characters.
  EXPECT_EQ(title->width(), 367) << "a nick name of 10 characters";
  EXPECT_TRUE(title->isSignedInLook());
  EXPECT_EQ(AppBarTitle::widthFor(QString()), 300);
  // In demo mode only the language button is on the right.
  QStringList shown;
  for (auto* b : mainPage()->frame()->appBar()->findChildren<AppBarTopRightButton*>()) shown.append(b->objectName());
  // The names are compared as a list, so the order of the buttons counts as well as their
  // presence.
  EXPECT_EQ(shown, (QStringList{"NotificationIconBadge", "HeaderBarButton-dtw", "HeaderBarButton-more",
                                "HeaderBarButton-language"}));
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  {
    // The bar picks its buttons while it is built, so the demo setting is stored first and a new
    // bar is made for the check. The inner block destroys that bar before the setting is put back.
    LandscapePOSAppBar demo({}, nullptr);
    QStringList demoShown;
    for (auto* b : demo.findChildren<AppBarTopRightButton*>()) demoShown.append(b->objectName());
    EXPECT_EQ(demoShown, QStringList{"HeaderBarButton-language"});
  }
  EXPECT_TRUE(LocalStorage::setIsDemoMode(false));
  screenshot(window.get(), "landscape_home_app_bar_1280x800");
}

TEST_F(LandscapeTest, TheLanguageButtonSwitchesBetweenEnglishAndTheSecondLanguage) {
  ASSERT_TRUE(openHome());
  tap(mainPage(), "HeaderBarButton-language");
  // The choice is stored at the press itself and only the change of locale waits for the 250 ms.
  EXPECT_EQ(LocalStorage::currentLanguage(), 2);
  EXPECT_EQ(Translations::instance().locale(), "en_US") << "the locale follows after 250 ms";
  advance(250, 50);
  EXPECT_EQ(Translations::instance().locale(), "zh-Hans");
  EXPECT_TRUE(server->waitForRequests("POST", "/api/log/info", 1, 3000));
  // The entry in the server's log names the language that was chosen, so the switch can be traced
  // there.
  EXPECT_TRUE(QString::fromUtf8(server->last("POST", "/api/log/info")->body)
                  .contains("changeLocale to 2nd languageCode: zh-Hans"));
  // The second press goes back to language 1, which also leaves the shared translations in English
  // for later tests.
  tap(mainPage(), "HeaderBarButton-language");
  advance(250, 50);
  EXPECT_EQ(LocalStorage::currentLanguage(), 1);
  EXPECT_EQ(Translations::instance().locale(), "en_US");
}

TEST_F(LandscapeTest, TheOrdersButtonAsksForTheRightAndGoesThere) {
  ASSERT_TRUE(openHome());
  // This staff member holds the right to see the orders, so the press leads straight to the page
  // without a passcode dialog.
  signIn(staffWithPin("1234"));
  tap(mainPage(), "HeaderBarButton-dtw");
  QCoreApplication::processEvents();
  EXPECT_EQ(pageNames(), (QStringList{"MainRoute", "OrdersOverviewRoute"}));
  // The tap goes to the bar of the top page, because the home page beneath it has a button of the
  // same name.
  tap(nav()->topPage()->widget(), "HeaderBarButton-dtw");
  QCoreApplication::processEvents();
  EXPECT_EQ(topDialog(), nullptr) << "already there: no dialog";
  EXPECT_EQ(pageNames(), (QStringList{"MainRoute", "OrdersOverviewRoute"}));
}

// ---- auto-logout ----

TEST_F(LandscapeTest, AutoLogoutOnTheFakeClock) {
  Json data = payload();
  // The limit is given in seconds. It is part of the store's data and so has to be in the reply
  // before the page loads.
  data["posOtherSetting"]["autoLogout"] = 60;
  server->reply("GET", "/api/data", FakeReply::json(data));
  open();
  ASSERT_TRUE(waitForHome());
  signIn(staffWithPin("1234"));
  nav()->pushRoute(LandscapePosRouter::byPath("/taking-order"));
  server->putOrder(FakeStoreServer::newOrder("o-3"));
  server->lock("pos-1", "o-3");
  putOrderOnScreen(FakeStoreServer::newOrder("o-3"));
  // Requests still in flight finish before virtual time leaps past their deadlines.
  settle(400);
  server->clearRequests();
  // Touches on the page's margin, where no control of order entry lies.
  QWidget* page = nav()->topPage()->widget();
  EXPECT_FALSE(root->isAutoLogoutArmed()) << "no timer before the first touch";
  // Counting from this press, the next one comes at 30 s and the drag at 50 s. At 109 s the staff
  // member is still signed in, and at 110 s the limit is reached. If the drag did not count, the
  // press at 30 s would have ended the session at 90 s.
  QTest::mousePress(page, Qt::LeftButton, {}, QPoint(3, 400));
  QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(3, 400));
  EXPECT_TRUE(root->isAutoLogoutArmed());
  clock.advance(30000);
  // A key alone does not postpone it; a pressed pointer moving does.
  QTest::keyClick(page, Qt::Key_A);
  QTest::mousePress(page, Qt::LeftButton, {}, QPoint(3, 400));
  // The event is built by hand so that it reports the left button as held down while no button
  // caused it, which is how Qt describes a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(3, 420), page->mapToGlobal(QPointF(3, 420)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  clock.advance(20000);
  QCoreApplication::sendEvent(page, &move);
  QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(3, 420));
  clock.advance(59000);
  EXPECT_TRUE(signedIn()) << "59 s after the last touch";
  EXPECT_EQ(pageNames().last(), "TakingOrderRoute");
  clock.advance(1000);
  // The sign-out and the change of page are partly queued, so they are let through before the
  // stack is read.
  QCoreApplication::processEvents();
  EXPECT_FALSE(signedIn()) << "signed out at 60 s";
  EXPECT_EQ(pageNames(), QStringList{"MainRoute"});
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock", 1, 3000)) << "the order was released first";
  EXPECT_TRUE(waitFor([] { return TakingOrder::read()->state() == nullptr; }));
  settle(400);
  // On the home page the stack is left as it is.
  signIn(staffWithPin("1234"));
  // The timer ended with the sign-out, so a new touch is needed to arm it for the second round.
  QTest::mousePress(mainPage(), Qt::LeftButton, {}, QPoint(5, 5));
  clock.advance(60000);
  QCoreApplication::processEvents();
  EXPECT_FALSE(signedIn());
  EXPECT_EQ(pageNames(), QStringList{"MainRoute"});
}

TEST_F(LandscapeTest, WithoutAnAutoLogoutSettingTouchesArmNothing) {
  ASSERT_TRUE(openHome());
  // Zero and a negative number both mean that there is no limit. Taken as a delay, either would
  // sign the staff member out immediately.
  for (qint64 seconds : {0, -5}) {
    SCOPED_TRACE(seconds);
    Json data = payload();
    data["posOtherSetting"]["autoLogout"] = seconds;
    useStore(data);
    QTest::mousePress(mainPage(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(root->isAutoLogoutArmed());
  }
  // With no store data there is no setting to read, and a touch must cope with that as well.
  DataService::setStoreData(nullptr);
  QTest::mousePress(mainPage(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(root->isAutoLogoutArmed());
}

// ---- reload request ----

class LandscapeReloadTest : public LandscapeTest {
 protected:
  // The company id and the key are stored on top of the base fixture's state. The reload frame
  // used by request() depends on both, so they have to be there before it is handled.
  void SetUp() override {
    LandscapeTest::SetUp();
    EXPECT_TRUE(LocalStorage::setCompanyId(QStringLiteral("c1")));
    StoreEventCipher::storeKey(fx::kKey);
  }
  // Hands the frame directly to the event manager, without a network socket, and lets the queued
  // events open the pop-up. The result is the newest pop-up of this kind, or null if none opened,
  // so callers check it before use.
  ReloadPosRequestPopup* request() {
    EXPECT_TRUE(UdpEventManager::handleFrame(fx::kPosReload));
    QCoreApplication::processEvents();
    return dialogOf<ReloadPosRequestPopup>();
  }
};

TEST_F(LandscapeReloadTest, LeftAloneItCountsDownAndReloads) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  nav()->pushRoute(LandscapePosRouter::byPath("/taking-order"));
  server->putOrder(FakeStoreServer::newOrder("o-4"));
  server->lock("pos-1", "o-4");
  putOrderOnScreen(FakeStoreServer::newOrder("o-4"));
  server->clearRequests();
  ReloadPosRequestPopup* popup = request();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->confirmText(), "Reload(15 s)");
  screenshot(window.get(), "landscape_reload_request");
  QTest::mouseClick(popup->parentWidget(), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(dialogOf<ReloadPosRequestPopup>(), popup) << "a tap outside does not close it";
  // Fifteen ticks bring the countdown from 15 to 0 without any action. The sixteenth finds 0 and
  // starts the same 200 ms delay as a press, so the pop-up closes 15000 + 1000 + 200 = 16200 ms
  // after it opened.
  for (int left = 14; left >= 0; --left) {
    clock.advance(1000);
    EXPECT_EQ(popup->countdown(), left);
  }
  EXPECT_EQ(popup->confirmText(), "Reload(0 s)");
  clock.advance(1000);  // the tick that finds 0 starts the debounce
  clock.advance(199);
  EXPECT_EQ(dialogOf<ReloadPosRequestPopup>(), popup);
  clock.advance(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogOf<ReloadPosRequestPopup>(), nullptr);
  ASSERT_TRUE(server->waitForRequests("GET", "/api/data", 1, 5000));
  // The load comes first and the return to the home page follows its reply, so the stack is
  // awaited and not read at once.
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }, 5000));
  EXPECT_FALSE(signedIn());
  EXPECT_TRUE(server->waitForRequests("GET", "/api/order/unlock", 1, 3000)) << "the order was released";
  // The overlay must not stay behind after the reload, since it would keep the home page from
  // taking taps.
  EXPECT_EQ(OverlayHost::current()->shown(), OverlayHost::Shown::nothing);
}

TEST_F(LandscapeReloadTest, ConfirmOnTheHomePageKeepsTheStack) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  server->clearRequests();
  ReloadPosRequestPopup* popup = request();
  ASSERT_NE(popup, nullptr);
  // This pointer becomes null if the page is destroyed, so a new page that happens to get the same
  // address cannot pass for the old one.
  QPointer<MainPage> home(mainPage());
  tap(popup, "ReloadPosRequestConfirm");
  clock.advance(200);
  ASSERT_TRUE(server->waitForRequests("GET", "/api/data", 1, 5000));
  // The sign-out follows the reply to the load, so it is awaited in real time.
  ASSERT_TRUE(waitFor([&] { return !signedIn(); }, 5000));
  EXPECT_EQ(pageNames(), QStringList{"MainRoute"});
  EXPECT_EQ(mainPage(), home.data()) << "the same home page";
  // No order was on screen, so the reload has nothing to release.
  EXPECT_EQ(requestCount(*server, "GET", "/api/order/unlock"), 0);
}

TEST_F(LandscapeReloadTest, CancelDeclinesOnTheServerAndConfirmThenCancelRunsOnlyCancel) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  server->clearRequests();
  ReloadPosRequestPopup* popup = request();
  ASSERT_NE(popup, nullptr);
  // Five seconds into the countdown, a press has to work as well as it does at the start.
  clock.advance(5000);
  tap(popup, "ReloadPosRequestConfirm");
  // Cancel is pressed 100 ms after confirm, while confirm is still waiting out its 200 ms. The
  // clock then moves to 300 ms, past both delays, so a confirm that had not been replaced would
  // have run by then.
  clock.advance(100);
  tap(popup, "ReloadPosRequestCancel");
  clock.advance(200);
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/data/cancel-reload", 1, 3000));
  EXPECT_TRUE(server->last("POST", "/v2/data/cancel-reload")->hasHeader("device_type"));
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogOf<ReloadPosRequestPopup>(), nullptr);
  // Real time for a reload sent by mistake to reach the server, without which the empty list below
  // would prove little.
  settle(100);
  EXPECT_TRUE(server->requests("GET", "/api/data").isEmpty()) << "nothing is reloaded";
  EXPECT_TRUE(signedIn()) << "the staff member stays signed in";
  // A second request while one is open opens a second above it.
  ReloadPosRequestPopup* first = request();
  ReloadPosRequestPopup* second = request();
  EXPECT_NE(first, second);
  // Dialogs are entries of the same stack as pages: the home page and the two pop-ups make three.
  EXPECT_EQ(nav()->stack().size(), 3);
}

TEST_F(LandscapeTest, TheOverlayDimsTheScreenAndTakesTaps) {
  ASSERT_TRUE(openHome());
  auto overlay = Providers::read<Overlay>(Overlay::kProviderName);
  EXPECT_FALSE(root->overlay()->isVisible());
  auto* view = new QLabel("Waiting for the card terminal");
  view->setObjectName("OverlayView");
  overlay->show(view);
  QCoreApplication::processEvents();
  EXPECT_TRUE(root->overlay()->isVisible());
  // The overlay has to cover the whole root. A strip left free would still pass taps to the page
  // beneath.
  EXPECT_EQ(root->overlay()->geometry(), root->rect());
  // Signing in while the overlay is up shows that the page beneath keeps updating, and it provides
  // a button to aim at.
  signIn(staffWithPin("1234"));
  ASSERT_TRUE(waitFor([&] { return mainPage()->findChild<QWidget*>("MainPageSignOut") != nullptr; }))
      << "the home page shows the sign-out button on the next turn";
  QWidget* under = mainPage()->findChild<QWidget*>("MainPageSignOut");
  ASSERT_NE(under, nullptr);
  const QPoint at = under->mapTo(root, under->rect().center());
  // childAt returns the innermost widget at the point, the one a real click would reach. This can
  // be the overlay itself or the label inside it, so both are accepted.
  QWidget* hit = root->childAt(at);
  EXPECT_TRUE(hit == root->overlay() || root->overlay()->isAncestorOf(hit)) << "the overlay takes the tap";
  // Building the overlay without a new view takes it down again.
  overlay->build();
  QCoreApplication::processEvents();
  EXPECT_FALSE(root->overlay()->isVisible());
}

// ---- the home page follows the store, the theme, the screen and the language ----

// The home button of that identity key, or null.
BrelmIconTextButton* homeButton(MainPage* page, const QString& keyWord) {
  return page->findChild<BrelmIconTextButton*>("homeButton_" + keyWord);
}

// The colour in the middle of a widget's face, a little below its top edge (clear of icon and label).
QColor faceColour(QWidget* widget) {
  // The point is taken from the size of the picture and not of the widget, since the two differ on
  // a scaled display. For a picture 94 pixels high the row is 94 / 12 = 7, and very small widgets
  // use row 2 to stay off the edge.
  const QImage shot = widget->grab().toImage();
  return shot.pixelColor(shot.width() / 2, std::max(2, shot.height() / 12));
}

// Compares channel by channel and ignores alpha. The tolerance allows for rounding while painting:
// a red of 108 matches 114 but not 115.
bool near(const QColor& a, const QColor& b, int tolerance = 6) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST_F(LandscapeTest, AStoreReloadWhileTheHomePageShowsLaysTheGridOutAnew) {
  ASSERT_TRUE(openHome());
  ASSERT_NE(homeButton(mainPage(), "nosale"), nullptr);
  screenshot(window.get(), "landscape_home_store_before_reload");
  // The store removes "No Sale" and paints the pick-up button red.
  Json data = payload();
  Json kept = Json::array();
  // Each entry is a copy, so the new colour goes into the list of kept entries and the array being
  // walked through stays as it is. The finished list then takes its place.
  for (Json entry : data["posHomeSetting"]) {
    if (entry["typeId"] == 4) continue;
    if (entry["typeId"] == 5) entry["color"] = "#C0392B";
    kept.push_back(entry);
  }
  data["posHomeSetting"] = kept;
  useStore(data);
  ASSERT_TRUE(waitFor([&] { return homeButton(mainPage(), "nosale") == nullptr; }));
  // The old button being gone does not mean that the new grid is laid out and painted, and the
  // colour check below needs both.
  settle(20);
  EXPECT_EQ(mainPage()->findChildren<BrelmIconTextButton*>().size(), 8);
  BrelmIconTextButton* pickup = homeButton(mainPage(), "pickup");
  ASSERT_NE(pickup, nullptr);
  EXPECT_TRUE(near(faceColour(pickup), QColor(0xC0, 0x39, 0x2B))) << faceColour(pickup).name().toStdString();
  screenshot(window.get(), "landscape_home_store_after_reload");
}

TEST_F(LandscapeTest, AThemeChangeRecoloursTheAppBarAndTheHomeButtonsAlreadyDrawn) {
  ASSERT_TRUE(openHome());
  const QColor before = AppTheme::color(ThemeScope::current().primaryColor);
  LandscapePOSAppBar* bar = mainPage()->frame()->appBar();
  // The bar's fill just right of its leading icons, clear of the title pill.
  auto barColour = [&] { return bar->grab().toImage().pixelColor(bar->width() / 4, bar->height() - 6); };
  EXPECT_TRUE(near(barColour(), before)) << barColour().name().toStdString();
  EXPECT_TRUE(near(faceColour(homeButton(mainPage(), "togo")), before)) << "\"#6CBEBF\" follows the theme";
  screenshot(window.get(), "landscape_home_theme_before");
  Json data = payload();
  data["posOtherSetting"]["themeColor"] = "#2E4371";
  useStore(data);
  // The refresh is run to its end here, so the theme read on the next line is already the new one.
  HttpTestBase::run(Providers::read<PosThemeService>(PosThemeService::kProviderName)->refreshTheme());
  const QColor after = AppTheme::color(ThemeScope::current().primaryColor);
  // If the two colours lay within the tolerance, the checks that follow would pass without any
  // change on screen.
  ASSERT_FALSE(near(after, before)) << "the store's colour makes a new theme";
  ASSERT_TRUE(waitFor([&] { return near(barColour(), after); })) << barColour().name().toStdString();
  EXPECT_TRUE(near(faceColour(homeButton(mainPage(), "togo")), after));
  // A button with its own colour must be untouched by the theme, so only those that follow the
  // theme are recoloured.
  EXPECT_TRUE(near(faceColour(homeButton(mainPage(), "dinein")), QColor(0x4C, 0xAF, 0x50))) << "a fixed colour stays";
  screenshot(window.get(), "landscape_home_theme_after");
}

TEST_F(LandscapeTest, AResizeGivesTheHomeButtonsTheNewScale) {
  ASSERT_TRUE(openHome({1280, 800}));
  // The cell is 150 units scaled by window width over 2048 and rounded: 150 * 1280 / 2048 = 93.75
  // gives 94, and 150 * 1920 / 2048 = 140.625 gives 141.
  const struct {
    QSize size;
    int cell;  // 150 design units across a 2048-wide canvas
  } steps[] = {{{1280, 800}, 94}, {{1920, 1080}, 141}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.size.width());
    window->resize(step.size);
    // The button is looked up on each poll because a change of scale may rebuild the page and
    // replace it.
    ASSERT_TRUE(waitFor([&] { return homeButton(mainPage(), "togo") && homeButton(mainPage(), "togo")->width() == step.cell; }))
        << homeButton(mainPage(), "togo")->width();
    settle(20);
    EXPECT_EQ(homeButton(mainPage(), "togo")->height(), step.cell);
    screenshot(window.get(), QString("landscape_home_%1x%2").arg(step.size.width()).arg(step.size.height()));
  }
  // A dialog opened now is drawn at the same scale as the page beneath it.
  tap(mainPage(), "homeButton_stay");
  ASSERT_TRUE(waitFor([&] { return dialogOf<PosStaffPasscode>() != nullptr; }));
  EXPECT_EQ(dialogOf<PosStaffPasscode>()->width(), PosStaffPasscode::dialogWidth());
  // The window is still 1920 wide from the last step, so 520 * 1920 / 2048 = 487.5 is rounded to
  // 488.
  EXPECT_EQ(PosStaffPasscode::dialogWidth(), 488) << "520 units at 1920 across";
}

TEST_F(LandscapeTest, ALanguageSwitchRetranslatesSignOutAndTheHomeButtons) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  ASSERT_TRUE(waitFor([&] { return mainPage()->findChild<QLabel*>("MainPageSignOutLabel") != nullptr; }));
  // Both helpers search for their label on each call, since the page may replace its labels when
  // the language changes and a kept pointer would then be invalid.
  auto signOut = [&] { return mainPage()->findChild<QLabel*>("MainPageSignOutLabel")->text(); };
  auto togo = [&] { return homeButton(mainPage(), "togo")->findChild<QLabel*>("BrelmIconTextButtonLabel")->text(); };
  EXPECT_EQ(signOut(), "Sign Out");
  screenshot(window.get(), "landscape_home_language_before");
  // English comes last, which checks the way back and also leaves the shared translations as the
  // other tests expect them.
  const struct {
    const char* locale;
    QString signOut;
  } steps[] = {{"zh-Hans", QString::fromUtf8("退出登录")}, {"es-MX", QString::fromUtf8("Cerrar sesión")}, {"en_US", "Sign Out"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.locale);
    ASSERT_TRUE(Translations::instance().setLocale(step.locale));
    ASSERT_TRUE(waitFor([&] { return signOut() == step.signOut; })) << signOut().toStdString();
    // The expected text is looked up at this point, after the switch, so it is the one for the
    // step's own language.
    EXPECT_EQ(togo(), i18n("togo"));
    if (QString(step.locale) == "zh-Hans") screenshot(window.get(), "landscape_home_language_after");
  }
}

}  // namespace
