#pragma once

#include <QString>

#include <optional>

#include "models/order/order_type.h"
#include "utils/record.h"

// An order type enabled for the company; carried with the store payload and written back.
struct CompanyOrderType {
  std::optional<QString> companyID;
  std::optional<qint64> orderTypeID;
  std::optional<bool> isEnabled;
  std::optional<OrderType> orderType;
  POS_RECORD(CompanyOrderType)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<CompanyOrderType>);
