#pragma once

#include <QString>
#include <functional>

// Where failures are reported for the store server's error log. The HTTP layer
// installs the real sender (LogService::error); until then, and in tests
// without one, lines go to the developer log.
class ErrorLog {
 public:
  using Writer = std::function<void(const QString& message)>;
  static void install(Writer writer);  // empty restores the developer log
  static void error(const QString& message);
  static void info(const QString& message);
  static void installInfo(Writer writer);
};
