#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "models/order/order.h"
#include "utils/record.h"

// One tip choice on the customer screen's card payment page.
struct PaymentDataTipSelection {
  std::optional<double> percentage;  // shown as a whole number and "%"
  std::optional<double> amount;      // dollars
  std::optional<qint64> index;
  bool isDefaultTip = false;
  POS_RECORD(PaymentDataTipSelection)
};

// The customer screen's card payment page: the order, the tip choices and what the screen
// needs to run the card payment itself. The order is compared by identity.
struct SecondaryScreenPaymentData {
  std::shared_ptr<Order> order;
  std::optional<double> ccSurcharge;  // dollars
  std::optional<QString> themeColor;
  ReadOnlyList<PaymentDataTipSelection> tipsSetting;
  QString terminalName;
  QString posId;
  QString serverIp;
  std::optional<QString> versionNumber;
  QString companyId;
  QString branchId;
  QString terminalType;
  QString terminalIp;
  std::optional<QString> hardwareSerialNumber;
  bool requiredSignature = false;
  bool requireCCSurcharge = false;  // false: the card transaction carries no surcharge
  qint64 staffId = 0;
  POS_RECORD(SecondaryScreenPaymentData)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<PaymentDataTipSelection>);
