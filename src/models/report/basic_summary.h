#pragma once

#include <QString>

#include "utils/record.h"


// A labelled row: one tax, one surcharge type or one card type.
struct BasicSummary {
  QString name;
  qint64 count = 0;
  double amount = 0;
  POS_RECORD(BasicSummary)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<BasicSummary>);
