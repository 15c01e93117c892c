/*
 * Checks where the device's own IP address comes from and that the operating system version is
 * readable text. Fixed network sources stand in for the machine's interfaces, and the stored
 * address in the temporary preferences carries over from one step to the next. A step that wants a
 * new lookup therefore clears that address first.
 */
#include "services/device_info_service/device_info_service.h"

#include <gtest/gtest.h>

#include "local_storage/local_storage.h"
#include "platform/network_info.h"
#include "utils/temp_store_test_base.h"

namespace {

class DeviceInfoServiceTest : public TempStoreTestBase {
 protected:
  void SetUp() override {
    TempStoreTestBase::SetUp();
    SpUtil::getInstance();
  }
  void forget() override {
    SpUtil::resetForTesting();
    LocalStorage::resetForTesting();
  }
  void TearDown() override {
    // The installed source outlives a single test, so it is removed here to keep the fixed
    // addresses out of later tests.
    NetworkInfoSource::install(nullptr);
    TempStoreTestBase::TearDown();
  }
  // Returns without waiting, so the lookup must finish without suspending: the coroutine writes
  // through a pointer to this local.
  static std::optional<QString> address() {
    std::optional<QString> out;
    auto task = [](std::optional<QString>* o) -> QCoro::Task<> { *o = co_await DeviceInfoService::getIpAddress(); }(&out);
    return out;
  }
};

TEST_F(DeviceInfoServiceTest, StoredAddressWinsThenWifiThenFirstInterface) {
  // The first interface has no address and is passed over; of the two on the next one, the first
  // is taken.
  auto source = std::make_shared<FixedNetworkInfoSource>(
      QList<NetworkInterfaceInfo>{{"empty0", {}}, {"eth-test", {"127.0.0.5", "127.0.0.6"}}});
  NetworkInfoSource::install(source);
  EXPECT_EQ(address(), "127.0.0.5");
  EXPECT_EQ(LocalStorage::deviceIP(), "127.0.0.5") << "a found address is stored";

  NetworkInfoSource::install(std::make_shared<FixedNetworkInfoSource>(QList<NetworkInterfaceInfo>{}));
  EXPECT_EQ(address(), "127.0.0.5") << "stored: no lookup";

  EXPECT_TRUE(LocalStorage::setDeviceIP(QString()));
  NetworkInfoSource::install(std::make_shared<FixedNetworkInfoSource>(QList<NetworkInterfaceInfo>{}, "127.0.0.9"));
  EXPECT_EQ(address(), "127.0.0.9");

  EXPECT_TRUE(LocalStorage::setDeviceIP(QString()));
  // With nothing stored and nothing to find, the result is an empty optional, not an empty string.
  NetworkInfoSource::install(std::make_shared<FixedNetworkInfoSource>(QList<NetworkInterfaceInfo>{}));
  EXPECT_EQ(address(), std::nullopt);
}

TEST_F(DeviceInfoServiceTest, OsVersionHasNoQuotes) {
  const QString version = DeviceInfoService::getOsVersion();
  EXPECT_FALSE(version.isEmpty());
  EXPECT_FALSE(version.contains('"'));
}

}  // namespace
