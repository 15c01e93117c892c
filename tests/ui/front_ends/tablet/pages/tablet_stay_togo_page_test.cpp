// The self-order guest's stay-or-to-go choice by taps against the fake store server.
#include "ui/front_ends/tablet/pages/stay_togo_page/tablet_stay_togo_page.h"

#include "ui/front_ends/tablet/tablet_test_base.h"

#include <QLabel>

#include "ui/front_ends/tablet/pages/home_page/tablet_home_page.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"

namespace {

using tablet::TabletOrderStayTogoPage;

// Every test enters through openChoice(), which sets the store's answer and then walks a new
// tablet from the home page to the choice page. Tests that loop over rows reset the window at the
// end of each row, so no page is carried over.
class TabletStayTogoTest : public TabletTest {
 protected:
  void SetUp() override {
    TabletTest::SetUp();
    storeBranch();
  }
  // The tablet on its home page with the demo store (rewards as given), then the choice page.
  TabletOrderStayTogoPage* openChoice(std::optional<bool> rewards, const char* secondLanguage = nullptr) {
    Json payload = demoPayload();
    if (secondLanguage) payload["posDisplaySetting"]["secondLanguage"] = secondLanguage;
    payload["selfOrderSetting"]["showStayToGo"] = true;
    // Three cases, not two: std::nullopt removes the key, so a store that never set rewards is
    // tested apart from one that turned them off.
    if (rewards) payload["selfOrderSetting"]["enableRewards"] = *rewards;
    else payload["selfOrderSetting"].erase("enableRewards");
    // The reply must be in place before openTablet(), or the tablet could start without these
    // settings.
    server->reply("GET", "/api/data", FakeReply::json(payload));
    // EXPECT is used throughout this helper because ASSERT returns without a value, which a
    // function returning a pointer cannot do. A failed step therefore runs on, and callers check
    // the result for null.
    EXPECT_TRUE(LocalStorage::setEnableLocalServer(true));
    setMode("selfOrder");
    openTablet();
    EXPECT_TRUE(waitForPage("TabletOrderHomeRoute"));
    auto* home = page<tablet::TabletOrderHomePage>();
    // Being the top route is not enough for the Start tap; the page must also report that it is
    // ready.
    EXPECT_TRUE(waitFor([&] { return home->isReady(); }));
    tap(home, "TabletOrderHomePageStart");
    EXPECT_TRUE(waitForPage("TabletOrderStayTogoRoute"));
    return page<TabletOrderStayTogoPage>();
  }
  QList<FakeRequest> created() const { return server->requests("POST", "/api/order"); }
};

TEST_F(TabletStayTogoTest, TheChoiceMakesAnOrderOfThatTypeOrLeadsToTheMemberPageWithRewards) {
  const struct {
    std::optional<bool> rewards;
    const char* tile;
    const char* type;
    const char* page;
  } rows[] = {{true, "TabletOrderStayTogoPageStay", "stay", "TabletOrderMembershipRoute"},
              {false, "TabletOrderStayTogoPageToGo", "to go", "TabletOrderMenuRoute"},
              {std::nullopt, "TabletOrderStayTogoPageStay", "stay", "TabletOrderMenuRoute"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tile);
    TabletOrderStayTogoPage* choice = openChoice(row.rewards);
    ASSERT_NE(choice, nullptr);
    // Drops the requests made while opening, so created() counts only what the two taps send.
    server->clearRequests();
    tap(choice, row.tile);
    tap(choice, row.tile);  // a second tap while the first runs does nothing more
    // Both conditions are needed: the new route can be on top while the action is still finishing.
    // The choice page is read after the navigation, so it has to stay alive beneath the new page.
    ASSERT_TRUE(waitFor([&] { return !choice->action()->isRunning() && topPath() == row.page; }));
    if (row.rewards.value_or(false)) {
      EXPECT_TRUE(created().isEmpty()) << "the member page makes the order";
      // The route arguments are compared as text; the rewards row expects
      // "TabletOrderMembershipRouteArgs{key: null, orderType: stay}".
      EXPECT_EQ(nav()->topPage()->widget()->property("routeArgs").toString(),
                QStringLiteral("TabletOrderMembershipRouteArgs{key: null, orderType: %1}").arg(row.type));
    } else {
      ASSERT_EQ(created().size(), 1);
      EXPECT_EQ(created()[0].query("order_type"), row.type);
      EXPECT_EQ(created()[0].query("guests"), "1");
      // The parameter must be absent altogether; an empty table name would fail here.
      EXPECT_FALSE(created()[0].query("table_name").has_value());
    }
    window.reset();
  }
}

// The language button turns the page into the store's second language and back: both tiles and
// the header buttons read from the new table, and the header buttons widen for Spanish.
TEST_F(TabletStayTogoTest, TheLanguageButtonTurnsTheTilesAndTheHeaderIntoTheSecondLanguage) {
  const struct {
    const char* second;  // the store's second language
    int box;             // the header button's box in design units
  } rows[] = {{"zh-Hans", 300}, {"es-MX", 460}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.second);
    ASSERT_NE(openChoice(false, row.second), nullptr);
    const QString english = page<TabletOrderStayTogoPage>()->findChild<QLabel*>("TabletOrderStayTogoPageStayLabel")->text();
    const int englishWidth = page<TabletOrderStayTogoPage>()->findChild<QWidget*>("HeaderHomeButton")->width();
    EXPECT_EQ(englishWidth, wi(300) + wi(100));

    tap(page<TabletOrderStayTogoPage>(), "HeaderLanguageButton");
    // The locale must have changed by the time tap() returns, while the labels are given time to
    // follow.
    ASSERT_EQ(Translations::instance().locale(), QString::fromLatin1(row.second));
    QWidget* choice = nullptr;
    ASSERT_TRUE(waitFor([&] {
      // The page is looked up again on each poll, since the language change may replace it and
      // leave an older pointer dangling.
      choice = page<TabletOrderStayTogoPage>();
      auto* label = choice ? choice->findChild<QLabel*>("TabletOrderStayTogoPageStayLabel") : nullptr;
      // Requiring a text other than the English one matters: if the new table fell back to
      // English, the comparisons with i18n() below would still agree.
      return label && label->text() != english;
    }));
    EXPECT_EQ(choice->findChild<QLabel*>("TabletOrderStayTogoPageStayLabel")->text(), i18n("kiosk.stayPage.content.stay"));
    EXPECT_EQ(choice->findChild<QLabel*>("TabletOrderStayTogoPageToGoLabel")->text(), i18n("kiosk.stayPage.content.toGo"));
    EXPECT_EQ(choice->findChild<QLabel*>("HeaderHomeButtonLabel")->text(), i18n("kiosk.stayPage.navBar.home"));
    // For es-MX this is wi(460) + wi(100); for zh-Hans it is wi(300) + wi(100), the same width as
    // in English.
    EXPECT_EQ(choice->findChild<QWidget*>("HeaderHomeButton")->width(), wi(row.box) + wi(100));
    screenshot(window.get(), QStringLiteral("tablet_stay_togo_") + row.second);

    tap(choice, "HeaderLanguageButton");
    // The locale belongs to a shared instance that outlives the window, so the next row reads its
    // English label correctly only if this one ends in en_US.
    EXPECT_EQ(Translations::instance().locale(), "en_US");
    ASSERT_TRUE(waitFor([&] {
      auto* label = page<TabletOrderStayTogoPage>()->findChild<QLabel*>("TabletOrderStayTogoPageStayLabel");
      return label && label->text() == english;
    }));
    window.reset();
    QCoreApplication::processEvents();
  }
}

TEST_F(TabletStayTogoTest, BackLeavesThePageAndHomeOnlyReleasesTheLock) {
  TabletOrderStayTogoPage* choice = openChoice(false);
  ASSERT_NE(choice, nullptr);
  for (const char* key : {"TabletOrderStayTogoPageToGoLabel", "TabletOrderStayTogoPageStayLabel"}) {
    auto* label = choice->findChild<QLabel*>(key);
    ASSERT_NE(label, nullptr) << key;
    // Translation keys such as kiosk.stayPage.content.stay contain dots, so a dot in a label would
    // mean the key itself is shown.
    EXPECT_FALSE(label->text().contains('.')) << key;
  }
  const QImage shot = screenshot(window.get(), "tablet_stay_togo");
  // The lower bound is 600,000 pixels, two areas of 600 by 500.
  EXPECT_GT(pixelsNear(shot, KitStyle::ink(KitStyle::Ink::primary), 4), 2 * 600 * 500) << "two primary tiles and the bar";
  EXPECT_FALSE(nav()->maybePop());
  EXPECT_EQ(topPath(), "TabletOrderStayTogoRoute");
  // A failed order keeps the page.
  server->replyOnce("POST", "/api/order", FakeReply::text("down", 500));
  tap(choice, "TabletOrderStayTogoPageToGo");
  ASSERT_TRUE(waitFor([&] { return !choice->action()->isRunning(); }, 8000));
  EXPECT_EQ(topPath(), "TabletOrderStayTogoRoute");

  // From here on, only requests caused by the Home button count.
  server->clearRequests();
  tap(choice, "HeaderHomeButton");
  // A stack of one proves that the choice page was removed, not covered by a second home page.
  ASSERT_TRUE(waitFor([&] { return topPath() == "TabletOrderHomeRoute" && nav()->stack().size() == 1; }));
  EXPECT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
  // Checked after the unlock has arrived, so a void sent ahead of it would be seen.
  EXPECT_TRUE(server->requests("POST", "/api/order/void").isEmpty());
}

// A guest who reads Spanish is told in Spanish that the order could not be made, whether the
// store fails or answers without an order.
TEST_F(TabletStayTogoTest, AnOrderThatCannotBeMadeIsToldInTheGuestsLanguage) {
  const struct {
    const char* name;
    FakeReply reply;
  } rows[] = {{"the store fails", FakeReply::text("down", 500)}, {"no order comes back", FakeReply::json(Json::object())}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Set before the page opens, so the guest starts in Spanish without using the language button.
    ASSERT_TRUE(Translations::instance().setLocale(QStringLiteral("es-MX")));
    TabletOrderStayTogoPage* choice = openChoice(false, "es-MX");
    ASSERT_NE(choice, nullptr);
    server->replyOnce("POST", "/api/order", row.reply);
    tap(choice, "TabletOrderStayTogoPageToGo");
    QString shownText;
    ASSERT_TRUE(waitFor([&] {
      // The text is kept outside the lambda, so an alert that closes before the action ends is
      // still remembered.
      for (auto* alert : window->findChildren<StatusAlertView*>())
        if (alert->isVisible()) shownText = alert->message();
      return !choice->action()->isRunning() && !shownText.isEmpty();
    }, 8000));
    EXPECT_EQ(shownText, Translations::instance().text(QStringLiteral("tabletOrder.error.orderNotCreated")));
    // The literal guards the check above, where a missing Spanish entry could give the same
    // fallback text on both sides.
    EXPECT_EQ(shownText, "No se pudo crear el pedido.") << "not the English words";
    EXPECT_EQ(topPath(), "TabletOrderStayTogoRoute");
    window.reset();
    // The language is restored after the window is gone, so no open page has to follow the change,
    // and later tests start in English.
    Translations::instance().setLocale(QStringLiteral("en_US"));
    QCoreApplication::processEvents();
  }
}

}  // namespace
