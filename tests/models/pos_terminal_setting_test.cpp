#include "models/pos_terminal_setting.h"

#include <gtest/gtest.h>

#include "utils/json.h"

namespace {

const PosTerminalLocalPrinterSettingOption kBlank{};

Json minimal() { return Json::parse(R"({"generalSetting": {"general": {"branchName": "Main"}}})"); }

TEST(PosTerminalSetting, MinimalSettingReadsWithEveryDefaultSection) {
  const PosTerminalSetting s = PosTerminalSetting::fromJson(minimal());
  const auto& g = s.generalSetting;
  EXPECT_EQ(g.general.branchName, "Main");
  EXPECT_EQ(g.general.terminalName, std::nullopt);
  EXPECT_EQ(g.general.googleAPIKey, std::nullopt);

  EXPECT_TRUE(g.menu.showCategoryIcons && g.menu.showItemImages && g.menu.showItemPrices);
  for (qint64 size : {g.menu.menuFontSize, g.menu.categoryFontSize, g.menu.itemFontSize, g.menu.modifierFontSize})
    EXPECT_EQ(size, 14);
  EXPECT_FALSE(g.order.showSendTime);
  EXPECT_FALSE(g.order.showCombinedSplits);
  EXPECT_TRUE(g.notification.notificationSound);
  EXPECT_EQ(g.notification.notificationPlayCount, 3);
  EXPECT_FALSE(g.notification.continuousSound);
  EXPECT_EQ(g.other.destinationAfterOrder, "New Order");
  EXPECT_FALSE(g.other.stayOnOrderAfterSend);
  EXPECT_FALSE(g.home.autoLogout);

  EXPECT_EQ(s.deviceSetting, PosTerminalDeviceSetting{});
  EXPECT_EQ(s.deviceSetting.weightScale, std::nullopt);
  EXPECT_EQ(s.paymentSetting.terminalType, "none");
  EXPECT_EQ(s.paymentSetting.magtekSetting, "None");
  EXPECT_EQ(s.paymentSetting.ipAddress, std::nullopt);
  EXPECT_EQ(s.serverSetting.localServer, std::nullopt);

  const auto& p = s.localPrinterSetting;
  for (const auto* list : {&p.salesPrinters, &p.runnerPrinters, &p.packerPrinters, &p.reportPrinters}) {
    ASSERT_EQ(list->size(), 1);
    EXPECT_EQ(list->at(0), kBlank);
  }
  EXPECT_TRUE(p.isBOPrinterFormat);
  EXPECT_TRUE(s.sharedPrinterSetting.isEmpty());
  EXPECT_EQ(kBlank.commandSet, "tspl");
  EXPECT_EQ(kBlank.beep, 0);
  EXPECT_EQ(kBlank.height, std::nullopt);
}

TEST(PosTerminalSetting, AnEmptyListStaysEmpty) {
  Json j = minimal();
  j["localPrinterSetting"] = Json::parse(R"({"salesPrinters": []})");
  const PosTerminalSetting s = PosTerminalSetting::fromJson(j);
  EXPECT_TRUE(s.localPrinterSetting.salesPrinters.isEmpty());
  EXPECT_EQ(s.localPrinterSetting.runnerPrinters.size(), 1);
  EXPECT_EQ(s.localPrinterSetting.packerPrinters.size(), 1);
  EXPECT_EQ(s.localPrinterSetting.reportPrinters.size(), 1);
}

TEST(PosTerminalSetting, NumbersNullsAndMissingKeys) {
  Json j = minimal();
  j["generalSetting"]["notification"] = Json::parse(R"({"notificationPlayCount": 2.7})");
  j["generalSetting"]["menu"] = Json::parse(R"({"menuFontSize": 16.0, "showItemImages": false})");
  j["paymentSetting"] = Json::parse(R"({"terminalType": null, "requestTip": true})");
  j["sharedPrinterSetting"] = Json::parse(R"([{"id": "p1", "ip": "10.0.0.7", "height": 2, "width": 1.5, "beep": 3.9}])");
  const PosTerminalSetting s = PosTerminalSetting::fromJson(j);
  EXPECT_EQ(s.generalSetting.notification.notificationPlayCount, 2);
  EXPECT_TRUE(s.generalSetting.notification.notificationSound);
  EXPECT_EQ(s.generalSetting.menu.menuFontSize, 16);
  EXPECT_FALSE(s.generalSetting.menu.showItemImages);
  EXPECT_TRUE(s.generalSetting.menu.showItemPrices);
  EXPECT_EQ(s.paymentSetting.terminalType, "none");
  EXPECT_EQ(s.paymentSetting.magtekSetting, "None");
  EXPECT_TRUE(s.paymentSetting.requestTip);
  ASSERT_EQ(s.sharedPrinterSetting.size(), 1);
  const auto& option = s.sharedPrinterSetting[0];
  EXPECT_EQ(option.id, "p1");
  EXPECT_EQ(option.height, 2.0);
  EXPECT_EQ(option.width, 1.5);
  EXPECT_EQ(option.beep, 3);
  EXPECT_EQ(option.commandSet, "tspl");
}

TEST(PosTerminalSetting, RequiredPartsAndWrongKindsFailTheRead) {
  const char* bad[] = {
      R"({})",
      R"({"generalSetting": null})",
      R"({"generalSetting": {}})",
      R"({"generalSetting": {"general": {}}})",
      R"({"generalSetting": {"general": {"branchName": 5}}})",
      R"({"generalSetting": []})",
      R"({"generalSetting": {"general": {"branchName": "M"}, "menu": {"showItemImages": "true"}}})",
      R"({"generalSetting": {"general": {"branchName": "M"}}, "deviceSetting": []})",
      R"({"generalSetting": {"general": {"branchName": "M"}}, "sharedPrinterSetting": [null]})",
      R"({"generalSetting": {"general": {"branchName": "M"}}, "localPrinterSetting": {"salesPrinters": [{"beep": "2"}]}})",
  };
  for (const char* text : bad) EXPECT_THROW(PosTerminalSetting::fromJson(Json::parse(text)), RecordError) << text;
}

TEST(PosTerminalSetting, WritesEveryKeyInOrderAndReadsBackEqual) {
  const PosTerminalSetting s = PosTerminalSetting::fromJson(minimal());
  const Json out = s.toJson();
  std::vector<std::string> keys;
  for (auto it = out.begin(); it != out.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"generalSetting", "deviceSetting", "paymentSetting", "serverSetting",
                                            "localPrinterSetting", "sharedPrinterSetting"}));
  EXPECT_TRUE(out["generalSetting"]["general"]["terminalName"].is_null());
  EXPECT_EQ(out["localPrinterSetting"]["salesPrinters"].dump(),
            R"([{"id":"","ip":"","height":null,"width":null,"beep":0,"commandSet":"tspl"}])");
  EXPECT_EQ(out["sharedPrinterSetting"], Json::array());

  const PosTerminalSetting back = PosTerminalSetting::fromJson(Json::parse(out.dump()));
  EXPECT_EQ(back, s);
  EXPECT_EQ(qHash(back), qHash(s));
}

TEST(PosTerminalSetting, EqualityComparesOptionListsInOrder) {
  Json j = minimal();
  j["sharedPrinterSetting"] = Json::parse(R"([{"id": "a"}, {"id": "b"}])");
  const PosTerminalSetting ab = PosTerminalSetting::fromJson(j);
  j["sharedPrinterSetting"] = Json::parse(R"([{"id": "b"}, {"id": "a"}])");
  const PosTerminalSetting ba = PosTerminalSetting::fromJson(j);
  EXPECT_NE(ab, ba);
  EXPECT_EQ(ab, PosTerminalSetting::fromJson(ab.toJson()));
}

TEST(PosTerminalSetting, ListsAreReadOnlyAndCopyWithChangesOneSection) {
  PosTerminalSetting s = PosTerminalSetting::fromJson(minimal());
  EXPECT_THROW(s.localPrinterSetting.salesPrinters.append(kBlank), UnsupportedOperationError);
  EXPECT_THROW(s.sharedPrinterSetting.sort(), UnsupportedOperationError);
  EXPECT_EQ(s.localPrinterSetting.salesPrinters.size(), 1);

  const PosTerminalSetting changed = s.copyWith([](PosTerminalSetting& c) {
    c.serverSetting = c.serverSetting.copyWith([](PosTerminalServerSetting& server) { server.localServer = "10.0.0.2"; });
  });
  EXPECT_EQ(changed.serverSetting.localServer, QStringLiteral("10.0.0.2"));
  EXPECT_EQ(s.serverSetting.localServer, std::nullopt);
  EXPECT_EQ(changed.generalSetting, s.generalSetting);
  EXPECT_EQ(s.copyWith([](PosTerminalSetting&) {}), s);
}

TEST(PrinterType, NamesAndTextForm) {
  EXPECT_EQ(printerTypeName(PrinterType::localPrinter), "localPrinter");
  EXPECT_EQ(printerTypeName(PrinterType::ipPrinter), "ipPrinter");
  EXPECT_EQ(toString(PrinterType::ipPrinter), "PrinterType.ipPrinter");
  EXPECT_EQ(printerTypeFromName("ipPrinter"), PrinterType::ipPrinter);
  EXPECT_EQ(printerTypeFromName("IpPrinter"), std::nullopt);
}

}  // namespace
