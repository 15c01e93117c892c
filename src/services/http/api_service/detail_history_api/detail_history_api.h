#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>

#include "models/store/order_detail_history/order_detail_history.h"
#include "services/http/http_client.h"
#include "utils/json.h"

// The print history of an order's lines, which the runner and packer tickets compare with.
class DetailHistoryApi {
 public:
  static inline const QString kRoot = QStringLiteral("/v2/detailhistory");

  explicit DetailHistoryApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  // The history on 200; empty otherwise and on every failure, a list that does not read too.
  QCoro::Task<QList<OrderDetailHistory>> getHistory(const QString& orderId) const;

 private:
  std::shared_ptr<HttpClient> _client;
};
