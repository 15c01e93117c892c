#include "utils/date_time.h"

#include <gtest/gtest.h>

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
