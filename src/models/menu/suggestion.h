#pragma once

#include "utils/record.h"


// Quick values that the discount or surcharge dialogs offer for one tap.
struct Suggestion {
  std::optional<qint64> id2;
  std::optional<QString> branchID;
  std::optional<QString> companyID;
  std::optional<double> amt1;
  std::optional<double> amt2;
  std::optional<double> amt3;
  std::optional<double> amt4;
  std::optional<double> amt5;
  std::optional<double> perc1;
  std::optional<double> perc2;
  std::optional<double> perc3;
  std::optional<double> perc4;
  std::optional<double> perc5;
  std::optional<bool> isDiscount;

  // The amounts (amt1 … amt5) and percentages (perc1 … perc5) that are present, in order.
  QList<double> quickAmounts() const;
  QList<double> quickPercentages() const;

  POS_RECORD(Suggestion)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::optional<Suggestion>);
