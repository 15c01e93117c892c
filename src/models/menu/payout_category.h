#pragma once

#include "utils/record.h"


// A category that a payout is booked under (by its name).
struct PayoutCategory {
  std::optional<QString> branchId;
  std::optional<QString> companyId;
  std::optional<qint64> id;
  std::optional<bool> isDeleted;
  std::optional<QString> name;
  std::optional<bool> isSystemRequired;
  std::optional<bool> isTips;
  std::optional<bool> isParent;
  std::optional<qint64> parentId;

  // The distinct names of the categories, in the order they first occur; nameless ones are skipped.
  static QList<QString> distinctNames(const QList<PayoutCategory>& categories);

  POS_RECORD(PayoutCategory)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<PayoutCategory>);
