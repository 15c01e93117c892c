#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "models/general/order/order.h"
#include "models/general/order/simple_order.h"
#include "models/general/party/party.h"
#include "services/http/http_client.h"
#include "utils/date_time.h"
#include "utils/json.h"

// Orders on the store server. The terminal works on the order it holds locked (createOrder
// or lockOrderById lock it, unlockOrder releases it); the operations without an order id act
// on that order, which the store server finds by the "pos_id" header. Every change answers
// with the whole updated order.
//
// Request records travel as their JSON form (the keys their writers give); the records of the
// store server's messages arrive as JSON too.
class OrderApi {
 public:
  static inline const QString kApi = QStringLiteral("/api/order");
  static inline const QString kV2 = QStringLiteral("/v2/order");

  OrderApi();  // on the class's shared client (store-server rule, HttpInterceptor)
  explicit OrderApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  // --- lifecycle and locking ------------------------------------------------

  QCoro::Task<Order::Ptr> getOrder() const;                        // null unless 200
  QCoro::Task<Order::Ptr> getOrderById(const QString& id) const;   // null unless 200
  QCoro::Task<Order::Ptr> lockOrderById(const QString& id) const;  // any status
  QCoro::Task<bool> unlockOrder() const;
  // `request`: the CreateOrderRequest JSON ("staff", "order_type", "guests", "terminal",
  // "table_name", "customer_id", "customer_name", "customer_phone", "customer_address",
  // "delivery_fee"); its keys go in the query in that order, nulls as bare keys.
  QCoro::Task<Order::Ptr> createOrder(const Json& request) const;
  QCoro::Task<bool> holdOrder() const;
  QCoro::Task<Order::Ptr> reopenOrder() const;
  QCoro::Task<bool> voidOrder(const QString& authorizedBy, const QString& orderId, bool print,
                              const QString& voidBy, const QString& reason) const;
  // `request`: the DeleteOrderRequest JSON ("orderId", "voidBy", "authorizedBy", "voidReason").
  // In the kiosk it goes through a separate client without interceptor that accepts 2xx only:
  // true once answered, an error otherwise.
  QCoro::Task<bool> deleteOrder(const Json& request, bool print) const;
  // On 200 the OrderInvalidResponse JSON {"detailID", "reason"}; on 204 both null (the order
  // may be closed); nullopt on any other status.
  QCoro::Task<std::optional<Json>> isValid() const;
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
  QCoro::Task<Order::Ptr> setDiscount(const QString& staff, const QString& discountName,
                                      const QString& discountType, double value) const;
  QCoro::Task<Order::Ptr> setComp(const QString& staff) const;
  QCoro::Task<Order::Ptr> setNote(const QString& note) const;
  QCoro::Task<Order::Ptr> setGuestNumber(qint64 guests) const;
  QCoro::Task<Order::Ptr> setTaxExempt(const std::optional<QString>& taxId) const;
  QCoro::Task<Order::Ptr> setCustomerDetails(const std::optional<QString>& customerId,
                                             const std::optional<QString>& name,
                                             const std::optional<QString>& phone,
                                             const std::optional<QString>& address) const;
  QCoro::Task<Order::Ptr> setDeliveryFee(double fee) const;  // null unless 200
  // The due time cut to the minute; null unless 200 and on every failure.
  QCoro::Task<Order::Ptr> setDueTime(const DateTime& dueTime, qint64 prepMinutes) const;
  QCoro::Task<bool> updateDueTime(const DateTime& dueTime, qint64 prepMinutes) const;
  // The store's preparation minutes on 200; nullopt otherwise and on every failure.
  QCoro::Task<std::optional<qint64>> getPrepTime() const;
  // The send time of a scheduled order on 200, else nullopt.
  QCoro::Task<std::optional<DateTime>> getScheduleOrderTime(const QString& orderId) const;
  QCoro::Task<Order::Ptr> setSurcharge(const QString& staff, const QString& surchargeName,
                                       const QString& surchargeType, double value) const;
  // `paymentResponse`: the PaymentResponse JSON of the card pre-authorisation. The card and
  // transaction numbers given replace the response's. Null unless 200.
  QCoro::Task<Order::Ptr> setAuth(const Json& paymentResponse, const QString& customerName,
                                  const std::optional<QString>& cardNum = std::nullopt,
                                  const std::optional<QString>& transactionNum = std::nullopt) const;
  QCoro::Task<Order::Ptr> clearAuth() const;  // null unless 200
  QCoro::Task<Order::Ptr> setSeats() const;

  // --- line batches (UpdateDetailRequest JSON objects) ------------------------

  QCoro::Task<Order::Ptr> updatePosComps(const QList<Json>& requests) const;
  QCoro::Task<Order::Ptr> updatePosDiscounts(const QList<Json>& requests) const;
  QCoro::Task<Order::Ptr> updatePosSurcharges(const QList<Json>& requests) const;
  QCoro::Task<Order::Ptr> updatePosNotes(const QList<Json>& requests) const;
  QCoro::Task<Order::Ptr> updatePrices(const QList<Json>& requests) const;
  QCoro::Task<Order::Ptr> updateQuantities(const QList<Json>& requests) const;
  QCoro::Task<Order::Ptr> updateWeights(const QList<Json>& requests) const;
  QCoro::Task<Order::Ptr> assignItemToSeat(const QList<Json>& requests) const;
  QCoro::Task<Order::Ptr> deleteItems(const QList<Json>& requests) const;
  // `request`: the DeleteComboModifierItemRequest JSON, sent as a one-element array.
  QCoro::Task<Order::Ptr> deleteComboModifierItem(const Json& request) const;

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
  // One list of SplitItemRequest JSON objects ({"id", "splits"}) per check.
  QCoro::Task<QList<Order::Ptr>> splitItems(const QList<QList<Json>>& checks) const;
  QCoro::Task<QList<Order::Ptr>> splitSeat() const;
  QCoro::Task<QList<Order::Ptr>> splitEvenly(qint64 splitCount) const;
  QCoro::Task<Order::Ptr> combineOrder(const QList<QString>& orderIds, const QString& staff) const;
  // `request`: the OrderTransferDetailRequest JSON.
  QCoro::Task<bool> transferItems(const Json& request) const;
  QCoro::Task<bool> transferBarItems(const Json& request) const;
  // OrderHistory JSON objects on 200; empty otherwise and on every failure.
  QCoro::Task<QList<Json>> getOrderHistoryByCustomerId(const QString& customerId) const;

  static std::shared_ptr<HttpClient> classClient();

 private:
  QCoro::Task<HttpResponse> _send(HttpRequest request) const { return _client->send(std::move(request)); }
  QCoro::Task<Order::Ptr> _batch(const QString& path, const QList<Json>& requests) const;

  std::shared_ptr<HttpClient> _client;
};
