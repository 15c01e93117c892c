#pragma once

#include <QString>
#include <optional>

#include "utils/record.h"


// A tax the store server applied to the order, to one line or to one combo entry.
struct OrderTax {
  std::optional<qint64> taxID;
  std::optional<QString> name;
  double taxRate = 0;  // percent: 8 is 8 %
  double amount = 0;
  bool inclusiveTax = false;

  // The name the tax line is shown under: the name ("Tax" without one), "*" after an inclusive tax.
  QString getName() const;

  POS_RECORD(OrderTax)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<OrderTax>);
POS_FIELD_KIND(std::optional<ReadOnlyList<OrderTax>>);
