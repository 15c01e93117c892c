#pragma once

#include <QLoggingCategory>
#include <QString>

// Log lines of the store-data service: warnings of the category "pos.data", and each one
// also sent to the store server's error log of this terminal.
Q_DECLARE_LOGGING_CATEGORY(lcPosData)

void logDataError(const QString& message);
