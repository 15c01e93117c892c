// A new theme reaches the start pages already on screen (login, start-up steps, passcode) and the
// front end's first page they lead to, without their being opened again.
#include <QLabel>
#include <functional>

#include "ui/front_ends/landscape/theme_change_support.h"
#include "models/store/data/demo_store.h"
#include "ui/shared_pages/passcode_page.h"
#include "ui/shared_pages/start_pages_test_base.h"
#include "utils/json.h"

namespace {

class SharedPagesThemeTest : public StartPagesTest {};

// Every role these pages read has a colour of its own, none of them the default theme's.
AppTheme sharedPagesTheme() {
  AppTheme other = theme_change::otherTheme();
  other.scaffoldBackgroundColor = 0xFFE1F5FE;
  other.faintRuleColor = 0xFF5D4037;
  other.scrollHandleColor = 0xFF2E7D32;
  other.pageBackgroundColor = 0xFFFFF8E1;
  return other;
}

// The colour of the widget's picture at that point.
QColor pixelAt(QWidget* widget, QPoint at) {
  // A missing widget gives an invalid colour, which near() turns into a plain mismatch instead of
  // a crash.
  if (!widget) return {};
  // The grabbed picture is measured in device pixels: at a ratio of 2, point (2, 2) is pixel (4,
  // 4).
  return widget->grab().toImage().pixelColor(at * widget->devicePixelRatioF());
}

// Each channel may be off by up to 3, so 0xE4 matches 0xE1 and 0xE5 does not. An invalid colour
// reads as black, hence the validity test first.
bool near(const QColor& a, quint32 b) {
  const QColor want = QColor::fromRgba(b);
  return a.isValid() && qAbs(a.red() - want.red()) <= 3 && qAbs(a.green() - want.green()) <= 3 &&
         qAbs(a.blue() - want.blue()) <= 3;
}

TEST_F(SharedPagesThemeTest, ANewThemeReachesThePagesAlreadyOnScreen) {
  using theme_change::sheetHas;
  using theme_change::shownChild;
  open("pos");
  ASSERT_TRUE(waitForPath("/login"));
  const AppTheme other = sharedPagesTheme();
  // The widget is looked up by name at each call, so a check still works if the theme change
  // replaced the widget.
  const auto has = [&](const char* key, std::initializer_list<quint32> colours) {
    return sheetHas(shownChild(window.get(), key), colours);
  };
  const auto showPage = [&](QWidget* page, const char* path) {
    nav()->pushWidget(page, RouteSettings::named(path));
    QCoreApplication::processEvents();
  };
  // The order of the rows counts: a row without a show step checks the page that an earlier row
  // left open.
  const struct {
    const char* name;
    std::function<void()> show;  // what is opened before the theme changes (none: the login page)
    std::function<bool()> shows;
  } rows[] = {
      {"login's fields", {}, [&] { return has("LoginPageUserName", {other.cardFillColor, other.textColor, other.primaryColor}); }},
      {"start-up step's title bar",
       [&] {
         // One branch is stored before the start-up page opens, so that its list has the row 0
         // checked further down.
         CloudService::setSelfOrderLoginData(
             Json{{"companyID", "c1"}, {"availableBranches", Json::array({{{"id", "b1"}, {"name", "Main"}, {"companyID", "c1"}}})}});
         nav()->replace(RouteSettings::named("/start-up"));
       },
       [&] { return has("StartUpPageBranchStepTitle", {other.primaryColor}); }},
      {"start-up step's list", {}, [&] { return has("StartUpPageBranchStepList", {other.scrollHandleColor}); }},
      {"start-up step's row", {},
       [&] { return has("StartUpPageBranch-0", {other.textColor, other.faintRuleColor, other.primaryColorLight}); }},
      {"passcode page's ground and band",
       [&] { showPage(new PasscodePage(std::nullopt, [](QLineEdit*) {}, nav()), "/passcode"); },
       [&] { return has("PasscodePage", {other.scaffoldBackgroundColor}) &&
                    has("LandscapeModeSimpleHeader", {other.primaryColor}) &&
                    has("PasscodePageTitle", {other.colorScheme.onPrimary}); }},
      {"passcode page's round key", {}, [&] {
         // The sample lies on the key's vertical middle line, a quarter of its width from the top.
         // On a round key that is half a radius above the centre, inside the circle.
         QWidget* key = shownChild(window.get(), "PasscodePageButton-5");
         return key && near(pixelAt(key, QPoint(key->width() / 2, key->width() / 4)), other.primaryColorLight);
       }},
      {"the front end's first page, reached by the demo account",
       [&] {
         // Clears the passcode page and whatever lies under it, so the demo login starts from a
         // fresh login page. A failed ASSERT in here leaves this lambda only, not the test.
         nav()->replaceAll({RouteSettings::named("/login")});
         ASSERT_TRUE(waitForPath("/login"));
         const DemoAccount demo = DemoAccount::settings();
         typeLogin(demo.userName, demo.password);
         ASSERT_TRUE(waitForPath("/start-up"));
         tap(nav()->topPage()->widget(), "StartUpPageBranch-0");
         ASSERT_TRUE(waitFor([&] { return shownChild(window.get(), "PosMainContent") != nullptr; }));
       },
       [&] {
         // Two opposite corners are sampled, a few pixels inside the edge, so the ground has to be
         // repainted across the whole frame.
         QWidget* frame = shownChild(window.get(), "PosMainContent");
         return frame && near(pixelAt(frame, QPoint(2, 2)), other.pageBackgroundColor) &&
                near(pixelAt(frame, QPoint(frame->width() - 3, frame->height() - 3)), other.pageBackgroundColor);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.show) {
      // The page must be built under the default theme and fail its check first; otherwise a page
      // opened under the new colours would pass without any change having reached it.
      ThemeScope::set(root, ThemeUtils::getPosTheme());
      row.show();
      QCoreApplication::processEvents();
      ASSERT_FALSE(row.shows()) << "the default theme's colours before the change";
    }
    // After the first row, a row without a show step finds this theme already set by the row
    // before, and setting it again is harmless to its check.
    ThemeScope::set(root, other);
    // Polled, since the repaint may need more than one pass of the event loop.
    EXPECT_TRUE(waitFor(row.shows));
  }
  ThemeScope::set(root, ThemeUtils::getPosTheme());
}

}  // namespace
