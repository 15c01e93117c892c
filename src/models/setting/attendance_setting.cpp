/*
 * Field table of the attendance rules and the shift end moved by the threshold.
 */
#include "models/setting/attendance_setting.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(AttendanceSetting, POS_FIELD(id), POS_FIELD(clockInWithoutShift),
                  POS_FIELD(printReportAtClockOut), POS_FIELD(autoClockOut),
                  POS_FIELD(autoClockOutTime), POS_FIELD(gracePeriod), POS_FIELD(threshold))

DateTime AttendanceSetting::shiftEndWithThreshold(const DateTime& shiftEnd) const {
  // Minutes become seconds: a threshold of 15 adds 900, so a shift ending at 17:00 gives 17:15.
  return shiftEnd.addSeconds(threshold.value_or(0) * 60);
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::optional<AttendanceSetting>);
