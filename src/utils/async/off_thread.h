#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Runs `work` on the global thread pool; awaiting the task gives its result back on the
// awaiting thread, or throws there what `work` threw. `work` owns everything it touches: it
// must not reach the caller's objects, which the caller's thread goes on using meanwhile.
template <class F>
auto offThread(F work) -> QCoro::Task<std::invoke_result_t<F&>> {
  using Result = std::invoke_result_t<F&>;
  struct Outcome {
    std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>> value;
    std::exception_ptr failure;
  };
  auto promise = std::make_shared<QPromise<void>>();
  auto outcome = std::make_shared<Outcome>();
  QFuture<void> done = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, outcome, job = std::make_shared<F>(std::move(work))] {
    try {
      if constexpr (std::is_void_v<Result>) {
        (*job)();
        outcome->value = true;
      } else {
        outcome->value.emplace((*job)());
      }
    } catch (...) {
      outcome->failure = std::current_exception();
    }
    promise->finish();
  });
  co_await done;
  if (outcome->failure) std::rethrow_exception(outcome->failure);
  if constexpr (!std::is_void_v<Result>) co_return std::move(*outcome->value);
}

// Lets the last references of `leftovers` go on the global thread pool, so that freeing a
// large tree of records never holds up the calling thread.
template <class T>
void freeOffThread(T leftovers) {
  auto held = std::make_shared<T>(std::move(leftovers));
  QThreadPool::globalInstance()->start([held = std::move(held)]() mutable { held.reset(); });
}
