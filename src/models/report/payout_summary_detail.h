#pragma once

#include <QString>

#include "utils/record.h"


// One pay-out.
struct PayoutSummaryDetail {
  QString staff;
  QString name;
  QString description;
  double amount = 0;
  POS_RECORD(PayoutSummaryDetail)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<PayoutSummaryDetail>);
