#include "models/store/shift/shift.h"

#include "extensions/date_time_extension.h"
#include "extensions/int_extension.h"
#include "utils/record_kit.h"

namespace clockin {

POS_IDENTITY_RECORD_FIELDS(Shift,
  POS_FIELD(id), POS_FIELD(start), POS_FIELD(end), POS_FIELD(staffId).alt("staffID"),
  POS_FIELD(staffTypeId).alt("staffTypeID"), POS_FIELD(shiftTypeID), POS_FIELD(lunchBreak),
  POS_FIELD(duration))

namespace {
// A missing time shows as nothing.
QString _format(const std::optional<DateTime>& time, const char* pattern) {
  return time ? DateTimeExtension::format(*time, QString::fromLatin1(pattern)) : QString();
}
}  // namespace

QString Shift::getActiveShift() const {
  return _format(start, "MM/dd/yyyy hh:mm a") + QStringLiteral(" to ") + _format(end, "MM/dd/yyyy hh:mm a") +
         QStringLiteral(" (") + IntExtension::toDurationString(duration.value_or(0)) + QLatin1Char(')');
}

QString Shift::getShiftRange() const {
  return _format(start, "h:mm a") + QStringLiteral(" - ") + _format(end, "h:mm a");
}

}  // namespace clockin

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::shared_ptr<clockin::Shift>);
