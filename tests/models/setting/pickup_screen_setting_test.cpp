/*
 * Checks that the pickup screen flag is off when its key is absent or null, and that true survives
 * reading, writing and printing.
 */
#include "models/setting/pickup_screen_setting.h"

#include <gtest/gtest.h>

#include "utils/json.h"

namespace {

TEST(PickupScreenSetting, DefaultsAndRoundTrip) {
  EXPECT_FALSE(PickupScreenSetting::fromJson(Json::object()).usePickupScreen);
  EXPECT_FALSE(
      PickupScreenSetting::fromJson(Json::parse(R"({"usePickupScreen": null})")).usePickupScreen);
  const PickupScreenSetting on =
      PickupScreenSetting::fromJson(Json::parse(R"({"usePickupScreen": true})"));
  EXPECT_TRUE(on.usePickupScreen);
  EXPECT_EQ(on.toJson().dump(), R"({"usePickupScreen":true})");
  EXPECT_EQ(on.toString(), "PickupScreenSetting(usePickupScreen: true)");
  // The number 1 is not accepted as a boolean.
  EXPECT_THROW(PickupScreenSetting::fromJson(Json::parse(R"({"usePickupScreen": 1})")),
               RecordError);
}

}  // namespace
