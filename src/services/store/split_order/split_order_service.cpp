/*
 * Passes each split and each read to the order API. The split calls reduce the returned orders to
 * one flag, so a caller that needs the resulting checks reads them afterwards with getSplitOrders.
 */
#include "services/store/split_order/split_order_service.h"

#include "services/http/api_service/order_api/order_api.h"

QCoro::Task<bool> SplitOrderService::custom(QList<double> amounts) {
  const QList<Order::Ptr> orders = co_await OrderApi().splitCustom(amounts);
  // The flag says only that some order came back, not how many: three amounts answered by a single
  // order still give true.
  co_return !orders.isEmpty();
}

QCoro::Task<bool> SplitOrderService::itemSplit(QList<QList<SplitItemRequest>> checks) {
  const QList<Order::Ptr> orders = co_await OrderApi().splitItems(checks);
  co_return !orders.isEmpty();
}

QCoro::Task<bool> SplitOrderService::seatSplit() {
  const QList<Order::Ptr> orders = co_await OrderApi().splitSeat();
  co_return !orders.isEmpty();
}

QCoro::Task<bool> SplitOrderService::evenlySplit(qint64 splitCount) {
  const QList<Order::Ptr> orders = co_await OrderApi().splitEvenly(splitCount);
  co_return !orders.isEmpty();
}

QCoro::Task<QList<SimpleOrder>> SplitOrderService::getSplitOrders(QString groupId) {
  co_return co_await OrderApi().getSplitOrders(groupId);
}

QCoro::Task<SimpleOrder> SplitOrderService::getSimpleOrder(QString orderId) {
  co_return co_await OrderApi().getSimpleOrder(orderId);
}

QCoro::Task<std::optional<DateTime>> SplitOrderService::getScheduleOrderTime(QString orderId) {
  co_return co_await OrderApi().getScheduleOrderTime(orderId);
}
