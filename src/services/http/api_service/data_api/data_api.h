#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>

#include "models/company/branch.h"
#include "models/store/data/data.h"
#include "services/http/http_client.h"
#include "utils/json.h"

// The store's data: the whole store payload, the last synchronisation time, the terminal's
// name and the store's terminals, and the invalidation requests.
class DataApi {
 public:
  static inline const QString kApi = QStringLiteral("/api/data");
  static inline const QString kV2 = QStringLiteral("/v2/data");
  static constexpr qint64 kPayloadTimeoutMs = 15000;
  // The slowest link a store payload is still waited for on (the total limit grows with
  // the payload at this rate; 15 s without a byte still ends it).
  static constexpr qint64 kPayloadMinBytesPerSecond = 16 * 1024;

  DataApi();
  explicit DataApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  // The store payload (the Data JSON object) of the branch, whatever the status. Sent without
  // the interceptor (the callers report the failure) on a separate client; the payload is
  // also copied to the relay port, without waiting.
  QCoro::Task<Json> getData(const Branch& branch) const;
  // The same payload read into its records straight from the body (no JSON tree); a payload
  // that does not read fails with RecordError.
  // The body is read on a worker thread.
  QCoro::Task<std::shared_ptr<Data>> getPayload(const Branch& branch) const;
  // The answer with the payload as it came (copied to the relay port as getData does), for a
  // caller that reads it itself (readPayload, on any thread).
  QCoro::Task<HttpResponse> getPayloadReply(const Branch& branch) const;
  // A payload's body read into its records (on any thread): ApiBodyError when it is not a JSON
  // object, RecordError when it does not read as a payload.
  static std::shared_ptr<Data> readPayload(const HttpResponse& response);
  // "MM/dd/yyyy hh:mm:ss a" in local time; the current time in demo mode; empty when the
  // store server has none.
  QCoro::Task<QString> getLastSyncTime() const;
  QCoro::Task<QString> getTerminalName(const QString& computerName) const;
  QCoro::Task<bool> setTerminalName(const QString& terminalName) const;
  // Objects with at least "computerName" and "terminalName", as the store server lists them.
  QCoro::Task<QList<Json>> getTerminals() const;
  QCoro::Task<bool> dataInvalidate() const;
  QCoro::Task<bool> invalidateFloor() const;
  // Both log the store server's text when it does not answer 200.
  QCoro::Task<> menuItemInvalidate(qint64 menuItemId) const;
  QCoro::Task<> cancelReload() const;

  static std::shared_ptr<HttpClient> classClient();

 private:
  QCoro::Task<HttpResponse> _send(HttpRequest request) const { return _client->send(std::move(request)); }

  std::shared_ptr<HttpClient> _client;
};
