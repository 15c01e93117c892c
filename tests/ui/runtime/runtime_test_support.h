#pragma once

#include <QCoreApplication>
#include <QLabel>
#include <QVariant>
#include <functional>
#include <qcoro/qcorotask.h>

#include "support/wait_for.h"
#include "ui/runtime/navigator.h"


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
