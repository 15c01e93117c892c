#pragma once

#include <QString>
#include <optional>

#include "utils/record.h"


// A promotion applied to the order or to one line.
struct OrderPromotionDetail {
  QString name;
  std::optional<QString> promotionType;
  std::optional<QString> promotionID;
  std::optional<QString> promotionCode;
  double amount = 0;
  std::optional<double> rate;
  std::optional<double> maxValue;
  std::optional<qint64> buyQuantity;
  std::optional<qint64> getQuantity;

  POS_RECORD(OrderPromotionDetail)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<OrderPromotionDetail>);
