#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <memory>
#include <type_traits>

// A condition borrowed for one call: any callable that gives a bool, not copied and not owned.
// A std::function parameter would make the compiler build its machinery anew for every lambda of
// every test, which at the tests' -O0 costs about a fifth of a second for each ten waits.
class ConditionRef {
 public:
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, ConditionRef> && std::is_invocable_r_v<bool, F&>)
  ConditionRef(F&& condition)  // NOLINT: taken from any callable, as std::function would be
      : _condition(std::addressof(condition)), _call([](const void* c) -> bool {
          return (*static_cast<std::remove_reference_t<F>*>(const_cast<void*>(c)))();
        }) {}
  bool operator()() const { return _call(_condition); }

 private:
  const void* _condition;
  bool (*_call)(const void*);
};

// Runs the event loop until `condition` holds or the time is up; gives the condition.
inline bool waitFor(ConditionRef condition, int timeoutMs = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition() && timer.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return condition();
}
