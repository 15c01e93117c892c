#pragma once

#include "utils/date_time.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

// A timer started through a Clock. Copies share the timer; dropping a handle does not stop it.
class TimerHandle {
 public:
  class Impl {
   public:
    virtual ~Impl() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
  };

  TimerHandle() = default;
  explicit TimerHandle(std::shared_ptr<Impl> impl) : _impl(std::move(impl)) {}

  // Stops the timer; its callback will not run again. Safe on an empty or finished handle.
  void cancel();
  // True while the timer is still due to fire.
  bool isActive() const;

 private:
  std::shared_ptr<Impl> _impl;
};

// The program's time source. Everything that reads the time or waits goes through
// Clock::instance(), so tests can swap in a FakeClock and run in virtual time.
// Timers run on the thread that starts them (the UI thread).
class Clock {
 public:
  virtual ~Clock();

  // The current clock: the system clock unless a test installed another.
  static Clock& instance();
  // Installs `clock` (nullptr puts the system clock back) and returns the one it replaces.
  // The caller keeps ownership; a clock that is destroyed while installed uninstalls itself.
  static Clock* setInstance(Clock* clock);

  // Microseconds since 1970-01-01 00:00 UTC.
  virtual qint64 nowMicrosUtc() const = 0;
  // The current time on the local wall clock, and as a UTC instant.
  DateTime now() const { return DateTime::fromEpochMicros(nowMicrosUtc(), false); }
  DateTime nowUtc() const { return DateTime::fromEpochMicros(nowMicrosUtc(), true); }

  // Runs `fn` once after `ms` milliseconds. With a `context`, the timer dies with it and
  // `fn` never runs after the context is gone. An exception escaping `fn` is logged.
  TimerHandle singleShot(qint64 ms, QObject* context, std::function<void()> fn);
  // Runs `fn` every `ms` milliseconds until cancelled or until `context` is destroyed.
  TimerHandle repeating(qint64 ms, QObject* context, std::function<void()> fn);

  // Completes after `ms` milliseconds of this clock's time; `ms` <= 0 completes at once.
  QCoro::Task<> sleep(qint64 ms);

 protected:
  struct TimerRequest {
    qint64 ms = 0;
    bool repeat = false;
    QPointer<QObject> context;
    bool hasContext = false;
    std::function<void()> fn;
  };
  virtual TimerHandle schedule(TimerRequest request) = 0;

  // Calls a timer's callback, logging an exception instead of letting it reach the event loop.
  static void fire(const std::function<void()>& fn);
};

// The real clock: system time and QTimer.
class SystemClock : public Clock {
 public:
  qint64 nowMicrosUtc() const override;

 protected:
  TimerHandle schedule(TimerRequest request) override;
};

// Installs a clock for the life of the guard, then puts the previous one back.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock) : _previous(Clock::setInstance(&clock)) {}
  ~ScopedClock() { Clock::setInstance(_previous); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  Clock* _previous;
};
