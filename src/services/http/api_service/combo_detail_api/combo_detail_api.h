#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "models/order/order.h"
#include "models/store/combo_detail/add_combo_item_request.h"
#include "services/http/http_client.h"

// The items chosen inside a combo line. Every parameter travels in the query; every
// operation answers with the whole updated order.
class ComboDetailApi {
 public:
  static inline const QString kRoot = QStringLiteral("/api/combodetail");

  // One chosen item of a combo line: the line that owns the combo and the combo line.
  struct ComboLine {
    QString detailId;
    QString comboDetailId;
  };

  explicit ComboDetailApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  // "item_value" only when the request has a price.
  QCoro::Task<Order::Ptr> addComboItem(const AddComboItemRequest& request) const;
  // The same call under the name the option pages use.
  QCoro::Task<Order::Ptr> addItem(const AddComboItemRequest& request) const { return addComboItem(request); }
  QCoro::Task<Order::Ptr> deleteItem(const ComboLine& line) const;
  QCoro::Task<Order::Ptr> setVariant(qint64 variantId, const ComboLine& line) const;

 private:
  std::shared_ptr<HttpClient> _client;
};
