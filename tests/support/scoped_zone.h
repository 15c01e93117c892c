#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <time.h>

// Sets the process's time zone ("TZ") for one scope and puts the old one back after it.
class ScopedZone {
 public:
  explicit ScopedZone(const char* zone) : _old(qgetenv("TZ")), _had(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", zone);
    tzset();
  }
  ~ScopedZone() {
    if (_had) qputenv("TZ", _old);
    else qunsetenv("TZ");
    tzset();
  }
  ScopedZone(const ScopedZone&) = delete;
  ScopedZone& operator=(const ScopedZone&) = delete;

 private:
  QByteArray _old;
  bool _had;
};
