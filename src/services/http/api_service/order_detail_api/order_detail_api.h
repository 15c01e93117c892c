#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>

#include "models/general/order/order.h"
#include "services/http/http_client.h"
#include "utils/json.h"

// The lines of the order this terminal holds locked: adding items, changing lines, break
// lines, whole-line creation and replacement, deletion, delays and sending to the kitchen.
// Its class client accepts 2xx only: any other status is a failure (alert, then an error).
// Every operation answers with the whole updated order.
class OrderDetailApi {
 public:
  static inline const QString kApi = QStringLiteral("/api/details");
  static inline const QString kV2 = QStringLiteral("/v2/details");

  OrderDetailApi();
  explicit OrderDetailApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  // `request`: the AddItemRequest JSON ("staffName", "menuId", "menuItemId", "openFoodPrice",
  // "weight", "seatNumber", "ignoreGrouping", "name", "quantity", "index"); sent in the
  // store server's own add-item form.
  QCoro::Task<Order::Ptr> addItem(const Json& request) const;
  QCoro::Task<Order::Ptr> sendNew() const;  // null unless 200
  QCoro::Task<Order::Ptr> sendUnsent() const;
  QCoro::Task<Order::Ptr> sendSelected(const QList<QString>& detailIds) const;  // null unless 200
  QCoro::Task<Order::Ptr> setOrderType(const QList<QString>& detailIds) const;  // marks them "to go"
  QCoro::Task<Order::Ptr> breakLine(const QList<Json>& requests) const;          // BreakLineRequest JSON
  QCoro::Task<Order::Ptr> setVariant(qint64 variantId, const QString& detailId) const;
  QCoro::Task<Order::Ptr> setQuantity(qint64 quantity, const QString& detailId) const;
  QCoro::Task<Order::Ptr> setSpecialRequests(const QList<Json>& requests) const;  // UpdateDetailRequest JSON
  QCoro::Task<Order::Ptr> delaySend(const QList<Json>& requests) const;           // DelaySendReq JSON
  QCoro::Task<Order::Ptr> setNote(const QString& note, const QString& detailId) const;
  QCoro::Task<Order::Ptr> createOrderDetails(const QList<Json>& requests) const;  // FullDetailRequest JSON
  QCoro::Task<Order::Ptr> replaceOrderDetail(const QString& detailId, const Json& body) const;  // OrderDetailReqBody
  QCoro::Task<Order::Ptr> deleteItem(const Json& request) const;                  // DeleteItemRequest JSON
  QCoro::Task<Order::Ptr> deleteBreakLineV2(const QString& detailId) const;
  QCoro::Task<Order::Ptr> deleteItemsV2(const QList<Json>& items) const;

  // The add-item body built from an AddItemRequest JSON.
  static Json addItemBody(const Json& request);
  // "has_local": true on the landscape POS ("posMode" "pos").
  static bool hasLocal();

  static std::shared_ptr<HttpClient> classClient();

 private:
  QCoro::Task<HttpResponse> _send(HttpRequest request) const { return _client->send(std::move(request)); }

  std::shared_ptr<HttpClient> _client;
};
