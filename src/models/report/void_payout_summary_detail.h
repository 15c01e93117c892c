#pragma once

#include <QString>

#include "utils/record.h"


// One voided pay-out. Its amount key is "Amount", with a capital A.
struct VoidPayoutSummaryDetail {
  QString staff;
  QString category;
  QString deletedBy;
  double Amount = 0;
  POS_RECORD(VoidPayoutSummaryDetail)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<VoidPayoutSummaryDetail>);
