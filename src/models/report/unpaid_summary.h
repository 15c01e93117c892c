#pragma once

#include <QString>

#include "utils/record.h"


// One unpaid order.
struct UnpaidSummaryDetail {
  QString seq;
  QString name;
  double total = 0;
  double unpaid = 0;
  POS_RECORD(UnpaidSummaryDetail)
};

// The orders left unpaid.
struct UnpaidSummary {
  double total = 0;
  double unpaid = 0;
  ReadOnlyList<UnpaidSummaryDetail> details;
  POS_RECORD(UnpaidSummary)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<UnpaidSummaryDetail>);
POS_FIELD_KIND(UnpaidSummary);
