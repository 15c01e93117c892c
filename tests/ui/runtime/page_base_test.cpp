/*
 * Checks that a page follows its holders, the language, the screen size and the theme, and that
 * changes made together cost it one build on the next turn of the event loop. SamplePage counts
 * its builds and restyles and keeps what it read; a test changes a source, then runs settle() and
 * compares the counts. Translations, scale, provider registry and theme are shared by the whole
 * program, so the fixture sets the first three before a test and resets them afterwards.
 */
#include "ui/runtime/page_base.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "support/wait_for.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "utils/async/providers.h"
#include "utils/async/state_holder.h"

namespace {

constexpr const char* kHolder = "pageBaseTestHolder";

// A page that keeps what each build saw: the holder's value, the text, a length and the colour.
class SamplePage : public PageBase {
 public:
  explicit SamplePage(bool ownRestyle, QObject* own = nullptr) : _ownRestyle(ownRestyle) {
    // This makes the first build, so it is called from this constructor's body: the counters below
    // have their starting values by now, and build() resolves to this class's override.
    shows({kHolder}, {.objects = {own}});
  }
  int builds = 0, restyles = 0;
  QString text;
  int length = 0;
  quint32 colour = 0;

 protected:
  void build() override {
    ++builds;
    text = i18n("pos.signOut");
    // A whole number scaled by width: on a 2048 wide design 150 is 140.625 at a width of 1920,
    // which the screen row expects as 141.
    length = wi(150);
    colour = ThemeScope::current().primaryColor;
  }
  void restyle() override {
    // The base answers a theme change with a full build, so such a page counts it in builds and
    // not in restyles.
    if (!_ownRestyle) return PageBase::restyle();
    ++restyles;
    colour = ThemeScope::current().primaryColor;
  }

 private:
  bool _ownRestyle;
};

class PageBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Translations::instance().load();
    Translations::instance().setLocale("en_US");
    ScreenUtil::init({2048, 1536}, {1280, 800});
    Providers::define(kHolder, [] { return std::make_shared<StateHolder>(); });
  }
  void TearDown() override {
    Translations::instance().setLocale("en_US");
    ScreenUtil::init({2048, 1536}, {1280, 800});
    Providers::reset();
  }
  static void settle() {
    // A handler run in one pass can post further events; the extra passes let those run before the
    // counts are compared.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
};

TEST_F(PageBaseTest, EachChangeBuildsOrRestylesThePageOnceOnTheNextTurn) {
  QWidget themeRoot;
  StateHolder ownHolder;  // a holder of the page's own, not in the registry
  AppTheme red;
  red.primaryColor = 0xFFC0392B;
  const struct {
    const char* name;
    bool ownRestyle;
    std::function<void()> change;
    // Builds after the one made in the constructor; restyles count from zero.
    int builds, restyles;
    std::function<bool(const SamplePage&)> saw;
  } rows[] = {
      {"a holder changes", false, [] { emit Providers::read<StateHolder>(kHolder)->changed(); }, 1, 0,
       [](const SamplePage&) { return true; }},
      {"the page's own holder changes", false, [&] { emit ownHolder.changed(); }, 1, 0,
       [](const SamplePage&) { return true; }},
      {"the language switches", false, [] { Translations::instance().setLocale("zh-Hans"); }, 1, 0,
       [](const SamplePage& p) { return p.text == QString::fromUtf8("退出登录"); }},
      {"the screen grows", false, [] { ScreenUtil::setScreenSize({1920, 1080}); }, 1, 0,
       [](const SamplePage& p) { return p.length == 141; }},
      {"the theme changes, own restyle", true, [&] { ThemeScope::set(&themeRoot, red); }, 0, 1,
       [](const SamplePage& p) { return p.colour == 0xFFC0392B; }},
      {"the theme changes, no restyle of its own", false, [&] { ThemeScope::set(&themeRoot, red); }, 1, 0,
       [](const SamplePage& p) { return p.colour == 0xFFC0392B; }},
      {"several at once are one build", true,
       [&] {
         // This page has its own restyle, yet none is expected: the one build reads the new colour
         // as well and takes the restyle's place.
         emit Providers::read<StateHolder>(kHolder)->changed();
         Translations::instance().setLocale("zh-Hans");
         ThemeScope::set(&themeRoot, red);
       },
       1, 0, [](const SamplePage& p) { return p.colour == 0xFFC0392B; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Reset before the page exists, so that the row's change is a real one: publishing red over
    // red would tell nobody.
    ThemeScope::set(&themeRoot, AppTheme{});
    Translations::instance().setLocale("en_US");
    ScreenUtil::setScreenSize({1280, 800});
    SamplePage page(row.ownRestyle, &ownHolder);
    ASSERT_EQ(page.builds, 1) << "built once when it declares what it shows";
    row.change();
    EXPECT_EQ(page.builds, 1) << "nothing runs inside the notice";
    settle();
    EXPECT_EQ(page.builds - 1, row.builds);
    EXPECT_EQ(page.restyles, row.restyles);
    EXPECT_TRUE(row.saw(page));
  }
}

TEST_F(PageBaseTest, WhenARootGoesItsThemeGoesWithIt) {
  AppTheme blue, green;
  blue.primaryColor = 0xFF2255AA;
  green.primaryColor = 0xFF22AA55;
  int notices = 0;  // outlives `first`, whose going tells the watchers once more
  QWidget first;
  ThemeScope::set(&first, blue);
  // Connected after blue is set, so counting starts with green: 1 for green, still 1 for the
  // repeat, 2 when the second root is destroyed.
  QObject::connect(&ThemeScope::instance(), &ThemeScope::changed, &first, [&] { ++notices; });
  {
    QWidget second;
    ThemeScope::set(&second, green);
    EXPECT_EQ(ThemeScope::current().primaryColor, green.primaryColor);
    ThemeScope::set(&second, green);
    EXPECT_EQ(notices, 1) << "publishing the same theme again tells nobody";
  }
  EXPECT_EQ(ThemeScope::current().primaryColor, blue.primaryColor) << "the earlier root's theme is back";
  EXPECT_EQ(notices, 2);
}

// A page's own holder may go before the page, and an object without changed() is not followed.
TEST_F(PageBaseTest, OwnHoldersThatGoOrCannotTellAreLeftAlone) {
  auto gone = std::make_unique<StateHolder>();
  QObject mute;  // no changed() signal
  SamplePage page(false, gone.get());
  QWidget other;
  int builds = 0;
  ScreenWatch::follow(&other, {.objects = {&mute}}, [&] { ++builds; });
  // This change shows that the page does follow the holder: one build from the constructor and one
  // from here make 2, which must then stay.
  emit gone->changed();
  settle();
  EXPECT_EQ(page.builds, 2);
  gone.reset();
  settle();
  EXPECT_EQ(page.builds, 2) << "a holder that went builds nothing";
  EXPECT_EQ(builds, 0);
}

}  // namespace
