/*
 * Supplies the current clock, the real timers and the coroutine sleep. One-shot timers, repeating
 * timers and sleeps all end in the virtual schedule(), so an installed clock controls the waits
 * started through it. On the system clock a request becomes a QTimer whose timeout runs the
 * callback through fire(), and the caller gets a handle that can stop it.
 */
#include "utils/async/clock.h"

#include <QDebug>
#include <QTimer>

#include <chrono>
#include <climits>
#include <exception>
#include "utils/log_categories.h"

namespace {

Clock* _current = nullptr;

Clock& _systemClock() {
  static SystemClock clock;
  return clock;
}

class QtTimer : public TimerHandle::Impl {
 public:
  explicit QtTimer(QTimer* timer) : _timer(timer) {}
  void cancel() override {
    if (!_timer) return;
    _timer->stop();
    // Deletion is deferred, so a callback may cancel its own timer without destroying the function
    // that is still running.
    _timer->deleteLater();
    _timer.clear();
  }
  bool isActive() const override { return _timer && _timer->isActive(); }

 private:
  QPointer<QTimer> _timer;
};

// Waits on a clock timer; cancels it if the waiting coroutine is destroyed first. The timer
// is shared because the coroutine machinery may copy the awaiter.
class SleepAwaiter {
 public:
  SleepAwaiter(Clock& clock, qint64 ms) : _clock(&clock), _ms(ms) {}

  bool await_ready() const noexcept { return _ms <= 0; }
  void await_suspend(std::coroutine_handle<> waiting) {
    // No context is passed, so only the destruction of the last copy of the awaiter cancels this
    // timer; without that it would resume a coroutine frame that is gone.
    _timer->handle = _clock->singleShot(_ms, nullptr, [waiting] { waiting.resume(); });
  }
  void await_resume() const noexcept {}

 private:
  struct Timer {
    TimerHandle handle;
    ~Timer() { handle.cancel(); }
  };
  Clock* _clock;
  qint64 _ms;
  std::shared_ptr<Timer> _timer = std::make_shared<Timer>();
};

}  // namespace

void TimerHandle::cancel() {
  if (_impl) _impl->cancel();
}

bool TimerHandle::isActive() const { return _impl && _impl->isActive(); }

Clock::~Clock() {
  if (_current == this) _current = nullptr;
}

Clock& Clock::instance() { return _current ? *_current : _systemClock(); }

Clock* Clock::setInstance(Clock* clock) {
  Clock* previous = _current;
  // The system clock is stored as null, the same state as when nothing was installed.
  _current = (clock == &_systemClock()) ? nullptr : clock;
  return previous;
}

TimerHandle Clock::singleShot(qint64 ms, QObject* context, std::function<void()> fn) {
  return schedule({ms, false, context, context != nullptr, std::move(fn)});
}

TimerHandle Clock::repeating(qint64 ms, QObject* context, std::function<void()> fn) {
  return schedule({ms, true, context, context != nullptr, std::move(fn)});
}

QCoro::Task<> Clock::sleep(qint64 ms) {
  SleepAwaiter awaiter(*this, ms);
  co_await awaiter;
}

void Clock::fire(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    qCWarning(lcFoundation).noquote() << "Timer callback failed:" << e.what();
  } catch (...) {
    qCWarning(lcFoundation).noquote() << "Timer callback failed with an unknown exception";
  }
}

qint64 SystemClock::nowMicrosUtc() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

TimerHandle SystemClock::schedule(TimerRequest request) {
  // A null QPointer can mean that no context was given or that it has died; hasContext tells the
  // two apart, and a dead one gets an empty handle.
  if (request.hasContext && !request.context) return {};
  // A child of the context, so it goes when the context goes.
  auto* timer = new QTimer(request.context.data());
  timer->setTimerType(Qt::PreciseTimer);
  timer->setSingleShot(!request.repeat);
  // QTimer takes an int: 3000000000 ms is cut to 2147483647 (about 24.8 days), and -5 becomes 0.
  timer->setInterval(static_cast<int>(qBound<qint64>(0, request.ms, qint64(INT_MAX))));
  const bool repeat = request.repeat;
  QObject::connect(timer, &QTimer::timeout, timer, [timer, repeat, fn = std::move(request.fn)] {
    // Must come before the callback, which may destroy the context and this timer with it;
    // afterwards the pointer could dangle.
    if (!repeat) timer->deleteLater();
    fire(fn);
  });
  timer->start();
  return TimerHandle(std::make_shared<QtTimer>(timer));
}
