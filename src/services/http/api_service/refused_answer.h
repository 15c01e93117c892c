#pragma once

#include <QCoro/QCoroTask>
#include <QDebug>
#include <QString>

#include <exception>
#include <optional>

#include "services/http/api_service/api_result.h"
#include "services/http/http_client.h"
#include "utils/log_categories.h"

// A 4xx answer to an operation that reads its body is the server refusing, never a record:
// reading it would give a record of defaults (an empty board, a shift state without shift, a
// transaction of zeros) that replaces good state. The caller gets a RefusedError carrying the
// answer and the server's message (see RefusedAnswer::message).
class RefusedError : public HttpError {
 public:
  explicit RefusedError(const HttpResponse& response);
};

namespace RefusedAnswer {

bool isRefusal(const HttpResponse& response);  // status 400 to 499
// The server's own words, trimmed: a text body that is not an HTML page, else the "message"
// of a JSON object, else its "error"; nullopt when the answer carries none of them.
std::optional<QString> serverText(const HttpResponse& response);
// The text a refusal shows: the server's own words, else "Request failed with status N".
QString message(const HttpResponse& response);
// Raises RefusedError for `response` (whatever its status).
[[noreturn]] void refuse(const HttpResponse& response);
// Gives the answer on, or raises RefusedError when it is a refusal.
QCoro::Task<HttpResponse> unlessRefused(QCoro::Task<HttpResponse> reply);

// The body as an Order on a 2xx answer; a 4xx answer raises RefusedError.
QCoro::Task<Order::Ptr> orderUnlessRefused(QCoro::Task<HttpResponse> reply);

// The body as R on a 2xx answer; a 4xx answer raises RefusedError.
template <class R>
QCoro::Task<ApiResult::Element<R>> recordUnlessRefused(QCoro::Task<HttpResponse> reply) {
  const HttpResponse response = co_await std::move(reply);
  if (isRefusal(response)) refuse(response);
  const JsonDocument doc = response.objectDocument();
  co_return ApiResult::readRecord<R>(doc.root(), response);
}

// Like ApiResult::caught, but a refusal still reaches the caller with the server's message.
template <class T>
QCoro::Task<T> caughtButRefusal(QCoro::Task<T> task, T fallback) {
  try {
    co_return co_await std::move(task);
  } catch (const RefusedError&) {
    throw;
  } catch (const std::exception& e) {
    qCDebug(lcHttp).noquote() << "api call failed:" << e.what();
  }
  co_return fallback;
}

}  // namespace RefusedAnswer
