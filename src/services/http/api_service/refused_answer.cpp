#include "services/http/api_service/refused_answer.h"

#include "services/http/interceptor/http_interceptor.h"

namespace {
QString _statusText(int status) { return QStringLiteral("Request failed with status %1").arg(status); }
}  // namespace

RefusedError::RefusedError(const HttpResponse& response)
    : HttpError(Kind::status, RefusedAnswer::message(response), std::make_shared<HttpResponse>(response)) {}

namespace RefusedAnswer {

bool isRefusal(const HttpResponse& response) { return response.status >= 400 && response.status <= 499; }

QString message(const HttpResponse& response) {
  const HttpError plain(HttpError::Kind::status, _statusText(response.status),
                        std::make_shared<HttpResponse>(response));
  const QString text = HttpInterceptor::failureMessage(plain);
  return text.trimmed().isEmpty() ? _statusText(response.status) : text;
}

QCoro::Task<HttpResponse> unlessRefused(QCoro::Task<HttpResponse> reply) {
  HttpResponse response = co_await std::move(reply);
  if (isRefusal(response)) throw RefusedError(response);
  co_return response;
}

}  // namespace RefusedAnswer
