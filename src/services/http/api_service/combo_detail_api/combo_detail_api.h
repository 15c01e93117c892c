#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "models/general/order/order.h"
#include "services/http/http_client.h"
#include "utils/json.h"

// The items chosen inside a combo line. Every parameter travels in the query; every
// operation answers with the whole updated order.
class ComboDetailApi {
 public:
  static inline const QString kRoot = QStringLiteral("/api/combodetail");

  explicit ComboDetailApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  // "item_value" only when a value is given.
  QCoro::Task<Order::Ptr> addComboItem(const QString& detailId, qint64 itemId, const QString& comboSectionId,
                                       const std::optional<double>& itemValue = std::nullopt) const;
  // `request`: the AddComboItemRequest JSON ("detailId", "comboSectionId", "menuItemId",
  // "price"); "item_value" is always sent, bare when the price is missing.
  QCoro::Task<Order::Ptr> addItem(const Json& request) const;
  QCoro::Task<Order::Ptr> deleteItem(const QString& detailId, const QString& comboDetailId) const;
  QCoro::Task<Order::Ptr> setVariant(qint64 variantId, const QString& detailId, const QString& comboDetailId) const;

 private:
  std::shared_ptr<HttpClient> _client;
};
