/*
 * Tests the clock-in reply with its attendance and shift, the list entry for clocked-in staff, and
 * the texts and durations made from their times. Reading accepts two spellings of the id keys,
 * while writing uses one, so a written reply can differ from its source and yet read back the
 * same. Shift texts show times as read, whereas attendance texts turn UTC into local time. The
 * duration test replaces the clock, because its result depends on the current time.
 */
#include "models/store/shift/shift_response.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "models/store/reply_fixture.h"
#include "models/store/shift/clocked_in_response.h"
#include "utils/async/fake_clock.h"
#include "utils/json.h"

namespace {

TEST(ShiftResponse, ReadsTheFixture) {
  const ShiftResponse::Ptr r = ShiftResponse::fromJson(loadReplyFixture("shift_response.json"));
  // Both parts are optional and are dereferenced below, so the test has to stop here if either is
  // missing.
  ASSERT_TRUE(r->attendance);
  ASSERT_TRUE(r->shift);
  const Attendance& a = *r->attendance;
  EXPECT_EQ(a.id, "att-1");
  EXPECT_EQ(a.shiftId, "sh-1");
  EXPECT_EQ(a.start, DateTime::fromFields(2024, 5, 1, 13, 2, 0, 0, 0, true));
  EXPECT_EQ(a.staffId, 7);
  EXPECT_EQ(a.staffTypeId, 2);
  EXPECT_EQ(a.date, DateTime::fromFields(2024, 5, 1));
  EXPECT_EQ(a.isLate, true);
  EXPECT_EQ(a.overMins, 5);
  EXPECT_EQ(a.mins, 485);
  const clockin::Shift& s = *r->shift;
  EXPECT_EQ(s.staffId, 7) << "\"staffId\" wins over \"staffID\"";
  EXPECT_EQ(s.staffTypeId, 2);
  EXPECT_EQ(s.shiftTypeID, "morning");
  EXPECT_EQ(s.lunchBreak, 30);
  EXPECT_EQ(s.duration, 480);
}

TEST(ShiftResponse, EmptyRepliesHaveNoDefaults) {
  const ShiftResponse::Ptr r = ShiftResponse::fromJson(Json::object());
  EXPECT_FALSE(r->attendance);
  EXPECT_FALSE(r->shift);
  // Both keys are written even when there is nothing to put in them.
  EXPECT_EQ(r->toJson(), (Json{{"attendance", nullptr}, {"shift", nullptr}}));

  const Json attendance = Attendance::fromJson(Json::object())->toJson();
  EXPECT_EQ(attendance.size(), 14u);
  for (const auto& [key, value] : attendance.items()) EXPECT_TRUE(value.is_null()) << key;
  const Json shift = clockin::Shift::fromJson(Json::object())->toJson();
  EXPECT_EQ(shift.size(), 8u);
  for (const auto& [key, value] : shift.items()) EXPECT_TRUE(value.is_null()) << key;
}

TEST(ShiftResponse, WritesTheIdFormsAndReadsBack) {
  const Json written = ShiftResponse::fromJson(loadReplyFixture("shift_response.json"))->toJson();
  const Json attendance = written["attendance"];
  EXPECT_EQ(attendance.size(), 14u) << "unknown keys are not kept";
  EXPECT_EQ(attendance["shiftId"], "sh-1");
  EXPECT_EQ(attendance["staffId"], 7);
  EXPECT_FALSE(attendance.contains("shiftID"));
  EXPECT_FALSE(attendance.contains("staffID"));
  EXPECT_EQ(attendance["start"], "2024-05-01T13:02:00.000Z");
  EXPECT_EQ(attendance["date"], "2024-05-01T00:00:00.000");
  EXPECT_EQ(written["shift"]["staffId"], 7);
  EXPECT_EQ(written["shift"]["staffTypeId"], 2);
  EXPECT_FALSE(written["shift"].contains("staffTypeID"));
  // The first written form is already final: reading and writing it once more changes nothing.
  EXPECT_EQ(ShiftResponse::fromJson(written)->toJson(), written);
  // Same content, different objects: replies compare by identity only.
  EXPECT_NE(ShiftResponse::fromJson(written), ShiftResponse::fromJson(written));
}

TEST(ShiftResponse, SecondKeysAndWrongKinds) {
  struct Case {
    const char* json;
    std::optional<qint64> staffId;
  };
  // The key "staffId" is tried first, and "staffID" counts only when the first is missing or null:
  // 5 beats 4, but null lets the 4 through. A fraction is dropped, so 5.9 gives 5.
  for (const Case& c : {Case{R"({"staffID": 4})", 4}, Case{R"({"staffId": 5, "staffID": 4})", 5},
                        Case{R"({"staffId": null, "staffID": 4})", 4}, Case{R"({"staffId": 5.9})", 5},
                        Case{R"({})", std::nullopt}}) {
    EXPECT_EQ(clockin::Shift::fromJson(Json::parse(c.json))->staffId, c.staffId) << c.json;
    // Attendance and shift follow the same key rule, so each case runs through both readers.
    EXPECT_EQ(Attendance::fromJson(Json::parse(c.json))->staffId, c.staffId) << c.json;
  }
  EXPECT_EQ(Attendance::fromJson(Json::parse(R"({"shiftID": "s2"})"))->shiftId, "s2");
  // The errors lie inside the nested objects and must come out of the outer read; a broken part
  // does not turn into an absent one. A flag is not accepted as a number, nor 1 as a flag.
  for (const char* bad : {R"({"attendance": {"staffId": "7"}})", R"({"attendance": {"start": "today"}})",
                          R"({"shift": []})", R"({"shift": {"lunchBreak": true}})",
                          R"({"attendance": {"isLate": 1}})"}) {
    EXPECT_THROW(ShiftResponse::fromJson(Json::parse(bad)), RecordError) << bad;
  }
}

TEST(ShiftResponse, ClockedInStaffHaveDefaults) {
  const ClockedInResponse::Ptr empty = ClockedInResponse::fromJson(Json::object());
  // Staff entries fall back to an empty name and zero ids, where attendance and shift keep null.
  EXPECT_EQ(empty->toJson(), (Json{{"staffName", ""}, {"staffId", 0}, {"staffTypeId", 0}}));
  const Json staffs = loadReplyFixture("clocked_in.json")["staffs"];
  const ClockedInResponse::Ptr bo = ClockedInResponse::fromJson(staffs[0]);
  EXPECT_EQ(bo->staffName, "Bo Chen");
  EXPECT_EQ(bo->staffId, 3);
  EXPECT_EQ(bo->staffTypeId, 2);
  const ClockedInResponse::Ptr unnamed = ClockedInResponse::fromJson(staffs[1]);
  EXPECT_EQ(unnamed->staffName, "");
  EXPECT_EQ(unnamed->staffId, 4);
  EXPECT_EQ(unnamed->staffTypeId, 0);
  EXPECT_EQ(ClockedInResponse::fromJson(bo->toJson())->toJson(), bo->toJson());
  EXPECT_THROW(ClockedInResponse::fromJson(Json::parse(R"({"staffName": 3})")), RecordError);
}

// Sets just the times and the duration; the ids and the break stay absent, so the texts must work
// without them.
clockin::Shift::Ptr shiftOf(const char* start, const char* end, std::optional<qint64> duration) {
  return std::make_shared<clockin::Shift>(
      clockin::Shift{.start = DateTime::parse(start), .end = DateTime::parse(end), .duration = duration});
}

TEST(ShiftResponse, ShiftTextsKeepTheTimesAsRead) {
  struct Case {
    const char* start;
    const char* end;
    qint64 duration;
    const char* active;
    const char* range;
  };
  // From an hour up the length is given in hours, 90 minutes as 1.5 and 480 as 8.0; below that it
  // stays in minutes, as with 45. The long text pads the hour and names both dates, which matters
  // when a shift passes midnight. The range has neither, so 23:30 to 00:15 reads "11:30 PM - 12:15
  // AM".
  const Case cases[] = {
      {"2024-05-01T09:00:00", "2024-05-01T10:30:00", 90, "05/01/2024 09:00 AM to 05/01/2024 10:30 AM (1.5 hr(s))",
       "9:00 AM - 10:30 AM"},
      {"2024-05-01T23:30:00", "2024-05-02T00:15:00", 45, "05/01/2024 11:30 PM to 05/02/2024 12:15 AM (45 min(s))",
       "11:30 PM - 12:15 AM"},
      // A zone makes the value UTC, and it is shown in UTC.
      {"2024-05-01T13:00:00Z", "2024-05-01T21:00:00+00:00", 480,
       "05/01/2024 01:00 PM to 05/01/2024 09:00 PM (8.0 hr(s))", "1:00 PM - 9:00 PM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    const clockin::Shift::Ptr s = shiftOf(c.start, c.end, c.duration);
    EXPECT_EQ(s->getActiveShift(), c.active);
    EXPECT_EQ(s->getShiftRange(), c.range);
  }
}

// The local wall clock of a UTC instant, through Qt rather than our own conversion.
QString localText(const char* isoUtc) {
  // The Z makes Qt read the text as UTC, so the result follows the zone of the machine running the
  // test, and no zone has to be fixed in the expected text.
  return QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODate)
      .toLocalTime()
      .toString(QStringLiteral("MM/dd/yyyy hh:mm AP"));
}

TEST(ShiftResponse, ClockTimesAreShownInLocalTime) {
  // The 30 seconds of the end time do not appear in the text. The 485 minutes are 8.083 hours,
  // shown with two decimals as 8.08.
  const Attendance utc{.start = DateTime::parse("2024-05-01T13:02:00Z"),
                       .end = DateTime::parse("2024-05-01T21:07:30Z"),
                       .mins = 485};
  EXPECT_EQ(utc.getClockIO(),
            localText("2024-05-01T13:02:00Z") + " to " + localText("2024-05-01T21:07:30Z") + " (8.08 hr(s))");
  // Times without a zone already count as local and are shown unchanged.
  const Attendance local{.start = DateTime::parse("2024-05-01T09:00:00"),
                         .end = DateTime::parse("2024-05-01T09:45:00"),
                         .mins = 45};
  EXPECT_EQ(local.getClockIO(), "05/01/2024 09:00 AM to 05/01/2024 09:45 AM (45 min(s))");
}

TEST(ShiftResponse, DurationCountsWholeMinutesToNow) {
  FakeClock clock;  // 2024-01-01 00:00 UTC
  // Must be in place before getDuration is called, because the expected minutes are counted up to
  // the fake time.
  ScopedClock use(clock);
  struct Case {
    const char* start;
    qint64 minutes;
  };
  // Started minutes do not count: 90 seconds give 1, and a single millisecond gives 0. The last
  // start, 15:00 at nine hours behind UTC, is exactly the fake now, so the offset has to be
  // applied to get 0.
  for (const Case& c : {Case{"2023-12-31T22:00:00Z", 120}, Case{"2023-12-31T23:58:30Z", 1},
                        Case{"2023-12-31T23:59:59.999Z", 0}, Case{"2023-12-31T15:00:00-09:00", 0}}) {
    EXPECT_EQ(Attendance{.start = DateTime::parse(c.start)}.getDuration(), c.minutes) << c.start;
  }
  // The clock moves in milliseconds, so this is 90 seconds, which again makes one whole minute.
  clock.advance(90 * 1000);
  EXPECT_EQ(Attendance{.start = DateTime::parse("2024-01-01T00:00:00Z")}.getDuration(), 1);
  // Without a start there is nothing to count from, and the result is 0 instead of an error.
  EXPECT_EQ(Attendance{}.getDuration(), 0);
}

}  // namespace
