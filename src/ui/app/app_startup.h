#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

#include "utils/json.h"

// The start-up of a process of the terminal program. A process started without arguments is
// the main window; one started with arguments is a customer-facing second window that the main
// window opened over the window link: argument 0 is its window id, argument 1 a JSON object
// text with "adImages" (texts) and "theme" (a colour text or null).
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

  // The second window's arguments, read as far as they go.
  struct SecondWindowArguments {
    int windowId = 0;  // 0 when argument 0 is not a positive integer
    QStringList adImages;
    QString theme = QStringLiteral("null");  // the "theme" value as text; "null" when absent or null
  };
  static SecondWindowArguments readSecondWindowArguments(const QStringList& arguments);

  // The second window's steps: joins the main window over the window link, tells it the
  // arguments it was started with ("windowReady") and shows the customer-facing display. Null
  // when the arguments name no window.
  static QCoro::Task<QWidget*> startSecondWindow(QStringList arguments);
};
