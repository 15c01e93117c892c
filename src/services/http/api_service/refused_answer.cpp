#include "services/http/api_service/refused_answer.h"

namespace {
std::optional<QString> _textAt(const Json& body, const char* key) {
  const auto it = body.find(key);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  const QString text = QString::fromStdString(it->get<std::string>()).trimmed();
  return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
}  // namespace

RefusedError::RefusedError(const HttpResponse& response)
    : HttpError(Kind::status, RefusedAnswer::message(response), std::make_shared<HttpResponse>(response)) {}

namespace RefusedAnswer {

bool isRefusal(const HttpResponse& response) { return response.status >= 400 && response.status <= 499; }

std::optional<QString> serverText(const HttpResponse& response) {
  // An error page of a web server in between is no message for the user.
  if (response.contentType.toLower().startsWith("text/html")) return std::nullopt;
  if (std::optional<QString> text = response.bodyText()) {
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
  }
  try {
    const Json body = response.json();
    if (!body.is_object()) return std::nullopt;
    if (std::optional<QString> message = _textAt(body, "message")) return message;
    return _textAt(body, "error");
  } catch (const ApiError&) {
    return std::nullopt;
  }
}

QString message(const HttpResponse& response) {
  return serverText(response).value_or(QStringLiteral("Request failed with status %1").arg(response.status));
}

void refuse(const HttpResponse& response) { throw RefusedError(response); }

QCoro::Task<HttpResponse> unlessRefused(QCoro::Task<HttpResponse> reply) {
  HttpResponse response = co_await std::move(reply);
  if (isRefusal(response)) refuse(response);
  co_return response;
}

QCoro::Task<Order::Ptr> orderUnlessRefused(QCoro::Task<HttpResponse> reply) {
  const HttpResponse response = co_await std::move(reply);
  if (isRefusal(response)) refuse(response);
  co_return ApiResult::readOrder(response);
}

}  // namespace RefusedAnswer
