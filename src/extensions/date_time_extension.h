#pragma once

#include <QString>

#include "utils/date_time.h"

// An hour and minute of the day, as time pickers give them.
struct TimeOfDay {
  int hour = 0;
  int minute = 0;
};

// Operations on a DateTime; every result keeps the value's kind (local or UTC).
namespace DateTimeExtension {

// The value in an LDML date pattern with en_US names (see DatePattern):
// "MM/dd/yyyy hh:mm a" -> "03/07/2025 02:05 PM".
QString format(const DateTime& time, const QString& pattern);

// The same date at the given hour and minute; seconds and smaller parts 0.
DateTime withTime(const DateTime& time, const TimeOfDay& timeOfDay);

// The same date at 00:00:00.000000.
DateTime date(const DateTime& time);

// Exactly 24 hours later (not the next calendar day across a daylight-saving change).
DateTime nextDay(const DateTime& time);

// True when `other` is less than 24 whole hours after `time` (or before it).
bool isWithinHours(const DateTime& time, const DateTime& other);

// Same year, month and day, each on its own clock.
bool isSameDay(const DateTime& time, const DateTime& other);

}  // namespace DateTimeExtension
