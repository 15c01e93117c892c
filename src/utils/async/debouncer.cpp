/*
 * Keeps the waiting calls of the whole process in one KeyedTimers table, to which starting,
 * flushing and cancelling are forwarded. The context check and the handling of tag prefixes are
 * added here.
 */
#include "utils/async/debouncer.h"

#include "utils/async/keyed_timers.h"

#include <QPointer>

namespace {

KeyedTimers& _pending() {
  static KeyedTimers pending;
  return pending;
}

}  // namespace

void Debouncer::debounce(const QString& tag, qint64 ms, std::function<void()> fn) {
  _pending().start(tag, ms, std::move(fn));
}

void Debouncer::debounce(const QString& tag, qint64 ms, QObject* context,
                         std::function<void()> fn) {
  QPointer<QObject> guard(context);
  // Remembers that a context was given, since a null guard alone could also mean there was none.
  // The entry of a dead context stays pending until its wait ends.
  const bool tied = context != nullptr;
  debounce(tag, ms, [guard, tied, fn = std::move(fn)] {
    if ((!tied || guard) && fn) fn();
  });
}

void Debouncer::cancel(const QString& tag) { _pending().cancel(tag); }

bool Debouncer::isPending(const QString& tag) { return _pending().contains(tag); }

bool Debouncer::flush(const QString& tag) { return _pending().fire(tag); }

int Debouncer::flushPrefixed(const QString& prefix) {
  int ran = 0;
  // tags() gives a separate list, so functions run here may start or cancel tags; one already
  // dropped makes fire() return false and is not counted.
  for (const QString& tag : _pending().tags())
    if (tag.startsWith(prefix) && _pending().fire(tag)) ++ran;
  return ran;
}

int Debouncer::cancelPrefixed(const QString& prefix) {
  int dropped = 0;
  for (const QString& tag : _pending().tags())
    if (tag.startsWith(prefix)) {
      _pending().cancel(tag);
      ++dropped;
    }
  return dropped;
}

void Debouncer::reset() { _pending().cancelAll(); }
