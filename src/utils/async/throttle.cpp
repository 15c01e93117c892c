#include "utils/async/throttle.h"

#include "utils/async/clock.h"

#include <QHash>

namespace {

struct _Window {
  quint64 id = 0;
  TimerHandle timer;
};

QHash<QString, _Window>& _windows() {
  static QHash<QString, _Window> windows;
  return windows;
}

quint64 _nextId = 1;

}  // namespace

bool Throttle::run(const QString& tag, qint64 ms, const std::function<void()>& fn) {
  if (_windows().contains(tag)) return false;
  const quint64 id = _nextId++;
  // A timer rather than a time stamp, so that a wall-clock adjustment cannot stretch a window.
  TimerHandle timer = Clock::instance().singleShot(ms, nullptr, [tag, id] {
    const auto it = _windows().constFind(tag);
    if (it != _windows().constEnd() && it->id == id) _windows().remove(tag);
  });
  _windows().insert(tag, {id, timer});
  if (fn) fn();
  return true;
}

bool Throttle::isOpen(const QString& tag) { return _windows().contains(tag); }

void Throttle::reset() {
  const auto windows = std::exchange(_windows(), {});
  for (auto window : windows) window.timer.cancel();
}
