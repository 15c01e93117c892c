#pragma once

#include "utils/async/clock.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <memory>
#include <utility>

namespace signal_wait_detail {

// The wait's state is shared because the coroutine machinery may copy the awaiter.
struct State {
  std::coroutine_handle<> waiting;
  QMetaObject::Connection emitted;
  QMetaObject::Connection destroyed;
  TimerHandle timer;
  bool result = false;

  ~State() { stop(); }
  void stop() {
    QObject::disconnect(emitted);
    QObject::disconnect(destroyed);
    timer.cancel();
  }
  void finish(bool outcome) {
    if (!waiting) return;
    result = outcome;
    stop();
    // Resuming may end the waiting coroutine and with it this state: touch nothing after.
    std::exchange(waiting, {}).resume();
  }
};

template <typename Sender, typename Signal>
class Awaiter {
 public:
  Awaiter(Sender* sender, Signal signal, qint64 deadlineMs)
      : _sender(sender), _signal(signal), _deadlineMs(deadlineMs) {}

  bool await_ready() const noexcept { return !_sender; }
  void await_suspend(std::coroutine_handle<> waiting) {
    Sender* sender = _sender.data();
    State* state = _state.get();
    state->waiting = waiting;
    state->emitted = QObject::connect(sender, _signal, sender, [state] { state->finish(true); });
    state->destroyed =
        QObject::connect(sender, &QObject::destroyed, [state] { state->finish(false); });
    if (_deadlineMs >= 0) {
      state->timer =
          Clock::instance().singleShot(_deadlineMs, nullptr, [state] { state->finish(false); });
    }
  }
  bool await_resume() const noexcept { return _state->result; }

 private:
  QPointer<Sender> _sender;
  Signal _signal;
  qint64 _deadlineMs;
  std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace signal_wait_detail

// Waits for `sender` to emit `signal`. Gives true when it did, false when `deadlineMs`
// (Clock time; negative waits without a deadline) ran out first or the sender was destroyed.
// The signal's arguments are not kept; use QCoro's qCoro(sender, signal) to get them.
template <typename Sender, typename Signal>
QCoro::Task<bool> waitForSignal(Sender* sender, Signal signal, qint64 deadlineMs) {
  signal_wait_detail::Awaiter<Sender, Signal> awaiter(sender, signal, deadlineMs);
  co_return co_await awaiter;
}
