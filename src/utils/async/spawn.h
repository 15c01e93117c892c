#pragma once

#include <QCoro/QCoroTask>
#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <exception>
#include <type_traits>
#include <utility>

namespace spawn_detail {

void logEscaped(const QByteArray& owner, const char* what);

// Counts the detached steps that have not ended yet.
struct RunningStep {
  RunningStep();
  ~RunningStep();
  RunningStep(const RunningStep&) = delete;
  RunningStep& operator=(const RunningStep&) = delete;
};

template <typename T, typename OnDone>
QCoro::Task<> run(QCoro::Task<T> task, QPointer<QObject> context, bool tied, QByteArray owner,
                  OnDone onDone) {
  const RunningStep running;
  try {
    if constexpr (std::is_void_v<T>) {
      co_await task;
      if (!tied || context) onDone();
    } else {
      T value = co_await task;
      if (!tied || context) onDone(std::move(value));
    }
  } catch (const std::exception& e) {
    logEscaped(owner, e.what());
  } catch (...) {
    logEscaped(owner, "unknown exception");
  }
}

inline QByteArray ownerName(QObject* context) {
  if (!context) return QByteArrayLiteral("application");
  QByteArray name = context->metaObject()->className();
  if (!context->objectName().isEmpty()) name += " \"" + context->objectName().toUtf8() + '"';
  return name;
}

}  // namespace spawn_detail

// Starts a step that nobody awaits. The coroutine runs on to its end even though the caller
// drops it; an exception escaping it is logged (qWarning) instead of being lost. `onDone`
// gets the result (nothing for Task<>) only while `context` still exists; with a null
// context the step belongs to the application and `onDone` always runs.
// The step's own code must still check its objects (QPointer) after each co_await.
// This is the only place in the program that detaches a task.
// How many detached steps are still running (waiting on a reply, a timer …).
int spawnedStepsRunning();

template <typename T, typename OnDone>
void spawn(QCoro::Task<T>&& task, QObject* context, OnDone onDone) {
  spawn_detail::run(std::move(task), QPointer<QObject>(context), context != nullptr,
                    spawn_detail::ownerName(context), std::move(onDone));
}

template <typename T>
void spawn(QCoro::Task<T>&& task, QObject* context) {
  if constexpr (std::is_void_v<T>) {
    spawn(std::move(task), context, [] {});
  } else {
    spawn(std::move(task), context, [](T&&) {});
  }
}
