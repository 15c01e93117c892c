#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

#include "models/general/order/order.h"
#include "services/http/http_client.h"
#include "utils/json.h"

// The modifiers of a line or of a combo item. Every parameter travels in the query; every
// operation answers with the whole updated order.
class ModifierApi {
 public:
  static inline const QString kRoot = QStringLiteral("/api/modifier");

  explicit ModifierApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  QCoro::Task<Order::Ptr> toggleModifier(const QString& detailId, qint64 modifierId, bool isCombo) const;
  // `request`: the ModifierRequest JSON ("detailId", "modifierId", "isCombo").
  QCoro::Task<Order::Ptr> toggle(const Json& request) const;
  // `request`: the ModifierQuantityRequest JSON (the same keys and "quantity").
  QCoro::Task<Order::Ptr> setQuantity(const Json& request) const;
  // DELETE of the modifier (a C++ keyword is no method name).
  QCoro::Task<Order::Ptr> deleteModifier(const Json& request) const;

 private:
  std::shared_ptr<HttpClient> _client;
};
