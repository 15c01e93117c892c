/*
 * Checks when a schedule counts as open, first against explicit times and then against the program
 * clock, which a fake clock replaces for the length of one test. Menus build on that answer: being
 * offered depends on their flags and, if they use schedules, on one being open at the clock's
 * current time.
 */
#include <gtest/gtest.h>

#include "models/menu/menu.h"
#include "models/menu/menu_schedule.h"
#include "utils/async/fake_clock.h"

namespace {

MenuSchedule schedule(const char* day, const char* start, const char* end) {
  return MenuSchedule{.dayOfWeek = QString::fromLatin1(day),
                      .timePeriods = ReadOnlyList<TimePeriod>{TimePeriod{.startTime = start, .endTime = end}}};
}

// 2024-05-06 is a Monday.
DateTime at(int day, int hour, int minute, int second = 0, int ms = 0) {
  // Year and month are fixed, so the day number picks the weekday: 6 is Monday, 7 Tuesday, 10
  // Friday and 11 Saturday.
  return DateTime::fromFields(2024, 5, day, hour, minute, second, ms);
}

TEST(MenuSchedule, PeriodsAreOpenStrictlyBetweenStartAndEnd) {
  struct Case {
    const char* day;
    const char* start;
    const char* end;
    DateTime now;
    bool active;
  };
  // Both ends are exclusive: 11:00:00.000 is closed and 11:00:00.500 is open. An end of "00:00"
  // closes at 23:59:59, while a period ending "02:00" is still open at 23:59:59.900. The hours
  // after midnight need a period of their own on the next day, as the "saturday" row from "00:00"
  // shows.
  const Case cases[] = {
      {"monday", "11:00", "14:30", at(6, 11, 0, 0, 500), true},
      {"monday", "11:00", "14:30", at(6, 14, 29, 59), true},
      {"monday", "11:00", "14:30", at(6, 11, 0), false},
      {"monday", "11:00", "14:30", at(6, 14, 30), false},
      {"monday", "11:00", "14:30", at(7, 12, 0), false},  // Tuesday
      {"Monday", "11:00", "14:30", at(6, 12, 0), false},  // not a day name
      // Past midnight: open from the start to the end of its own day only.
      {"friday", "22:00", "02:00", at(10, 22, 0, 1), true},
      {"friday", "22:00", "02:00", at(10, 23, 59, 59, 900), true},
      {"friday", "22:00", "02:00", at(10, 1, 0), false},
      {"friday", "22:00", "02:00", at(11, 1, 0), false},
      {"saturday", "22:00", "02:00", at(11, 1, 0), false},
      {"saturday", "00:00", "02:00", at(11, 1, 0), true},
      {"monday", "22:00", "00:00", at(6, 22, 0, 1), true},
      {"monday", "22:00", "00:00", at(6, 23, 59, 58), true},
      {"monday", "22:00", "00:00", at(6, 23, 59, 59), false},
      // Not "HH:MM": never open.
      {"monday", "eleven", "14:30", at(6, 12, 0), false},
      {"monday", "11", "14:30", at(6, 12, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    EXPECT_EQ(schedule(c.day, c.start, c.end).isActiveAt(c.now), c.active)
        << c.day << " " << c.start << "-" << c.end << " at " << c.now.toText().toStdString();
  }
}

TEST(MenuSchedule, AnyPeriodOpensTheScheduleAndNoPeriodsNever) {
  const MenuSchedule twoShifts{
      .dayOfWeek = "monday",
      .timePeriods = ReadOnlyList<TimePeriod>{TimePeriod{.startTime = "07:00", .endTime = "10:00"},
                                              TimePeriod{.startTime = "17:00", .endTime = "21:00"}}};
  EXPECT_TRUE(twoShifts.isActiveAt(at(6, 18, 0)));
  EXPECT_FALSE(twoShifts.isActiveAt(at(6, 12, 0)));
  // An explicitly empty period list and one left unset give the same answer, closed.
  EXPECT_FALSE((MenuSchedule{.dayOfWeek = "monday", .timePeriods = ReadOnlyList<TimePeriod>{}}).isActiveAt(at(6, 12, 0)));
  EXPECT_FALSE((MenuSchedule{.dayOfWeek = "monday"}).isActiveAt(at(6, 12, 0)));
}

TEST(MenuSchedule, ReadsTheProgramClock) {
  // The clock is constructed from microseconds but advanced in milliseconds, so 3 * 60 * 60 * 1000
  // below is three hours.
  FakeClock clock(DateTime::fromFields(2024, 5, 6, 12, 0).epochMicros());  // Monday noon, local
  ScopedClock installed(clock);
  const MenuSchedule lunch = schedule("monday", "11:00", "14:30");
  EXPECT_TRUE(lunch.isActive());
  EXPECT_TRUE(MenuScheduleExtension::isActive(lunch));
  clock.advance(3 * 60 * 60 * 1000);  // 15:00
  EXPECT_FALSE(lunch.isActive());

  Menu menu{.localVisible = true, .active = true, .isForSelfOrder = true, .isUsingSchedule = true};
  EXPECT_FALSE(menu.isOfferedOnPos());  // a schedule menu without schedules is never offered
  EXPECT_FALSE(menu.isOfferedForSelfOrder());
  // The fake clock still stands at 15:00, inside 14:00 to 16:00, so adding this schedule is enough
  // to open the menu.
  menu.schedules = {schedule("monday", "14:00", "16:00")};
  EXPECT_TRUE(menu.isOfferedOnPos());
  EXPECT_TRUE(menu.isOfferedForSelfOrder());
  menu.isForSelfOrder = false;
  EXPECT_FALSE(menu.isOfferedForSelfOrder());
  // With the flag off, schedules are not consulted and an empty list no longer closes the menu.
  menu.isUsingSchedule = false;
  menu.schedules.clear();
  EXPECT_TRUE(menu.isOfferedOnPos());
}

TEST(MenuSchedule, DayNames) {
  EXPECT_EQ(dayOfWeekFromName("sunday"), DayOfWeek::sunday);
  // Day names match by exact case, which is why a schedule for "Monday" never opens.
  EXPECT_FALSE(dayOfWeekFromName("Sunday").has_value());
  EXPECT_EQ(dayOfWeekName(DayOfWeek::monday), "monday");
}

}  // namespace
