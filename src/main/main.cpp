#include <QApplication>
#include <QPointer>

#include <cstdio>

#include "ui/app/app_startup.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/flavor_utils.h"
#include "utils/sp_utils.h"

namespace {

QPointer<QWidget> root;

// POS_FIRST_FRAME=report prints "first frame" on standard output when the first window has been
// painted; POS_FIRST_FRAME=exit also ends the program there (the start-up benchmark).
class FirstFrameReport : public QObject {
 public:
  explicit FirstFrameReport(bool exitAfter) : _exitAfter(exitAfter) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
      std::fputs("first frame\n", stdout);
      std::fflush(stdout);
      qApp->removeEventFilter(this);
      if (_exitAfter) QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  bool _exitAfter;
};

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
  const QByteArray firstFrame = qgetenv("POS_FIRST_FRAME");
  if (firstFrame == "report" || firstFrame == "exit") app.installEventFilter(new FirstFrameReport(firstFrame == "exit"));
  spawn(run(arguments), nullptr);
  const int code = app.exec();
  delete root.data();
  return code;
}
