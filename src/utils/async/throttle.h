#pragma once

#include <QString>

#include <functional>

// App-wide keyed throttle: the first call under a tag runs at once and opens a window of `ms`
// milliseconds, counted from that call; calls under the same tag while the window is open
// are dropped, not queued. Timed through Clock::instance(). UI thread only.
class Throttle {
 public:
  // Returns whether `fn` ran. The window opens before `fn` runs, so `fn` cannot re-enter.
  static bool run(const QString& tag, qint64 ms, const std::function<void()>& fn);
  static bool isOpen(const QString& tag);
  // Closes every window (tests).
  static void reset();
};
