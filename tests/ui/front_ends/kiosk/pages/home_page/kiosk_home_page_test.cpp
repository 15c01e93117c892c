// The kiosk's attract page: the start rules, the advertisements or logo, the languages and the
// hidden settings entry with its staff code, by taps against the local store server.
#include "ui/front_ends/kiosk/pages/home_page/kiosk_home_page.h"

#include "ui/front_ends/kiosk/kiosk_store_fixture.h"

#include <QLabel>
#include <QPushButton>

#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/widgets/kiosk_code_pad.h"
#include "ui/shared_widgets/passcode_widget.h"
#include "utils/async/fake_clock.h"

namespace {

// Runs the start page in a window against a local store server and judges it by the route reached,
// the toast shown and the orders the server holds. A test first calls serveStore, which edits the
// demo payload and starts the server, then openAtHome, and only then taps. Tests that walk a table
// do this again for each row and drop the window in between. Requests and stored orders are
// counted apart, so a refused request can be told from an order made. The carousel and
// settings-lock tests install a FakeClock before the page opens.
class KioskHomePageTest : public KioskStoreTest {
 protected:
  // The demo store with these self-order flags and start-page pictures, served by a local store
  // server of its own.
  void serveStore(std::optional<bool> stayToGo, std::optional<bool> rewards, Json ads = Json::array(),
                  std::optional<QString> secondLanguage = std::nullopt, Json extra = Json::object()) {
    Json payload = demoPayload();
    // A reference into the payload: the flags written through it land in what is served below.
    Json& self = payload["selfOrderSetting"];
    // No value removes the key, which is not the same as sending false: the start rules are also
    // tested for a store that never mentions the flag.
    if (stayToGo) self["showStayToGo"] = *stayToGo;
    else self.erase("showStayToGo");
    if (rewards) self["enableRewards"] = *rewards;
    else self.erase("enableRewards");
    self["kioskADImagesList"] = ads;
    // Without a second language given here, the demo payload's own setting stays as it is.
    if (secondLanguage) payload["posDisplaySetting"]["secondLanguage"] = secondLanguage->toStdString();
    // Copied last and by whole top-level keys, so an extra "selfOrderSetting" would replace the
    // flags and pictures set above instead of merging with them.
    for (auto it = extra.begin(); it != extra.end(); ++it) payload[it.key()] = it.value();
    ASSERT_NO_FATAL_FAILURE(serveLocally(payload));
  }
  // Counts the requests that reached the server, refused ones included; ordersAtTheStore counts
  // only the orders it really made.
  QList<store_server::HttpCall> created() const { return local->requests("POST", "/api/order"); }
  qsizetype ordersAtTheStore() const { return local->server->orders().orders().size(); }
  kiosk::KioskHomePage* home() const { return page<kiosk::KioskHomePage>(); }
  QPushButton* button(const char* name) const { return find<QPushButton>(QString::fromLatin1(name)); }

  // Types a code on the settings pad opened by the gear and presses Enter.
  void typeSettingsCode(const QString& code) {
    tap(window.get(), "KioskHomePageSettings");
    PasscodeWidget* pad = nullptr;
    // The lambda stores the widget it finds in pad, so once the wait succeeds pad points at the
    // pad now on screen.
    ASSERT_TRUE(waitFor([&] { return (pad = shown<PasscodeWidget>("KioskSettingsPasscode")) != nullptr; }));
    // The digits go straight to the widget, not through its buttons; the settings test taps the
    // real keys once.
    for (const QChar digit : code) pad->pressDigit(QString(digit));
    // Enter is started as a task and not awaited here; the next line waits for its visible effect,
    // the pad going away.
    spawn(pad->enter(), pad);
    // The pad closes for a right and for a wrong code alike, so this wait says nothing about the
    // outcome; callers check settingsOpen or the toast.
    ASSERT_TRUE(waitFor([&] { return shown<PasscodeWidget>("KioskSettingsPasscode") == nullptr; }));
    QCoreApplication::processEvents();
  }
  bool settingsOpen() const { return shown<QWidget>("KioskSettingPage") != nullptr; }
};

TEST_F(KioskHomePageTest, OneTapWithBothFlagsOffStartsOneToGoOrderAndOpensTheMenu) {
  serveStore(false, false);
  openAtHome();
  screenshot(window.get(), "kiosk_home_logo");
  // Two quick taps: one order.
  tap(window.get(), "KioskHomePageStart");
  // Sent with no wait after the first tap, so it arrives before the menu is known to be open.
  tap(window.get(), "KioskHomePageStart");
  ASSERT_TRUE(waitForPath("/menu"));
  // Leaves time for a second order to reach the server; counting at once could miss it.
  settle(100);
  // One request, not just one order: the second tap was dropped on the kiosk, not turned away by
  // the store.
  ASSERT_EQ(created().size(), 1);
  ASSERT_EQ(ordersAtTheStore(), 1) << "one order at the store";
  const Json made = local->server->orders().orders().first();
  EXPECT_EQ(made["orderType"], "to go");
  EXPECT_EQ(created().first().queryValue("guests"), "1");
  // The kiosk must hold the id the store gave, since the lock checked next is compared by that id.
  EXPECT_EQ(OrderService::read()->state()->id, QString::fromStdString(made["id"].get<std::string>()));
  EXPECT_EQ(local->lockedOrderId(LocalStorage::deviceId()), OrderService::read()->state()->id) << "held by this kiosk";
}

TEST_F(KioskHomePageTest, TheStartRulesFollowTheSelfOrderFlags) {
  // A missing flag counts as off: with rewards alone set the guest goes to the membership page,
  // with neither set straight to the menu.
  const struct {
    std::optional<bool> stayToGo, rewards;
    const char* expected;
  } rows[] = {{true, true, "/stay-togo"},   // rewards are not consulted while stay or to-go shows
              {true, false, "/stay-togo"},
              {false, true, "/membership"},
              {std::nullopt, true, "/membership"},
              {std::nullopt, std::nullopt, "/menu"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.expected);
    serveStore(row.stayToGo, row.rewards);
    openAtHome();
    // Cleared after the page has opened, so what is counted below comes from the tap.
    local->faults().clearRequests();
    tap(window.get(), "KioskHomePageStart");
    ASSERT_TRUE(waitForPath(QString::fromLatin1(row.expected)));
    if (QString::fromLatin1(row.expected) == "/membership") {
      // With the stay or to-go page left out nobody asked the guest, so the order type handed on
      // must already be "to go".
      const auto* args = nav()->topPage()->args<kiosk::KioskMembershipRouteArgs>();
      ASSERT_NE(args, nullptr);
      EXPECT_EQ(args->orderType, "to go");
    }
    // Only the direct way to the menu makes an order at this point. For {false, true} the guest
    // stops at the membership page and both counts stay 0.
    EXPECT_EQ(created().size(), QString::fromLatin1(row.expected) == "/menu" ? 1 : 0);
    EXPECT_EQ(ordersAtTheStore(), QString::fromLatin1(row.expected) == "/menu" ? 1 : 0);
    // The old window goes before the next row serves another store, and the short settle lets its
    // remaining events run out.
    window.reset();
    settle(50);
  }
}

TEST_F(KioskHomePageTest, WithoutStoreDataTheStartOnlyAsksToCheckTheNetwork) {
  serveStore(false, false);
  openAtHome();
  // Taken away after the page opened, so it is the tap that meets the missing data, not the
  // building of the page.
  DataService::setStoreData(nullptr);
  local->faults().clearRequests();
  tap(window.get(), "KioskHomePageStart");
  EXPECT_TRUE(waitFor([&] { return toast() == kiosk::KioskHomePage::kNoNetwork; }));
  // Waits on after the toast, so a late page change or order request would still be caught below.
  settle(50);
  EXPECT_EQ(path(), "/home");
  EXPECT_TRUE(created().isEmpty());
}

TEST_F(KioskHomePageTest, AStoreRefusingTheNewOrderKeepsTheGuestHome) {
  serveStore(false, false);
  openAtHome();
  // Refuses up to ten requests, so an order sent again after the first refusal would not slip
  // through either.
  local->faults().refuseNext("POST", "/api/order", 500, QStringLiteral("no"), 10);
  tap(window.get(), "KioskHomePageStart");
  // Waits until the order was really asked for; without this the checks below would pass before
  // the tap had any effect.
  ASSERT_TRUE(local->waitForRequests("POST", "/api/order"));
  settle(300);
  EXPECT_EQ(path(), "/home") << "a refused order never opens the menu";
  EXPECT_EQ(ordersAtTheStore(), 0);
}

TEST_F(KioskHomePageTest, OnlyStartPagePicturesShowAndTwoOrMoreTurnByThemselves) {
  // The rows expect type 1 pictures to be kept and type 2 left out: of a, x and c, with x of type
  // 2, the page shows a and c in their given order.
  auto ad = [](const char* url, int type) { return Json{{"url", url}, {"type", type}}; };
  const struct {
    Json ads;
    QStringList urls;
    bool turning;
  } rows[] = {{Json::array({ad("http://127.0.0.1:1/a.png", 1), ad("http://127.0.0.1:1/b.png", 2)}), {"http://127.0.0.1:1/a.png"}, false},
              {Json::array({ad("http://127.0.0.1:1/a.png", 1), ad("http://127.0.0.1:1/x.png", 2), ad("http://127.0.0.1:1/c.png", 1)}),
               {"http://127.0.0.1:1/a.png", "http://127.0.0.1:1/c.png"},
               true}};
  for (const auto& row : rows) {
    FakeClock clock;
    // Declared after the clock and so destroyed before it. Both live for one row, so each page
    // starts its turns on a fresh clock.
    ScopedClock installedClock(clock);
    serveStore(false, false, row.ads);
    openAtHome();
    auto* area = find<kiosk::KioskHomePageAdImage>("KioskHomePageAdImage");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->urls(), row.urls);
    EXPECT_FALSE(area->showsLogo());
    EXPECT_EQ(area->isTurning(), row.turning);
    // One full turn: two pictures move from page 0 to page 1, a single picture stays on page 0.
    clock.advance(kiosk::KioskHomePageAdImage::kTurnMs);
    EXPECT_EQ(area->page(), row.turning ? 1 : 0);
    ASSERT_NE(area->carousel(), nullptr);
    // A turn slides the next picture in over 300 ms; a still picture never slides.
    EXPECT_EQ(area->carousel()->isSliding(), row.turning);
    if (row.turning) {
      // Stops halfway through the slide, where the progress must lie strictly between 0 and 1; a
      // jump to the next picture would fail here.
      clock.advance(kiosk::KioskHomePageAdImage::kSlideMs / 2);
      EXPECT_GT(area->carousel()->slideProgress(), 0.0);
      EXPECT_LT(area->carousel()->slideProgress(), 1.0);
      // The second half plus one frame, so that the last frame step has surely run and the
      // progress has reached 1.0.
      clock.advance(kiosk::KioskHomePageAdImage::kSlideMs / 2 + AdCarousel::kFrameMs);
      EXPECT_FALSE(area->carousel()->isSliding());
      EXPECT_EQ(area->carousel()->slideProgress(), 1.0);
      // Fills up the rest of the turn. With a 300 ms slide, 150 + (150 + frame) + (turn - 300 -
      // frame) adds up to exactly one turn, so the second turn falls due here.
      clock.advance(kiosk::KioskHomePageAdImage::kTurnMs - kiosk::KioskHomePageAdImage::kSlideMs - AdCarousel::kFrameMs);
    } else {
      clock.advance(kiosk::KioskHomePageAdImage::kTurnMs);
    }
    EXPECT_EQ(area->page(), 0) << "the loop comes round again";
    window.reset();
    settle(50);
  }
  // No start-page pictures: the company logo, its backslashes turned into "/".
  serveStore(false, false, Json::array({ad("http://127.0.0.1:1/b.png", 2)}), std::nullopt,
             Json{{"company", {{"id", DemoStore::companyId}, {"imageID", 77}}},
                  {"images", Json::array({Json{{"id", 5}, {"imageUrl", "http://x/other.png"}},
                                          Json{{"id", 77}, {"imageUrl", "http:\\\\127.0.0.1:1\\logo\\store.png"}}})}});
  openAtHome();
  auto* area = find<kiosk::KioskHomePageAdImage>("KioskHomePageAdImage");
  ASSERT_NE(area, nullptr);
  // The only picture served is of type 2, so none is left for the carousel. The logo is then found
  // by the company's imageID 77, not by taking the first image, whose id is 5.
  EXPECT_TRUE(area->showsLogo());
  EXPECT_EQ(area->urls(), QStringList{"http://127.0.0.1:1/logo/store.png"});
}

TEST_F(KioskHomePageTest, TheLanguagesSwitchTheLocaleAndTheStartTextSize) {
  const struct {
    std::optional<QString> second;
    const char* label;
    const char* locale;
  } rows[] = {{QString("zh-Hans"), "简体", "zh-Hans"}, {QString("es-MX"), "Español", "es-MX"}, {QString("zh-Hant"), "繁體", "zh-Hant"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.locale);
    serveStore(false, false, Json::array(), row.second);
    openAtHome();
    ASSERT_NE(button("KioskHomePageSecondLanguage"), nullptr);
    ASSERT_TRUE(waitFor([&] { return shown<QLabel>("KioskHomePageSecondLanguageLabel") != nullptr; }));
    // The labels hold Chinese characters and accents and need UTF-8; the locale codes are plain
    // ASCII, so fromLatin1 is enough for them.
    EXPECT_EQ(shown<QLabel>("KioskHomePageSecondLanguageLabel")->text(), QString::fromUtf8(row.label));
    ASSERT_NE(shown<QLabel>("KioskHomePageTapOrder"), nullptr);
    // Read before the switch, because the label is replaced when the page is built again.
    const int englishSize = shown<QLabel>("KioskHomePageTapOrder")->font().pixelSize();
    // A QPointer becomes null when the old footer is deleted. A plain pointer could match a new
    // footer created at the same address, and the wait below would never end well.
    QPointer<kiosk::KioskHomePageFooter> before = shown<kiosk::KioskHomePageFooter>("KioskHomePageFooter");
    tapShown("KioskHomePageSecondLanguage");
    ASSERT_TRUE(waitFor([&] { return Translations::instance().locale() == QString::fromLatin1(row.locale); }));
    // State 2 is the second language, state 1 English, whichever second language the store has
    // chosen.
    EXPECT_EQ(LanguageCode::read()->state(), 2);
    // The page is built again in the new language, the second half highlighted.
    ASSERT_TRUE(waitFor([&] {
      auto* footer = shown<kiosk::KioskHomePageFooter>("KioskHomePageFooter");
      // Counted from 0, so 1 is the second half. Waiting for a different footer keeps the next tap
      // off the one being replaced.
      return footer && footer != before.data() && footer->highlighted() == 1;
    }));
    QLabel* tapOrder = shown<QLabel>("KioskHomePageTapOrder");
    ASSERT_NE(tapOrder, nullptr);
    const int size = tapOrder->font().pixelSize();
    // Only Spanish gets the smaller size; both Chinese scripts must keep the English one.
    if (QString::fromLatin1(row.locale) == "es-MX") EXPECT_LT(size, englishSize) << "the Spanish start text is smaller";
    else EXPECT_EQ(size, englishSize);
    if (QString::fromLatin1(row.locale) == "zh-Hans") screenshot(window.get(), "kiosk_home_second_language");
    tapShown("KioskHomePageEnglish");  // the rebuilt footer's, not the one on its way out
    EXPECT_TRUE(waitFor([&] { return Translations::instance().locale() == "en_US"; }));
    EXPECT_EQ(LanguageCode::read()->state(), 1);
    window.reset();
    settle(50);
  }
}

TEST_F(KioskHomePageTest, TheSettingsOpenOnlyForTheAccessCodeAndFiveWrongCodesLockThemForAMinute) {
  // Lets the lock's minute pass by advance instead of by waiting.
  FakeClock clock;
  ScopedClock installedClock(clock);
  serveStore(false, false);
  openAtHome();
  // Closing the pad without a code, and a wrong code: nothing opens, nothing is said.
  tap(window.get(), "KioskHomePageSettings");
  ASSERT_TRUE(waitFor([&] { return shown<PasscodeWidget>("KioskSettingsPasscode") != nullptr; }));
  settle(50);
  screenshot(window.get(), "kiosk_settings_code");
  // The pad's card: 800 × 1300 units on the portrait kiosk, centred, its Enter key inside it.
  auto* card = shown<QWidget>("KioskSettingsPasscodeCard");
  ASSERT_NE(card, nullptr);
  // The constants are design units; wi and hi turn them into pixels for the window's size.
  EXPECT_EQ(card->size(), QSize(wi(kiosk::kCodePadWidth), hi(kiosk::kCodePadHeight)));
  const QRect onWindow(card->mapTo(window.get(), QPoint(0, 0)), card->size());
  // One pixel is allowed for whole-number rounding: a card 800 wide placed at 140 has its QRect
  // centre at 539, while half of 1080 is 540.
  EXPECT_LE(std::abs(onWindow.center().x() - window->width() / 2), 1) << "centred across";
  auto* enter = shown<QPushButton>("passcodeEnter");
  ASSERT_NE(enter, nullptr);
  // Mapped into the card's own coordinates, so the card is compared as a rectangle starting at (0,
  // 0).
  const QRect enterOnCard(enter->mapTo(card, QPoint(0, 0)), enter->size());
  EXPECT_TRUE(QRect(QPoint(0, 0), card->size()).contains(enterOnCard)) << "Enter stays inside the card";
  // Closes the pad from outside with no code entered, which must not be treated as a wrong code.
  nav()->pop();
  settle(50);
  EXPECT_FALSE(settingsOpen());
  EXPECT_TRUE(toast().isEmpty()) << "a pad closed without a code says nothing";
  // A wrong code tapped on the pad closes it and says so.
  tap(window.get(), "KioskHomePageSettings");
  ASSERT_TRUE(waitFor([&] { return shown<PasscodeWidget>("KioskSettingsPasscode") != nullptr; }));
  // The pad is looked up again for each key, and the taps go to its real buttons, so the way from
  // key to digit is covered as well.
  for (const char* key : {"passcodeKey_1", "passcodeKey_1", "passcodeKey_1", "passcodeKey_1", "passcodeEnter"})
    tap(shown<PasscodeWidget>("KioskSettingsPasscode"), key);
  ASSERT_TRUE(waitFor([&] { return shown<PasscodeWidget>("KioskSettingsPasscode") == nullptr; }));
  EXPECT_FALSE(settingsOpen());
  EXPECT_TRUE(waitFor([&] { return toast() == i18n("wrongPasscode"); })) << toast().toStdString();
  screenshot(window.get(), "kiosk_settings_code_wrong");

  // The default code opens the settings.
  typeSettingsCode(kiosk::KioskSettingsAccess::kDefaultCode);
  ASSERT_TRUE(waitFor([&] { return settingsOpen(); }));
  nav()->pop();
  ASSERT_TRUE(waitFor([&] { return !settingsOpen(); }));

  // Five wrong codes in a row: even the right code opens nothing for a minute.
  for (int i = 0; i < kiosk::KioskSettingsAccess::kMaxWrongAttempts; ++i) typeSettingsCode("000" + QString::number(i));
  EXPECT_TRUE(kiosk::KioskSettingsAccess::isLocked());
  tap(window.get(), "KioskHomePageSettings");
  EXPECT_TRUE(waitFor([&] { return toast() == kiosk::KioskSettingsAccess::kLockedOutText; }));
  // Gives a pad that opened in spite of the toast time to appear before its absence is checked.
  settle(50);
  EXPECT_EQ(shown<PasscodeWidget>("KioskSettingsPasscode"), nullptr) << "no pad while locked";
  // Tests both sides of the limit: still locked one second before the end, open again when exactly
  // kLockMs have passed.
  clock.advance(kiosk::KioskSettingsAccess::kLockMs - 1000);
  EXPECT_TRUE(kiosk::KioskSettingsAccess::isLocked());
  clock.advance(1000);
  EXPECT_FALSE(kiosk::KioskSettingsAccess::isLocked());
  typeSettingsCode(kiosk::KioskSettingsAccess::kDefaultCode);
  ASSERT_TRUE(waitFor([&] { return settingsOpen(); }));
  nav()->pop();
  ASSERT_TRUE(waitFor([&] { return !settingsOpen(); }));

  // A stored code replaces the default.
  ASSERT_TRUE(kiosk::KioskSettingsAccess::setCode("2468"));
  // Once a code is stored the default is just another wrong code. One wrong entry is below the
  // limit, so the pad still opens for the next.
  typeSettingsCode(kiosk::KioskSettingsAccess::kDefaultCode);
  EXPECT_FALSE(settingsOpen());
  typeSettingsCode("2468");
  EXPECT_TRUE(waitFor([&] { return settingsOpen(); }));
  // Overwrites the code stored above, so it does not stay behind in the local settings.
  ASSERT_TRUE(SpUtil::putString(kiosk::KioskSettingsAccess::kSettingKey, QString()));
}

}  // namespace
