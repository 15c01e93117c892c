#pragma once

#include <QCoro/QCoroTask>
#include <QDebug>
#include <QString>

#include <exception>

#include "services/http/http_client.h"

// A 4xx answer to an operation that reads its body is the server refusing, never a record:
// reading it would give a record of defaults (an empty board, a shift state without shift)
// that replaces good state. The caller gets a RefusedError carrying the server's message.
class RefusedError : public HttpError {
 public:
  explicit RefusedError(const HttpResponse& response);
};

namespace RefusedAnswer {

bool isRefusal(const HttpResponse& response);  // status 400 to 499
// The server's text: a text body, a JSON body's "message", else "Request failed with status N".
QString message(const HttpResponse& response);
// Gives the answer on, or raises RefusedError when it is a refusal.
QCoro::Task<HttpResponse> unlessRefused(QCoro::Task<HttpResponse> reply);

// Like ApiResult::caught, but a refusal still reaches the caller with the server's message.
template <class T>
QCoro::Task<T> caughtButRefusal(QCoro::Task<T> task, T fallback) {
  try {
    co_return co_await std::move(task);
  } catch (const RefusedError&) {
    throw;
  } catch (const std::exception& e) {
    qDebug().noquote() << "api call failed:" << e.what();
  }
  co_return fallback;
}

}  // namespace RefusedAnswer
