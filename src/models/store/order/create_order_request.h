#pragma once

#include <QString>
#include <optional>

#include "models/store/request_record.h"

// A new order, sent as the query parameters of the order creation under snake_case keys.
// `staff` may be set after construction, just before sending.
struct CreateOrderRequest {
  std::optional<QString> staff;
  QString orderType;
  qint64 guests = 1;
  std::optional<QString> terminal;
  std::optional<QString> tableName;
  std::optional<QString> customerId;
  std::optional<QString> customerName;
  std::optional<QString> customerPhone;
  std::optional<QString> customerAddress;
  double deliveryFee = 0.0;

  QString toString() const;
  POS_REQUEST_RECORD(CreateOrderRequest)
};
