#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

#include "models/online_order/online_order.h"
#include "services/http/http_client.h"

// The board of online and delivery-platform orders and the status changes staff make on it.
// The changes name no order: the store server applies them to the online order this terminal
// holds locked. Answers of 500 and above and lost connections raise HttpError.
class ExternalOrderApi {
 public:
  static inline const QString kV2 = QStringLiteral("/v2/external-order");

  ExternalOrderApi();  // on the class's shared client (store-server rule, HttpInterceptor)
  explicit ExternalOrderApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  // The board; a 4xx answer raises RefusedError with the server's message instead of giving
  // an empty board.
  QCoro::Task<OnlineOrders> getOrders() const;

  // Each true exactly on 200.
  QCoro::Task<bool> markReady() const;
  QCoro::Task<bool> markCompleted() const;
  QCoro::Task<bool> markRejected(const QString& staff, const std::optional<QString>& reason = std::nullopt,
                                 const std::optional<QString>& explanation = std::nullopt) const;
  // `duration`: the preparation minutes chosen on acceptance.
  QCoro::Task<bool> markScheduled(const QString& staff, qint64 duration) const;
  QCoro::Task<bool> markInprogress(const QString& staff, qint64 duration) const;
  QCoro::Task<bool> markCatering(const QString& staff) const;

  static std::shared_ptr<HttpClient> classClient();

 private:
  QCoro::Task<bool> _status(const char* status, std::optional<Json> body = std::nullopt) const;

  std::shared_ptr<HttpClient> _client;
};
