#pragma once

#include <QCoro/QCoroTask>
#include <memory>

#include "models/store/payment/cardconnect_request.h"
#include "services/http/http_client.h"

// CardConnect capture and void through the store server's relay ("/api/cardconnect" on the
// client it is given, normally the store server's port 5001). True exactly on status 200;
// transport failures reach the caller as errors.
class CardconnectTerminalApi {
 public:
  static inline const QString kRoot = QStringLiteral("/api/cardconnect");
  static constexpr int kRelayPort = 5001;

  // On a store-server client for the relay port.
  CardconnectTerminalApi();
  explicit CardconnectTerminalApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  QCoro::Task<bool> capture(CardconnectRequest request) const;
  QCoro::Task<bool> deleteTransaction(CardconnectRequest request) const;

 private:
  QCoro::Task<bool> _post(QString path, CardconnectRequest request) const;

  std::shared_ptr<HttpClient> _client;
};
