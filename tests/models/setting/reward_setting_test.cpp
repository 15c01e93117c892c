/*
 * Reads a list of reward credits from JSON, writes it back and checks equality and refusals.
 */
#include "models/setting/reward_setting.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

TEST(RewardSetting, ReadersWritersAndEquality) {
  const RewardSetting none = RewardSetting::fromJson(Json::object());
  EXPECT_TRUE(none.rewardCredits.isEmpty());
  EXPECT_EQ(none.toJson().dump(), R"({"rewardCredits":[]})");
  // An empty credit is written with empty texts and zeros, not nulls.
  EXPECT_EQ(RewardSettingCredit::fromJson(Json::object()).toJson().dump(),
            R"({"id":"","title":"","amount":0.0,"points":0})");

  const Json fixture = Json::parse(R"({"rewardCredits": [
      {"id": "r-1", "title": "$5 credit", "amount": 5, "points": 250.0},
      {"id": "r-2", "title": "$12 credit", "amount": 12.5, "points": 500}]})");
  const RewardSetting setting = RewardSetting::fromJson(fixture);
  ASSERT_EQ(setting.rewardCredits.size(), 2);
  EXPECT_EQ(setting.rewardCredits[0].amount, 5.0);
  // Given as 250.0 in the fixture and read as a whole number.
  EXPECT_EQ(setting.rewardCredits[0].points, 250);
  config_test::expectValueRoundTrip<RewardSetting>(fixture);

  // The swap needs a copy that can be changed, and shows that two settings with the same credits
  // in another order are not equal.
  Json swapped = fixture;
  std::swap(swapped["rewardCredits"][0], swapped["rewardCredits"][1]);
  EXPECT_FALSE(setting == RewardSetting::fromJson(swapped));
  EXPECT_THROW(RewardSetting::fromJson(Json::parse(R"({"rewardCredits": [1]})")), RecordError);
  EXPECT_THROW(RewardSetting::fromJson(Json::parse(R"({"rewardCredits": [{"points": "1"}]})")),
               RecordError);
}

}  // namespace
