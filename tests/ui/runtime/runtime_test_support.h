#pragma once

#include <QCoreApplication>
#include <QLabel>
#include <QVariant>
#include <functional>
#include <memory>
#include <QCoro/QCoroTask>

#include "support/wait_for.h"
#include "ui/runtime/navigator.h"


// Keeps the outcome of an awaited route. A route a test leaves open is closed when the
// program ends, after the test's outcome is gone: the capture then keeps the value to itself.
struct Outcome {
  bool done = false;
  QVariant value;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  Outcome() = default;
  Outcome(const Outcome&) = delete;
  Outcome& operator=(const Outcome&) = delete;
  ~Outcome() { *alive = false; }
};

inline QCoro::Task<> captureInto(QCoro::Task<QVariant> task, Outcome* out) {
  const std::shared_ptr<bool> alive = out->alive;
  QVariant value = co_await std::move(task);
  if (!*alive) co_return;
  out->value = std::move(value);
  out->done = true;
}

// A page that shows its route name.
inline QWidget* namedPage(const RouteSettings& s) {
  auto* label = new QLabel(s.name);
  label->setObjectName(s.name);
  return label;
}
