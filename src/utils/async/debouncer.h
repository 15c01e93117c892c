#pragma once

#include "utils/async/clock.h"

#include <QObject>
#include <QString>

#include <functional>

// App-wide keyed debounce: the same tag may be used from several widgets, and the newest call
// wins. Timed through Clock::instance(). UI thread only.
class Debouncer {
 public:
  // Runs `fn` once `ms` milliseconds have passed without another call under `tag`;
  // every call restarts the wait and replaces the function.
  static void debounce(const QString& tag, qint64 ms, std::function<void()> fn);
  // The same, but `fn` is dropped if `context` is destroyed before the wait ends.
  static void debounce(const QString& tag, qint64 ms, QObject* context, std::function<void()> fn);
  // Drops the waiting call under `tag`, if any.
  static void cancel(const QString& tag);
  static bool isPending(const QString& tag);
  // Runs the waiting call under `tag` now instead of later; false when none waits.
  static bool flush(const QString& tag);
  // The same for every tag that begins with `prefix` (a screen's own tags); how many ran.
  static int flushPrefixed(const QString& prefix);
  // Drops every waiting call whose tag begins with `prefix`; how many were dropped.
  static int cancelPrefixed(const QString& prefix);
  // Drops every waiting call (tests).
  static void reset();
};
