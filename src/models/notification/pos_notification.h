#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "utils/date_time.h"
#include "utils/record.h"

// A notification the store server keeps for the terminals: a new online order, a new QR
// order or a custom message. An identity record; only `isRead` changes, once the store
// server has accepted the mark-read request.
struct PosNotification {
  QString id;
  QString title;
  QString description;
  DateTime time;  // required
  bool isRead = false;
  QString notificationType;  // "ONLINE_ORDER", "QR_ORDER" or "CUSTOM"
  std::optional<QString> orderID;

  POS_IDENTITY_RECORD(PosNotification)
};
