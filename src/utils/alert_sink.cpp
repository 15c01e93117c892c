#include "utils/alert_sink.h"

#include <QDebug>
#include "utils/log_categories.h"

namespace {
AlertSink* _sink = nullptr;
}

AlertSink* AlertSink::installed() { return _sink; }

void AlertSink::install(AlertSink* sink) { _sink = sink; }

void AlertSink::failed(const QString& message) {
  if (_sink) _sink->showFailed(message);
  else qCWarning(lcFoundation).noquote() << "alert (failed):" << message;
}

void AlertSink::success(const QString& message) {
  if (_sink) _sink->showSuccess(message);
  else qCInfo(lcFoundation).noquote() << "alert (success):" << message;
}

void AlertSink::info(const QString& message) {
  if (_sink) _sink->showInfo(message);
  else qCInfo(lcFoundation).noquote() << "alert (info):" << message;
}

void AlertSink::toast(const QString& message, int durationMs, ToastPosition position) {
  if (_sink) _sink->showToast(message, durationMs, position);
  else qCInfo(lcFoundation).noquote() << "toast:" << message;
}
