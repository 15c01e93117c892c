#pragma once

#include "utils/async/clock.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// At most one pending timer per tag, timed through Clock::instance(); a tag's entry goes when
// its timer fires or is cancelled. Shared by Debouncer and Throttle. UI thread only.
class KeyedTimers {
 public:
  // Starts the timer of `tag`, replacing a pending one. `fn` may be empty; it runs after
  // the entry is removed, so it may start the same tag again.
  void start(const QString& tag, qint64 ms, std::function<void()> fn);
  void cancel(const QString& tag);
  bool contains(const QString& tag) const { return _entries.contains(tag); }
  void cancelAll();
  // Runs the pending function of `tag` now (its timer is dropped); false when none waits.
  bool fire(const QString& tag);
  // The tags that wait, in no particular order.
  QList<QString> tags() const { return _entries.keys(); }

 private:
  struct Entry {
    quint64 id = 0;
    TimerHandle timer;
    std::function<void()> fn;
  };
  QHash<QString, Entry> _entries;
  quint64 _nextId = 1;
};
