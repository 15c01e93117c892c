#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "models/store/request_record.h"

// Voiding an order. The void call sends these as query parameters of its own.
struct DeleteOrderRequest {
  std::optional<QString> orderId;
  std::optional<QString> voidBy;
  std::optional<QString> authorizedBy;
  std::optional<QString> voidReason;

  POS_REQUEST_RECORD(DeleteOrderRequest)
};

// A surcharge on the whole order.
struct OrderSurchargeRequest {
  QString staff;
  QString surchargeName;
  QString surchargeType;
  double value = 0.0;  // the rate

  POS_REQUEST_RECORD(OrderSurchargeRequest)
};

// Lines moved between this order and `transferOrderID` (or onto an open bar tab).
struct OrderTransferDetailRequest {
  QString transferOrderID;
  QList<QString> transferedItems;  // from this order to the other
  QList<QString> receivedItems;    // from the other order to this one

  POS_REQUEST_RECORD(OrderTransferDetailRequest)
};

// One unit of a line put on a new check, shared by `splits` checks.
struct SplitItemRequest {
  std::optional<QString> id;
  qint64 splits = 0;

  POS_REQUEST_RECORD(SplitItemRequest)
};

// The answer of the order check: the line that blocks the order and why. Both null when the
// order may go on.
struct OrderInvalidResponse {
  std::optional<QString> detailID;
  std::optional<QString> reason;

  bool hasInvalidReason() const { return reason && !reason->isEmpty(); }

  POS_REPLY_RECORD(OrderInvalidResponse)
};

// When an order's lines are due to go to the kitchen.
struct ScheduledOrderResponse {
  QString orderId;
  DateTime sendTime;

  POS_REPLY_RECORD(ScheduledOrderResponse)
};
