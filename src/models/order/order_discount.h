#pragma once

#include <QString>
#include <optional>

#include "utils/record.h"


// A discount on the order or on one line. Categories the order operations look for are
// "cash_discount" and "member_price_discount".
struct OrderDiscount {
  std::optional<QString> id;
  std::optional<qint64> discountID;
  std::optional<QString> discountCategory;
  std::optional<double> maxDiscount;
  double amount = 0;
  std::optional<QString> discountBy;
  QString name;
  std::optional<double> rate;  // a fraction: 0.1 is 10 %
  std::optional<QString> discountType;
  std::optional<double> rateModifier;

  // A line made of a name and an amount alone (the member-price saving shown among discounts).
  static OrderDiscount named(const QString& name, double amount);

  POS_RECORD(OrderDiscount)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<OrderDiscount>);
