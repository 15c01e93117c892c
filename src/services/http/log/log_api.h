#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

#include "services/http/http_client.h"

// The store server's log: information and error lines filed by terminal, and the request
// to upload the collected logs. Sends on the client it is given (without interceptors, so a
// failing log line never opens an alert or logs itself).
class LogApi {
 public:
  static inline const QString kInfoPath = QStringLiteral("/api/log/info");
  static inline const QString kErrorPath = QStringLiteral("/api/log/error");
  static inline const QString kUploadPath = QStringLiteral("/api/log/upload");
  static constexpr qint64 kTimeoutMs = 5000;

  explicit LogApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  // Both give nothing; every failure is dropped.
  QCoro::Task<> info(const QString& text) const;
  QCoro::Task<> error(const QString& text) const;
  // True when the store server answered 200; false for any other status and every failure.
  QCoro::Task<bool> upload() const;

  // "logger": the stored "deviceId" on the landscape POS, else the "posMode" text.
  static QueryParams getQueryParams();
  // The line as it is sent: "T(<terminal name>), V(<version>): " and the text, with card
  // numbers masked.
  static QString line(const QString& text);

 private:
  static QCoro::Task<> _post(std::shared_ptr<HttpClient> client, QString path, QString text);

  std::shared_ptr<HttpClient> _client;
};
