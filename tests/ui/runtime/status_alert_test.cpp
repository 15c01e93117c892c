/*
 * Checks the status alerts as dialog routes on a real Navigator. Frame opens one page, so an alert
 * is the second route and a stack of 1 means that it has closed. show() completes once the dialog
 * is open; how it was closed comes from the route's result(), which small coroutines await and
 * write into an Outcome. The test of the top level gives the navigator the dialog key and then
 * raises its alert through AlertSink.
 */
#include "ui/runtime/status_alert.h"

#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "runtime_test_support.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "utils/alert_sink.h"

namespace {

struct Frame {
  QWidget window;
  Navigator* nav;
  explicit Frame(NavigatorKey* key = nullptr) {
    RouteTable table;
    table.add(RouteSpec::page("MainRoute", "/", namedPage));
    // The navigator lives inside the window, which deletes it as its child, so Frame needs no
    // destructor.
    nav = new Navigator(std::move(table), key, &window);
    window.resize(1280, 800);
    // No layout ties the navigator to the window, so it is given the same size by hand.
    nav->resize(1280, 800);
    nav->start("/");
    window.show();
  }
  // Null while no alert is open, so tests assert on it before they use it.
  StatusAlertView* alert() const { return nav->findChild<StatusAlertView*>(); }
};

// The message is taken by value so that it lives in the coroutine's own frame; the flag is a bare
// pointer and must outlive the task.
QCoro::Task<> awaitShow(QWidget* context, QString message, bool* continued) {
  co_await FailedAlert::show(context, message);
  *continued = true;
}

TEST(StatusAlert, ShowCompletesWhileTheDialogIsOpenAndOkClosesWithOk) {
  Frame f;
  bool continued = false;
  auto t = awaitShow(f.nav->top()->widget(), "Send failed", &continued);
  // QCoro starts a task at once and show() does not wait for the dialog to close, so this holds
  // without a turn of the event loop.
  EXPECT_TRUE(continued);
  Route* route = f.nav->top();
  ASSERT_EQ(route->kind(), RouteKind::dialog);
  EXPECT_FALSE(route->barrierDismissible());
  ASSERT_NE(f.alert(), nullptr);
  EXPECT_EQ(f.alert()->shownText(), "Send failed");

  // A tap outside leaves it open.
  QTest::mouseClick(f.alert()->parentWidget(), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(f.nav->top(), route);

  Outcome closed;
  // Route and outcome are parameters and not captures: parameters are copied into the coroutine's
  // frame, while the lambda object itself is gone after this statement and its captures with it.
  auto wait = [](Route* r, Outcome* out) -> QCoro::Task<> {
    out->value = co_await r->result();
    out->done = true;
  }(route, &closed);
  QTest::mouseClick(f.alert()->okButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return closed.done; }));
  EXPECT_EQ(closed.value.toString(), "ok");
  EXPECT_EQ(f.nav->stack().size(), 1);
}

// Escape and Enter close the alert as OK does, sent where the keyboard is once it is up, as a
// person's key press goes.
TEST(StatusAlert, EscapeAndEnterPressOk) {
  // Qt tells the main Return key from the keypad's Enter, so both are tried, each on a fresh
  // Frame.
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(QKeySequence(key).toString().toStdString());
    Frame f;
    bool continued = false;
    auto t = awaitShow(f.nav->top()->widget(), "Order is empty", &continued);
    Route* route = f.nav->top();
    ASSERT_EQ(route->kind(), RouteKind::dialog);
    Outcome closed;
    auto wait = [](Route* r, Outcome* out) -> QCoro::Task<> {
      out->value = co_await r->result();
      out->done = true;
    }(route, &closed);
    f.window.activateWindow();
    // Activation and focus arrive through the event loop. Waiting until the focus is on the alert
    // or inside it proves that the key does not go to the page beneath.
    ASSERT_TRUE(waitFor([&] {
      QWidget* focused = QApplication::focusWidget();
      return focused && (focused == f.alert() || f.alert()->isAncestorOf(focused));
    }));
    QTest::keyClick(QApplication::focusWidget(), key);
    ASSERT_TRUE(waitFor([&] { return closed.done; }));
    EXPECT_EQ(closed.value.toString(), "ok");
    EXPECT_EQ(f.nav->stack().size(), 1);
  }
}

TEST(StatusAlert, FailureCutsAtTenLinesOthersShowAll) {
  QStringList lines;
  for (int i = 1; i <= 12; ++i) lines << QString("line %1").arg(i);
  const QString message = lines.join('\n');
  Frame f;
  FailedAlert::show(f.nav, message);
  const QString failed = f.alert()->shownText();
  // Twelve lines go in and ten are kept, the tenth ending in an ellipsis.
  EXPECT_EQ(failed.split('\n').size(), 10);
  EXPECT_TRUE(failed.endsWith(QChar(0x2026)));
  EXPECT_TRUE(failed.startsWith("line 1\n"));
  f.nav->pop();
  QCoreApplication::processEvents();
  InfoAlert::show(f.nav, message);
  // Looked up by object name, so that the failure alert popped above cannot be found in its place.
  EXPECT_EQ(f.nav->findChild<StatusAlertView*>("InfoAlert")->shownText(), message);
}

TEST(StatusAlert, LongSingleLineIsWrappedThenCut) {
  const QString longText = QString("word ").repeated(400).trimmed();
  QFont font;
  font.setPixelSize(20);
  // The text has no line breaks, so only wrapping at 200 px can make it too long: 400 words are
  // 1999 characters, far more than ten lines of this font hold.
  const QString cut = elideToLines(longText, font, 200, 10);
  EXPECT_LT(cut.size(), longText.size());
  EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
  EXPECT_EQ(elideToLines("short", font, 200, 10), "short");
}

TEST(StatusAlert, StylesFollowTheirKind) {
  EXPECT_EQ(FailedAlert::style().panel, QColor("#FEE4E6"));
  EXPECT_EQ(FailedAlert::style().accent, QColor("#E95852"));
  EXPECT_EQ(SuccessfulAlert::style().accent, QColor("#5FB164"));
  EXPECT_EQ(SuccessfulAlert::style().icon, AppIcons::checkCircle);
  EXPECT_EQ(InfoAlert::style().panel, QColor("#FFF9D8"));
  // Info and failure share an icon, so the panel colour is what tells them apart.
  EXPECT_EQ(InfoAlert::style().icon, FailedAlert::style().icon);
}

TEST(StatusAlert, TopLevelNeedsTheDialogKeyAndLowerLayersReachItThroughTheSink) {
  bool failed = false;
  // Has to run before the Frame below gives the dialog key a navigator, since the RouteError comes
  // from there being none.
  auto attempt = [](bool* failed) -> QCoro::Task<> {
    try {
      co_await FailedAlert::showOnTopLevel("nobody listens");
    } catch (const RouteError&) {
      *failed = true;
    }
  }(&failed);
  EXPECT_TRUE(failed);

  Frame f(&dialogNavigatorKey());
  OverlayHost::install(&f.window);
  ASSERT_NE(AlertSink::installed(), nullptr);
  AlertSink::failed("Server said no");
  ASSERT_NE(f.alert(), nullptr);
  EXPECT_EQ(f.alert()->objectName(), "FailedAlert");
  EXPECT_EQ(f.alert()->message(), "Server said no");
  AlertSink::installed()->showToast("hi", 3000, AlertSink::ToastPosition::top);
  EXPECT_EQ(OverlayHost::current()->text(), "hi");
  LoadingWidget::dismiss();
}

}  // namespace

namespace {
TEST(StatusAlert, ScreenshotForPeople) {
  // The scale is shared with the other tests, so it is set to 1 here to keep the picture the same
  // whatever ran before.
  ScreenUtil::init({1280, 800}, {1280, 800});
  Frame f;
  FailedAlert::show(f.nav, "Send New to Kitchen Failed - orderId: 1042");
  QCoreApplication::processEvents();
  const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath("screenshots");
  QDir().mkpath(dir);
  const QImage shot = f.window.grab().toImage();
  ASSERT_TRUE(shot.save(QDir(dir).filePath("landscape_failed_alert.png")));
  // The panel is drawn in its colour, near the middle of the window.
  const QWidget* panel = f.alert();
  // A point 12 px in from the panel's left and bottom edges, turned into window coordinates
  // because the picture is of the whole window.
  const QPoint inside = panel->mapTo(&f.window, QPoint(12, panel->height() - 12));
  EXPECT_EQ(shot.pixelColor(inside).rgb(), QColor("#FEE4E6").rgb());
  EXPECT_NEAR(panel->mapTo(&f.window, panel->rect().center()).x(), f.window.width() / 2, 2);
}
}  // namespace
