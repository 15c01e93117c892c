#include "services/vesk/data/data_log.h"

Q_LOGGING_CATEGORY(lcPosData, "pos.data")

void logDataError(const QString& message) { qCWarning(lcPosData).noquote() << message; }
