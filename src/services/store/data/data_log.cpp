#include "services/store/data/data_log.h"

#include <QCoreApplication>
#include <QThread>

#include "services/http/log/log_service.h"

Q_LOGGING_CATEGORY(lcPosData, "pos.data")

void logDataError(const QString& message) {
  qCWarning(lcPosData).noquote() << message;
  // The store's engineers read these in the store server's log of this terminal. The log is
  // sent from the application's thread: a payload is also read and linked on a worker.
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    LogService::error(message);
    return;
  }
  QMetaObject::invokeMethod(app, [message] { LogService::error(message); }, Qt::QueuedConnection);
}
