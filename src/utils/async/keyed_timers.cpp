#include "utils/async/keyed_timers.h"

#include <utility>

void KeyedTimers::start(const QString& tag, qint64 ms, std::function<void()> fn) {
  cancel(tag);
  const quint64 id = _nextId++;
  TimerHandle timer = Clock::instance().singleShot(ms, nullptr, [this, tag, id, fn = std::move(fn)] {
    const auto it = _entries.constFind(tag);
    if (it == _entries.constEnd() || it->id != id) return;
    _entries.erase(it);
    if (fn) fn();
  });
  _entries.insert(tag, {id, timer});
}

void KeyedTimers::cancel(const QString& tag) {
  const auto it = _entries.find(tag);
  if (it == _entries.end()) return;
  it->timer.cancel();
  _entries.erase(it);
}

void KeyedTimers::cancelAll() {
  const auto entries = std::exchange(_entries, {});
  for (auto entry : entries) entry.timer.cancel();
}
