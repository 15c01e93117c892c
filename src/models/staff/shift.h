#pragma once

#include <QString>

#include <optional>

#include "utils/record.h"


// Scheduled shifts as the store payload carries them (not the clock-in reply's shift).
namespace schedule {

struct Shift {
  std::optional<QString> id;
  std::optional<DateTime> start;
  std::optional<DateTime> end;
  std::optional<QString> title;
  std::optional<QString> color;
  std::optional<bool> allDay;
  std::optional<bool> customValue;
  std::optional<qint64> staffTypeID;
  std::optional<qint64> staffID;
  std::optional<QString> branchID;
  std::optional<QString> shiftTypeID;
  POS_RECORD(Shift)
};

}  // namespace schedule

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<schedule::Shift>);
