#include "services/store/data/data_log.h"

#include "services/http/log/log_service.h"

Q_LOGGING_CATEGORY(lcPosData, "pos.data")

void logDataError(const QString& message) {
  qCWarning(lcPosData).noquote() << message;
  // The store's engineers read these in the store server's log of this terminal.
  LogService::error(message);
}
