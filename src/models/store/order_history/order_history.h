#pragma once

#include <QString>

#include <optional>

#include "utils/record.h"


// One row of a customer's past orders; the full order is fetched by `id` when it is opened.
struct OrderHistory {
  std::optional<QString> id;
  std::optional<QString> orderGroupID;
  std::optional<QString> orderGroupParent;
  std::optional<qint64> orderGroupSequenceNumber;
  std::optional<QString> orderStatus;
  std::optional<QString> orderType;
  std::optional<qint64> sequenceNumber;
  std::optional<QString> orderNumber;
  std::optional<DateTime> created;
  std::optional<DateTime> createdTimeForDisplay;
  std::optional<QString> serverName;
  std::optional<QString> customerID;
  std::optional<QString> customerName;
  std::optional<QString> customerPhone;
  std::optional<QString> customerAddress;
  std::optional<double> totalAmount;  // dollars
  std::optional<double> paidAmount;
  std::optional<QString> origin;
  std::optional<QString> originPlatform;
  std::optional<QString> tableName;
  std::optional<DateTime> timeDue;
  POS_RECORD(OrderHistory)
};
