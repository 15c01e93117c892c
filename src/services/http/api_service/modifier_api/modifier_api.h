#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

#include "models/order/order.h"
#include "models/store/modifier/modifier_request.h"
#include "services/http/http_client.h"

// The modifiers of a line or of a combo line. Every parameter travels in the query
// ("detail_id", "modifier_id", "is_combo"); every operation answers with the whole updated
// order.
class ModifierApi {
 public:
  static inline const QString kRoot = QStringLiteral("/api/modifier");

  explicit ModifierApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  QCoro::Task<Order::Ptr> toggle(const ModifierRequest& request) const;
  // The same call with the request's fields as arguments.
  QCoro::Task<Order::Ptr> toggleModifier(const QString& detailId, qint64 modifierId, bool isCombo) const;
  // "quantity" after the others.
  QCoro::Task<Order::Ptr> setQuantity(const ModifierQuantityRequest& request) const;
  // DELETE of the modifier (a C++ keyword is no method name).
  QCoro::Task<Order::Ptr> deleteModifier(const ModifierRequest& request) const;

 private:
  std::shared_ptr<HttpClient> _client;
};
