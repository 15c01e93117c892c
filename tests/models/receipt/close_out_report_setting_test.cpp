#include "models/receipt/close_out_report_setting.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

// A layout as the store data carries it: header and summary on, breakdowns chosen one by one.
const char* const kCloseOutSettingFixture = R"({
  "id": "co-7", "companyID": "c-9", "showHeader": true, "showTimeOfActions": true,
  "branchAddress": true, "branchPhone": false, "closeOutSummary": true, "salesBreakdown": true,
  "sales": true, "paymentSummary": true, "cashPayment": true, "creditCardPayment": true,
  "creditCardSale": false, "creditCardBank": true, "loyalty": false, "otherPayments": true,
  "prepaid": false, "giftCardSales": true, "certificateSales": false, "loyaltyReloads": false,
  "salesSummary": true, "foodSales": true, "salesCategory": false, "surcharge": true,
  "orderSummary": true, "bar": false, "barBreakdown": false, "pickUp": true,
  "pickUpBreakdown": false, "delivery": true, "deliveryBreakdown": false, "togo": true,
  "togoBreakdown": true, "dineIn": true, "dineInBreakdown": true, "otherDetails": true,
  "deletedDishBreakdown": false, "discount": true, "unpaidOrder": true, "voidOrderBreakdown": false,
  "payout": true, "tipSummary": true, "creditCardTips": true, "celebrationCakes": false,
  "taxSummary": true, "taxInfo": false, "averageSales": true, "review": false
})";

TEST(CloseOutReportSetting, FixtureReadsEveryKeyInOrder) {
  const Json fixture = Json::parse(kCloseOutSettingFixture);
  const CloseOutReportSetting layout = CloseOutReportSetting::fromJson(fixture);
  EXPECT_EQ(layout.id, "co-7");
  EXPECT_EQ(layout.companyID, "c-9");
  EXPECT_TRUE(layout.showHeader);
  EXPECT_FALSE(layout.branchPhone);
  EXPECT_TRUE(layout.delivery);
  EXPECT_FALSE(layout.deliveryBreakdown);
  EXPECT_TRUE(layout.togoBreakdown);
  EXPECT_FALSE(layout.review);
  EXPECT_EQ(config_test::keysOf(layout.toJson()), config_test::keysOf(fixture));
  config_test::expectKeysKept(fixture, layout.toJson());
  config_test::expectValueRoundTrip<CloseOutReportSetting>(fixture);
  // A missing switch reads as off; a null one as well.
  Json partial = fixture;
  partial.erase("payout");
  partial["tipSummary"] = nullptr;
  const CloseOutReportSetting fewer = CloseOutReportSetting::fromJson(partial);
  EXPECT_FALSE(fewer.payout);
  EXPECT_FALSE(fewer.tipSummary);
  EXPECT_FALSE(fewer == layout);
  EXPECT_NE(fewer.hashValue(), layout.hashValue());
}

TEST(CloseOutReportSetting, EmptyObjectHasEverySwitchOff) {
  const CloseOutReportSetting layout = CloseOutReportSetting::fromJson(Json::object());
  EXPECT_EQ(layout, CloseOutReportSetting{});
  const Json written = layout.toJson();
  ASSERT_EQ(written.size(), 48u);
  EXPECT_TRUE(written.at("id").is_null());
  EXPECT_TRUE(written.at("companyID").is_null());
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
  EXPECT_EQ(config_test::readError<CloseOutReportSetting>(Json::parse(R"({"review": 1})")).path,
            "review");
  EXPECT_EQ(config_test::readError<CloseOutReportSetting>(Json::parse(R"({"id": 1})")).path, "id");
}

}  // namespace
