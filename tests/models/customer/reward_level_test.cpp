#include "models/customer/reward_customer_info.h"
#include "models/customer/reward_level.h"
#include "utils/json.h"

#include <gtest/gtest.h>

#include <concepts>

namespace {

static_assert(!std::equality_comparable_with<reward_lv::BdayRewardDiscItem, reward_level::BdayRewardDiscItem>);
static_assert(!std::equality_comparable_with<reward_lv::InStoreBenefit, reward_level::InStoreBenefit>);
static_assert(!std::is_convertible_v<reward_lv::BdayRewardDiscItem, reward_level::BdayRewardDiscItem>);

TEST(RewardLevels, NameIsNeverAbsentOnlyInTheMembersLevel) {
  const RewardLv lv = RewardLv::fromJson(Json::object());
  const RewardLevel level = RewardLevel::fromJson(Json::object());
  EXPECT_EQ(lv.name, "");
  EXPECT_FALSE(level.name.has_value());
  EXPECT_EQ(lv.toJson()["name"], "");
  EXPECT_TRUE(level.toJson()["name"].is_null());
  EXPECT_EQ(lv.toJson().size(), 25u);
  EXPECT_EQ(level.toJson().size(), 25u);
  EXPECT_TRUE(lv.toString().startsWith("RewardLv(id: null, companyID: null, name: , minPoints: null"));
  EXPECT_TRUE(level.toString().startsWith("RewardLevel(id: null, companyID: null, name: null"));
}

TEST(RewardLevels, ListsAreAbsentUnlessSent) {
  const RewardLevel none = RewardLevel::fromJson(Json::object());
  EXPECT_FALSE(none.inStoreBenefits.has_value());
  EXPECT_FALSE(none.bdayRewardDiscItems.has_value());
  EXPECT_TRUE(none.toJson()["inStoreBenefits"].is_null());
  const RewardLevel empty = RewardLevel::fromJson(Json::parse(R"({"inStoreBenefits": []})"));
  ASSERT_TRUE(empty.inStoreBenefits.has_value());
  EXPECT_TRUE(empty.inStoreBenefits->isEmpty());
  EXPECT_EQ(empty.toJson()["inStoreBenefits"], Json::array());
  EXPECT_FALSE(none == empty);
}

TEST(RewardLevels, EachFileReadsItsOwnBenefitFields) {
  const Json benefit = Json::parse(R"({"inStoreBenefits": [{"id": "1", "rewardLvId": "L", "description": "Free tea", "limit": 2.9}]})");
  const RewardLv lv = RewardLv::fromJson(benefit);
  const RewardLevel level = RewardLevel::fromJson(benefit);
  const reward_lv::InStoreBenefit& a = lv.inStoreBenefits->at(0);
  const reward_level::InStoreBenefit& b = level.inStoreBenefits->at(0);
  EXPECT_EQ(a.limit, 2);
  EXPECT_EQ(b.rewardLvId, "L");
  EXPECT_EQ(a.toJson().dump(), R"({"id":"1","description":"Free tea","limit":2})");
  EXPECT_EQ(b.toJson().dump(), R"({"id":"1","rewardLvId":"L","description":"Free tea"})");
  EXPECT_EQ(a.toString(), "InStoreBenefit(id: 1, description: Free tea, limit: 2)");
  EXPECT_EQ(b.toString(), "InStoreBenefit(id: 1, rewardLvId: L, description: Free tea)");
}

TEST(RewardLevels, NumbersAndOrder) {
  const RewardLevel level = RewardLevel::fromJson(Json::parse(
      R"({"minPoints": 150.5, "discountPerc": 10, "bdayRewardDiscItems": [{"rewardLvId": "L", "menuItemId": "7"}]})"));
  EXPECT_EQ(level.minPoints, 150);
  EXPECT_EQ(level.discountPerc, 10.0);
  EXPECT_EQ(RewardLevel::fromJson(level.toJson()), level);

  const char* ab = R"({"inStoreBenefits": [{"id": "a"}, {"id": "b"}]})";
  const char* ba = R"({"inStoreBenefits": [{"id": "b"}, {"id": "a"}]})";
  EXPECT_EQ(RewardLevel::fromJson(Json::parse(ab)), RewardLevel::fromJson(Json::parse(ab)));
  EXPECT_FALSE(RewardLevel::fromJson(Json::parse(ab)) == RewardLevel::fromJson(Json::parse(ba)));
  EXPECT_THROW(RewardLevel::fromJson(Json::parse(R"({"inStoreBenefits": [null]})")), RecordError);
  EXPECT_THROW(RewardLv::fromJson(Json::parse(R"({"discount": "yes"})")), RecordError);
}

TEST(RewardCustomerInfo, PointsAreRealNumbersAndTheLevelNests) {
  const RewardCustomerInfo info = RewardCustomerInfo::fromJson(Json::parse(
      R"({"customerID": "c1", "points": 150, "prepaidAmt": 12.5, "rewardLv": null,
          "createDate": "2024-05-01T13:45:00.000001", "freeItemOpportunities": 2.7})"));
  EXPECT_EQ(info.points, 150.0);
  EXPECT_FALSE(info.rewardLv.has_value());
  EXPECT_EQ(info.freeItemOpportunities, 2);
  const Json out = info.toJson();
  EXPECT_TRUE(out["rewardLv"].is_null());
  EXPECT_EQ(out["createDate"], "2024-05-01T13:45:00.000001");
  EXPECT_NE(out.dump().find(R"("points":150.0)"), std::string::npos);
  EXPECT_EQ(RewardCustomerInfo::fromJson(out), info);

  const RewardCustomerInfo gold = RewardCustomerInfo::fromJson(Json::parse(R"({"rewardLv": {"id": "g", "name": "Gold"}})"));
  EXPECT_EQ(gold.rewardLv->name, "Gold");
  EXPECT_THROW(RewardCustomerInfo::fromJson(Json::parse(R"({"rewardLv": "Gold"})")), RecordError);
  EXPECT_THROW(RewardCustomerInfo::fromJson(Json::parse(R"({"points": "150"})")), RecordError);
}

}  // namespace
