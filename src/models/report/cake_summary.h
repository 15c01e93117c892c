#pragma once

#include <QString>

#include "utils/record.h"


// One celebration-cake order.
struct CakeDetail {
  qint64 orderNum = 0;
  QString item;
  double amount = 0;
  double deposit = 0;
  POS_RECORD(CakeDetail)
};

// Celebration-cake orders, with a deposit or picked up and paid.
struct CakeSummary {
  qint64 count = 0;
  double total = 0;
  double deposit = 0;
  ReadOnlyList<CakeDetail> details;
  POS_RECORD(CakeSummary)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(CakeSummary);
POS_FIELD_KIND(ReadOnlyList<CakeDetail>);
