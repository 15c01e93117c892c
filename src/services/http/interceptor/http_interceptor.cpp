/*
 * Logs each request and turns a failed one into a log line and an alert. onResponse and onError
 * both end in _tell: they bring the failure's words and the store server's own text, if there is
 * one, and _tell logs the detail before it alerts.
 */
#include "services/http/interceptor/http_interceptor.h"

#include <QDebug>

#include "services/http/api_service/refused_answer.h"
#include "services/http/log/log_service.h"
#include "utils/alert_sink.h"
#include "utils/flavor_utils.h"
#include "utils/log_categories.h"

bool HttpInterceptor::_isKiosk() { return FlavorUtils::getMode() == QStringLiteral("kiosk"); }

void HttpInterceptor::onRequest(HttpRequest& request) {
  qCDebug(lcHttp).noquote() << "api request:" << QString::fromLatin1(request.method).toUpper() << request.path;
}

void HttpInterceptor::_tell(const FailureWords& words, const std::optional<QString>& storeText) {
  qCWarning(lcHttp).noquote() << "request failed, shown as" << words.key() << "-" << words.detail;
  LogService::error(words.detail);
  if (_isKiosk()) {
    // The store has dropped the kiosk's order: the guest starts again.
    if (storeText == QStringLiteral("You have no permission for this order") || storeText == QStringLiteral("Oops")) {
      AlertSink::requestFailed(kSessionTimedOutKey, {}, true);
      return;
    }
    AlertSink::requestFailed(words.key(), words.storeWords, true);
  } else {
    AlertSink::requestFailed(words.key(), words.storeWords, false);
  }
}

void HttpInterceptor::onResponse(const HttpResponse& response) {
  // A refused GET is left to its caller: a GET answered 404 raises no alert here, while a POST
  // answered 201 does, since 200 and 204 alone pass.
  if (response.status == 200 || response.status == 204) return;
  if (response.method.toUpper() == "GET") return;
  _tell(FailureWords::ofAnswer(response), RefusedAnswer::serverText(response));
}

void HttpInterceptor::onError(const HttpRequest& request, const HttpError& error) {
  qCWarning(lcHttp).noquote() << "api error:" << QString::fromLatin1(request.method).toUpper() << request.path
                              << error.message();
  const HttpResponse* answer = error.response();
  // Without an answer the store text is nullopt, which equals neither kiosk text in _tell, so the
  // general words are shown.
  _tell(FailureWords::of(error), answer ? RefusedAnswer::serverText(*answer) : std::nullopt);
}
