/*
 * Checks that an empty object gives the default close-out report layout and that each switch reads
 * and writes under its own key. The loops take their keys from the record's own toJson, so they
 * pick up a new switch by themselves, but the count of 48 has to be kept in step.
 */
#include "models/general/receipt/close_out_report_setting.h"

#include <gtest/gtest.h>

#include "../record_checks.h"

namespace {

TEST(CloseOutReportSetting, EmptyObjectHasEverySwitchOff) {
  const CloseOutReportSetting layout = CloseOutReportSetting::fromJson(Json::object());
  EXPECT_EQ(layout, CloseOutReportSetting{});
  const Json written = layout.toJson();
  ASSERT_EQ(written.size(), 48u);
  EXPECT_TRUE(written.at("id").is_null());
  EXPECT_TRUE(written.at("companyID").is_null());
  // The id and companyID keys are written first; skipping these two leaves the 46 switches.
  for (auto it = std::next(written.begin(), 2); it != written.end(); ++it) {
    EXPECT_EQ(it.value(), false) << it.key();
  }
}

TEST(CloseOutReportSetting, EverySwitchRoundTrips) {
  // Turn each switch on by itself: it reads under its own key and writes back there.
  const Json keys = CloseOutReportSetting{}.toJson();
  for (auto it = std::next(keys.begin(), 2); it != keys.end(); ++it) {
    Json one = Json::object();
    one["id"] = "co-1";
    one[it.key()] = true;
    const CloseOutReportSetting layout = CloseOutReportSetting::fromJson(one);
    EXPECT_FALSE(layout == CloseOutReportSetting{}) << it.key();
    config_test::expectKeysKept(one, layout.toJson());
    config_test::expectValueRoundTrip<CloseOutReportSetting>(one);
  }
  // A number is refused as a switch, and the error's path names the offending key.
  EXPECT_EQ(config_test::readError<CloseOutReportSetting>(Json::parse(R"({"review": 1})")).path,
            "review");
  EXPECT_EQ(config_test::readError<CloseOutReportSetting>(Json::parse(R"({"id": 1})")).path, "id");
}

}  // namespace
