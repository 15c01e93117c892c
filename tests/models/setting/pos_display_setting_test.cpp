/*
 * Covers a large display record made up mostly of optional fields, and two lookups over its list
 * of order detail formats. JSON handling is checked against the defaults and against a full
 * fixture, whose format list is reused to test whether a format is on for an order type. The line
 * count test builds its own lists, because there only the number of entries per order type
 * matters.
 */
#include "models/setting/pos_display_setting.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

using config_test::keysOf;

// The id 7.9 and the null payByVoucher feed the conversion checks below. The three formats put
// order type 5 in two entries and order type 3 in one.
const char* const kDisplaySettingFixture = R"({
  "branchId": "b-1", "companyId": "c-9", "displayFontSize": 18, "groupSameProduct": true,
  "id": 7.9, "orderNumbers": 3, "payByGiftCard": true, "payByOthers": false, "payByVoucher": null,
  "slideshowSpeed": 5, "orderBySeat": true, "skipTablePin": false, "editFloorPlan": true,
  "delaySend": true, "customerDisplayType": 2, "signatureType": 1, "dineIn": true, "stay": true,
  "toGo": true, "noSale": false, "clockIn": true, "pickUp": true, "delivery": false,
  "driveThru": false, "bar": true, "creditCardTypes": true, "amex": true, "discover": false,
  "mastercard": true, "visa": true, "wechat": false, "venmo": false, "alipay": false,
  "googlePay": true, "applePay": true, "showItemPrice": true, "showItemImage": false,
  "orderDetailDisplayFormats": [
    {"orderDetailDisplayFormatId": 1, "posDisplaySettingId": 7, "orderTypeId": 5},
    {"orderDetailDisplayFormatId": 2, "posDisplaySettingId": 7, "orderTypeId": 5},
    {"orderDetailDisplayFormatId": 1, "posDisplaySettingId": 7, "orderTypeId": 3}],
  "branchIds": ["b-1", "b-2"], "secondLanguage": "zh-Hans", "displayDiscount": true
})";

TEST(PosDisplaySetting, EmptyObjectGivesTheDefaults) {
  const PosDisplaySetting setting = PosDisplaySetting::fromJson(Json::object());
  EXPECT_EQ(setting, PosDisplaySetting{});
  const Json written = setting.toJson();
  ASSERT_EQ(written.size(), 41u);
  // Walks the whole output so that a field with an unexpected default shows up by its key; the
  // size check above catches one added as null.
  for (auto it = written.begin(); it != written.end(); ++it) {
    if (it.key() == "displayFontSize") {
      // Compared as text, because a number compare would not tell 16.0 from 16.
      EXPECT_EQ(written.at("displayFontSize").dump(), "16.0");
    } else if (it.key() == "displayDiscount") {
      EXPECT_EQ(it.value(), false);
    } else if (it.key() == "orderDetailDisplayFormats" || it.key() == "branchIds") {
      EXPECT_EQ(it.value(), Json::array());
    } else {
      EXPECT_TRUE(it.value().is_null()) << it.key();
    }
  }
  EXPECT_EQ(setting.secondLanguage, std::nullopt);
}

TEST(PosDisplaySetting, FixtureRoundTripsAndConversions) {
  const Json fixture = Json::parse(kDisplaySettingFixture);
  const PosDisplaySetting setting = PosDisplaySetting::fromJson(fixture);
  EXPECT_EQ(setting.displayFontSize, 18.0);
  EXPECT_EQ(setting.id, 7);
  EXPECT_EQ(setting.payByVoucher, std::nullopt);
  EXPECT_EQ(setting.customerDisplayType, 2);
  EXPECT_EQ(setting.secondLanguage, "zh-Hans");
  ASSERT_EQ(setting.orderDetailDisplayFormats.size(), 3);
  EXPECT_EQ(setting.orderDetailDisplayFormats[2].orderTypeId, 3);
  EXPECT_EQ(keysOf(setting.toJson()), keysOf(fixture));
  config_test::expectValueRoundTrip<PosDisplaySetting>(fixture);

  EXPECT_EQ(BranchOrderDetailDisplayFormat::fromJson(Json::object()).toJson().dump(),
            R"({"orderDetailDisplayFormatId":0,"posDisplaySettingId":0,"orderTypeId":0})");
  for (const char* bad : {R"({"branchIds": [1]})", R"({"orderDetailDisplayFormats": [[]]})",
                          R"({"displayFontSize": "16"})", R"({"skipTablePin": 0})"}) {
    EXPECT_THROW(PosDisplaySetting::fromJson(Json::parse(bad)), RecordError) << bad;
  }
}

PosDisplaySetting withFormatsOfTypes(QList<qint64> types) {
  QList<BranchOrderDetailDisplayFormat> formats;
  qint64 id = 0;
  for (qint64 type : types) {
    // The pre-increment gives ids 1, 2, 3 and so on, so entries that share an order type still
    // differ.
    formats.append(
        BranchOrderDetailDisplayFormat{.orderDetailDisplayFormatId = ++id, .orderTypeId = type});
  }
  return PosDisplaySetting{.orderDetailDisplayFormats = formats};
}

TEST(PosDisplaySetting, MaxDisplayFormatLines) {
  struct Case {
    QList<qint64> types;
    qint64 lines;
  };
  // The result is the largest number of entries that share one order type. In the first row type 5
  // occurs three times and type 3 once, giving 3; in the last, the three entries of type 7 are
  // skipped and type 2 alone gives 1.
  const Case cases[] = {
      {{5, 5, 3, 5}, 3},        {{}, 0}, {{1, 2, 3, 4, 5, 6}, 1}, {{6, 6}, 2},
      {{0, 7, 7, 7, -1, 2}, 1},  // order types outside 1 to 6 are not counted
  };
  for (const Case& c : cases) {
    // A row has no label, so its offset from the start of the array names it in a failure.
    SCOPED_TRACE(::testing::Message() << "case " << (&c - std::data(cases)));
    EXPECT_EQ(withFormatsOfTypes(c.types).getMaxDisplayFormatLines(), c.lines) << c.types.size();
  }
}

TEST(PosDisplaySetting, DisplayFormatEnabledPerOrderType) {
  const PosDisplaySetting setting = PosDisplaySetting::fromJson(Json::parse(kDisplaySettingFixture));
  EXPECT_TRUE(setting.hasDisplayFormat(1, 5));
  EXPECT_TRUE(setting.hasDisplayFormat(2, 5));
  EXPECT_TRUE(setting.hasDisplayFormat(1, 3));
  // Format 2 and order type 3 both occur in the fixture, but not in the same entry.
  EXPECT_FALSE(setting.hasDisplayFormat(2, 3));
  EXPECT_FALSE(PosDisplaySetting{}.hasDisplayFormat(1, 5));
}

}  // namespace
