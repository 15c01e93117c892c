#pragma once

#include <QString>
#include <optional>

#include "utils/date_time.h"
#include "utils/record.h"

// Rules of the clock-in and clock-out page.
struct AttendanceSetting {
  std::optional<QString> id;
  std::optional<bool> clockInWithoutShift;  // none or false: a shift is needed to clock in
  std::optional<bool> printReportAtClockOut;
  std::optional<bool> autoClockOut;          // carried only
  std::optional<DateTime> autoClockOutTime;  // carried only
  std::optional<qint64> gracePeriod;         // carried only
  std::optional<qint64> threshold;           // minutes after a shift's end

  // The end of a shift moved by `threshold` minutes (none counts as 0): a clock-out before it
  // is early, one after it calls for an overtime request.
  DateTime shiftEndWithThreshold(const DateTime& shiftEnd) const;

  POS_RECORD(AttendanceSetting)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::optional<AttendanceSetting>);
