#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

#include "services/http/http_client.h"

// The hand-held's own card reader: this device's unbatched transactions, voiding one and
// marking one batched. Each instance makes its own client with the current address and device
// id; it has no interceptor (no alert, no log line) and hands every answer back whole. No
// answer and statuses from 500 are failures (HttpError).
class CreditCardApi {
 public:
  static inline const QString kRoot = QStringLiteral("/v2/creditcard/");

  CreditCardApi();

  // This device's unbatched transactions: the query "terminal_ip" carries the device id.
  QCoro::Task<HttpResponse> getUnbatchedTransactions() const;
  // Voided by "sunmi-" and the device id.
  QCoro::Task<HttpResponse> voidTransaction(const QString& transactionId) const;
  // Marked batched with its tips captured.
  QCoro::Task<HttpResponse> batchTransaction(const QString& transactionId) const;

 private:
  std::shared_ptr<HttpClient> _client;
};
