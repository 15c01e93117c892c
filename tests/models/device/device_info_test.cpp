#include "models/device/device_info.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

TEST(DeviceInfo, ReadersWritersAndIdentity) {
  const Json fixture = Json::parse(R"({"companyId": "c-9", "branchId": "b-1", "macAddress": "N/A",
      "productType": "POS", "terminalName": "Front", "deviceId": "front-1", "version": "3.2.0",
      "osVersion": "Linux", "ipAddress": "10.0.0.5", "lastUpdate": "2024-05-01T13:45:00Z"})");
  const DeviceInfo::Ptr device = DeviceInfo::fromJson(fixture);
  EXPECT_EQ(device->productType, "POS");
  ASSERT_TRUE(device->lastUpdate.has_value());
  EXPECT_TRUE(device->lastUpdate->isUtc());
  EXPECT_EQ(device->toJson().at("lastUpdate"), "2024-05-01T13:45:00.000Z");
  EXPECT_EQ(config_test::keysOf(device->toJson()), config_test::keysOf(fixture));
  config_test::expectIdentityRoundTrip<DeviceInfo>(fixture);
  EXPECT_FALSE(device == DeviceInfo::fromJson(fixture));

  const DeviceInfo::Ptr bare = DeviceInfo::fromJson(Json::parse(R"({"terminalName": "Back"})"));
  EXPECT_EQ(bare->lastUpdate, std::nullopt);
  EXPECT_TRUE(bare->toJson().at("lastUpdate").is_null());
  EXPECT_EQ(bare->toJson().size(), 10u);
  EXPECT_THROW(DeviceInfo::fromJson(Json::parse(R"({"lastUpdate": "yesterday"})")), RecordError);
  EXPECT_THROW(DeviceInfo::fromJson(Json::parse(R"({"version": 3})")), RecordError);
}

}  // namespace
