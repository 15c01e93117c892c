#include "extensions/date_time_extension.h"

#include <gtest/gtest.h>

#include "utils/date_pattern.h"

namespace {

constexpr qint64 kHour = 3600LL * 1000 * 1000;

// Field-built values format the same under every process time zone.
TEST(DateTimeExtension, FormatPatternsOfTheCode) {
  const DateTime afternoon = DateTime::fromFields(2025, 3, 7, 14, 5, 9, 42);
  const DateTime morning = DateTime::fromFields(2024, 11, 3, 0, 30, 0, 0, 0, true);
  const struct {
    DateTime value;
    const char* pattern;
    const char* text;
  } cases[] = {
      {afternoon, "MM/dd/yyyy hh:mm a", "03/07/2025 02:05 PM"},
      {afternoon, "M/d/yy hh:mm a", "3/7/25 02:05 PM"},
      {afternoon, "h:mm a", "2:05 PM"},
      {afternoon, "MMM dd, yyyy", "Mar 07, 2025"},
      {afternoon, "EEEE, MMMM d", "Friday, March 7"},
      {afternoon, "EEE E EEEEE MMMMM", "Fri Fri F M"},
      {afternoon, "HH:mm:ss.SSS", "14:05:09.042"},
      {afternoon, "s S SS", "9 0 04"},
      {afternoon, "yyyy-MM-dd'T'HH:mm", "2025-03-07T14:05"},
      {afternoon, "'o''clock' h 'at' ''", "o'clock 2 at '"},
      {afternoon, "y", "2025"},
      {morning, "h:mm a", "12:30 AM"},
      {morning, "H:mm k K", "0:30 24 0"},
      {morning, "MM/dd/yyyy hh:mm a", "11/03/2024 12:30 AM"},
      {DateTime::fromFields(2009, 1, 4, 12), "yy EEE hh a", "09 Sun 12 PM"},
      {DateTime::fromFields(2025, 3, 7, 14, 5, 9, 42, 7), "SSSSSSS", "0420070"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DateTimeExtension::format(c.value, c.pattern), QString::fromUtf8(c.text)) << c.pattern;
}

TEST(DateTimeExtension, WithTimeAndDateKeepTheKind) {
  for (bool utc : {false, true}) {
    const DateTime t = DateTime::fromFields(2025, 6, 30, 23, 59, 58, 999, 999, utc);
    const DateTime at = DateTimeExtension::withTime(t, TimeOfDay{9, 15});
    EXPECT_EQ(at, DateTime::fromFields(2025, 6, 30, 9, 15, 0, 0, 0, utc));
    EXPECT_EQ(at.isUtc(), utc);
    const DateTime midnight = DateTimeExtension::date(t);
    EXPECT_EQ(midnight, DateTime::fromFields(2025, 6, 30, 0, 0, 0, 0, 0, utc));
    EXPECT_EQ(midnight.isUtc(), utc);
  }
}

TEST(DateTimeExtension, NextDayAddsExactlyTwentyFourHours) {
  // Noon before the 2025 spring-forward change in New York and before the autumn one.
  for (const DateTime& t : {DateTime::fromFields(2025, 3, 8, 12), DateTime::fromFields(2025, 11, 1, 12),
                            DateTime::fromFields(2025, 3, 8, 12, 0, 0, 0, 0, true)}) {
    const DateTime next = DateTimeExtension::nextDay(t);
    EXPECT_EQ(next.microsSince(t), 24 * kHour);
    EXPECT_EQ(next.isUtc(), t.isUtc());
    // The wall clock moves by the change of the zone's offset, whatever the zone is.
    const int offsetChange = next.toQDateTime().offsetFromUtc() - t.toQDateTime().offsetFromUtc();
    const qint64 wallClockShift = next.fieldMicros() - DateTime::fromFields(t.year(), t.month(), t.day() + 1, 12, 0,
                                                                              0, 0, 0, t.isUtc()).fieldMicros();
    EXPECT_EQ(wallClockShift, t.isUtc() ? 0 : offsetChange * 1000000LL);
  }
}

TEST(DateTimeExtension, IsWithinHours) {
  const DateTime created = DateTime::fromFields(2025, 1, 10, 8, 0);
  const struct {
    qint64 laterMicros;
    bool within;
  } cases[] = {
      {23 * kHour + 59 * 60 * 1000000LL, true},
      {24 * kHour - 1, true},
      {24 * kHour, false},
      {48 * kHour, false},
      {-5 * kHour, true},  // created in the future
      {0, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DateTimeExtension::isWithinHours(created, created.addMicroseconds(c.laterMicros)), c.within)
        << c.laterMicros;
  // Between a local and a UTC value the instants count.
  EXPECT_TRUE(DateTimeExtension::isWithinHours(created, created.toUtc().addMicroseconds(kHour)));
}

TEST(DateTimeExtension, IsSameDayComparesTheCalendarFields) {
  const DateTime a = DateTime::fromFields(2025, 2, 28, 0, 0);
  EXPECT_TRUE(DateTimeExtension::isSameDay(a, DateTime::fromFields(2025, 2, 28, 23, 59, 59, 999, 999)));
  EXPECT_FALSE(DateTimeExtension::isSameDay(a, DateTime::fromFields(2025, 3, 1)));
  EXPECT_FALSE(DateTimeExtension::isSameDay(a, DateTime::fromFields(2024, 2, 28)));
  EXPECT_TRUE(DateTimeExtension::isSameDay(a, DateTime::fromFields(2025, 2, 28, 12, 0, 0, 0, 0, true)));
}

}  // namespace
