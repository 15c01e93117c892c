/*
 * Reads delivery settings from JSON and checks the defaults, then the choice of preparation time
 * for an order type. The same fixture record serves both, so its 15 and 40 minutes show which
 * field was chosen.
 */
#include "models/setting/pos_delivery_setting.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

TEST(PosDeliverySetting, DefaultsFixtureAndPrepTimes) {
  const PosDeliverySetting fee =
      PosDeliverySetting::fromJson(Json::parse(R"({"defaultDeliveryFee": 5})"));
  EXPECT_EQ(fee.defaultPickupPrepTime, 0);
  EXPECT_EQ(fee.defaultDeliveryPrepTime, 0);
  EXPECT_EQ(fee.defaultDeliveryFee, 5.0);
  // Prep times fall back to 0, whereas an unset fee stays null and so differs from a fee of 0.
  EXPECT_EQ(PosDeliverySetting::fromJson(Json::object()).toJson().dump(),
            R"({"branchID":null,"defaultPickupPrepTime":0,"defaultDeliveryPrepTime":0,)"
            R"("defaultDeliveryFee":null})");

  const Json fixture = Json::parse(
      R"({"branchID": "b-1", "defaultPickupPrepTime": 15.5, "defaultDeliveryPrepTime": 40, "defaultDeliveryFee": 3.5})");
  const PosDeliverySetting setting = PosDeliverySetting::fromJson(fixture);
  EXPECT_EQ(setting.defaultPickupPrepTime, 15);
  config_test::expectValueRoundTrip<PosDeliverySetting>(fixture);
  EXPECT_THROW(PosDeliverySetting::fromJson(Json::parse(R"({"defaultDeliveryFee": "3"})")),
               RecordError);

  struct Case {
    const char* orderType;
    qint64 minutes;
  };
  // Only the exact text pickup gets the pickup time; another spelling, another type or an empty
  // one falls to the delivery time.
  for (const Case& c : {Case{"pickup", 15}, Case{"delivery", 40}, Case{"to go", 40}, Case{"", 40},
                        Case{"Pickup", 40}}) {
    EXPECT_EQ(setting.defaultPrepTimeFor(c.orderType), c.minutes) << c.orderType;
  }
}

}  // namespace
