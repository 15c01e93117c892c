#include "services/http/interceptor/http_interceptor.h"

#include <QDebug>

#include "services/http/log/log_service.h"
#include "utils/alert_sink.h"
#include "utils/flavor_utils.h"
#include "utils/json.h"
#include "utils/log_categories.h"

bool HttpInterceptor::_isKiosk() { return FlavorUtils::getMode() == QStringLiteral("kiosk"); }

QString HttpInterceptor::_kioskText(const QString& message) {
  if (message == QStringLiteral("You have no permission for this order") || message == QStringLiteral("Oops"))
    return kSessionTimedOut;
  return message;
}

void HttpInterceptor::onRequest(HttpRequest& request) {
  qCDebug(lcHttp).noquote() << "api request:" << QString::fromLatin1(request.method).toUpper() << request.path;
}

void HttpInterceptor::onResponse(const HttpResponse& response) {
  if (response.status == 200 || response.status == 204) return;
  if (response.method.toUpper() == "GET") return;

  const QString message = response.bodyText().value_or(QString());
  LogService::error(message);
  if (_isKiosk()) {
    AlertSink::toast(_kioskText(message), 3000, AlertSink::ToastPosition::center);
  } else {
    AlertSink::failed(message.isEmpty() ? QString::number(response.status) : message);
  }
}

QString HttpInterceptor::failureMessage(const HttpError& error) {
  const HttpResponse* answer = error.response();
  if (answer && !answer->body.isEmpty()) {
    if (std::optional<QString> text = answer->bodyText()) return *text;
    // A JSON answer: its "message" when it has one.
    try {
      const Json body = answer->json();
      if (body.is_object() && body.contains("message") && body["message"].is_string())
        return QString::fromStdString(body["message"].get<std::string>());
    } catch (const ApiError&) {
    }
  }
  return error.message();
}

void HttpInterceptor::onError(const HttpRequest& request, const HttpError& error) {
  qCWarning(lcHttp).noquote() << "api error:" << QString::fromLatin1(request.method).toUpper() << request.path
                       << error.message();
  const QString message = failureMessage(error);
  if (_isKiosk()) {
    const QString shown = _kioskText(message);
    AlertSink::toast(shown, 3000, AlertSink::ToastPosition::center);
    LogService::error(shown);
  } else {
    AlertSink::failed(message.isEmpty() ? QStringLiteral("Internal Error") : message);
    LogService::error(message);
  }
}
