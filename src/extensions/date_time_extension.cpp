/*
 * Derives new DateTime values and comparisons from calendar fields or from elapsed microseconds.
 * Passing isUtc() on when rebuilding from fields is what keeps a value's kind.
 */
#include "extensions/date_time_extension.h"

#include "utils/date_pattern.h"

namespace DateTimeExtension {

namespace {
constexpr qint64 kMicrosPerHour = 3600LL * 1000 * 1000;
}

QString format(const DateTime& time, const QString& pattern) { return DatePattern::format(time, pattern); }

DateTime withTime(const DateTime& time, const TimeOfDay& timeOfDay) {
  return DateTime::fromFields(time.year(), time.month(), time.day(), timeOfDay.hour, timeOfDay.minute, 0, 0, 0,
                              time.isUtc());
}

DateTime date(const DateTime& time) {
  return DateTime::fromFields(time.year(), time.month(), time.day(), 0, 0, 0, 0, 0, time.isUtc());
}

DateTime nextDay(const DateTime& time) { return time.addMicroseconds(24 * kMicrosPerHour); }

// The division drops the fraction: 23 h 59 min counts as 23 and passes, exactly 24 h does not. A
// negative difference always passes.
bool isWithinHours(const DateTime& time, const DateTime& other) {
  // Whole hours, cut toward zero.
  return other.microsSince(time) / kMicrosPerHour < 24;
}

bool isSameDay(const DateTime& time, const DateTime& other) {
  return time.year() == other.year() && time.month() == other.month() && time.day() == other.day();
}

}  // namespace DateTimeExtension
