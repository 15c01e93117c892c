/*
 * Reads a discount rule with its order type and payment type rows from JSON, writes it back and
 * checks that the keys survive, then checks how the rate type decides between a percentage and an
 * amount.
 */
#include "models/setting/discount_setting.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

using config_test::keysOf;

TEST(DiscountSetting, FixtureRoundTripsWithItsOwnRowKeys) {
  const Json fixture = Json::parse(R"({
    "id": "d-1", "companyId": "c-9", "branchId": "b-1", "name": "Staff", "rate": 5.5,
    "rateType": 2, "auto": true, "index": 0,
    "orderTypes": [{"discountSettingId": "d-1", "orderTypeId": 6}],
    "paymentTypes": [{"discountSettingId": "d-1", "paymentTypeId": 1}]})");
  const DiscountSetting rule = DiscountSetting::fromJson(fixture);
  EXPECT_FALSE(rule.isPercentage());  // five and a half dollars
  EXPECT_EQ(rule.orderTypes[0].discountSettingId, "d-1");
  EXPECT_EQ(keysOf(rule.toJson()), keysOf(fixture));
  config_test::expectKeysKept(fixture, rule.toJson());
  config_test::expectValueRoundTrip<DiscountSetting>(fixture);

  // A rule without lists is written with empty arrays, not null, so a reader of the output can
  // iterate them directly.
  const DiscountSetting empty = DiscountSetting::fromJson(Json::parse(R"({"name": "Any"})"));
  EXPECT_EQ(empty.toJson().at("orderTypes"), Json::array());
  EXPECT_EQ(empty.toJson().at("paymentTypes"), Json::array());
  DiscountSetting percentage;
  // Rate type 1 means a percentage; the 2 in the fixture does not.
  percentage.rateType = 1;
  EXPECT_TRUE(percentage.isPercentage());
  // A surcharge row's key is not read by a discount row.
  EXPECT_EQ(DiscountSettingOrderType::fromJson(Json::parse(R"({"surchargeSettingId": "x"})"))
                .discountSettingId,
            std::nullopt);
}

}  // namespace
