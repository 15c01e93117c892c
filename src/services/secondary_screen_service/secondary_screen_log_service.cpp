/*
 * Sends log lines to the store server as JSON strings, without making the caller wait. The
 * overloads of info and error end in a spawned _post, which gets its client from storeClient and
 * swallows whatever goes wrong, so logging cannot break a payment. line redacts the text before it
 * leaves the terminal, and storeClient also serves the payment code, which does see its
 * exceptions.
 */
#include "services/secondary_screen_service/secondary_screen_log_service.h"

#include <QDebug>

#include "extensions/string_extension.h"
#include "services/http/log/log_api.h"
#include "services/http/log/log_service.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "utils/async/spawn.h"
#include "utils/json.h"
#include "utils/log_categories.h"

namespace {
// Parameters are taken by value because the task is spawned and may outlive the caller's strings.
QCoro::Task<> _post(QString serverIp, QString path, QString line) {
  try {
    // Made inside the try, so an unusable server address costs only the log line.
    auto client = SecondaryScreenLogService::storeClient(serverIp);
    HttpRequest request = HttpRequest::make("POST", path);
    request.json(Json(line.toStdString())).timeouts(LogApi::kTimeoutMs, 2 * LogApi::kTimeoutMs);
    co_await client->send(std::move(request));
  } catch (const std::exception& e) {
    qCDebug(lcHttp).noquote() << "second screen log line not delivered:" << e.what();
  }
}
}  // namespace

std::shared_ptr<HttpClient> SecondaryScreenLogService::storeClient(const QString& serverIp) {
  if (!StringExtension::isIpAddress(serverIp))
    throw HttpError(HttpError::Kind::badAddress, QStringLiteral("The store server address is not an IP address"));
  // With successOnly an answer outside 2xx is raised as an error, so callers need not look at the
  // status.
  return HttpClient::create(HttpOptions{
      .port = kStorePort,
      .storeServerHeaders = false,
      .acceptance = StatusRule::successOnly,
      .baseUrl = QStringLiteral("http://%1:%2").arg(terminalUrlHost(serverIp)).arg(kStorePort),
  });
}

QString SecondaryScreenLogService::line(const QString& terminalName, const QString& version, const QString& text) {
  // The three values are filled in by one arg call, so a "%1" inside the text is left as it is and
  // not replaced.
  return QStringLiteral("T(%1), V(%2), Secondary Screen: %3").arg(terminalName, version, LogService::redact(text));
}

void SecondaryScreenLogService::info(const QString& serverIp, const QString& terminalName, const QString& version,
                                     const QString& text) {
  spawn(_post(serverIp, LogApi::kInfoPath, line(terminalName, version, text)), nullptr);
}

void SecondaryScreenLogService::error(const QString& serverIp, const QString& terminalName, const QString& version,
                                      const QString& text) {
  spawn(_post(serverIp, LogApi::kErrorPath, line(terminalName, version, text)), nullptr);
}

void SecondaryScreenLogService::info(const SecondaryScreenPaymentData& data, const QString& text) {
  // A terminal without a version number is logged with empty brackets, "V()".
  info(data.serverIp, data.terminalName, data.versionNumber.value_or(QString()), text);
}

void SecondaryScreenLogService::error(const SecondaryScreenPaymentData& data, const QString& text) {
  error(data.serverIp, data.terminalName, data.versionNumber.value_or(QString()), text);
}
