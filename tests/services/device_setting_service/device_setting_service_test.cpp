/*
 * Checks how the device setting is put together from stored preferences and how applying a new one
 * spreads back into them. Building prefers a stored device setting and otherwise falls back to the
 * single preferences. Applying writes the server address, the card terminal and the payment
 * section of the terminal settings, handing some of these to hooks when they are installed. The
 * hooks are shared by all service instances, so the fixture clears them after each test.
 */
#include "services/device_setting_service/device_setting_service.h"

#include <gtest/gtest.h>

#include "local_storage/local_storage.h"
#include "utils/json.h"
#include "utils/temp_store_test_base.h"

namespace {

class DeviceSettingTest : public TempStoreTestBase {
 protected:
  void SetUp() override {
    TempStoreTestBase::SetUp();
    SpUtil::getInstance();
  }
  void TearDown() override {
    // Must run even when a test fails early: the hooks capture that test's locals by reference and
    // would dangle in the next one.
    DeviceSettingService::setHooks({});
    TempStoreTestBase::TearDown();
  }
  void forget() override {
    SpUtil::resetForTesting();
    LocalStorage::resetForTesting();
  }
};

// No device setting is stored at the start, so each value comes from its own preference or a
// default. Constructing the service is enough to build the setting and store it.
TEST_F(DeviceSettingTest, BuildFallsBackToThePreferences) {
  EXPECT_TRUE(LocalStorage::setServerIp("127.0.0.40"));
  EXPECT_TRUE(LocalStorage::setCreditCardTestMode(true));
  EXPECT_TRUE(LocalStorage::setCreditCardTerminal(CreditCardTerminal{.ip = "127.0.0.41", .type = "pax"}));
  EXPECT_TRUE(LocalStorage::setHardwareSerialNumber("SN-1"));
  DeviceSettingService service;
  const DeviceSetting& s = service.state();
  EXPECT_EQ(s.localServerIp, "127.0.0.40");
  EXPECT_TRUE(s.isTesting);
  EXPECT_FALSE(s.enableLocalServer);
  EXPECT_FALSE(s.isBOPrinterFormat);
  ASSERT_TRUE(s.creditCardTerminal);
  EXPECT_EQ(s.creditCardTerminal->ccTerminalType, "pax");
  EXPECT_EQ(s.creditCardTerminal->terminalIp, "127.0.0.41");
  // The type is "pax"; the next test shows that "cardconnect" turns this on.
  EXPECT_EQ(s.creditCardTerminal->isIDTech, false);
  EXPECT_EQ(s.creditCardTerminal->hardwareSerialNumber, "SN-1");
  EXPECT_TRUE(s.creditCardTerminal->requestSignature);
  EXPECT_EQ(LocalStorage::tabletOrderDeviceSetting(), s) << "the built setting is stored";
}

TEST_F(DeviceSettingTest, CardConnectTakesTheStoredIdTechAndStoredFieldsWin) {
  EXPECT_TRUE(LocalStorage::setCreditCardTerminal(CreditCardTerminal{.type = "cardconnect"}));
  EXPECT_TRUE(SpUtil::putObject("idTech", std::optional<Json>(Json{{"reader", "vp3300"}})));
  DeviceSetting built = DeviceSettingService::build();
  ASSERT_TRUE(built.creditCardTerminal);
  EXPECT_EQ(built.creditCardTerminal->isIDTech, true);
  EXPECT_EQ(built.creditCardTerminal->idTechInfo, (Json{{"reader", "vp3300"}}));
  // The stored terminal has no ip, and that stays an empty optional instead of becoming an empty
  // string.
  EXPECT_EQ(built.creditCardTerminal->terminalIp, std::nullopt);

  // From here a whole device setting is stored, and its fields take precedence over the single
  // preferences used above.
  EXPECT_TRUE(LocalStorage::setTabletOrderDeviceSetting(
      DeviceSetting::fromJson(Json{{"localServerIp", "127.0.0.50"}, {"isTesting", false},
                                   {"enableLocalServer", true}, {"isBOPrinterFormat", true},
                                   {"salesPrinter", {{"printerId", "p1"}}}})));
  built = DeviceSettingService::build();
  EXPECT_EQ(built.localServerIp, "127.0.0.50");
  EXPECT_FALSE(built.isBOPrinterFormat) << "always false";
  EXPECT_TRUE(built.enableLocalServer);
  ASSERT_TRUE(built.salesPrinter);
  EXPECT_EQ(built.salesPrinter->printerId, "p1");
}

// The new setting has no card terminal, so applying it must also wipe the old one: "dejavoo"
// becomes an empty type and the tip request goes back to false, while the branch name survives.
TEST_F(DeviceSettingTest, ApplyingWritesThroughEveryPlace) {
  PosTerminalSetting terminal;
  terminal.generalSetting.general.branchName = "Main";
  terminal.paymentSetting.terminalType = "dejavoo";
  terminal.paymentSetting.requestTip = true;
  EXPECT_TRUE(LocalStorage::setPosTerminalSetting(terminal));
  QStringList calls;
  std::optional<PosTerminalSetting> relayed;
  // The hooks are positional: terminal type, terminal address, registration, changed terminal
  // settings, invalidation. The fourth fills a variable instead of the call list, so the list
  // below does not fix its place in the order.
  DeviceSettingService::setHooks({[&](const QString& t) { calls << "type:" + t; },
                                  [&](const QString& ip) { calls << "ip:" + ip; }, [&] { calls << "register"; },
                                  [&](const PosTerminalSetting& s) { relayed = s; }, [&] { calls << "invalidate"; }});
  DeviceSettingService service;
  DeviceSetting next;
  next.localServerIp = "127.0.0.60";
  next.enableLocalServer = true;
  next.isTesting = false;
  service.setDeviceSetting(next);

  EXPECT_EQ(LocalStorage::serverIp(), "127.0.0.60");
  EXPECT_TRUE(LocalStorage::enableLocalServer());
  EXPECT_EQ(LocalStorage::hardwareSerialNumber(), "");
  // Type and address are reported even when empty, which lets the receivers drop the old terminal,
  // and both come before the registration.
  EXPECT_EQ(calls, (QStringList{"type:", "ip:", "register", "invalidate"}));
  ASSERT_TRUE(relayed);
  EXPECT_EQ(relayed->paymentSetting.terminalType, "");
  EXPECT_EQ(relayed->paymentSetting.ipAddress, "");
  EXPECT_FALSE(relayed->paymentSetting.requestTip);
  EXPECT_EQ(relayed->paymentSetting.magtekSetting, "None");
  EXPECT_EQ(relayed->generalSetting.general.branchName, "Main") << "other sections unchanged";
  EXPECT_EQ(LocalStorage::tabletOrderDeviceSetting(), next);
}

TEST_F(DeviceSettingTest, WithoutHooksThePreferencesAreWrittenDirectly) {
  PosTerminalSetting terminal;
  terminal.generalSetting.general.branchName = "Main";
  terminal.serverSetting.localServer = "127.0.0.70";
  EXPECT_TRUE(LocalStorage::setPosTerminalSetting(terminal));
  DeviceSettingService service;
  DeviceSetting next;
  next.localServerIp = "127.0.0.61";
  // The optional must hold a value before its fields are set through the arrow operator.
  next.creditCardTerminal = DeviceSettingCCTerminal{};
  next.creditCardTerminal->ccTerminalType = "spin";
  next.creditCardTerminal->terminalIp = "127.0.0.62";
  next.creditCardTerminal->hardwareSerialNumber = "SN-9";
  service.setDeviceSetting(next);
  EXPECT_EQ(LocalStorage::creditCardTerminal(), (CreditCardTerminal{.ip = "127.0.0.62", .type = "spin"}));
  EXPECT_EQ(LocalStorage::hardwareSerialNumber(), "SN-9");
  // The type reaches two places, the card terminal preference and the payment section of the
  // terminal settings.
  EXPECT_EQ(LocalStorage::posTerminalSetting()->paymentSetting.terminalType, "spin");
  EXPECT_EQ(LocalStorage::serverIp(), "127.0.0.70") << "the terminal settings' server address wins";
}

}  // namespace

namespace {

TEST_F(DeviceSettingTest, AServerAddressThatIsNotAnIpAddressIsNotStored) {
  const struct {
    const char* name;
    QString typed;
  } rows[] = {{"the built-in default", "192.168.1.888"}, {"a host name", "pos.example"},
              {"a path", "127.0.0.1/x"}, {"empty", ""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Set again for each row, so that every case starts from a known good address whatever the
    // previous one did.
    EXPECT_TRUE(LocalStorage::setServerIp("127.0.0.63"));
    DeviceSettingService service;
    DeviceSetting next;
    next.localServerIp = row.typed;
    service.setDeviceSetting(next);
    EXPECT_EQ(LocalStorage::serverIp(), "127.0.0.63");
  }
}

}  // namespace
