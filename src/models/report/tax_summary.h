#pragma once

#include <QString>

#include "models/report/basic_summary.h"
#include "utils/record.h"

// Taxes collected, one row per tax.
struct TaxSummary {
  qint64 count = 0;
  double total = 0;
  ReadOnlyList<BasicSummary> details;
  POS_RECORD(TaxSummary)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(TaxSummary);
