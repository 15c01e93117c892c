#pragma once

#include <QString>

#include "utils/record.h"


// One order or dish taken out of the sales: a voided order or card order, a combined order or a
// deleted dish.
struct RetiredSummary {
  QString seq;
  QString name;
  QString name2;
  QString comment;
  double amount = 0;
  POS_RECORD(RetiredSummary)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<RetiredSummary>);
