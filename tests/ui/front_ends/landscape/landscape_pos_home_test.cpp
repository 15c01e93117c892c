// The landscape root's home page and bar: the last-sync time, the rights the home buttons ask, back
// and home, voiding an empty dine-in order, the staff, the clock and the language button.
#include "ui/front_ends/landscape/landscape_pos_test_support.h"

namespace {


// The last-sync time at the bottom of the home page is written as the app bar's clock writes
// the time: no leading zero, no seconds.
TEST_F(LandscapeTest, TheLastSyncTimeReadsLikeTheClock) {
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
  server->reply("GET", "/service/last-sync-time", FakeReply::text("2026-12-16T13:06:35"));
  ASSERT_TRUE(openHome());
  QLabel* sync = nullptr;
  ASSERT_TRUE(waitFor([&] {
    sync = mainPage() ? mainPage()->findChild<QLabel*>("MainPageLastSync") : nullptr;
    return sync && sync->text().size() > QStringLiteral("Last Sync: ").size();
  }));
  static const QRegularExpression clockForm(QStringLiteral("^Last Sync: \\d{2}/\\d{2}/\\d{4} ([1-9]|1[0-2]):\\d{2} (AM|PM)$"));
  EXPECT_TRUE(clockForm.match(sync->text()).hasMatch()) << sync->text().toStdString();
}

TEST_F(LandscapeTest, RightsTheHomeButtonsAsk) {
  ASSERT_TRUE(openHome());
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
    signIn(std::nullopt);
    LandscapePosRouter::replaceAllWithMain(nav());
    QCoreApplication::processEvents();
    tap(mainPage(), row.key);
    ASSERT_TRUE(waitFor([&] { return dialogOf<PosStaffPasscode>() != nullptr; }));
    for (QChar c : row.pin) tap(dialogOf<PosStaffPasscode>(), QString("PosPasscodeNumberButton_") + c);
    tap(dialogOf<PosStaffPasscode>(), "PosPasscodeEnterButton");
    advance(300);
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
  tap(mainPage(), "homeButton_dinein");
  tap(mainPage(), "homeButton_dinein");
  QCoreApplication::processEvents();
  EXPECT_EQ(pageNames(), (QStringList{"MainRoute", "DineInRoute"}));
}

// ---- app bar ----

TEST_F(LandscapeTest, BackAndHomeOnARealNavigator) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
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
      server->lock("pos-1", "o-1");
      putOrderOnScreen(FakeStoreServer::newOrder("o-1"));
    } else {
      TakingOrder::read()->updateState(nullptr, true);
    }
    server->clearRequests();
    AppWideProviders::flag(AppWideProviders::toggleMoreSettings)->setState(true);
    QWidget* page = nav()->topPage()->widget();
    if (QByteArray(row.press) == "back") {
      tap(page, "AppBarBackButton");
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
    EXPECT_EQ(requestCount(*server, "GET", "/api/order/unlock"), row.forced ? 1 : 0) << "forced or not";
    // A press while a release is still on its way sends no second one: the next row starts once
    // this release is answered.
    EXPECT_TRUE(waitFor([] { return !TakingOrder::read()->isLeavingOrder(); }, 5000));
  }
}

TEST_F(LandscapeTest, AnEmptyDineInOrderIsOfferedForVoiding) {
  ASSERT_TRUE(openHome());
  Json empty = FakeStoreServer::newOrder("o-2");
  empty["orderType"] = "stay";
  empty["tableName"] = "T4";
  server->reply("POST", "/api/order/void", FakeReply::json(Json(true)));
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
    const char* button = (voiding == back) ? "NoticeDialogCancel" : "NoticeDialogConfirm";
    tap(dialogOf<NoticeDialog>(), button);
    QCoreApplication::processEvents();
    if (row.passcodeDismissed) {
      ASSERT_TRUE(waitFor([&] { return dialogOf<PosStaffPasscode>() != nullptr; }));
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
  advance(60000, 1000);
  EXPECT_NE(title->clockText(), before) << "the clock runs";
  EXPECT_EQ(title->width(), 300);
  EXPECT_FALSE(title->isSignedInLook());
  Staff ten = *staffWithPin("1234");
  ten.nickName = "Abcdefghij";
  signIn(ten);
  QCoreApplication::processEvents();
  EXPECT_EQ(title->width(), 367) << "a nick name of 10 characters";
  EXPECT_TRUE(title->isSignedInLook());
  EXPECT_EQ(AppBarTitle::widthFor(QString()), 300);
  // In demo mode the right holds "more" (the manager pages) and the language; no store to hear
  // notifications or open orders from.
  QStringList shown;
  for (auto* b : mainPage()->frame()->appBar()->findChildren<AppBarTopRightButton*>()) shown.append(b->objectName());
  EXPECT_EQ(shown, (QStringList{"NotificationIconBadge", "HeaderBarButton-dtw", "HeaderBarButton-more",
                                "HeaderBarButton-language"}));
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  {
    LandscapePOSAppBar demo({}, nullptr);
    QStringList demoShown;
    for (auto* b : demo.findChildren<AppBarTopRightButton*>()) demoShown.append(b->objectName());
    EXPECT_EQ(demoShown, (QStringList{"HeaderBarButton-more", "HeaderBarButton-language"}));
  }
  EXPECT_TRUE(LocalStorage::setIsDemoMode(false));
  screenshot(window.get(), "landscape_home_app_bar_1280x800");
}

TEST_F(LandscapeTest, TheLanguageButtonSwitchesBetweenEnglishAndTheSecondLanguage) {
  ASSERT_TRUE(openHome());
  tap(mainPage(), "HeaderBarButton-language");
  EXPECT_EQ(LocalStorage::currentLanguage(), 2);
  EXPECT_EQ(Translations::instance().locale(), "en_US") << "the locale follows after 250 ms";
  advance(250, 50);
  EXPECT_EQ(Translations::instance().locale(), "zh-Hans");
  EXPECT_TRUE(server->waitForRequests("POST", "/api/log/info", 1, 3000));
  EXPECT_TRUE(QString::fromUtf8(server->last("POST", "/api/log/info")->body)
                  .contains("changeLocale to 2nd languageCode: zh-Hans"));
  tap(mainPage(), "HeaderBarButton-language");
  advance(250, 50);
  EXPECT_EQ(LocalStorage::currentLanguage(), 1);
  EXPECT_EQ(Translations::instance().locale(), "en_US");
}

}  // namespace
