/*
 * Runs timers in virtual time: schedule() puts them in a list, and advance() steps from one due
 * moment to the next, firing as it goes. Due times are measured in elapsed time, while the wall
 * offset matters only when the time is read. Cancelled and finished timers are just marked
 * inactive until a sweep removes them, so searches and counts skip those not alive.
 */
#include "utils/async/fake_clock.h"

#include <algorithm>

// Shared by the clock's list and the handles, so a handle stays usable after the list has dropped
// the timer.
struct FakeClock::Timer : TimerHandle::Impl {
  qint64 dueMicros = 0;
  qint64 intervalMicros = 0;
  quint64 sequence = 0;
  bool repeat = false;
  bool active = true;
  QPointer<QObject> context;
  bool hasContext = false;
  std::function<void()> fn;

  bool alive() const { return active && (!hasContext || context); }
  void cancel() override { active = false; }
  bool isActive() const override { return alive(); }
};

FakeClock::FakeClock(qint64 startMicrosUtc) : _wallOffsetMicros(startMicrosUtc) {}

FakeClock::~FakeClock() {
  // Handles may outlive the clock; this makes them report an inactive timer.
  for (const auto& timer : _timers) timer->active = false;
}

TimerHandle FakeClock::schedule(TimerRequest request) {
  auto timer = std::make_shared<Timer>();
  // A repeating timer of zero length would never let advance() finish.
  timer->intervalMicros = std::max<qint64>(request.ms, request.repeat ? 1 : 0) * 1000;
  timer->dueMicros = _elapsedMicros + timer->intervalMicros;
  timer->sequence = _sequence++;
  timer->repeat = request.repeat;
  timer->context = request.context;
  timer->hasContext = request.hasContext;
  timer->fn = std::move(request.fn);
  _timers.push_back(timer);
  return TimerHandle(timer);
}

std::shared_ptr<FakeClock::Timer> FakeClock::_nextDue(qint64 untilMicros) const {
  std::shared_ptr<Timer> next;
  for (const auto& timer : _timers) {
    if (!timer->alive() || timer->dueMicros > untilMicros) continue;
    if (!next || timer->dueMicros < next->dueMicros ||
        (timer->dueMicros == next->dueMicros && timer->sequence < next->sequence)) {
      next = timer;
    }
  }
  return next;
}

void FakeClock::advance(qint64 ms) {
  const qint64 target = _elapsedMicros + std::max<qint64>(ms, 0) * 1000;
  // This shared pointer keeps the running function alive even if a callback calls advance() and
  // that call sweeps the timer away.
  while (auto timer = _nextDue(target)) {
    // After a nested advance() the elapsed time may already be past this due time; it must not run
    // backwards.
    _elapsedMicros = std::max(_elapsedMicros, timer->dueMicros);
    if (timer->repeat) {
      // Rescheduled before the callback runs: a 100 ms timer under advance(250) fires at 100 and
      // 200 and is left due at 300. The new sequence number puts it behind timers already waiting
      // for the same moment.
      timer->dueMicros += timer->intervalMicros;
      timer->sequence = _sequence++;
    } else {
      // Inactive before the callback, so a nested advance() cannot fire it a second time.
      timer->active = false;
    }
    // Callbacks may start, cancel or fire other timers; the list is searched afresh each time.
    fire(timer->fn);
    std::erase_if(_timers, [](const auto& t) { return !t->alive(); });
  }
  _elapsedMicros = std::max(_elapsedMicros, target);
}

int FakeClock::pendingTimersDueWithin(qint64 ms) const {
  const qint64 until = _elapsedMicros + ms * 1000;
  return static_cast<int>(std::count_if(_timers.begin(), _timers.end(),
                                        [until](const auto& t) { return t->alive() && t->dueMicros <= until; }));
}

bool FakeClock::hasTimerDueIn(qint64 ms) const {
  const qint64 due = _elapsedMicros + ms * 1000;
  return std::any_of(_timers.begin(), _timers.end(), [due](const auto& t) { return t->alive() && t->dueMicros == due; });
}

int FakeClock::pendingTimers() const {
  return static_cast<int>(std::count_if(_timers.begin(), _timers.end(),
                                        [](const auto& t) { return t->alive(); }));
}
