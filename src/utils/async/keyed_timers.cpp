/*
 * Keeps each function in its tag's entry rather than in the timer's callback, so that a timeout
 * and fire() can both take it from there, remove the entry and run it once.
 */
#include "utils/async/keyed_timers.h"

#include <utility>

void KeyedTimers::start(const QString& tag, qint64 ms, std::function<void()> fn) {
  cancel(tag);
  const quint64 id = _nextId++;
  TimerHandle timer = Clock::instance().singleShot(ms, nullptr, [this, tag, id] {
    const auto it = _entries.find(tag);
    // The id tells a restart from the timer it replaced: a callback with id 1 that finds entry 2
    // under its tag leaves the newer wait alone.
    if (it == _entries.end() || it->id != id) return;
    std::function<void()> run = std::move(it->fn);
    _entries.erase(it);
    if (run) run();
  });
  _entries.insert(tag, {id, timer, std::move(fn)});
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

bool KeyedTimers::fire(const QString& tag) {
  const auto it = _entries.find(tag);
  if (it == _entries.end()) return false;
  it->timer.cancel();
  std::function<void()> run = std::move(it->fn);
  _entries.erase(it);
  if (run) run();
  return true;
}
