/*
 * Posts log lines and the upload request to the store server in coroutines that drop a failed
 * send. info and error differ in their path alone: both go through _post, which adds the
 * terminal's tag, masks the text by way of LogService and sends it as a JSON string.
 */
#include "services/http/log/log_api.h"

#include <QCoreApplication>
#include <QDebug>

#include "local_storage/local_storage.h"
#include "services/http/log/log_service.h"
#include "utils/json.h"
#include "utils/log_categories.h"

QueryParams LogApi::getQueryParams() {
  const QString mode = LocalStorage::posMode();
  return {{QStringLiteral("logger"), mode == QStringLiteral("pos") ? LocalStorage::deviceId() : mode}};
}

// One arg call takes all three texts and fills the places in a single pass, so a "%1" inside the
// logged text stays as it is.
QString LogApi::line(const QString& text) {
  return QStringLiteral("T(%1), V(%2): %3")
      .arg(LocalStorage::terminalName(), QCoreApplication::applicationVersion(), LogService::redact(text));
}

// Static, with the client and texts by value: the coroutine's frame owns them, so the send can go
// on after the LogApi that started it is gone.
QCoro::Task<> LogApi::_post(std::shared_ptr<HttpClient> client, QString path, QString text) {
  // No store server is set (a fresh terminal, the demo store): there is nobody to send to.
  try {
    client->baseUrl();
  } catch (const HttpError& e) {
    if (e.kind() == HttpError::Kind::badAddress) co_return;
  }
  try {
    HttpRequest request = HttpRequest::make("POST", path, getQueryParams());
    request.json(Json(line(text).toStdString())).timeouts(kTimeoutMs, 2 * kTimeoutMs);
    co_await client->send(std::move(request));
  } catch (const std::exception& e) {
    qCDebug(lcHttp).noquote() << "log line not delivered:" << e.what();
  }
}

QCoro::Task<> LogApi::info(const QString& text) const { return _post(_client, kInfoPath, text); }

QCoro::Task<> LogApi::error(const QString& text) const { return _post(_client, kErrorPath, text); }

QCoro::Task<bool> LogApi::upload() const {
  // Takes the client as a parameter, not a capture: captures die with the lambda object, while
  // parameters live in the coroutine's frame.
  auto send = [](std::shared_ptr<HttpClient> client) -> QCoro::Task<bool> {
    try {
      const HttpResponse response = co_await client->send(HttpRequest::make("POST", kUploadPath));
      co_return response.status == 200;
    } catch (const std::exception& e) {
      qCDebug(lcHttp).noquote() << "log upload failed:" << e.what();
    }
    co_return false;
  };
  return send(_client);
}
