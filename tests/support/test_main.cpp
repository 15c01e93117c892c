#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/source_dir.h"
#include "utils/async/spawn.h"

// One Qt application for the whole test executable. Widgets run offscreen,
// and the preferences store lives in a throw-away folder.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                   : qgetenv("QT_QPA_PLATFORM"));
  QTemporaryDir dataDir;
  if (qgetenv("POS_DATA_DIR").isEmpty()) qputenv("POS_DATA_DIR", dataDir.path().toUtf8());
  // The web engine runs here as root, where its sandbox cannot start, and draws in software
  // under the offscreen platform.
  if (qgetenv("QTWEBENGINE_DISABLE_SANDBOX").isEmpty()) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  if (qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").isEmpty()) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
  if (qgetenv("POS_WEB_ENGINE_MODULE").isEmpty()) qputenv("POS_WEB_ENGINE_MODULE", webEngineModuleFile().toUtf8());
  if (qgetenv("POS_SOUND_MODULE").isEmpty()) qputenv("POS_SOUND_MODULE", soundModuleFile().toUtf8());
  if (qgetenv("POS_CRYPTO_MODULE").isEmpty()) qputenv("POS_CRYPTO_MODULE", cryptoModuleFile().toUtf8());
  if (qgetenv("POS_SYSTEM_PRINTING_MODULE").isEmpty())
    qputenv("POS_SYSTEM_PRINTING_MODULE", systemPrintingModuleFile().toUtf8());
  if (qgetenv("POS_SERIAL_PORT_MODULE").isEmpty()) qputenv("POS_SERIAL_PORT_MODULE", serialPortModuleFile().toUtf8());
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // Steps nobody awaits (log lines, the payload copy to the relay) may still wait on a reply
  // of a fake server that is gone: let them end, each within its own deadline, so that no
  // coroutine is left suspended when the application goes.
  // Waiters that a page or the navigator resumes when it goes are resumed from the event
  // loop, and objects it let go are deleted there: run it once more in any case.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  const QDeadlineTimer deadline(10000);
  while (spawnedStepsRunning() > 0 && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return result;
}
