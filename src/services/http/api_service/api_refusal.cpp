#include "services/http/api_service/api_refusal.h"

namespace {
std::optional<QString> _textAt(const Json& body, const char* key) {
  const auto it = body.find(key);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  const QString text = QString::fromStdString(it->get<std::string>()).trimmed();
  return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

std::optional<QString> _serverMessage(const HttpResponse& response) {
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
}  // namespace

ApiRefusalError ApiRefusalError::of(const HttpResponse& response) {
  return ApiRefusalError(response.status, _serverMessage(response).value_or(QString::number(response.status)));
}

namespace ApiResult {

void refuseOn4xx(const HttpResponse& response) {
  if (response.status >= 400 && response.status < 500) throw ApiRefusalError::of(response);
}

QCoro::Task<Order::Ptr> orderUnlessRefused(QCoro::Task<HttpResponse> reply) {
  const HttpResponse response = co_await std::move(reply);
  refuseOn4xx(response);
  co_return readOrder(response);
}

}  // namespace ApiResult
