#pragma once

#include <QString>

#include "utils/record.h"


// One line of the tips-and-charges table.
struct TipsSummaryDetail {
  QString name;
  double deliveryFee = 0;
  double tips = 0;
  double serviceCharge = 0;
  double total = 0;
  POS_RECORD(TipsSummaryDetail)
};

// Tips, service charges and delivery fees with the sales they came with.
struct TipsSummary {
  double deliveryFee = 0;
  double tips = 0;
  double serviceCharge = 0;
  double total = 0;
  ReadOnlyList<TipsSummaryDetail> details;
  POS_RECORD(TipsSummary)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<TipsSummaryDetail>);
POS_FIELD_KIND(TipsSummary);
