#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// The terminal's log: lines go to the store server, which files them by terminal. Each call
// takes a fresh client with the current address and device id and no interceptor.
class LogService {
 public:
  // Send a line and return at once; the outcome is not reported.
  static void info(const QString& text);
  static void error(const QString& text);
  // Asks the store server to upload its logs: true when it answered 200.
  static QCoro::Task<bool> upload();

  // Makes the lower layers' error log (ErrorLog) send through this service.
  static void installAsErrorLog();

  // The text with card numbers (13 to 19 digits passing the Luhn check, spaces or dashes
  // between them allowed) masked down to their last four digits.
  static QString redact(const QString& text);
};
