#pragma once

#include <QString>

#include "utils/record.h"


// One discount on an order.
struct DiscountDetail {
  QString type;
  QString orderNum;
  double subtotal = 0;
  double discount = 0;
  POS_RECORD(DiscountDetail)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<DiscountDetail>);
