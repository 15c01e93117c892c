#include "ui/shared_pages/passcode_page.h"

#include <QLabel>

#include "ui/shared_widgets/kit_test_support.h"

namespace {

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

}  // namespace
