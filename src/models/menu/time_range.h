#pragma once

#include "utils/record.h"


// One of the store's named time slots (lunch, dinner shift); only the hour and minute of
// `start` and `end` count.
struct TimeRange {
  std::optional<qint64> id;
  std::optional<qint64> parentId;
  std::optional<bool> isParent;
  std::optional<QString> branchId;
  std::optional<QString> companyId;
  std::optional<QString> name;
  std::optional<DateTime> start;
  std::optional<DateTime> end;
  std::optional<qint64> orderIndex;
  POS_RECORD(TimeRange)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<TimeRange>);
