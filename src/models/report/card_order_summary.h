#pragma once

#include <QString>

#include "utils/record.h"


// One breakdown row of a card-order summary.
struct TotalSummary {
  QString name;
  qint64 count = 0;
  double total = 0;
  POS_RECORD(TotalSummary)
};

// Sales of one kind of prepaid card order: gift cards, certificates or membership reloads.
struct CardOrderSummary {
  QString name;
  qint64 count = 0;
  double total = 0;
  qint64 voidedCount = 0;
  double voidedTotal = 0;
  ReadOnlyList<TotalSummary> details;
  POS_RECORD(CardOrderSummary)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(CardOrderSummary);
POS_FIELD_KIND(ReadOnlyList<TotalSummary>);
