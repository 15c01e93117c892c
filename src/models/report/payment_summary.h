#pragma once

#include <QString>

#include "models/report/basic_summary.h"
#include "utils/record.h"

// The surcharge summary, one row per surcharge type.
struct PaymentSummary {
  QString name;
  qint64 count = 0;
  double total = 0;
  qint64 voidedCount = 0;
  double voidedTotal = 0;
  ReadOnlyList<BasicSummary> details;
  POS_RECORD(PaymentSummary)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(PaymentSummary);
