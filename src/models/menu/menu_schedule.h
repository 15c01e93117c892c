#pragma once

#include <optional>

#include "utils/record.h"


// The weekdays in their fixed order; position 0 is monday.
enum class DayOfWeek { monday, tuesday, wednesday, thursday, friday, saturday, sunday };

// "monday" … "sunday".
QString dayOfWeekName(DayOfWeek day);
// "DayOfWeek.monday" …
QString dayOfWeekText(DayOfWeek day);
// The day with exactly that (lower-case) name.
std::optional<DayOfWeek> dayOfWeekFromName(const QString& name);

// One opening period of a day, "HH:MM" on a 24-hour clock; an end before the start runs past
// midnight.
struct TimePeriod {
  std::optional<QString> startTime;
  std::optional<QString> endTime;
  POS_RECORD(TimePeriod)
};

// The opening of a menu on one weekday.
struct MenuSchedule {
  std::optional<qint64> menuId;
  std::optional<QString> dayOfWeek;
  std::optional<ReadOnlyList<TimePeriod>> timePeriods;

  // Whether the schedule is open now (local time of the program's clock). A period is open
  // strictly after its start and strictly before its end; one that passes midnight is open
  // until the end of its own day. A schedule with an unknown day, no periods or a period that
  // is not "HH:MM" is not open at that period.
  bool isActive() const;
  bool isActiveAt(const DateTime& localNow) const;

  POS_RECORD(MenuSchedule)
};

namespace MenuScheduleExtension {
inline bool isActive(const MenuSchedule& schedule) { return schedule.isActive(); }
}  // namespace MenuScheduleExtension

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<MenuSchedule>);
POS_FIELD_KIND(std::optional<ReadOnlyList<TimePeriod>>);
