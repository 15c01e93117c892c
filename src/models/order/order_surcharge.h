#pragma once

#include <QString>
#include <optional>

#include "utils/record.h"


// A surcharge on the order or on one line.
struct OrderSurcharge {
  std::optional<QString> surchargeID;
  std::optional<QString> surchargeBy;
  QString name;
  std::optional<double> rate;  // a fraction
  double amount = 0;
  std::optional<QString> surchargeType;
  // Present and not empty on a card surcharge.
  std::optional<QString> creditCardSurchargeIdentifier;

  POS_RECORD(OrderSurcharge)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<OrderSurcharge>);
