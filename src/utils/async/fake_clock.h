#pragma once

#include "utils/async/clock.h"

#include <memory>
#include <vector>

// A clock for tests: time stands still until advance() moves it. Timers fire inside
// advance(), in the order they fall due (equal times in the order they were started).
class FakeClock : public Clock {
 public:
  // 2024-01-01 00:00:00 UTC unless told otherwise.
  explicit FakeClock(qint64 startMicrosUtc = 1704067200000000);
  ~FakeClock() override;

  qint64 nowMicrosUtc() const override { return _wallOffsetMicros + _elapsedMicros; }

  // Moves time forward by `ms`, firing every timer that falls due on the way, including
  // timers that the callbacks start, as long as they fall due within the same span.
  void advance(qint64 ms);
  // Sets the wall time without firing timers, as a clock adjustment does; timers count
  // elapsed time, as QTimer does, and are not moved.
  void setNowMicrosUtc(qint64 micros) { _wallOffsetMicros = micros - _elapsedMicros; }
  // Timers still due to fire.
  int pendingTimers() const;
  // Of those, the ones due within `ms` from now (a pause, not a request's long deadline).
  int pendingTimersDueWithin(qint64 ms) const;
  // Whether a timer falls due exactly `ms` from now: a pause of that length that has just
  // begun (time stands still between advances). Tests wait for it before advancing, since
  // the pause starts only when the step before it, often on real time, has ended.
  bool hasTimerDueIn(qint64 ms) const;

 protected:
  TimerHandle schedule(TimerRequest request) override;

 private:
  struct Timer;
  std::shared_ptr<Timer> _nextDue(qint64 untilMicros) const;

  qint64 _wallOffsetMicros;
  qint64 _elapsedMicros = 0;  // what timers count
  quint64 _sequence = 0;
  std::vector<std::shared_ptr<Timer>> _timers;
};
