/*
 * Binds the schedule records, converts weekdays to and from their names, and decides whether a
 * menu is open at a given time. isActive passes the program's clock to isActiveAt, which checks
 * the weekday first and then tries each period until one contains the time.
 */
#include "models/menu/menu_schedule.h"

#include <array>

#include "utils/async/clock.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(TimePeriod, POS_FIELD(startTime), POS_FIELD(endTime))

POS_RECORD_FIELDS(MenuSchedule, POS_FIELD(menuId), POS_FIELD(dayOfWeek), POS_FIELD(timePeriods))

namespace {

// Indexed by the value of DayOfWeek, so the order must match the enum.
constexpr std::array<const char*, 7> kDayNames = {"monday", "tuesday",  "wednesday", "thursday",
                                                  "friday", "saturday", "sunday"};

constexpr qint64 kMinuteMicros = 60LL * 1000 * 1000;
constexpr qint64 kHourMicros = 60 * kMinuteMicros;

// Hours and minutes of "HH:MM" (further pieces ignored), as microseconds into the day.
std::optional<qint64> _clockMicros(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  const QStringList pieces = text->split(QLatin1Char(':'));
  if (pieces.size() < 2) return std::nullopt;
  bool okHour = false;
  bool okMinute = false;
  const int hour = pieces.at(0).toInt(&okHour);
  const int minute = pieces.at(1).toInt(&okMinute);
  // Hour 24 is accepted so that "24:00" can close a period at midnight. "09:30" gives 9 hours plus
  // 30 minutes, 34,200,000,000 microseconds.
  if (!okHour || !okMinute || hour < 0 || hour > 24 || minute < 0 || minute > 59) {
    return std::nullopt;
  }
  return hour * kHourMicros + minute * kMinuteMicros;
}

}  // namespace

QString dayOfWeekName(DayOfWeek day) {
  return QString::fromLatin1(kDayNames[static_cast<std::size_t>(day)]);
}

QString dayOfWeekText(DayOfWeek day) { return QStringLiteral("DayOfWeek.") + dayOfWeekName(day); }

std::optional<DayOfWeek> dayOfWeekFromName(const QString& name) {
  for (std::size_t i = 0; i < kDayNames.size(); ++i) {
    // The comparison is case-sensitive: "Monday" finds no day, and a schedule holding it stays
    // closed.
    if (name == QLatin1String(kDayNames[i])) return static_cast<DayOfWeek>(i);
  }
  return std::nullopt;
}

bool MenuSchedule::isActive() const {
  return isActiveAt(Clock::instance().now());
}

bool MenuSchedule::isActiveAt(const DateTime& localNow) const {
  if (!dayOfWeek || !timePeriods) return false;
  const auto day = dayOfWeekFromName(*dayOfWeek);
  if (!day) return false;
  // The periods are wall-clock times, so a UTC time has to become local before its weekday and
  // hour are read.
  const DateTime now = localNow.isUtc() ? localNow.toLocal() : localNow;
  // weekday() counts from 1 for monday while the enum counts from 0.
  if (now.weekday() != static_cast<int>(*day) + 1) return false;

  // Everything in wall-clock microseconds of today.
  const qint64 nowMicros = now.fieldMicros();
  const qint64 today = DateTime::fromFields(now.year(), now.month(), now.day()).fieldMicros();
  const qint64 endOfDay = today + 23 * kHourMicros + 59 * kMinuteMicros + 59LL * 1000 * 1000;

  for (const TimePeriod& period : *timePeriods) {
    const auto startOffset = _clockMicros(period.startTime);
    const auto endOffset = _clockMicros(period.endTime);
    // A malformed period is skipped and the remaining ones are still tried.
    if (!startOffset || !endOffset) continue;
    const qint64 start = today + *startOffset;
    const qint64 end = today + *endOffset;
    if (end < start) {
      // Past midnight: shift the period back by its end so that it closes at midnight.
      const qint64 shift = *endOffset;
      // For 22:00 to 02:00 the shift is two hours: 23:00 becomes 21:00, after the shifted start of
      // 20:00, so it is open. At 01:00 the shifted time falls on the previous day, so it is
      // closed.
      const qint64 shiftedNow = nowMicros - shift;
      const qint64 shiftedStart = start - shift;
      if (shiftedNow > shiftedStart && shiftedNow < endOfDay) return true;
    }
    // Both bounds are exclusive, so a period whose start equals its end is not open at any time.
    if (nowMicros > start && nowMicros < end) return true;
  }
  return false;
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<MenuSchedule>);
POS_FIELD_KIND_DEFINE(std::optional<ReadOnlyList<TimePeriod>>);
