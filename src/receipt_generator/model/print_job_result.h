#pragma once

#include <QMetaType>
#include <QString>

// The outcome of one print attempt and its log line.
struct PrintJobResult {
  QString id;
  bool success = false;
  QString message;
  QString problem;              // why it failed, when it did
  bool answeredStatus = false;  // the printer answered the real-time status query
  bool offlineAfter = false;    // it took the job, then said it is offline
};

Q_DECLARE_METATYPE(PrintJobResult)
