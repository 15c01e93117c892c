#pragma once

#include <QCoro/QCoroTask>
#include <QList>

#include "models/vesk/order/order_requests.h"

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
};
