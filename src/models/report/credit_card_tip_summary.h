#pragma once

#include <QString>

#include "models/report/basic_summary.h"
#include "utils/record.h"

// Card tips by card type, before and after the processing fee.
struct CreditCardTipSummary {
  qint64 count = 0;
  double processingFeePercentage = 0;
  double processingFee = 0;
  double total = 0;
  double tips = 0;
  ReadOnlyList<BasicSummary> details;
  POS_RECORD(CreditCardTipSummary)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(CreditCardTipSummary);
