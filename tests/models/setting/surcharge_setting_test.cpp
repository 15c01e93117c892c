/*
 * Checks how a surcharge rule is read from and written to JSON, which rate types count as a
 * percentage, and when two rules are equal. Tests that need a full rule parse one shared fixture
 * text afresh, so a change to one parsed record cannot reach another test. readError returns the
 * error that a failed read throws, so that its path can be compared.
 */
#include "models/setting/surcharge_setting.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

using config_test::keysOf;

// rateType is given as 1.0 to show that a whole double is accepted for an integer field. The order
// types run 5 then 3, so a reader that sorted them would fail the check on index 1.
const char* const kSurchargeSettingFixture = R"({
  "id": "s-1", "companyId": "c-9", "branchId": "b-1", "name": "Holiday", "rate": 10,
  "rateType": 1.0, "auto": false, "index": 2,
  "orderTypes": [{"surchargeSettingId": "s-1", "orderTypeId": 5},
                 {"surchargeSettingId": "s-1", "orderTypeId": 3}],
  "paymentTypes": [{"surchargeSettingId": "s-1", "paymentTypeId": 2}]
})";

TEST(SurchargeSetting, EmptyObjectAndFixture) {
  const SurchargeSetting empty = SurchargeSetting::fromJson(Json::object());
  EXPECT_EQ(empty, SurchargeSetting{});
  EXPECT_EQ(empty.toJson().dump(),
            R"({"id":null,"companyId":null,"branchId":null,"name":null,"rate":null,)"
            R"("rateType":null,"auto":null,"index":null,"orderTypes":[],"paymentTypes":[]})");

  const Json fixture = Json::parse(kSurchargeSettingFixture);
  const SurchargeSetting rule = SurchargeSetting::fromJson(fixture);
  EXPECT_EQ(rule.rate, 10.0);
  EXPECT_EQ(rule.rateType, 1);
  EXPECT_EQ(rule.auto_, false);
  ASSERT_EQ(rule.orderTypes.size(), 2);
  EXPECT_EQ(rule.orderTypes[1].orderTypeId, 3);
  EXPECT_EQ(rule.paymentTypes[0].paymentTypeId, 2);
  EXPECT_EQ(keysOf(rule.toJson()), keysOf(fixture));
  config_test::expectKeysKept(fixture, rule.toJson());
  config_test::expectValueRoundTrip<SurchargeSetting>(fixture);
  EXPECT_TRUE(rule.toString().contains("auto: false"));
  EXPECT_EQ(SurchargeSettingPaymentType::fromJson(Json::object()).toJson().dump(),
            R"({"surchargeSettingId":null,"paymentTypeId":null})");
}

TEST(SurchargeSetting, RateKind) {
  struct Case {
    std::optional<qint64> rateType;
    bool percentage;
  };
  // Only type 1 means a percentage. The rate is 10.0 in each case, so it cannot be what decides.
  for (const Case& c : {Case{1, true}, Case{2, false}, Case{0, false}, Case{std::nullopt, false}}) {
    SurchargeSetting setting;
    setting.rate = 10.0;
    setting.rateType = c.rateType;
    EXPECT_EQ(setting.isPercentage(), c.percentage);
  }
}

TEST(SurchargeSetting, RowOrderCountsAndBadRowsFail) {
  Json swapped = Json::parse(kSurchargeSettingFixture);
  // The rows become 3, 5 instead of 5, 3: the same rows in another order make an unequal rule.
  std::swap(swapped["orderTypes"][0], swapped["orderTypes"][1]);
  const SurchargeSetting a = SurchargeSetting::fromJson(Json::parse(kSurchargeSettingFixture));
  EXPECT_EQ(a, SurchargeSetting::fromJson(Json::parse(kSurchargeSettingFixture)));
  EXPECT_EQ(a.hashValue(), SurchargeSetting::fromJson(Json::parse(kSurchargeSettingFixture)).hashValue());
  EXPECT_FALSE(a == SurchargeSetting::fromJson(swapped));
  SurchargeSetting copy = a;
  // The list refuses changes even through a non-const copy, and the comparison after it shows that
  // no row was lost.
  EXPECT_THROW(copy.orderTypes.clear(), UnsupportedOperationError);
  EXPECT_EQ(copy, a);

  EXPECT_EQ(config_test::readError<SurchargeSetting>(Json::parse(R"({"orderTypes": [3]})")).path,
            "orderTypes[0]");
  EXPECT_EQ(config_test::readError<SurchargeSetting>(Json::parse(R"({"auto": "no"})")).path,
            "auto");
  EXPECT_EQ(config_test::readError<SurchargeSetting>(Json::parse(R"({"rate": "10"})")).path,
            "rate");
}

}  // namespace
