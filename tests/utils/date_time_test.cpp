#include "utils/date_time.h"

#include <gtest/gtest.h>

#include "support/scoped_zone.h"


namespace {

struct ParseCase {
  const char* text;
  const char* iso;  // nullptr when the text must not parse
};

TEST(DateTimeParse, IsoForms) {
  const ParseCase cases[] = {
      {"2024-05-01T13:45:00Z", "2024-05-01T13:45:00.000Z"},
      {"2024-05-01T13:45:00z", "2024-05-01T13:45:00.000Z"},
      {"2024-05-01 13:45", "2024-05-01T13:45:00.000"},
      {"2024-05-01", "2024-05-01T00:00:00.000"},
      {"20240501", "2024-05-01T00:00:00.000"},
      {"20240501T134500", "2024-05-01T13:45:00.000"},
      {"2024-05-01T13", "2024-05-01T13:00:00.000"},
      {"2024-05-01T13:45:00.2503917", "2024-05-01T13:45:00.250391"},
      {"2024-05-01T13:45:00,5", "2024-05-01T13:45:00.500"},
      {"2024-05-01T13:45:00.000001Z", "2024-05-01T13:45:00.000001Z"},
      {"2024-05-01T13:45:00+05:30", "2024-05-01T08:15:00.000Z"},
      {"2024-05-01T13:45:00-0130", "2024-05-01T15:15:00.000Z"},
      {"2024-05-01T00:30:00 +01", "2024-04-30T23:30:00.000Z"},
      {"2024-02-29T00:00:00Z", "2024-02-29T00:00:00.000Z"},
      {"+012024-05-01T00:00:00Z", "+012024-05-01T00:00:00.000Z"},
      {"13:45", nullptr},
      {"", nullptr},
      {"2024-5-1", nullptr},
      {"2024-13-01", nullptr},
      {"2023-02-29", nullptr},
      {"2024-05-01T24:00", nullptr},
      {"2024-05-01T13:45:00Q", nullptr},
      {"2024-05-01T13:45:00+5", nullptr},
      {"yesterday", nullptr},
      // Years beyond what 64-bit microseconds hold are refused, not wrapped around.
      {"+5010150101", nullptr},
      {"442026-03-14T09:26:53.50322Z", nullptr},
      {"-999999-01-01T00:00:00Z", nullptr},
      {"+275760-09-13T00:00:00Z", "+275760-09-13T00:00:00.000Z"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - std::data(cases)));
    const auto value = DateTime::tryParse(QString::fromUtf8(c.text));
    if (c.iso == nullptr) {
      EXPECT_FALSE(value.has_value()) << c.text;
      EXPECT_THROW(DateTime::parse(QString::fromUtf8(c.text)), DateTime::FormatError) << c.text;
    } else {
      ASSERT_TRUE(value.has_value()) << c.text;
      EXPECT_EQ(value->toIso().toStdString(), c.iso) << c.text;
    }
  }
}

TEST(DateTimeParse, FieldsAndKinds) {
  const DateTime local = DateTime::parse("2024-05-01 13:45");
  EXPECT_FALSE(local.isUtc());
  EXPECT_EQ(local.hour(), 13);
  EXPECT_EQ(local.minute(), 45);
  EXPECT_EQ(local.second(), 0);
  const DateTime micro = DateTime::parse("2024-05-01T13:45:00.2503917Z");
  EXPECT_TRUE(micro.isUtc());
  EXPECT_EQ(micro.millisecond(), 250);
  EXPECT_EQ(micro.microsecond(), 391);
  EXPECT_EQ(micro.weekday(), 3);  // a Wednesday
  EXPECT_EQ(DateTime::parse("1969-12-31T23:59:59.999999Z").epochMicros(), -1);
  EXPECT_EQ(DateTime::parse("1969-12-31T23:59:59.999999Z").year(), 1969);
}

TEST(DateTimeFormat, IsoAndTextForms) {
  const DateTime local = DateTime::fromFields(2024, 5, 1, 13, 45);
  EXPECT_EQ(local.toIso(), "2024-05-01T13:45:00.000");
  EXPECT_EQ(local.toText(), "2024-05-01 13:45:00.000");
  const DateTime utc = DateTime::fromFields(2024, 5, 1, 13, 45, 0, 7, 9, true);
  EXPECT_EQ(utc.toIso(), "2024-05-01T13:45:00.007009Z");
  EXPECT_EQ(utc.toText(), "2024-05-01 13:45:00.007009Z");
}

TEST(DateTimeZones, LocalValuesKeepTheirWallClock) {
  // The wall clock read is the wall clock written, whatever the process time zone.
  for (const char* text : {"2024-03-10T02:30:00", "2024-11-03T01:30:00", "2024-07-01T12:00:00"}) {
    EXPECT_EQ(DateTime::parse(text).toIso(), QString(text) + ".000") << text;
  }
  const DateTime summer = DateTime::parse("2024-07-01T12:00:00");
  EXPECT_EQ(summer.toUtc().toLocal(), summer);
  EXPECT_EQ(summer.toUtc().epochMicros(), summer.epochMicros());
  const QDateTime q = summer.toQDateTime();
  EXPECT_EQ(q.time().hour(), 12);
  EXPECT_EQ(DateTime::fromQDateTime(q), summer);
}

TEST(DateTimeZones, LocalAndUtcAgreeWithTheProcessZone) {
  const QDateTime reference(QDate(2024, 1, 15), QTime(9, 30), Qt::LocalTime);
  const DateTime local = DateTime::parse("2024-01-15T09:30:00");
  EXPECT_EQ(local.epochMicros(), reference.toMSecsSinceEpoch() * 1000);
  EXPECT_FALSE(local == local.toUtc());  // same instant, different kinds
}

// An instant's wall clock in the process zone is the one Qt's local time gives, from 1900 to 2200,
// at every kind of moment: either side of each change of offset, before 1970 and after 2038.
// Checks every sampled instant from 1900 to 2200 in the process zone, counting the changes of offset
// it finds.
qint64 qtsWallClock(qint64 epochMicros) {
  const qint64 ms = epochMicros >= 0 ? epochMicros / 1000 : -((-epochMicros + 999) / 1000);
  return epochMicros + qint64(QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).offsetFromUtc()) * 1000000;
}

void expectEachWallClockIsQtsLocalTime(int& offsetChanges) {
  const auto expected = qtsWallClock;
  constexpr qint64 kStep = 86400 + 17;
  const qint64 from = -2208988800LL, to = 7258118400LL;  // 1900 to 2200, in seconds
  offsetChanges = 0;
  qint64 previousOffset = 0;
  for (qint64 s = from; s < to; s += kStep) {
    const qint64 micros = s * 1000000 + 123456;
    const qint64 fields = DateTime::fromEpochMicros(micros, false).fieldMicros();
    ASSERT_EQ(fields, expected(micros)) << s;
    const qint64 offset = fields - micros;
    if (s != from && offset != previousOffset) {
      ++offsetChanges;
      // Narrow the change down to its second and check both sides of it.
      qint64 lo = s - kStep, hi = s;
      while (hi - lo > 1) {
        const qint64 mid = lo + (hi - lo) / 2;
        (DateTime::fromEpochMicros(mid * 1000000, false).fieldMicros() - mid * 1000000 == previousOffset ? lo : hi) = mid;
      }
      const QList<qint64> sides{lo * 1000000 + 999999, hi * 1000000, hi * 1000000 - 1};
      for (const qint64 at : sides) ASSERT_EQ(DateTime::fromEpochMicros(at, false).fieldMicros(), expected(at)) << at;
      // Every ten seconds of the half hours either side, one after another as a receipt asks.
      for (qint64 at = (hi - 1800) * 1000000 + 7; at < (hi + 1800) * 1000000; at += 10000000)
        ASSERT_EQ(DateTime::fromEpochMicros(at, false).fieldMicros(), expected(at)) << at << " near " << hi;
    }
    previousOffset = offset;
  }
}

// An instant's wall clock is the one Qt's local time gives, from 1900 to 2200, at every kind of
// moment: either side of each change of offset, in the half hours around it, before 1970 and after
// 2038; in the process zone, and in a zone whose changes fall inside a quarter of an hour (44
// minutes 30 seconds behind UTC, an hour of summer time).
TEST(DateTimeZones, AnInstantsWallClockIsQtsLocalTime) {
  int changes = 0;
  expectEachWallClockIsQtsLocalTime(changes);
  if (QDateTime::fromSecsSinceEpoch(1720000000, Qt::LocalTime).offsetFromUtc() !=
      QDateTime::fromSecsSinceEpoch(1705000000, Qt::LocalTime).offsetFromUtc()) {
    EXPECT_GT(changes, 100) << "a zone with summer time changes twice a year";
  }
  const qint64 summer = 1720000000LL * 1000000;
  const qint64 here = DateTime::fromEpochMicros(summer, false).fieldMicros();
  {
    // Set at once: what was kept for the process zone is not the new zone's.
    const ScopedZone unaligned("XST+0:44:30XDT,M3.2.0/2,M11.1.0/2");
    EXPECT_EQ(DateTime::fromEpochMicros(summer, false).fieldMicros(), qtsWallClock(summer));
    EXPECT_NE(DateTime::fromEpochMicros(summer, false).fieldMicros(), here);
    expectEachWallClockIsQtsLocalTime(changes);
    EXPECT_GT(changes, 400);
  }
  EXPECT_EQ(DateTime::fromEpochMicros(summer, false).fieldMicros(), here);
}

TEST(DateTimeArithmetic, AddingMicrosecondsMovesTheInstant) {
  const qint64 day = 86400LL * 1000000;
  for (const char* text : {"2024-03-09T12:00:00", "2024-11-02T12:00:00", "2024-03-30T12:00:00"}) {
    const DateTime start = DateTime::parse(text);
    const DateTime next = start.addMicroseconds(day);
    EXPECT_EQ(next.microsSince(start), day) << text;
    EXPECT_FALSE(next.isUtc());
  }
  const DateTime utc = DateTime::parse("2024-12-31T23:59:59.999999Z");
  EXPECT_EQ(utc.addMicroseconds(1).toIso(), "2025-01-01T00:00:00.000Z");
  EXPECT_EQ(DateTime::parse("2024-02-28").addDays(1).toIso(), "2024-02-29T00:00:00.000");
}

}  // namespace
