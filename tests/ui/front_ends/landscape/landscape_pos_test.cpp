/*
 * Drives the landscape pages against a fake store server and a clock moved by hand, so that pauses
 * and retries can be checked to the millisecond. The fixture's cases build a window with open(),
 * or with openHome() where a loaded home page is the starting point, and then read the page stack,
 * the dialogs and the requests the server recorded. The stored settings and hooks such as the
 * window system are static, so cases prepare them before the page that reads them is built, and
 * some put them back afterwards. The two grid cases call static functions of MainPageContent
 * without a window.
 */
#include "ui/front_ends/landscape/landscape_pos_test_support.h"
#include "services/secondary_screen_service/secondary_screen_service.h"

namespace {


// ---- main page ----

TEST_F(LandscapeTest, TheHomePageLoadsTheStoreOnItsThirdAttempt) {
  // Two one-time failures come ahead of the standing good answer, so attempts 1 and 2 get a 500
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
    // The failure must have reached the page and started its pause before the clock moves; time
    // advanced earlier would not count towards the 2 s.
    ASSERT_TRUE(waitForAttemptPause());
    EXPECT_EQ(mainPage()->frame(), nullptr) << "the indicator shows until the data is in";
    // Stops 1 ms short of the 2000 ms pause. The count must still equal the attempt number here,
    // and the single millisecond below releases the next request.
    clock.advance(1999);
    settle(20);
    EXPECT_EQ(requestCount(*server, "GET", "/api/data"), attempt) << "the next attempt waits 2 s";
    clock.advance(1);
  }
  ASSERT_TRUE(server->waitForRequests("GET", "/api/data", 3, 5000));
  ASSERT_TRUE(waitForHome());
  EXPECT_EQ(requestCount(*server, "GET", "/api/data"), 3);
  EXPECT_TRUE(mainPage()->isLoaded());
  EXPECT_FALSE(MainPage::isFirstDataLoad());
  EXPECT_EQ(topDialog(), nullptr) << "no retry pop-up";
  EXPECT_GE(requestCount(*server, "GET", "/api/data/terminal"), 1) << "the terminal name is asked for";
  auto* grid = mainPage()->frame()->findChild<MainPageContent*>("MainPageContent");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->findChildren<BrelmIconTextButton*>().size(), 9);
  EXPECT_NE(grid->findChild<QWidget*>("homeButton_togo"), nullptr);
  EXPECT_NE(mainPage()->findChild<QWidget*>("MainPageExitButton"), nullptr) << "nobody is signed in";
  EXPECT_FALSE(mainPage()->frame()->appBar()->showsBackButton());
  screenshot(window.get(), "landscape_main_page_1280x800");
}

TEST_F(LandscapeTest, AfterThreeFailuresTheRetryPopUpHoldsThePageUntilARetrySucceeds) {
  server->reply("GET", "/api/data", FakeReply::text("down", 500));
  open();
  for (int attempt = 1; attempt <= 3; ++attempt) {
    SCOPED_TRACE(attempt);
    ASSERT_TRUE(server->waitForRequests("GET", "/api/data", attempt, 5000));
    ASSERT_TRUE(waitForAttemptPause());
    // The pause is run out after the third failure too, so the pop-up is looked for after three
    // failures and three full pauses.
    clock.advance(MainPage::kAttemptPauseMs);
  }
  ASSERT_TRUE(waitFor([&] { return dialogOf<RetryPopup>() != nullptr; }, 5000));
  // The pointer is kept so that later checks prove the same pop-up stayed open, not that a new one
  // replaced it.
  RetryPopup* popup = dialogOf<RetryPopup>();
  EXPECT_EQ(popup->findChild<QLabel*>("RetryPopupAddress")->text(), server->host());
  screenshot(window.get(), "landscape_retry_popup");
  // The barrier does not close it.
  QTest::mouseClick(popup->parentWidget(), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(dialogOf<RetryPopup>(), popup);
  // A failed retry brings the buttons back.
  tap(popup, "RetryPopupRetry");
  clock.advance(200);
  EXPECT_TRUE(popup->isRetrying());
  // Request 4 is the retry: three came from the automatic attempts.
  ASSERT_TRUE(server->waitForRequests("GET", "/api/data", 4, 5000));
  ASSERT_TRUE(waitFor([&] { return !popup->isRetrying(); }));
  EXPECT_EQ(dialogOf<RetryPopup>(), popup);
  // A second store server; the edited address is stored before the next retry.
  FakeStoreServer second;
  second.reply("GET", "/api/data", FakeReply::json(payload()));
  tap(popup, "RetryPopupEdit");
  EXPECT_TRUE(popup->isEditing());
  auto* field = popup->findChild<QLineEdit*>("RetryPopupAddressField");
  // The first server keeps answering 500, so only a retry that really goes to the newly confirmed
  // address can load the page.
  field->setText(second.host());
  tap(popup, "RetryPopupConfirm");
  EXPECT_EQ(LocalStorage::serverIp(), second.host());
  EXPECT_EQ(popup->findChild<QLabel*>("RetryPopupAddress")->text(), second.host());
  EXPECT_EQ(mainPage()->serverAddress(), second.host());
  tap(popup, "RetryPopupEdit");
  EXPECT_EQ(field->text(), second.host()) << "the field offers the last confirmed text";
  tap(popup, "RetryPopupConfirm");
  tap(popup, "RetryPopupRetry");
  clock.advance(200);
  ASSERT_TRUE(second.waitForRequests("GET", "/api/data", 1, 5000));
  ASSERT_TRUE(waitFor([&] { return mainPage()->frame() != nullptr; }, 5000));
  EXPECT_EQ(topDialog(), nullptr);
  // Both counts start from zero here, so the final check sees only what the later home page asks
  // for. It looks at the second server because the stored address now points there.
  server->clearRequests();
  second.clearRequests();
  // A later home page of the run finds the load done and does not fetch again.
  nav()->pushRoute(LandscapePosRouter::byPath("/summary"));
  LandscapePosRouter::replaceAllWithMain(nav());
  settle(100);
  EXPECT_TRUE(second.requests("GET", "/api/data").isEmpty());
}

TEST_F(LandscapeTest, WithoutABranchTheLoginReplacesTheStack) {
  // The branch is removed before open(), because the first page decides on it; the login then has
  // to be the only page left on the stack.
  EXPECT_TRUE(LocalStorage::setBranch(std::nullopt));
  open();
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"LoginRoute"}; }));
  EXPECT_TRUE(server->requests("GET", "/api/data").isEmpty());
}

TEST_F(LandscapeTest, DemoModeLoadsTheDemoStoreAndAsksTheServerNothing) {
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  EXPECT_TRUE(LocalStorage::setCurrentLanguage(2));
  int windows = 0;
  // Two screens are offered on purpose: with a single one no customer window would open anyway,
  // and the zero count would say nothing about demo mode.
  MainPage::setWindowSystem({.screens = [] { return QList<QRect>{QRect(0, 0, 1280, 800), QRect(1280, 0, 1920, 1080)}; },
                             .programScreen = [] { return QRect(0, 0, 1280, 800); },
                             .createWindow = [&](const Json&) { return ++windows; },
                             .placeWindow = {}});
  open();
  ASSERT_TRUE(waitFor([&] { return mainPage() && mainPage()->frame(); }, 5000));
  EXPECT_TRUE(server->requests("GET", "/api/data").isEmpty());
  EXPECT_EQ(windows, 0) << "no customer window in demo mode";
  EXPECT_EQ(Translations::instance().locale(), "zh-Hans") << "the first load switches the language";
  // The translations are one shared instance, so the language is put back for the cases that run
  // after this one.
  Translations::instance().setLocale("en_US");
}

TEST_F(LandscapeTest, TheCustomerWindowOpensOnceOnTheOtherScreen) {
  // The program's screen is the same in each row, at (0, 0) with 1280x800; only the list of
  // screens and the presentation display vary.
  const struct {
    const char* name;
    QList<QRect> screens;
    int expectedWindows;
    QRect expectedFrame;
    bool presentation = false;
  } rows[] = {
      {"one screen: none", {QRect(0, 0, 1280, 800)}, 0, {}},
      {"two screens: on the one without the program", {QRect(0, 0, 1280, 800), QRect(1280, 0, 1920, 1080)}, 1,
       QRect(1280, 0, 1920, 1080)},
      {"the program on the second: on the first", {QRect(-1920, 0, 1920, 1080), QRect(0, 0, 1280, 800)}, 1,
       QRect(-1920, 0, 1920, 1080)},
      {"the presentation display holds the second screen: none",
       {QRect(0, 0, 1280, 800), QRect(1280, 0, 1920, 1080)}, 0, {}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The load state and the open customer window outlive a page, so both are cleared per row;
    // otherwise a row would inherit the window of the one before.
    MainPage::resetForTesting();
    CustomerFacingDisplayRelay::setCustomerWindow(false, 0);
    if (row.presentation) SecondaryScreenService::read()->presentationStarted({}, std::nullopt);
    else SecondaryScreenService::read()->presentationEnded();
    QList<Json> created;
    QList<QRect> placed;
    MainPage::setWindowSystem({.screens = [&] { return row.screens; },
                               .programScreen = [] { return QRect(0, 0, 1280, 800); },
                               .createWindow = [&](const Json& args) {
                                 created.append(args);
                                 // Ids start at 7 (one window created, plus 6), so the id check
                                 // below cannot pass on the 0 that was set at the start of the
                                 // row.
                                 return int(created.size()) + 6;
                               },
                               .placeWindow = [&](int, QRect frame) { placed.append(frame); }});
    // The old window goes first, then the store data, so that openHome() builds a new page that
    // has to load again.
    window.reset();
    DataService::setStoreData(nullptr);
    ASSERT_TRUE(openHome());
    EXPECT_EQ(created.size(), row.expectedWindows);
    if (row.expectedWindows) {
      // value(0) gives a null rectangle when nothing was placed, so the comparison fails instead
      // of reading past the end of the list.
      EXPECT_EQ(placed.value(0), row.expectedFrame);
      EXPECT_TRUE(CustomerFacingDisplayRelay::isCustomerWindowOpen());
      EXPECT_EQ(CustomerFacingDisplayRelay::customerWindowId(), 7);
      EXPECT_EQ(QString::fromStdString(created[0].dump()), R"({"adImages":[],"theme":"#6CBEBF"})");
      // A new home page does not open a second window.
      nav()->pushRoute(LandscapePosRouter::byPath("/summary"));
      nav()->replaceAll({LandscapePosRouter::mainRoute()});
      settle(50);
      EXPECT_EQ(created.size(), 1);
    }
  }
}

TEST_F(LandscapeTest, TheGuardSignsOutOnlyWhenTheTerminalSaysSo) {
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
    // Works on a copy of the state; the change takes effect only through the setter on the next
    // line.
    PosTerminalSetting setting = PosTerminalSettings::read()->state();
    setting.generalSetting.home.autoLogout = row.autoLogout;
    PosTerminalSettings::read()->setGeneralSettingHome(setting.generalSetting.home);
    EXPECT_TRUE(LocalStorage::setBranchId(row.branchId));
    // Each row signs in afresh, since the first one ends signed out.
    signIn(staffWithPin("1234"));
    server->clearRequests();
    nav()->pushRoute(LandscapePosRouter::byPath("/summary"));
    LandscapePosRouter::replaceAllWithMain(nav());
    settle(100);
    // Negated to match the column: an empty signedIn() means the guard signed the staff member
    // out.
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
  // x is the column and y the row. The type id doubles as the mark by which shape() shows where an
  // entry ended up.
  auto entry = [](qint64 x, qint64 y, qint64 type) {
    PosHomeSetting e;
    e.x = x;
    e.y = y;
    e.typeId = type;
    e.color = "#123456";
    return e;
  };
  // Writes each grid row as a string, with the type id for a button and a dot for a gap. In the
  // second case the columns in use are 1 to 3, so type 6 in column 1 comes first, column 2 is a
  // gap and type 7 follows: "6.7". The row below has only column 2, giving ".9" with no trailing
  // dot.
  auto shape = [](const QList<QList<std::optional<PosHomeSetting>>>& rows) {
    QStringList out;
    for (const auto& row : rows) {
      QString line;
      for (const auto& cell : row) line += cell ? QString::number(*cell->typeId) : QStringLiteral(".");
      out.append(line);
    }
    return out;
  };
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
  theme.primaryColor = 0xFF112233;
  PosHomeSetting e;
  // The match is by exact text: this upper-case spelling stands for the theme's primary colour,
  // while the same value in lower case is taken literally.
  e.color = "#6CBEBF";
  EXPECT_EQ(MainPageContent::buttonColor(e, theme), QColor(0x11, 0x22, 0x33)) << "follows the theme";
  e.color = "#6cbebf";
  EXPECT_EQ(MainPageContent::buttonColor(e, theme), QColor(0x6C, 0xBE, 0xBF)) << "lower case is a fixed colour";
  // Text that is not a hex colour gives no colour at all, the same as a missing one, and does not
  // fall back to the theme.
  e.color = "#zzzzzz";
  EXPECT_FALSE(MainPageContent::buttonColor(e, theme));
  e.color = std::nullopt;
  EXPECT_FALSE(MainPageContent::buttonColor(e, theme));
  EXPECT_EQ(MainPageContent::buttonType(3).keyWord, "dinein");
  EXPECT_EQ(MainPageContent::buttonType(10).icon, char32_t(0xF3F9));
  // An id without a button type and a missing id both end at "unknown", so the caller gets a
  // usable type either way.
  EXPECT_EQ(MainPageContent::buttonType(42).keyWord, "unknown");
  EXPECT_EQ(MainPageContent::buttonType(std::nullopt).keyWord, "unknown");
}

TEST_F(LandscapeTest, HomeButtonsAskForAPasscodeThatSignsIn) {
  ASSERT_TRUE(openHome());
  // The reply has to be ready before the passcode is entered, because signing in leads straight on
  // to the request for a new order.
  server->reply("POST", "/api/order", FakeReply::json(FakeStoreServer::newOrder("o-7")));
  tap(mainPage(), "homeButton_stay");
  ASSERT_TRUE(waitFor([&] { return dialogOf<PosStaffPasscode>() != nullptr; }));
  EXPECT_EQ(dialogOf<PosStaffPasscode>()->objectName(), "PosPasscode");
  screenshot(window.get(), "landscape_home_passcode_1280x800");
  for (QChar c : QString("2345")) tap(dialogOf<PosStaffPasscode>(), QString("PosPasscodeNumberButton_") + c);
  tap(dialogOf<PosStaffPasscode>(), "PosPasscodeEnterButton");
  advance(300);
  ASSERT_TRUE(waitFor([&] { return pageNames().last() == "TakingOrderRoute"; }, 5000));
  ASSERT_TRUE(signedIn());
  // Passcode 2345 belongs to staff member 22, so this checks who was signed in and not just that
  // somebody was.
  EXPECT_EQ(signedIn()->id, 22);
  EXPECT_EQ(server->last("POST", "/api/order")->query("order_type"), "stay");
  // Back on the home page the sign-out button stands where the exit button was.
  LandscapePosRouter::replaceAllWithMain(nav());
  ASSERT_TRUE(waitFor([&] { return mainPage()->findChild<QWidget*>("MainPageSignOutButton") != nullptr; }));
  screenshot(window.get(), "landscape_home_signed_in_1280x800");
  tap(mainPage(), "MainPageSignOut");
  QCoreApplication::processEvents();
  EXPECT_FALSE(signedIn());
  ASSERT_TRUE(waitFor([&] { return mainPage()->findChild<QWidget*>("MainPageExitButton") != nullptr; }));
  // -1 means that no exit was asked for. The replaced action records the code, so the test program
  // itself keeps running.
  int exitCode = -1;
  MainPageExitButton::setExitAction([&](int code) { exitCode = code; });
  // The second tap of a double tap on "Sign Out" lands on the exit button: it does nothing.
  advance(MainPageExitButton::kIgnoreAfterShownMs - 1);
  tap(mainPage(), "MainPageExit");
  EXPECT_EQ(exitCode, -1) << "a press right after the button appeared";
  advance(1);
  tap(mainPage(), "MainPageExit");
  EXPECT_EQ(exitCode, 0);
  // The action is static and refers to the local exitCode, so it must be removed before this case
  // returns.
  MainPageExitButton::setExitAction({});
}

}  // namespace
