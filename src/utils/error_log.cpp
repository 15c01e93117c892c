/*
 * Passes each message to the installed writer, or to the lcFoundation log category while that
 * writer is empty. Both writers are function-local statics, built on first use, so installing one
 * does not depend on static initialisation order.
 */
#include "utils/error_log.h"

#include <QDebug>
#include "utils/log_categories.h"

namespace {
ErrorLog::Writer& _error() {
  static ErrorLog::Writer writer;
  return writer;
}
ErrorLog::Writer& _info() {
  static ErrorLog::Writer writer;
  return writer;
}
}  // namespace

void ErrorLog::install(Writer writer) { _error() = std::move(writer); }
void ErrorLog::installInfo(Writer writer) { _info() = std::move(writer); }

void ErrorLog::error(const QString& message) {
  if (_error()) _error()(message);
  else qCWarning(lcFoundation).noquote() << "error:" << message;
}

void ErrorLog::info(const QString& message) {
  if (_info()) _info()(message);
  else qCInfo(lcFoundation).noquote() << "info:" << message;
}
