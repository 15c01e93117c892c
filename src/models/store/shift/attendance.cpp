#include "models/store/shift/attendance.h"

#include "extensions/date_time_extension.h"
#include "extensions/int_extension.h"
#include "utils/async/clock.h"
#include "utils/record_kit.h"

POS_IDENTITY_RECORD_FIELDS(Attendance,
  POS_FIELD(id), POS_FIELD(shiftId).alt("shiftID"), POS_FIELD(start), POS_FIELD(end),
  POS_FIELD(staffName), POS_FIELD(staffId).alt("staffID"), POS_FIELD(staffTypeId).alt("staffTypeID"),
  POS_FIELD(date), POS_FIELD(isLate), POS_FIELD(isOverTime), POS_FIELD(isLeaveEarly),
  POS_FIELD(overMins), POS_FIELD(otRequestStatus), POS_FIELD(mins))

namespace {
QString _local(const std::optional<DateTime>& time) {
  return time ? DateTimeExtension::format(time->toLocal(), QStringLiteral("MM/dd/yyyy hh:mm a")) : QString();
}
}  // namespace

QString Attendance::getClockIO() const {
  return _local(start) + QStringLiteral(" to ") + _local(end) + QStringLiteral(" (") +
         IntExtension::toDurationString(mins.value_or(0)) + QLatin1Char(')');
}

qint64 Attendance::getDuration() const {
  if (!start) return 0;
  return Clock::instance().now().microsSince(start->toLocal()) / (60LL * 1000 * 1000);
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::shared_ptr<Attendance>);
