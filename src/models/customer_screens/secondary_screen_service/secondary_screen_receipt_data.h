#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "models/order/order.h"
#include "utils/record.h"

// The customer screen's receipt choice page for a paid order. The order is compared by identity.
struct SecondaryScreenReceiptData {
  std::shared_ptr<Order> order;
  std::optional<QString> themeColor;
  QString terminalName;
  QString posId;
  QString serverIp;
  std::optional<QString> versionNumber;
  QString companyId;
  QString branchId;
  QString branchName;
  QString salesPrinterId;
  POS_RECORD(SecondaryScreenReceiptData)
};
