#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>

#include "models/order/order.h"
#include "models/store/delay_send/delay_send_req.h"
#include "models/store/order/update_detail_request.h"
#include "models/store/order_detail/add_item_request.h"
#include "models/store/order_detail/break_line_request.h"
#include "models/store/order_detail/delete_item_request.h"
#include "models/store/order_detail/full_detail_request.h"
#include "models/store/order_detail/order_detail_req_body.h"
#include "services/http/http_client.h"
#include "utils/json.h"

// The lines of the order this terminal holds locked: adding items, changing lines, break
// lines, whole-line creation and replacement, deletion, delays and sending to the kitchen.
// Its class client accepts 2xx only: any other status is a failure (alert, then an error).
// Every operation answers with the whole updated order.
//
// Requests are given as their records; the wire form of each is built here.
class OrderDetailApi {
 public:
  static inline const QString kApi = QStringLiteral("/api/details");
  static inline const QString kV2 = QStringLiteral("/v2/details");

  OrderDetailApi();
  explicit OrderDetailApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  // A note on one line.
  struct LineNote {
    QString detailId;
    QString note;
  };

  // Sent in the store server's own add-item form (see addItemBody).
  QCoro::Task<Order::Ptr> addItem(const AddItemRequest& request) const;
  QCoro::Task<Order::Ptr> sendNew() const;  // null unless 200
  QCoro::Task<Order::Ptr> sendUnsent() const;
  QCoro::Task<Order::Ptr> sendSelected(const QList<QString>& detailIds) const;  // null unless 200
  QCoro::Task<Order::Ptr> setOrderType(const QList<QString>& detailIds) const;  // marks them "to go"
  QCoro::Task<Order::Ptr> breakLine(const QList<BreakLineRequest>& requests) const;
  QCoro::Task<Order::Ptr> setVariant(qint64 variantId, const QString& detailId) const;
  QCoro::Task<Order::Ptr> setQuantity(qint64 quantity, const QString& detailId) const;
  QCoro::Task<Order::Ptr> setSpecialRequests(const QList<UpdateDetailRequest>& requests) const;
  QCoro::Task<Order::Ptr> delaySend(const QList<DelaySendReq>& requests) const;
  QCoro::Task<Order::Ptr> setNote(const LineNote& request) const;
  QCoro::Task<Order::Ptr> createOrderDetails(const QList<FullDetailRequest>& requests) const;
  QCoro::Task<Order::Ptr> replaceOrderDetail(const QString& detailId, const OrderDetailReqBody& body) const;
  QCoro::Task<Order::Ptr> deleteItem(const DeleteItemRequest& request) const;
  QCoro::Task<Order::Ptr> deleteBreakLineV2(const QString& detailId) const;
  QCoro::Task<Order::Ptr> deleteItemsV2(const QList<DeleteLineRequest>& items) const;

  // The add-item body: "staff", "menuId", "itemId", "priceOverride" (0.0 when absent),
  // "weight" (0.0 when absent), "seat", "ignoreGroupProductSetting" (null when absent),
  // "name", "quantity", "index".
  static Json addItemBody(const AddItemRequest& request);
  // "has_local": true on the landscape POS ("posMode" "pos").
  static bool hasLocal();

  static std::shared_ptr<HttpClient> classClient();

 private:
  QCoro::Task<HttpResponse> _send(HttpRequest request) const { return _client->send(std::move(request)); }

  std::shared_ptr<HttpClient> _client;
};
