#pragma once

#include "utils/record.h"


// What the discount and surcharge dialogs hand back: "percent" with a fraction of the base
// (0.1 for 10 %) or "amount" with dollars, and the label the order shows.
struct DiscountSurcharge {
  QString type;
  std::optional<double> rate;
  QString name;

  // Names starting "Employee Discount" need the employee-discount right.
  bool isEmployeeDiscount() const { return name.startsWith(QStringLiteral("Employee Discount")); }

  POS_RECORD(DiscountSurcharge)
};
