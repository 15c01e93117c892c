/*
 * Checks the reader connection dialog, the text model behind it and the exit dialog, by pushing
 * them on a navigator and clicking their buttons. A fake reader installs itself as the dialog's
 * event source, counts subscribes and stops, and passes on events sent by hand. The event source
 * and the exit function are set through static calls and outlive a dialog, so each is replaced
 * before the locals its callbacks capture go away.
 */
#include "ui/shared_widgets/magtek_connect_state.h"

#include <QLabel>
#include <QPointer>

#include "ui/shared_widgets/kit_test_support.h"

namespace {

// The reader's event stream as the payment service would hand it over.
struct FakeReader {
  // Empty until a dialog subscribes and again after a stop, so `send` does nothing while nobody
  // listens.
  MagtekEventSource::Handler handler;
  int subscriptions = 0, stops = 0;
  FakeReader() {
    MagtekConnectState::setEventSource({[this](MagtekEventSource::Handler h) {
                                          ++subscriptions;
                                          handler = std::move(h);
                                        },
                                        [this] {
                                          ++stops;
                                          handler = nullptr;
                                        }});
  }
  // The installed callbacks capture `this`, so they must be replaced before the reader is gone.
  ~FakeReader() { MagtekConnectState::setEventSource({}); }
  void send(const QString& type, const QString& data) {
    if (handler) handler(type, data);
  }
};

TEST(MagtekConnectionText, FollowsConnectionEventsOnly) {
  const struct {
    const char* name;
    QList<std::pair<const char*, const char*>> events;
    const char* shown;
  } rows[] = {{"no event", {}, "Connecting"},
              {"another type", {{"1", "connected"}}, "Connecting"},
              {"two states", {{"0", "connecting"}, {"0", "connected"}}, "Connected"},
              {"already capitalised", {{"0", "Disconnected"}}, "Disconnected"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    MagtekConnectionText text;
    // Type "0" changes the text and type "1" leaves it alone; "connected" is shown as "Connected".
    for (const auto& [type, data] : row.events) text.onEvent(type, data);
    EXPECT_EQ(text.text(), row.shown);
  }
}

TEST(MagtekConnectState, SubscribesWhileOpenAndStartsAgainFromConnecting) {
  KitFrame f;
  FakeReader reader;
  MagtekConnectState::show(f.parent());
  auto* dialog = f.nav->findChild<MagtekConnectState*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(reader.subscriptions, 1);
  EXPECT_EQ(dialog->stateText(), "Connecting");
  reader.send("1", "connected");
  EXPECT_EQ(dialog->stateText(), "Connecting");
  reader.send("0", "connecting");
  reader.send("0", "connected");
  EXPECT_EQ(byName<QLabel>(dialog, "MagtekConnectStateText")->text(), "Connected");
  // 1024 * 0.27 is 276.48, which the cast cuts to 276.
  EXPECT_EQ(dialog->width(), int(1024 * 0.27));
  const QImage shot = screenshot(&f.window, "magtek_connect_state");
  EXPECT_GT(pixelsNear(shot, QColor(0xFF, 0xC1, 0x07), 6), 300) << "the amber icon and button";
  QPointer<MagtekConnectState> first(dialog);
  tap(dialog, "MagtekConnectStateOk");
  EXPECT_EQ(reader.stops, 1) << "closing ends the subscription";
  EXPECT_EQ(f.nav->stack().size(), 1);
  // Opened again before the closed one's widget is gone: the new dialog's
  // subscription must outlive the old widget.
  MagtekConnectState::show(f.parent());
  // The closed dialog may still be a child of the navigator, so `findChild` could return it; the
  // top route is surely the new one.
  auto* again = qobject_cast<MagtekConnectState*>(f.nav->top()->widget());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(reader.subscriptions, 2);
  EXPECT_EQ(again->stateText(), "Connecting");
  // Deletes the closed dialog now, without waiting for an event loop. The stop count staying at 1
  // shows that its destruction leaves the second subscription running.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(reader.stops, 1);
  reader.send("0", "connected");
  EXPECT_EQ(again->stateText(), "Connected");
  // The point (5, 5) lies in the window's corner, clear of the dialog.
  QWidget* barrier = f.nav->childAt(5, 5);
  ASSERT_NE(barrier, nullptr);
  QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(f.nav->stack().size(), 1) << "a tap outside closes it";
  EXPECT_EQ(reader.stops, 2);
}

TEST(ExitWarningView, CancelClosesAndExitEndsWithCodeZero) {
  KitFrame f;
  QList<int> exits;
  ExitWarningView::setExitFunction([&](int code) { exits << code; });
  ExitWarningView::show(f.parent());
  auto* view = f.nav->findChild<ExitWarningView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(byName<QLabel>(view, "ExitWarningBody")->text(), "Do you want to exit the program?");
  const QImage shot = screenshot(&f.window, "exit_warning_view");
  EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColor)), 2000);
  tap(view, "ExitWarningCancel");
  EXPECT_EQ(f.nav->stack().size(), 1) << "cancel closes the dialog";
  EXPECT_TRUE(exits.isEmpty());
  ExitWarningView::show(f.parent());
  auto* again = qobject_cast<ExitWarningView*>(f.nav->top()->widget());
  ASSERT_NE(again, nullptr);
  tap(again, "ExitWarningExit");
  // The list holds exactly one 0, so the exit function ran once.
  EXPECT_EQ(exits, QList<int>{0});
  // The exit function refers to the local `exits` and must not outlast it.
  ExitWarningView::setExitFunction(nullptr);
}

}  // namespace
