#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "ui/app/app_startup.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/flavor_utils.h"
#include "utils/sp_utils.h"

namespace {

QPointer<QWidget> root;

// POS_FIRST_FRAME=report prints "first frame" on standard output once the first window has been
// painted (its widgets drawn and the frame handed to the screen); POS_FIRST_FRAME=exit also ends
// the program there, at once (the start-up benchmark: its peak memory is the start's, not that of
// the work that waits for the first frame).
class FirstFrameReport : public QObject {
 public:
  explicit FirstFrameReport(bool exitAfter) : _exitAfter(exitAfter) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
      qApp->removeEventFilter(this);
      // The window's own paint comes before its children's: the report waits for the whole frame.
      QTimer::singleShot(0, this, [this] {
        std::fputs("first frame\n", stdout);
        std::fflush(stdout);
        if (_exitAfter) std::_Exit(0);
      });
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

// The system's font configuration (every configuration file and font cache it names) is read on a
// worker thread while the application starts: the first text the first page measures would read
// it on the UI thread otherwise, some milliseconds before the first frame. The library is the one
// Qt's font database uses and has already loaded; where it is not loaded, nothing is done. Reading
// twice at once is safe (the library keeps the first configuration made).
std::jthread readFontConfiguration() {
  return std::jthread([] {
    void* library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (!library) return;
    if (auto* init = reinterpret_cast<int (*)()>(dlsym(library, "FcInit"))) init();
    dlclose(library);
  });
}

}  // namespace

int main(int argc, char** argv) {
  // Notification sounds decode through Qt's own FFmpeg media back-end unless the environment
  // names another: the default one needs audio elements a terminal image does not always carry.
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
  std::jthread fonts = readFontConfiguration();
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
  // Read before the first page measures a text.
  fonts.join();
  spawn(run(arguments), nullptr);
  const int code = app.exec();
  delete root.data();
  return code;
}
