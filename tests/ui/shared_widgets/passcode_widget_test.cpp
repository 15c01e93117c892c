/*
 * Drives the passcode pad in a small window with a real navigator, so key presses, sign-in, toast
 * and route changes are checked together. PasscodeHandheld sets up the window and routes and
 * installs a sign-in handler that records each code and answers as the test chose. The same pad is
 * also opened as a dialog, where it hands back the typed text and calls no handler.
 */
#include "ui/shared_widgets/passcode_widget.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "support/wait_for.h"

namespace {

AppTheme handheldTheme() {
  AppTheme t;
  t.primaryColor = 0xFF71C9CA;
  t.primaryColorLight = 0xFFE9F5F5;
  t.primaryColorDark = 0xFF011B56;
  t.scaffoldBackgroundColor = 0xFFF5FCFC;
  return t;
}

// The hand-held frame: a 360×640 window on the 720×1280 canvas with the
// overlay slot and the two named routes the pad moves between.
struct PasscodeHandheld {
  QWidget window;
  // Owned by window as its Qt parent, so it is not deleted here.
  Navigator* nav;
  QStringList tried;
  explicit PasscodeHandheld(bool signInSucceeds) {
    Translations::instance().load();
    window.resize(360, 640);
    ScreenUtil::attach(&window, {720, 1280});
    ThemeScope::set(&window, handheldTheme());
    RouteTable table;
    table.add(RouteSpec::page("/", "/", [](const RouteSettings&) -> QWidget* { return new QLabel("home"); }));
    // The lambda captures this and reads nav when the route is built, not when it is added; nav is
    // still unset at this point. The frame must therefore stay at one address while its routes are
    // in use.
    table.add(RouteSpec::page("/passcode", "/passcode", [this](const RouteSettings&) -> QWidget* {
      return new PasscodeWidget(false, nav);
    }));
    table.add(RouteSpec::page("/main", "/main", [](const RouteSettings&) -> QWidget* { return new QLabel("main"); }));
    nav = new Navigator(std::move(table), nullptr, &window);
    nav->setGeometry(window.rect());
    OverlayHost::install(&window);
    nav->start("/");
    window.show();
    // The handler is static and so shared by all pads, while it captures this frame. The
    // destructor has to clear it, or a later pad would call into a frame that is gone.
    PasscodeWidget::setLoginStaff([this, signInSucceeds](QString code) -> QCoro::Task<bool> {
      tried << code;
      co_return signInSucceeds;
    });
  }
  ~PasscodeHandheld() { PasscodeWidget::setLoginStaff(nullptr); }
  PasscodeWidget* pad() const { return nav->findChild<PasscodeWidget*>(); }
  // Looks in the pad found under the navigator unless another widget is given, as the dialog test
  // does. When the button is missing, the ASSERT marks the test failed but returns from this
  // helper only, and the caller runs on.
  void click(const QString& objectName, QWidget* in = nullptr) {
    auto* button = (in ? in : pad())->findChild<QPushButton*>(objectName);
    ASSERT_NE(button, nullptr) << objectName.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  }
  QString field() const { return pad()->findChild<QLineEdit*>("passcodeField")->text(); }
};

TEST(PasscodeWidget, KeysEditTheEntry) {
  PasscodeHandheld h(false);
  h.nav->pushRoute(RouteSettings::named("/passcode"));
  // Backspace on an empty entry has to leave it empty.
  h.click("passcodeBackspace");
  EXPECT_EQ(h.pad()->enteredText(), "");
  // The entry goes 1, 12, 1, 13, 130, so backspace takes away the last digit and typing goes on
  // from there.
  for (const char* key : {"passcodeKey_1", "passcodeKey_2", "passcodeBackspace", "passcodeKey_3", "passcodeKey_0"})
    h.click(key);
  EXPECT_EQ(h.pad()->enteredText(), "130");
  EXPECT_EQ(h.field(), "130");
  auto* field = h.pad()->findChild<QLineEdit*>("passcodeField");
  EXPECT_EQ(field->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(field->isReadOnly());
  EXPECT_EQ(field->focusPolicy(), Qt::NoFocus) << "no system keyboard opens, also when tapped";
  QTest::mouseClick(field, Qt::LeftButton);
  EXPECT_FALSE(field->hasFocus());
  EXPECT_NE(h.pad()->findChild<QWidget*>("passcodeBlank"), nullptr);
}

TEST(PasscodeWidget, WrongPasscodeToastsAndClears) {
  PasscodeHandheld h(false);
  h.nav->pushRoute(RouteSettings::named("/passcode"));
  h.click("passcodeKey_4");
  h.click("passcodeKey_2");
  h.click("passcodeEnter");
  // Sign-in runs as a coroutine, so the test waits for the entry to clear and does not count on it
  // being done when the click returns.
  ASSERT_TRUE(waitFor([&] { return h.pad()->enteredText().isEmpty(); }));
  EXPECT_EQ(h.tried, QStringList{"42"});
  EXPECT_EQ(OverlayHost::current()->shown(), OverlayHost::Shown::toast);
  EXPECT_EQ(OverlayHost::current()->text(), "Wrong passcode") << "a code of nobody is wrong, not a missing right";
  EXPECT_EQ(OverlayHost::current()->position(), AlertSink::ToastPosition::top);
  EXPECT_EQ(OverlayHost::current()->durationMs(), 3000);
  EXPECT_EQ(h.nav->top()->name(), "/passcode");
  LoadingWidget::dismiss();
}

TEST(PasscodeWidget, RightPasscodeOpensMainWithNoWayBack) {
  PasscodeHandheld h(true);
  h.nav->pushRoute(RouteSettings::named("/passcode"));
  h.click("passcodeKey_7");
  h.click("passcodeEnter");
  ASSERT_TRUE(waitFor([&] { return h.nav->top()->name() == "/main"; }));
  // A single route left means that both "/" and "/passcode" are gone, so there is nothing to go
  // back to.
  EXPECT_EQ(h.nav->stack().size(), 1);
}

TEST(PasscodeWidget, DialogUseReturnsTheTextEvenWhenEmpty) {
  PasscodeHandheld h(false);
  for (const QString& typed : {QString(), QString("9")}) {
    Route* dialog = h.nav->pushDialog(new PasscodeWidget(true));
    if (!typed.isEmpty()) h.click("passcodeKey_" + typed, dialog->widget());
    h.click("passcodeEnter", dialog->widget());
    EXPECT_FALSE(dialog->isActive());
    EXPECT_TRUE(dialog->result().isDone());
    EXPECT_EQ(dialog->result().value().toString(), typed);
    EXPECT_TRUE(h.tried.isEmpty()) << "the pad does not judge the text";
    // Lets events queued by the closing dialog run before the next one is pushed.
    QCoreApplication::processEvents();
  }
}

TEST(PasscodeWidget, ScreenshotForPeople) {
  PasscodeHandheld h(false);
  h.nav->pushRoute(RouteSettings::named("/passcode"));
  h.click("passcodeKey_1");
  h.click("passcodeKey_2");
  QCoreApplication::processEvents();
  const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath("screenshots");
  QDir().mkpath(dir);
  const QString path = QDir(dir).filePath("handheld_passcode.png");
  const QImage shot = h.window.grab().toImage();
  ASSERT_TRUE(shot.save(path));
  // Something was drawn: the primary colour of the keys is on the picture.
  bool keyColour = false;
  // Looking at every fourth pixel in both directions is enough, since a plain area of 4 × 4 or
  // more cannot be missed. The colour sought is the theme's primaryColor, 0xFF71C9CA, and the
  // loops stop at the first hit.
  for (int y = 0; y < shot.height() && !keyColour; y += 4)
    for (int x = 0; x < shot.width() && !keyColour; x += 4)
      keyColour = shot.pixelColor(x, y).rgb() == QColor(0x71, 0xC9, 0xCA).rgb();
  EXPECT_TRUE(keyColour);
}

}  // namespace
