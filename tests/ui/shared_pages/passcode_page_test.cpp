/*
 * Drives the passcode pad first as a plain function on strings and then as a page pushed on a
 * navigator. The fixture builds the page in a scaled frame, taps keys by widget name and logs the
 * text handed to the callback, so each test compares what the field shows with what was passed on.
 * The last test changes the scale and then the theme under an open page, and needs event passes
 * between a change and its check.
 */
#include "ui/shared_pages/passcode_page.h"

#include <QLabel>

#include "ui/shared_widgets/kit_test_support.h"

namespace {

// Each row folds its keys over an empty entry. 1, 2, backspace, 3 goes "1", "12", "1", "13"; a
// fifth digit is dropped, backspace on an empty entry leaves it empty, and enter does not change
// the text.
TEST(PasscodeEntry, KeysEditUpToFourDigits) {
  const struct {
    QStringList keys;
    const char* entry;
  } rows[] = {{{"1", "1", "1", "1", "1"}, "1111"}, {{"backspace"}, ""}, {{"1", "2", "backspace", "3"}, "13"},
              {{"4", "enter"}, "4"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.entry);
    QString entry;
    for (const QString& k : row.keys) entry = PasscodeEntry::press(entry, k);
    EXPECT_EQ(entry, row.entry);
  }
}

struct Tablet {
  // A 1024-wide frame for a 2048-wide design gives a scale of 0.5, which is where 35 for 70 units
  // and 115 for 230 units come from.
  KitFrame f{{1024, 768}, {2048, 1536}};
  QStringList called;
  PasscodePage* page = nullptr;
  // The title's key is looked up once the frame has loaded the translations.
  explicit Tablet(std::optional<QString> titleKey = std::nullopt) {
    const std::optional<QString> title = titleKey ? std::optional<QString>(i18n(*titleKey)) : std::nullopt;
    page = new PasscodePage(title, [this](QLineEdit* c) { called << c->text(); }, f.nav);
    f.nav->pushWidget(page, RouteSettings::named("/passcode"));
    QCoreApplication::processEvents();
  }
  QLineEdit* field() const { return page->findChild<QLineEdit*>("PasscodePageField"); }
  void key(const QString& k) { tap(page, "PasscodePageButton-" + k); }
};

TEST(PasscodePage, EnterHandsOverTheFieldAndBackspaceOnEmptyCallsNothing) {
  Tablet t;
  t.key("backspace");
  EXPECT_EQ(t.field()->text(), "");
  EXPECT_TRUE(t.called.isEmpty());
  t.key("enter");
  // One call with an empty text: enter does not wait for four digits, or for any.
  EXPECT_EQ(t.called, QStringList{""});
  for (int i = 0; i < 5; ++i) t.key("1");
  EXPECT_EQ(t.field()->text(), "1111");
  EXPECT_FALSE(t.field()->hasSelectedText());
  t.key("enter");
  t.key("enter");
  EXPECT_EQ(t.called, (QStringList{"", "1111", "1111"}));
  EXPECT_EQ(t.field()->text(), "1111") << "the field keeps its text";
  EXPECT_EQ(t.field()->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(t.field()->isReadOnly());
  EXPECT_EQ(byName<QLabel>(t.page, "PasscodePageTitle")->text(), "Passcode");
  EXPECT_EQ(byName(t.page, "LandscapeModeSimpleHeader")->height(), 35) << "70 design units";
  EXPECT_EQ(byName(t.page, "PasscodePageButton-5")->width(), 115) << "230 design units across";
  const QImage shot = screenshot(&t.f.window, "passcode_page");
  EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColorLight), 3), 20000) << "the round keys";
}

TEST(PasscodePage, BackClosesWithoutCallingAndATitleIsShown) {
  Tablet t("kiosk.askServer");
  EXPECT_EQ(byName<QLabel>(t.page, "PasscodePageTitle")->text(), "Please ask a server to confirm");
  t.key("5");
  tap(t.page, "PasscodePageBack");
  EXPECT_EQ(t.f.nav->stack().size(), 1);
  EXPECT_TRUE(t.called.isEmpty());
}

// A new design scale sizes the title bar, the field and the keys anew and a theme change
// recolours them, while the digits typed so far stay in the same field.
TEST(PasscodePage, FollowsTheScaleAndTheThemeAndKeepsTheEntry) {
  Tablet t;
  t.key("1");
  t.key("2");
  QLineEdit* field = t.page->controller();
  // 1536 / 2048 is a scale of 0.75, so 230 units come to 172.5 before rounding; the check against
  // 115 proves that the scale really changed.
  ScreenUtil::setScreenSize({1536, 1152});
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(byName(t.page, "PasscodePageButton-5")->width(), ri(230)) << "230 design units at the new scale";
  EXPECT_NE(ri(230), 115);
  EXPECT_EQ(byName(t.page, "LandscapeModeSimpleHeader")->height(), hi(70));
  EXPECT_EQ(field->width(), wi(800));
  EXPECT_EQ(t.page->controller(), field);
  EXPECT_EQ(field->text(), "12");
  AppTheme red = kitTheme();
  red.primaryColor = QColor(0xC0, 0x39, 0x2B).rgba();
  red.primaryColorLight = QColor(0xF6, 0xD5, 0xD1).rgba();
  ThemeScope::set(&t.f.window, red);
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  t.f.window.resize(1536, 1152);
  // The frame's navigator is given the new window size by hand before the picture is taken.
  t.f.nav->setGeometry(t.f.window.rect());
  QCoreApplication::processEvents();
  const QImage shot = screenshot(&t.f.window, "passcode_page_rescaled_red");
  EXPECT_GT(pixelsNear(shot, AppTheme::color(red.primaryColorLight), 3), 40000) << "the round keys";
  EXPECT_LT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColorLight), 3), 100);
  // At scale 0.75 the bar must hold more than 750 × 45 = 33750 pixels of the new colour.
  EXPECT_GT(pixelsNear(byName(t.page, "LandscapeModeSimpleHeader")->grab().toImage(), AppTheme::color(red.primaryColor), 3),
            wi(1000) * hi(60));
  t.key("3");
  EXPECT_EQ(field->text(), "123");
  tap(t.page, "PasscodePageBack");
  EXPECT_EQ(t.f.nav->stack().size(), 1) << "the back glyph made at the new scale closes the page";
}

}  // namespace
