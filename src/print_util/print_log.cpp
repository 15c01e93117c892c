/*
 * Hands each information line to the installed sink, or to ErrorLog::info while none is set.
 */
#include "print_util/print_log.h"

#include "utils/error_log.h"

#include <QMutex>

namespace {

QMutex& sinkLock() {
  static QMutex lock;
  return lock;
}

std::function<void(const QString&)>& sinkRef() {
  static std::function<void(const QString&)> sink;
  return sink;
}

}  // namespace

namespace PrintLog {

void info(const QString& line) {
  std::function<void(const QString&)> sink;
  {
    QMutexLocker locker(&sinkLock());
    sink = sinkRef();
  }
  // The copy runs after the lock is released, so a sink may itself call setSink without
  // deadlocking.
  if (sink) {
    sink(line);
  } else {
    ErrorLog::info(line);
  }
}

void setSink(std::function<void(const QString&)> sink) {
  QMutexLocker locker(&sinkLock());
  sinkRef() = std::move(sink);
}

}  // namespace PrintLog
