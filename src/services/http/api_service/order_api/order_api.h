#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "models/order/order.h"
#include "models/order/simple_order.h"
#include "models/party/party.h"
#include "models/store/order/create_order_request.h"
#include "models/store/order/order_requests.h"
#include "models/store/order/update_detail_request.h"
#include "models/store/order_history/order_history.h"
#include "models/store/payment/payment_response.h"
#include "models/store/combo_detail/add_combo_item_request.h"
#include "services/http/http_client.h"
#include "utils/date_time.h"
#include "utils/json.h"

// A discount on the whole order, chosen in a discount dialog.
struct OrderDiscountRequest {
  QString staff;  // who gives it
  QString discountName;
  QString discountType;
  double value = 0.0;
};

// The customer of the order; an absent field goes out as a bare key.
struct OrderCustomerRequest {
  std::optional<QString> customerId;
  std::optional<QString> name;
  std::optional<QString> phone;
  std::optional<QString> address;
};

// The card pre-authorisation of a bar tab: the terminal's result, the name on the tab and
// the card and transaction numbers that replace the result's when given.
struct OrderAuthRequest {
  PaymentResponse payment;
  QString customerName;
  std::optional<QString> cardNum;
  std::optional<QString> transactionNum;

  // The request that keeps a terminal's hold (or its raise) on `current`: the order's customer
  // name, else the name on the card; the card and the transaction of the hold the order holds
  // already, when it holds one (a raise keeps them).
  static OrderAuthRequest forOrder(const Order& current, PaymentResponse payment);
};

// Orders on the store server. The terminal works on the order it holds locked (createOrder
// or lockOrderById lock it, unlockOrder releases it); the operations without an order id act
// on that order, which the store server finds by the "pos_id" header. Every change answers
// with the whole updated order.
//
// Requests are given as their records and answers read into records; the wire form of each
// request is built here.
class OrderApi {
 public:
  static inline const QString kApi = QStringLiteral("/api/order");
  static inline const QString kV2 = QStringLiteral("/v2/order");

  OrderApi();  // on the class's shared client (store-server rule, HttpInterceptor)
  explicit OrderApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  // --- lifecycle and locking ------------------------------------------------

  QCoro::Task<Order::Ptr> getOrder() const;                        // null unless 200
  QCoro::Task<Order::Ptr> getOrderById(const QString& id) const;   // null unless 200
  QCoro::Task<Order::Ptr> lockOrderById(const QString& id) const;  // a 4xx raises RefusedError
  QCoro::Task<bool> unlockOrder() const;
  // The request's keys ("staff", "order_type", "guests", "terminal", "table_name",
  // "customer_id", "customer_name", "customer_phone", "customer_address", "delivery_fee") go
  // in the query in that order, nulls as bare keys.
  QCoro::Task<Order::Ptr> createOrder(const CreateOrderRequest& request) const;
  QCoro::Task<bool> holdOrder() const;
  QCoro::Task<Order::Ptr> reopenOrder() const;
  // The void call: "order_id", "void_by", "authorized_by", "void_reason" and "print" in the
  // query; true exactly on 200.
  QCoro::Task<bool> voidOrder(const DeleteOrderRequest& request, bool print) const;
  // The same call; in the kiosk it goes through a separate client without interceptor that
  // accepts 2xx only: true once answered, an error otherwise.
  QCoro::Task<bool> deleteOrder(const DeleteOrderRequest& request, bool print) const;
  // On 200 the answer read; on 204 both fields null (the order may be closed); nullopt on any
  // other status.
  QCoro::Task<std::optional<OrderInvalidResponse>> isValid() const;
  QCoro::Task<Order::Ptr> getSeqNumber() const;
  QCoro::Task<bool> incrementPrintCount(const QString& orderId) const;
  QCoro::Task<bool> tracking(const QString& trackingNumber) const;
  QCoro::Task<bool> markPickupReady(const QString& orderId) const;
  // Null unless 200, and on every failure.
  QCoro::Task<Order::Ptr> reorderByOrderId(const QString& orderId, bool remark, const QString& staff) const;
  QCoro::Task<bool> setStaff(const QString& staff) const;
  QCoro::Task<SimpleOrder> getSimpleOrder(const QString& orderId) const;

  // --- order changes --------------------------------------------------------

  QCoro::Task<Order::Ptr> setOrderType(const QString& orderType,
                                       const std::optional<QString>& tableName = std::nullopt) const;
  QCoro::Task<Order::Ptr> setTips(double tips) const;
  QCoro::Task<Order::Ptr> setDiscount(const OrderDiscountRequest& request) const;
  QCoro::Task<Order::Ptr> setComp(const QString& staff) const;
  QCoro::Task<Order::Ptr> setNote(const QString& note) const;
  QCoro::Task<Order::Ptr> setGuestNumber(qint64 guests) const;
  QCoro::Task<Order::Ptr> setTaxExempt(const std::optional<QString>& taxId) const;
  QCoro::Task<Order::Ptr> setCustomerDetails(const OrderCustomerRequest& request) const;
  QCoro::Task<Order::Ptr> setDeliveryFee(double fee) const;  // null unless 200
  // The due time cut to the minute; null unless 200 and on every failure.
  QCoro::Task<Order::Ptr> setDueTime(const DateTime& dueTime, qint64 prepMinutes) const;
  QCoro::Task<bool> updateDueTime(const DateTime& dueTime, qint64 prepMinutes) const;
  // The store's preparation minutes on 200; nullopt otherwise and on every failure.
  QCoro::Task<std::optional<qint64>> getPrepTime() const;
  // The send time of a scheduled order on 200, else nullopt.
  QCoro::Task<std::optional<DateTime>> getScheduleOrderTime(const QString& orderId) const;
  QCoro::Task<Order::Ptr> setSurcharge(const OrderSurchargeRequest& request) const;
  // Null unless 200.
  QCoro::Task<Order::Ptr> setAuth(const OrderAuthRequest& request) const;
  QCoro::Task<Order::Ptr> clearAuth() const;  // null unless 200
  QCoro::Task<Order::Ptr> setSeats() const;

  // --- line batches, each sent as one JSON array -------------------------------

  using Batch = QList<UpdateDetailRequest>;
  QCoro::Task<Order::Ptr> updatePosComps(const Batch& requests) const;
  QCoro::Task<Order::Ptr> updatePosDiscounts(const Batch& requests) const;
  QCoro::Task<Order::Ptr> updatePosSurcharges(const Batch& requests) const;
  QCoro::Task<Order::Ptr> updatePosNotes(const Batch& requests) const;
  QCoro::Task<Order::Ptr> updatePrices(const Batch& requests) const;
  QCoro::Task<Order::Ptr> updateQuantities(const Batch& requests) const;
  QCoro::Task<Order::Ptr> updateWeights(const Batch& requests) const;
  QCoro::Task<Order::Ptr> assignItemToSeat(const Batch& requests) const;
  QCoro::Task<Order::Ptr> deleteItems(const Batch& requests) const;
  // Sent as a one-element array.
  QCoro::Task<Order::Ptr> deleteComboModifierItem(const DeleteComboModifierItemRequest& request) const;

  // --- lists, splits, transfers and history ---------------------------------

  QCoro::Task<QList<SimpleOrder>> getSimpleOrders(const DateTime& start, const DateTime& end) const;
  QCoro::Task<QList<SimpleOrder>> getSimpleScheduledOrders(const DateTime& start, const DateTime& end) const;
  // The end comes before the start; both are sent as given.
  QCoro::Task<QList<Order::Ptr>> getOrdersByDate(const QString& end, const QString& start,
                                                 const std::optional<QString>& search = std::nullopt) const;
  QCoro::Task<QList<Order::Ptr>> getOrdersInParty(const QString& partyId) const;
  QCoro::Task<std::optional<Party>> getPartyByOrderId(const QString& orderId) const;
  QCoro::Task<QList<SimpleOrder>> getSplitOrders(const QString& orderId) const;
  QCoro::Task<QList<Order::Ptr>> splitCustom(const QList<double>& amounts) const;
  // One list of units per check.
  QCoro::Task<QList<Order::Ptr>> splitItems(const QList<QList<SplitItemRequest>>& checks) const;
  QCoro::Task<QList<Order::Ptr>> splitSeat() const;
  QCoro::Task<QList<Order::Ptr>> splitEvenly(qint64 splitCount) const;
  QCoro::Task<Order::Ptr> combineOrder(const QList<QString>& orderIds, const QString& staff) const;
  QCoro::Task<bool> transferItems(const OrderTransferDetailRequest& request) const;
  QCoro::Task<bool> transferBarItems(const OrderTransferDetailRequest& request) const;
  // The customer's past orders on 200; empty otherwise and on every failure.
  QCoro::Task<QList<OrderHistory>> getOrderHistoryByCustomerId(const QString& customerId) const;

  static std::shared_ptr<HttpClient> classClient();

 private:
  QCoro::Task<HttpResponse> _send(HttpRequest request) const { return _client->send(std::move(request)); }
  QCoro::Task<Order::Ptr> _batch(const QString& path, const Batch& requests) const;

  std::shared_ptr<HttpClient> _client;
};
