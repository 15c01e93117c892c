#include "models/pos_setting/tablet_order_setting.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

using config_test::keysOf;

const char* const kTable = R"({"id": "t-12", "name": "12", "sectionId": "s-1"})";

std::shared_ptr<FloorSectionTable> table(const char* name) {
  Json json = Json::parse(kTable);
  json["name"] = name;
  return FloorSectionTable::fromJson(json);
}

TEST(TabletOrderSetting, EmptyObjectIsTheDefaultSetting) {
  const TabletOrderSetting setting = TabletOrderSetting::fromJson(Json::object());
  EXPECT_EQ(setting, TabletOrderSetting{});
  EXPECT_EQ(setting.mode, "selfOrder");
  EXPECT_TRUE(setting.allowNote);
  EXPECT_EQ(setting.toJson().dump(),
            R"({"mode":"selfOrder","staffId":null,"lockTable":false,"passwordProtection":false,)"
            R"("allowNote":true,"selectedTableSection":null,"lockedTableSection":null,)"
            R"("userLockedTableSection":null,"acceptCreditCardPayment":false,)"
            R"("directSendKitchen":false,"servicePosIds":[]})");
}

TEST(TabletOrderSetting, ReaderConversions) {
  const TabletOrderSetting a =
      TabletOrderSetting::fromJson(Json::parse(R"({"mode": null, "allowNote": false})"));
  EXPECT_EQ(a.mode, "selfOrder");
  EXPECT_FALSE(a.allowNote);
  const TabletOrderSetting kiosk =
      TabletOrderSetting::fromJson(Json::parse(R"({"mode": "kiosk"})"));
  EXPECT_EQ(kiosk.toJson().at("mode"), "kiosk");
  EXPECT_EQ(TabletOrderSetting::fromJson(Json::parse(R"({"staffId": 12.9})")).staffId, 12);

  struct Case {
    const char* json;
    const char* path;
  };
  for (const Case& c :
       {Case{R"({"mode": 1})", "mode"}, Case{R"({"lockTable": "true"})", "lockTable"},
        Case{R"({"lockedTableSection": "12"})", "lockedTableSection"},
        Case{R"({"servicePosIds": ["pos-1", 2]})", "servicePosIds[1]"}}) {
    EXPECT_EQ(config_test::readError<TabletOrderSetting>(Json::parse(c.json)).path, c.path)
        << c.json;
  }
}

TEST(TabletOrderSetting, FixtureWithTablesRoundTripsButTablesCompareByIdentity) {
  Json fixture = Json::parse(R"({"mode": "staffOrder", "staffId": 7, "lockTable": true,
      "passwordProtection": true, "allowNote": true, "selectedTableSection": null,
      "acceptCreditCardPayment": true, "directSendKitchen": false,
      "servicePosIds": ["front", "bar"]})");
  fixture["lockedTableSection"] = FloorSectionTable::fromJson(Json::parse(kTable))->toJson();
  fixture["userLockedTableSection"] = nullptr;
  const TabletOrderSetting setting = TabletOrderSetting::fromJson(fixture);
  ASSERT_TRUE(setting.lockedTableSection);
  EXPECT_EQ(setting.lockedTableSection->name, "12");
  EXPECT_EQ(setting.servicePosIds.list(), (QList<QString>{"front", "bar"}));

  const Json written = setting.toJson();
  EXPECT_EQ(written.at("lockedTableSection"), fixture.at("lockedTableSection"));
  const TabletOrderSetting again = TabletOrderSetting::fromJson(written);
  EXPECT_EQ(again.toJson().dump(), written.dump());
  EXPECT_FALSE(setting == again);  // two table objects with the same fields
  EXPECT_EQ(setting, setting.copyWith([](TabletOrderSetting&) {}));

  // Without tables, values alone decide.
  Json plain = fixture;
  plain["lockedTableSection"] = nullptr;
  config_test::expectValueRoundTrip<TabletOrderSetting>(plain);
}

TEST(TabletOrderSetting, CopiesReplaceOrClearOnlyWhatTheyName) {
  const auto t12 = table("12");
  const TabletOrderSetting base{
      .mode = "staffOrder", .staffId = 7, .lockTable = true, .lockedTableSection = t12};
  const TabletOrderSetting noStaff = base.copyWith([](auto& s) { s.staffId = std::nullopt; });
  EXPECT_EQ(noStaff.staffId, std::nullopt);
  EXPECT_TRUE(noStaff.lockTable);
  EXPECT_EQ(noStaff.lockedTableSection, t12);  // the same object

  const auto t5 = table("5");
  const TabletOrderSetting bound = base.copyWith([&](auto& s) { s.userLockedTableSection = t5; });
  const Json written = bound.toJson();
  EXPECT_EQ(written.at("userLockedTableSection"), t5->toJson());
  EXPECT_EQ(written.at("lockedTableSection"), t12->toJson());
  EXPECT_TRUE(written.at("selectedTableSection").is_null());
}

TEST(TabletOrderSetting, CanSave) {
  const auto t = table("12");
  struct Case {
    const char* what;
    TabletOrderSetting setting;
    bool saves;
  };
  const Case cases[] = {
      {"default", TabletOrderSetting{}, true},
      {"staff, locked without table", TabletOrderSetting{.mode = "staffOrder", .lockTable = true},
       false},
      {"staff, locked with table",
       TabletOrderSetting{.mode = "staffOrder", .lockTable = true, .lockedTableSection = t}, true},
      {"staff, not locked", TabletOrderSetting{.mode = "staffOrder"}, true},
      {"table side without table", TabletOrderSetting{.mode = "useTableSide"}, false},
      {"table side with table",
       TabletOrderSetting{.mode = "useTableSide", .userLockedTableSection = t}, true},
      {"table side, wrong table field",
       TabletOrderSetting{.mode = "useTableSide", .lockedTableSection = t}, false},
      {"digital menu", TabletOrderSetting{.mode = "digitalMenu", .lockTable = true}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.setting.canSave(), c.saves) << c.what;
}

}  // namespace
