/*
 * Tells a 4xx answer from one that may be read, and finds the words to report for it. The task
 * wrappers await a reply and raise RefusedError before a body is read as a record; that error
 * takes its message from serverText, or a status sentence when there is none.
 */
#include "services/http/api_service/refused_answer.h"

namespace {
// Blank text counts as missing, so {"message": " ", "error": "Closed"} yields "Closed" in
// serverText.
std::optional<QString> _textAt(const JsonView& body, const char* key) {
  const JsonView value = body[key];
  if (!value.isText()) return std::nullopt;
  const std::string_view utf8 = value.text();
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).trimmed();
  return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
}  // namespace

// The error holds its own copy of the answer, so handlers can read it after the original is gone.
RefusedError::RefusedError(const HttpResponse& response)
    : HttpError(Kind::status, RefusedAnswer::message(response), std::make_shared<HttpResponse>(response)) {}

namespace RefusedAnswer {

bool isRefusal(const HttpResponse& response) { return response.status >= 400 && response.status <= 499; }

std::optional<QString> serverText(const HttpResponse& response) {
  // An error page of a web server in between is no message for the user.
  if (response.contentType.toLower().startsWith("text/html")) return std::nullopt;
  // A text body settles the result: when it is blank, no JSON reading is tried.
  if (std::optional<QString> text = response.bodyText()) {
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
  }
  const JsonDocument doc = JsonDocument::tryParse(response.body);
  if (!doc.ok() || !doc.root().isObject()) return std::nullopt;
  if (std::optional<QString> message = _textAt(doc.root(), "message")) return message;
  return _textAt(doc.root(), "error");
}

QString message(const HttpResponse& response) {
  return serverText(response).value_or(QStringLiteral("Request failed with status %1").arg(response.status));
}

void refuse(const HttpResponse& response) { throw RefusedError(response); }

QCoro::Task<HttpResponse> unlessRefused(QCoro::Task<HttpResponse> reply) {
  HttpResponse response = co_await std::move(reply);
  // Only 400 to 499 stops here; a 204 passes on for the caller to judge.
  if (isRefusal(response)) refuse(response);
  co_return response;
}

QCoro::Task<Order::Ptr> orderUnlessRefused(QCoro::Task<HttpResponse> reply) {
  const HttpResponse response = co_await std::move(reply);
  if (isRefusal(response)) refuse(response);
  co_return ApiResult::readOrder(response);
}

}  // namespace RefusedAnswer
