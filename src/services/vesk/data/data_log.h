#pragma once

#include <QLoggingCategory>
#include <QString>

// Log lines of the store-data service ("pos.data"). They go to the store server's error log
// once the log service exists; until then they are warnings of this category.
Q_DECLARE_LOGGING_CATEGORY(lcPosData)

void logDataError(const QString& message);
