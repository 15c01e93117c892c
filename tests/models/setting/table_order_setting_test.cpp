/*
 * Checks that the table order record writes null for absent keys, keeps its values through a round
 * trip, and names the key that failed to read.
 */
#include "models/setting/table_order_setting.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

TEST(TableOrderSetting, CarriedWhole) {
  EXPECT_EQ(TableOrderSetting::fromJson(Json::object()).toJson().dump(),
            R"({"enabled":null,"id":null})");
  config_test::expectValueRoundTrip<TableOrderSetting>(
      Json::parse(R"({"enabled": true, "id": "t-1"})"));
  EXPECT_EQ(config_test::readError<TableOrderSetting>(Json::parse(R"({"id": 5})")).path, "id");
}

}  // namespace
