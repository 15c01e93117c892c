#pragma once

#include <QCoro/QCoroTask>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

#include "utils/json.h"

// The start-up of a process of the terminal program. A process started without arguments is
// the main window; one started with arguments is a customer-facing second window that the main
// window opened over the window link: argument 0 is its window id, argument 1 a JSON object
// text with "adImages" (texts) and "theme" (a colour text or null), or with "presentationDisplay"
// true for the presentation display of a second screen.
class AppStartup {
 public:
  // Every process-wide seam that the lower layers expose, in one place: the store-data and
  // staff state holders, the device-setting hooks, the error log, the catalogue names, the
  // language locale, the passcode dialogs and the hand-held sign-in, the store source of the
  // themes and the picture addresses of the items. Idempotent.
  static void installSeams();

  // The main window's steps: "deviceId" from the host name, the notification sounds (a
  // failure is ignored), the first attempt of the store-event stream, then the root, shown.
  static QCoro::Task<QWidget*> startMainWindow();

  // Where the main window of a front end (its start-up mode) opens on a screen whose free area is
  // `available`: full screen when `fullScreen`, else the largest window of the front end's own
  // shape (FrontEndMetrics::windowSize) that the area holds, centred in it. The one rule of the
  // main window's size.
  struct MainWindowFrame {
    QRect geometry;
    bool fullScreen = false;
    bool operator==(const MainWindowFrame&) const = default;
  };
  static MainWindowFrame mainWindowFrame(const QString& mode, const QRect& available, bool fullScreen);
  // Whether the main window opens full screen: the preference "fullScreen", or a platform that
  // has no windows of its own (a frame buffer, a hand-held's system).
  static bool opensFullScreen();
  // Places `window` as mainWindowFrame says for the screen's free area and shows it.
  static void showMainWindow(QWidget* window, const QString& mode, const QRect& available, bool fullScreen);

  // The second window's arguments, read as far as they go.
  struct SecondWindowArguments {
    int windowId = 0;  // 0 when argument 0 is not a positive integer
    QStringList adImages;
    QString theme = QStringLiteral("null");  // the "theme" value as text; "null" when absent or null
    bool presentationDisplay = false;        // "presentationDisplay": true
  };
  static SecondWindowArguments readSecondWindowArguments(const QStringList& arguments);

  // The second window's steps: joins the main window over the window link, tells it the
  // arguments it was started with ("windowReady") and shows the customer-facing display. Null
  // when the arguments name no window.
  static QCoro::Task<QWidget*> startSecondWindow(QStringList arguments);

  // The main window's decision about a second screen: on the landscape POS ("pos") with a second
  // screen in the platform's screen list, the presentation display is started there as a process
  // of its own over `link`; once it has joined it shows its shell and the presentation hooks
  // send it their route messages, and the customer window is not opened over it. The new
  // window's id, or none (another front end, one screen, or the process did not start).
  static std::optional<int> startPresentationDisplay(class WindowLink& link);

  // The presentation display's process: joins the main window over `link` (server name and
  // token as given, else from the environment), shows the presentation root full screen on the
  // second screen and passes the main window's route messages to it. Null when it cannot run.
  static QCoro::Task<QWidget*> startPresentationWindow(int windowId, class WindowLink& link, QString serverName = {},
                                                       QString token = {});
};
