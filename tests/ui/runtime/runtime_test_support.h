#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QVariant>
#include <functional>
#include <qcoro/qcorotask.h>

#include "ui/runtime/navigator.h"

// Runs the event loop until the condition holds or the time is up.
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 2000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition() && timer.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return condition();
}

// Keeps the outcome of an awaited route.
struct Outcome {
  bool done = false;
  QVariant value;
};

inline QCoro::Task<> captureInto(QCoro::Task<QVariant> task, Outcome* out) {
  out->value = co_await std::move(task);
  out->done = true;
}

// A page that shows its route name.
inline QWidget* namedPage(const RouteSettings& s) {
  auto* label = new QLabel(s.name);
  label->setObjectName(s.name);
  return label;
}
