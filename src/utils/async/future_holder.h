#pragma once

#include "utils/async/async_value.h"
#include "utils/async/signal_wait.h"
#include "utils/async/spawn.h"
#include "utils/async/state_holder.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <exception>
#include <functional>

// A state holder whose value is worked out asynchronously once, when it is made: its state
// is loading until the computation ends, then the value or the error's message.
// To compute again, make a new holder (Providers::invalidate does that).
template <typename T>
class FutureHolder : public StateHolder {
 public:
  explicit FutureHolder(const std::function<QCoro::Task<T>()>& compute, QObject* parent = nullptr)
      : StateHolder(parent) {
    spawn(_settle(compute), this, [this](AsyncValue<T> result) {
      _state = std::move(result);
      emit changed();
    });
  }

  const AsyncValue<T>& state() const { return _state; }

  // Completes when the state is no longer loading, or when `deadlineMs` runs out (negative:
  // no deadline). Gives the state at that moment (loading if the holder was destroyed).
  QCoro::Task<AsyncValue<T>> settled(qint64 deadlineMs = -1) {
    QPointer<QObject> self(this);
    // The state changes once only, from loading to its outcome.
    if (_state.isLoading()) co_await waitForSignal(this, &StateHolder::changed, deadlineMs);
    if (!self) co_return AsyncValue<T>::loading();
    // A copy: GCC 12 moves from a member named in co_return.
    AsyncValue<T> state = _state;
    co_return state;
  }

 private:
  static QCoro::Task<AsyncValue<T>> _settle(std::function<QCoro::Task<T>()> compute) {
    try {
      T value = co_await compute();
      co_return AsyncValue<T>::data(std::move(value));
    } catch (const std::exception& e) {
      co_return AsyncValue<T>::error(QString::fromUtf8(e.what()));
    } catch (...) {
      co_return AsyncValue<T>::error(QStringLiteral("unknown error"));
    }
  }

  AsyncValue<T> _state;
};
