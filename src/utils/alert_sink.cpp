/*
 * Routes each static report to the one installed sink, held in a pointer that the whole process
 * shares, and writes a log line instead while that pointer is null. The member showRequestFailed
 * runs on a sink and turns a failed request into one of the sink's ordinary messages.
 */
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

void AlertSink::showRequestFailed(const QString& textKey, const QString& storeWords, bool asToast) {
  // With empty storeWords and a textKey of "orders.failed", the text passed on is "orders.failed"
  // itself: the key is not translated here.
  const QString shown = storeWords.isEmpty() ? textKey : storeWords;
  if (asToast) showToast(shown, 3000, ToastPosition::center);
  else showFailed(shown);
}

void AlertSink::requestFailed(const QString& textKey, const QString& storeWords, bool asToast) {
  if (_sink) _sink->showRequestFailed(textKey, storeWords, asToast);
  else qCWarning(lcFoundation).noquote() << "alert (request failed):" << (storeWords.isEmpty() ? textKey : storeWords);
}
