/*
 * Checks how an attendance record is read from JSON and written back, then how its threshold moves
 * the end of a shift. The first test starts from an empty object, goes on to a filled fixture and
 * ends with two inputs that must be refused with an exact path. The second builds records
 * directly, without JSON, so that only the threshold differs between cases.
 */
#include "models/setting/attendance_setting.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

TEST(AttendanceSetting, DefaultsFixtureAndConversions) {
  EXPECT_EQ(AttendanceSetting::fromJson(Json::object()).toJson().dump(),
            R"({"id":null,"clockInWithoutShift":null,"printReportAtClockOut":null,)"
            R"("autoClockOut":null,"autoClockOutTime":null,"gracePeriod":null,"threshold":null})");

  const Json fixture = Json::parse(R"({"id": "a-1", "clockInWithoutShift": true,
      "printReportAtClockOut": false, "autoClockOut": true,
      "autoClockOutTime": "2024-05-01T22:00:00", "gracePeriod": 5.5, "threshold": 15.9})");
  const AttendanceSetting setting = AttendanceSetting::fromJson(fixture);
  // Fractions are cut off, not rounded: 15.9 gives 15 and 5.5 gives 5.
  EXPECT_EQ(setting.threshold, 15);
  EXPECT_EQ(setting.gracePeriod, 5);
  ASSERT_TRUE(setting.autoClockOutTime.has_value());
  EXPECT_FALSE(setting.autoClockOutTime->isUtc());
  EXPECT_EQ(setting.autoClockOutTime->hour(), 22);
  EXPECT_EQ(setting.toJson().at("autoClockOutTime"), "2024-05-01T22:00:00.000");
  config_test::expectValueRoundTrip<AttendanceSetting>(fixture);

  EXPECT_EQ(config_test::readError<AttendanceSetting>(Json::parse(R"({"id": 1})")).path, "id");
  const RecordError badTime =
      config_test::readError<AttendanceSetting>(Json::parse(R"({"autoClockOutTime": "22:00"})"));
  EXPECT_EQ(badTime.kind, RecordError::Kind::Format);
  EXPECT_EQ(badTime.path, "autoClockOutTime");
}

TEST(AttendanceSetting, ShiftEndWithThreshold) {
  const DateTime end = DateTime::fromFields(2024, 5, 1, 17, 0);
  struct Case {
    std::optional<qint64> threshold;
    DateTime expected;
  };
  // 17:00 plus 90 minutes crosses the hour to 18:30, while a null or zero threshold leaves the end
  // where it was.
  for (const Case& c : {Case{15, DateTime::fromFields(2024, 5, 1, 17, 15)}, Case{std::nullopt, end},
                        Case{0, end}, Case{90, DateTime::fromFields(2024, 5, 1, 18, 30)}}) {
    EXPECT_EQ(AttendanceSetting{.threshold = c.threshold}.shiftEndWithThreshold(end), c.expected);
  }
}

}  // namespace
