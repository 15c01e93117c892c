#include <QApplication>
#include <QPointer>

#include "ui/app/app_startup.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/flavor_utils.h"
#include "utils/sp_utils.h"

namespace {

QPointer<QWidget> root;

QCoro::Task<> run(QStringList arguments) {
  if (arguments.isEmpty()) {
    root = co_await AppStartup::startMainWindow();
    co_return;
  }
  root = co_await AppStartup::startSecondWindow(arguments);
}

}  // namespace

int main(int argc, char** argv) {
  // Notification sounds decode through Qt's own FFmpeg media back-end unless the environment
  // names another: the default one needs audio elements a terminal image does not always carry.
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
  // No shared drawing context is made at start (it loads the GL stack for every run): the web
  // engine, loaded with the first web page, draws without one.
  QApplication app(argc, argv);
  QApplication::setApplicationName("pos_terminal");
  QApplication::setApplicationVersion(POS_VERSION);

  // The preferences first: writes before the store is open are dropped.
  SpUtil::getInstance();
  // Every seam the lower layers expose, before anything reads the store data or logs.
  AppStartup::installSeams();

  // A front end chosen at start (--front-end=handpos, or POS_FRONT_END): the same program runs
  // the hand-held, the kiosk or the tablet instead of the build's own.
  QStringList arguments = app.arguments().mid(1);
  const QString frontEnd = FlavorUtils::takeFrontEndOption(arguments);
  if (!frontEnd.isEmpty() && !FlavorUtils::setStartFrontEnd(frontEnd)) {
    qCWarning(lcUi) << "unknown front end" << frontEnd << "(pos, handpos, kiosk or tablet_order)";
    return 2;
  }
  // No arguments: the main window. With arguments: a customer-facing second window that the
  // main window started (window id, JSON text).
  if (!arguments.isEmpty() && AppStartup::readSecondWindowArguments(arguments).windowId <= 0) {
    qCWarning(lcUi) << "second window: argument 0 is not a window id";
    return 2;
  }
  spawn(run(arguments), nullptr);
  const int code = app.exec();
  delete root.data();
  return code;
}
