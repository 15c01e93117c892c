/*
 * Checks the JSON form of the general POS settings and two values derived from them: the logout
 * delay in seconds and whether terminal batches are closed. Derived values are tested on records
 * with a single field set, apart from the JSON reading.
 */
#include "models/setting/pos_other_setting.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

using config_test::keysOf;

const char* const kOtherSettingFixture = R"({
  "id": 3, "branchId": "b-1", "companyId": "c-9", "allowPayout": true, "autoLogout": 90.7,
  "resetOrderNum": false, "themeColor": "#2E4371", "timeClock": 1,
  "languages": [{"posOtherSettingId": 3, "languageId": 1}, {"posOtherSettingId": 3, "languageId": 2}],
  "branchIds": ["b-1", "b-2"], "autoCleanTable": true, "creditCardDeviceBatchCloseSetting": "follow"
})";

TEST(PosOtherSetting, EmptyObjectAndFixture) {
  const PosOtherSetting empty = PosOtherSetting::fromJson(Json::object());
  EXPECT_EQ(empty, PosOtherSetting{});
  const Json written = empty.toJson();
  ASSERT_EQ(written.size(), 12u);
  int nulls = 0;
  // Adding the bool counts the nulls: 12 keys less the two lists, which are written as empty
  // arrays, leaves 10.
  for (auto it = written.begin(); it != written.end(); ++it) nulls += it.value().is_null();
  EXPECT_EQ(nulls, 10);
  EXPECT_EQ(written.at("languages"), Json::array());
  EXPECT_EQ(written.at("branchIds"), Json::array());

  const Json fixture = Json::parse(kOtherSettingFixture);
  const PosOtherSetting setting = PosOtherSetting::fromJson(fixture);
  // The fraction is dropped, 90.7 to 90.
  EXPECT_EQ(setting.autoLogout, 90);
  EXPECT_EQ(setting.themeColor, "#2E4371");
  EXPECT_EQ(setting.languages[1].languageId, 2);
  EXPECT_EQ(keysOf(setting.toJson()), keysOf(fixture));
  config_test::expectValueRoundTrip<PosOtherSetting>(fixture);

  // Equality takes the order of branch ids into account, so the same two ids swapped make a
  // different record.
  Json swapped = fixture;
  swapped["branchIds"] = Json::parse(R"(["b-2", "b-1"])");
  EXPECT_FALSE(setting == PosOtherSetting::fromJson(swapped));
  EXPECT_THROW(PosOtherSetting::fromJson(Json::parse(R"({"languages": ["en"]})")), RecordError);
  EXPECT_THROW(PosOtherSetting::fromJson(Json::parse(R"({"autoCleanTable": "yes"})")), RecordError);
}

TEST(PosOtherSetting, AutoLogout) {
  struct Case {
    std::optional<qint64> autoLogout;
    std::optional<qint64> seconds;
  };
  // Only a positive number is a delay; zero, negative and missing values come back as no value.
  for (const Case& c : {Case{90, 90}, Case{1, 1}, Case{0, std::nullopt}, Case{-5, std::nullopt},
                        Case{std::nullopt, std::nullopt}}) {
    EXPECT_EQ(PosOtherSetting{.autoLogout = c.autoLogout}.autoLogoutSeconds(), c.seconds);
  }
}

TEST(PosOtherSetting, TerminalBatchClose) {
  struct Case {
    std::optional<QString> setting;
    bool closes;
  };
  // Only the exact lower-case word closes batches; an unset value means no.
  for (const Case& c :
       {Case{"follow", true}, Case{"Follow", false}, Case{"", false}, Case{std::nullopt, false}}) {
    EXPECT_EQ(
        PosOtherSetting{.creditCardDeviceBatchCloseSetting = c.setting}.closesTerminalBatches(),
        c.closes);
  }
}

}  // namespace
