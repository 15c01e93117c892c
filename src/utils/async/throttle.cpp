#include "utils/async/throttle.h"

#include "utils/async/keyed_timers.h"

namespace {

// A timer rather than a time stamp per window, so a wall-clock adjustment cannot stretch one.
KeyedTimers& _windows() {
  static KeyedTimers windows;
  return windows;
}

}  // namespace

bool Throttle::run(const QString& tag, qint64 ms, const std::function<void()>& fn) {
  if (_windows().contains(tag)) return false;
  _windows().start(tag, ms, {});
  if (fn) fn();
  return true;
}

bool Throttle::isOpen(const QString& tag) { return _windows().contains(tag); }

void Throttle::reset() { _windows().cancelAll(); }
