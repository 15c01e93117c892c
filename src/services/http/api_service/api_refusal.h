#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include "services/http/api_service/api_result.h"
#include "services/http/http_client.h"

// The store server answered with a refusal (a 4xx status). `message()` is the server's own
// text: a text body, or the "message" (else "error") text of a JSON body; the status number
// when the body carries neither.
class ApiRefusalError : public ApiError {
 public:
  ApiRefusalError(int status, const QString& message) : ApiError(message), _status(status) {}
  int status() const { return _status; }

  // The refusal that `response` carries.
  static ApiRefusalError of(const HttpResponse& response);

 private:
  int _status;
};

namespace ApiResult {

// Raises ApiRefusalError for a 4xx answer, so that an error body never reads as a record.
void refuseOn4xx(const HttpResponse& response);

// The body as an Order on a 2xx answer; a 4xx answer raises ApiRefusalError.
QCoro::Task<Order::Ptr> orderUnlessRefused(QCoro::Task<HttpResponse> reply);

// The body as R on a 2xx answer; a 4xx answer raises ApiRefusalError.
template <class R>
QCoro::Task<Element<R>> recordUnlessRefused(QCoro::Task<HttpResponse> reply) {
  const HttpResponse response = co_await std::move(reply);
  refuseOn4xx(response);
  const JsonDocument doc = response.objectDocument();
  co_return readRecord<R>(doc.root(), response);
}

}  // namespace ApiResult
