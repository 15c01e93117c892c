// The order client's line batches (comps, discounts, prices, quantities, seats, deletions) and
// its lists, splits, transfers and history.
#include "services/http/api_service/order_api/order_api.h"

#include "services/http/api_service/api_result.h"
#include "utils/json.h"

using namespace ApiResult;

// --- line batches -----------------------------------------------------------

QCoro::Task<Order::Ptr> OrderApi::_batch(const QString& path, const Batch& requests) const {
  return order(_send(HttpRequest::makeJson("PATCH", kV2 + path, ApiJson::records(requests))));
}

QCoro::Task<Order::Ptr> OrderApi::updatePosComps(const Batch& r) const { return _batch("/update/comps", r); }
QCoro::Task<Order::Ptr> OrderApi::updatePosDiscounts(const Batch& r) const { return _batch("/update/discounts", r); }
QCoro::Task<Order::Ptr> OrderApi::updatePosSurcharges(const Batch& r) const { return _batch("/update/surcharges", r); }
QCoro::Task<Order::Ptr> OrderApi::updatePosNotes(const Batch& r) const { return _batch("/update/notes", r); }
QCoro::Task<Order::Ptr> OrderApi::updatePrices(const Batch& r) const { return _batch("/update/prices", r); }
QCoro::Task<Order::Ptr> OrderApi::updateQuantities(const Batch& r) const { return _batch("/update/quantities", r); }
QCoro::Task<Order::Ptr> OrderApi::updateWeights(const Batch& r) const { return _batch("/update/ptn", r); }
QCoro::Task<Order::Ptr> OrderApi::assignItemToSeat(const Batch& r) const { return _batch("/update/seats", r); }

QCoro::Task<Order::Ptr> OrderApi::deleteItems(const Batch& requests) const {
  return order(_send(HttpRequest::makeJson("DELETE", kV2 + "/delete/items", ApiJson::records(requests))));
}

QCoro::Task<Order::Ptr> OrderApi::deleteComboModifierItem(const DeleteComboModifierItemRequest& request) const {
  return order(_send(HttpRequest::makeJson("DELETE", kV2 + "/delete/items", Json::array({request.toJson()}))));
}

// --- lists, splits, transfers and history -----------------------------------

QCoro::Task<QList<SimpleOrder>> OrderApi::getSimpleOrders(const DateTime& start, const DateTime& end) const {
  return list<SimpleOrder>(
      _send(HttpRequest::make("GET", kApi + "/date", {{"start", start.toText()}, {"end", end.toText()}, {"search", ""}})));
}

QCoro::Task<QList<SimpleOrder>> OrderApi::getSimpleScheduledOrders(const DateTime& start, const DateTime& end) const {
  return list<SimpleOrder>(_send(HttpRequest::make("GET", QStringLiteral("/v3/order/scheduled"),
                                                   {{"start", start.toText()}, {"end", end.toText()}, {"search", ""}})));
}

QCoro::Task<QList<Order::Ptr>> OrderApi::getOrdersByDate(const QString& end, const QString& start,
                                                         const std::optional<QString>& search) const {
  return list<Order>(
      _send(HttpRequest::make("GET", kApi + "/date", {{"start", start}, {"end", end}, {"search", search.value_or(QString())}})));
}

QCoro::Task<QList<Order::Ptr>> OrderApi::getOrdersInParty(const QString& partyId) const {
  return list<Order>(_send(HttpRequest::make("GET", kV2 + "/orders-in-party/" + pathSegment(partyId))));
}

QCoro::Task<std::optional<Party>> OrderApi::getPartyByOrderId(const QString& orderId) const {
  return recordIf200<Party>(_send(HttpRequest::make("GET", kV2 + "/party/" + pathSegment(orderId))));
}

QCoro::Task<QList<SimpleOrder>> OrderApi::getSplitOrders(const QString& orderId) const {
  return listIf200<SimpleOrder>(_send(HttpRequest::make("GET", kV2 + "/split/" + pathSegment(orderId))));
}

QCoro::Task<QList<Order::Ptr>> OrderApi::splitCustom(const QList<double>& amounts) const {
  Json body = Json::array();
  for (double a : amounts) body.push_back(a);
  return listIf200<Order>(_send(HttpRequest::makeJson("POST", kV2 + "/split/custom", body)));
}

QCoro::Task<QList<Order::Ptr>> OrderApi::splitItems(const QList<QList<SplitItemRequest>>& checks) const {
  Json splits = Json::array();
  for (const QList<SplitItemRequest>& check : checks) splits.push_back(ApiJson::records(check));
  return listIf200<Order>(_send(HttpRequest::makeJson("POST", kV2 + "/split/item", {{"splits", splits}})));
}

QCoro::Task<QList<Order::Ptr>> OrderApi::splitSeat() const {
  return listIf200<Order>(_send(HttpRequest::make("POST", kV2 + "/split/seat")));
}

QCoro::Task<QList<Order::Ptr>> OrderApi::splitEvenly(qint64 splitCount) const {
  return listIf200<Order>(_send(HttpRequest::makeJson("POST", kV2 + "/split/evenly", {{"splitCount", splitCount}})));
}

QCoro::Task<Order::Ptr> OrderApi::combineOrder(const QList<QString>& orderIds, const QString& staff) const {
  return orderIf200(_send(HttpRequest::makeJson("POST", kV2 + "/combine",
                                {{"orderIds", ApiJson::texts(orderIds)},
                                 {"combinedBy", ApiJson::text(staff)},
                                 {"authorizedBy", ApiJson::text(staff)}})));
}

QCoro::Task<bool> OrderApi::transferItems(const OrderTransferDetailRequest& request) const {
  return flag(_send(HttpRequest::makeJson("POST", kV2 + "/transfer-items", request.toJson())));
}

QCoro::Task<bool> OrderApi::transferBarItems(const OrderTransferDetailRequest& request) const {
  return flag(_send(HttpRequest::makeJson("POST", kV2 + "/bar-tab-transfer-items", request.toJson())));
}

QCoro::Task<QList<OrderHistory>> OrderApi::getOrderHistoryByCustomerId(const QString& customerId) const {
  return caught(listIf200<OrderHistory>(_send(HttpRequest::make("GET", kApi + "/customer", {{"customer_id", customerId}}))),
                QList<OrderHistory>());
}
