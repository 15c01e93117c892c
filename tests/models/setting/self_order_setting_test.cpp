/*
 * Tests self-ordering settings: reading and writing, the receipt choices derived for kiosk and
 * tablet, and where an advertising image appears. Receipt entries are carried from reading to
 * writing unchanged and are matched to choices only when a device's list is asked for, which is
 * why unusual entries survive. The list around them and the image records are checked while
 * reading.
 */
#include "models/setting/self_order_setting.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

using config_test::keysOf;

const char* const kFixture = R"({
  "companyID": "c-9", "imageID": 44, "showStayToGo": true, "enableRewards": false,
  "acceptCashPmt": true, "acceptCitconPmt": null, "receiptAfterPay": true,
  "kioskADImagesList": [
    {"id": 1, "uid": "u-1", "url": "https://img/1.png", "name": "Spring", "status": "ok",
     "message": null, "oriImageName": "spring.png", "type": 1},
    {"id": 2, "uid": "u-2", "url": "https://img/2.png", "name": "Banner", "status": "ok",
     "message": "", "oriImageName": "banner.png", "type": 2},
    {"id": 3, "url": "https://img/3.png"}],
  "receiptOptions": [{"receiptOption": 1}, {"receiptOption": 3}],
  "printUnpaidReceiptOnFail": true, "directSendKitchen": false, "displayCustomerName": true,
  "tableTrackerMode": false
})";

// Sets nothing but the receipt options, so two results can differ only in those.
SelfOrderSetting withOptions(const char* options) {
  Json json = Json::object();
  json["receiptOptions"] = Json::parse(options);
  return SelfOrderSetting::fromJson(json);
}

TEST(SelfOrderSetting, EmptyObjectAndFixture) {
  const SelfOrderSetting empty = SelfOrderSetting::fromJson(Json::object());
  EXPECT_EQ(empty, SelfOrderSetting{});
  const Json written = empty.toJson();
  ASSERT_EQ(written.size(), 13u);
  for (auto it = written.begin(); it != written.end(); ++it) {
    if (it.key() == "printUnpaidReceiptOnFail") {
      // This flag defaults to false, whereas the other flags stay null, so unset can be told from
      // off.
      EXPECT_EQ(it.value(), false);
    } else if (it.key() == "kioskADImagesList" || it.key() == "receiptOptions") {
      EXPECT_EQ(it.value(), Json::array());
    } else {
      EXPECT_TRUE(it.value().is_null()) << it.key();
    }
  }

  const Json fixture = Json::parse(kFixture);
  const SelfOrderSetting setting = SelfOrderSetting::fromJson(fixture);
  EXPECT_EQ(setting.imageID, 44);
  // A null in the input stays unset rather than becoming false.
  EXPECT_EQ(setting.acceptCitconPmt, std::nullopt);
  ASSERT_EQ(setting.kioskADImagesList.size(), 3);
  EXPECT_EQ(setting.kioskADImagesList[0].oriImageName, "spring.png");
  EXPECT_EQ(keysOf(setting.toJson()), keysOf(fixture));
  EXPECT_EQ(setting.toJson().at("receiptOptions").dump(),
            R"([{"receiptOption":1},{"receiptOption":3}])");
  config_test::expectValueRoundTrip<SelfOrderSetting>(fixture);
  EXPECT_EQ(KioskADImage::fromJson(Json::object()).toJson().size(), 8u);
}

TEST(SelfOrderSetting, ReceiptOptionEntriesAreKeptAsRead) {
  // Entries are not checked: odd ones are carried back unchanged and match no choice.
  const char* odd =
      R"([{"receiptOption": 7}, {"other": true}, 2, null, "x", {"receiptOption": 1.0}])";
  const SelfOrderSetting setting = withOptions(odd);
  EXPECT_EQ(setting.toJson().at("receiptOptions"), Json::parse(odd));
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(setting.tabletReceiptOptions(),
            (QList<qint64>{ReceiptOption::text, ReceiptOption::none}));
  EXPECT_EQ(setting, withOptions(odd));
  EXPECT_FALSE(setting == withOptions(R"([{"receiptOption": 1}])"));
  // Two entries with the same members in another order are equal.
  EXPECT_EQ(withOptions(R"([{"receiptOption": 1, "a": 2}])"),
            withOptions(R"([{"a": 2, "receiptOption": 1}])"));

  EXPECT_THROW(withOptions(R"({"receiptOption": 1})"), RecordError);  // the list itself is checked
  EXPECT_THROW(SelfOrderSetting::fromJson(Json::parse(R"({"kioskADImagesList": [1]})")),
               RecordError);
  EXPECT_THROW(SelfOrderSetting::fromJson(Json::parse(R"({"showStayToGo": "true"})")), RecordError);
}

TEST(SelfOrderSetting, ReceiptChoices) {
  struct Case {
    const char* options;
    QList<qint64> kiosk;
    QList<qint64> tablet;
  };
  // The tablet list has 3 in each row, even for an empty input, while the kiosk list is empty
  // there. Four entries give the kiosk all four choices although each is 0, whereas the tablet
  // reduces the repeats to one 0 and adds 3. The unknown 9 is dropped by both.
  const Case cases[] = {
      {R"([{"receiptOption": 1}, {"receiptOption": 3}])", {1, 3}, {1, 3}},
      {R"([])", {}, {3}},
      {R"([{"receiptOption": 0}, {"receiptOption": 2}])", {0, 2}, {0, 2, 3}},
      {R"([{"receiptOption": 0}, {"receiptOption": 0}, {"receiptOption": 0}, {"receiptOption": 0}])",
       {0, 1, 2, 3},
       {0, 3}},
      {R"([{"receiptOption": 9}])", {}, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const SelfOrderSetting setting = withOptions(c.options);
    EXPECT_EQ(setting.kioskReceiptOptions(), c.kiosk) << c.options;
    EXPECT_EQ(setting.tabletReceiptOptions(), c.tablet) << c.options;
  }
}

TEST(KioskADImage, WhereAnImageShows) {
  const SelfOrderSetting setting = SelfOrderSetting::fromJson(Json::parse(kFixture));
  const auto& images = setting.kioskADImagesList;
  // The image type decides this: type 1 shows on the start page only, type 2 in banners only, and
  // the third image, which has no type, in neither place.
  EXPECT_TRUE(images[0].showsOnStartPage());
  EXPECT_FALSE(images[0].showsInBanners());
  EXPECT_FALSE(images[1].showsOnStartPage());
  EXPECT_TRUE(images[1].showsInBanners());
  EXPECT_FALSE(images[2].showsOnStartPage());
  EXPECT_FALSE(images[2].showsInBanners());
}

}  // namespace
