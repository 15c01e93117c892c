#pragma once

#include <QCoro/QCoroTask>
#include <QList>

#include "models/order/simple_order.h"
#include "models/store/order/order_requests.h"
#include "utils/date_time.h"

// Splits the check of the order this terminal holds locked. No state; each call makes its own
// OrderApi. Each operation answers true when the store server gave back at least one
// resulting order, false for an empty list (which is also what a refused split gives).
class SplitOrderService {
 public:
  // One check per amount, in the order given.
  static QCoro::Task<bool> custom(QList<double> amounts);
  // One list of line moves per check.
  static QCoro::Task<bool> itemSplit(QList<QList<SplitItemRequest>> checks);
  // One check per seat.
  static QCoro::Task<bool> seatSplit();
  static QCoro::Task<bool> evenlySplit(qint64 splitCount);

  // The checks of a split group (the group id, or the id of an order that has no group), as the
  // store server lists them; an empty list when it does not answer with them.
  static QCoro::Task<QList<SimpleOrder>> getSplitOrders(QString groupId);
  // The order's own entry as a check of one (also for an order never split); a failed answer
  // fails the call.
  static QCoro::Task<SimpleOrder> getSimpleOrder(QString orderId);
  // When the store server is to send the order to the kitchen by itself; none for an order that
  // is not scheduled for later.
  static QCoro::Task<std::optional<DateTime>> getScheduleOrderTime(QString orderId);
};
