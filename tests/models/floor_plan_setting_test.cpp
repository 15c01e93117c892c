/*
 * Checks that the floor plan switches read as false when absent or null, refuse a non-boolean, and
 * are written under five keys in a fixed order.
 */
#include "models/floor_plan_setting.h"

#include <gtest/gtest.h>

#include "utils/json.h"

namespace {

TEST(FloorPlanSetting, ReadsSwitchesFalseWhenMissing) {
  const FloorPlanSetting none = FloorPlanSetting::fromJson(Json::object());
  EXPECT_FALSE(none.duration || none.seqNum || none.time || none.waiter || none.amountDue);

  const FloorPlanSetting waiter = FloorPlanSetting::fromJson(Json::parse(R"({"waiter": true, "time": null})"));
  EXPECT_TRUE(waiter.waiter);
  EXPECT_FALSE(waiter.duration || waiter.seqNum || waiter.time || waiter.amountDue);

  // A number is not coerced to a switch: 1 throws instead of reading as true.
  EXPECT_THROW(FloorPlanSetting::fromJson(Json::parse(R"({"waiter": 1})")), RecordError);
}

TEST(FloorPlanSetting, WritesTheFiveKeysInOrder) {
  FloorPlanSetting s;
  s.seqNum = true;
  s.amountDue = true;
  EXPECT_EQ(s.toJson().dump(), R"({"duration":false,"seqNum":true,"time":false,"waiter":false,"amountDue":true})");
}

}  // namespace
