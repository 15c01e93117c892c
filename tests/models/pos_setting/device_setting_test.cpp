#include "models/pos_setting/device_setting.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

const char* const kFixture = R"({
  "localServerIp": "127.0.0.20", "isTesting": false, "enableLocalServer": true,
  "salesPrinter": {"printerId": "p-front", "printerName": "Front", "printerIp": "127.0.0.30"},
  "runnerPrinter": {"printerId": "p-line", "printerName": "Line", "printerIp": null},
  "isBOPrinterFormat": true,
  "creditCardTerminal": {"ccTerminalType": "pax", "terminalIp": "127.0.0.40", "isIDTech": false,
    "idTechInfo": {"name": "reader", "ports": [1, {"b": null}], "a": 2.5}, "currency": "USD",
    "hardwareSerialNumber": "SN-1", "requestSignature": false}
})";

TEST(DeviceSetting, FixtureRoundTrips) {
  const Json fixture = Json::parse(kFixture);
  const DeviceSetting setting = DeviceSetting::fromJson(fixture);
  ASSERT_TRUE(setting.salesPrinter && setting.creditCardTerminal);
  EXPECT_EQ(setting.salesPrinter->printerIp, "127.0.0.30");
  EXPECT_EQ(setting.runnerPrinter->printerIp, std::nullopt);
  EXPECT_FALSE(setting.creditCardTerminal->requestSignature);
  EXPECT_EQ(setting.toJson().dump(), fixture.dump());  // idTechInfo written back exactly
  config_test::expectValueRoundTrip<DeviceSetting>(fixture);
}

TEST(DeviceSetting, DefaultsOfMissingKeys) {
  const DeviceSetting bare =
      DeviceSetting::fromJson(Json::parse(R"({"isTesting": true, "enableLocalServer": false})"));
  EXPECT_FALSE(bare.isBOPrinterFormat);
  EXPECT_EQ(bare.toJson().dump(),
            R"({"localServerIp":null,"isTesting":true,"enableLocalServer":false,)"
            R"("salesPrinter":null,"runnerPrinter":null,"isBOPrinterFormat":false,)"
            R"("creditCardTerminal":null})");
  EXPECT_EQ(DeviceSetting::fromJson(bare.toJson()), bare);

  const DeviceSettingCCTerminal terminal = DeviceSettingCCTerminal::fromJson(Json::object());
  EXPECT_TRUE(terminal.requestSignature);
  EXPECT_EQ(terminal.isIDTech, std::nullopt);
  EXPECT_EQ(terminal.idTechInfo, std::nullopt);
  EXPECT_TRUE(terminal.toJson().at("idTechInfo").is_null());
}

TEST(DeviceSetting, ReaderFailures) {
  struct Case {
    const char* json;
    const char* path;
  };
  const Case cases[] = {
      {R"({"enableLocalServer": true})", "isTesting"},
      {R"({"isTesting": null, "enableLocalServer": true})", "isTesting"},
      {R"({"isTesting": false})", "enableLocalServer"},
      {R"({"isTesting": "false", "enableLocalServer": true})", "isTesting"},
      {R"({"isTesting": false, "enableLocalServer": true, "salesPrinter": "p"})", "salesPrinter"},
      {R"({"isTesting": false, "enableLocalServer": true, "creditCardTerminal": []})",
       "creditCardTerminal"},
      {R"({"isTesting": false, "enableLocalServer": true, "localServerIp": 5})", "localServerIp"},
      {R"({"isTesting": false, "enableLocalServer": true,
           "creditCardTerminal": {"terminalIp": 5}})",
       "creditCardTerminal.terminalIp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(config_test::readError<DeviceSetting>(Json::parse(c.json)).path, c.path) << c.json;
  }
}

TEST(DeviceSettingCCTerminal, IdTechInfoIsAnyValueComparedByContent) {
  for (const char* info : {R"("text")", "[1, 2]", "7", "false", R"({"x": {"y": [1]}})"}) {
    Json json = Json::object();
    json["idTechInfo"] = Json::parse(info);
    const DeviceSettingCCTerminal terminal = DeviceSettingCCTerminal::fromJson(json);
    EXPECT_EQ(terminal.toJson().at("idTechInfo"), Json::parse(info)) << info;
    EXPECT_EQ(terminal, DeviceSettingCCTerminal::fromJson(json)) << info;
  }
  const auto a =
      DeviceSettingCCTerminal::fromJson(Json::parse(R"({"idTechInfo": {"a": 1, "b": [2]}})"));
  const auto b =
      DeviceSettingCCTerminal::fromJson(Json::parse(R"({"idTechInfo": {"b": [2], "a": 1}})"));
  const auto c =
      DeviceSettingCCTerminal::fromJson(Json::parse(R"({"idTechInfo": {"a": 1, "b": [3]}})"));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hashValue(), b.hashValue());
  EXPECT_FALSE(a == c);
}

TEST(DeviceSettingPrinter, ToLocalPrinterOption) {
  struct Case {
    DeviceSettingPrinter printer;
    const char* id;
    const char* ip;
  };
  const Case cases[] = {
      {DeviceSettingPrinter{.printerName = "Front"}, "", ""},
      {DeviceSettingPrinter{.printerId = "p-1", .printerName = "Front", .printerIp = "127.0.0.30"},
       "p-1", "127.0.0.30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - std::data(cases)));
    const PosTerminalLocalPrinterSettingOption option =
        c.printer.toPosTerminalLocalPrinterSettingOption();
    EXPECT_EQ(option, (PosTerminalLocalPrinterSettingOption{.id = c.id, .ip = c.ip}));
    EXPECT_EQ(option.height, std::nullopt);
    EXPECT_EQ(option.width, std::nullopt);
    EXPECT_EQ(option.beep, 0);
    EXPECT_EQ(option.commandSet, "tspl");
  }
}

TEST(DeviceSetting, CopiesChangeOnlyTheNamedFields) {
  const DeviceSetting setting = DeviceSetting::fromJson(Json::parse(kFixture));
  const DeviceSetting noRunner =
      setting.copyWith([](DeviceSetting& s) { s.runnerPrinter = std::nullopt; });
  EXPECT_EQ(noRunner.runnerPrinter, std::nullopt);
  EXPECT_EQ(noRunner.salesPrinter, setting.salesPrinter);
  EXPECT_EQ(setting.copyWith([](DeviceSetting&) {}), setting);
}

}  // namespace
