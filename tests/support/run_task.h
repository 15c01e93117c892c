#pragma once

// Runs a task to its end in a nested event loop; its exception reaches the caller.
// (QCoro::waitFor never returns when the task throws.)
#include <QCoro/QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>
#include <utility>

template <class T>
T runTask(QCoro::Task<T>&& task) {
  QEventLoop loop;
  bool done = false;
  std::optional<T> result;
  std::exception_ptr error;
  auto body = [&]() -> QCoro::Task<> {
    try {
      result.emplace(co_await std::move(task));
    } catch (...) {
      error = std::current_exception();
    }
    done = true;
    loop.quit();
  };
  QCoro::Task<> running = body();
  if (!done) loop.exec();
  if (error) std::rethrow_exception(error);
  return std::move(*result);
}
