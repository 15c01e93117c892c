#pragma once

#include <QMetaType>
#include <QString>

// The outcome of one print attempt and its log line.
struct PrintJobResult {
  QString id;
  bool success = false;
  QString message;
};

Q_DECLARE_METATYPE(PrintJobResult)
