#pragma once

#include <QString>

#include "utils/record.h"


// Taxable and non-taxable items.
struct TaxInfo {
  qint64 taxableCount = 0;
  double taxableAmount = 0;
  qint64 nonTaxableCount = 0;
  double nonTaxableAmount = 0;
  POS_RECORD(TaxInfo)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(TaxInfo);
