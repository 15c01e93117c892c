/*
 * Tests which menu items have a membership price at a given moment. JSON reading is covered first,
 * with exact errors for missing or malformed values, and then the availability rule, which looks
 * for an item by menu id and item id and compares its end date with the time asked about. That
 * time is either passed in directly or taken from a fake program clock, so no result depends on
 * when the tests run.
 */
#include "models/setting/membership_price_setting.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/async/fake_clock.h"
#include "utils/json.h"

namespace {

using config_test::keysOf;

// The end date falls half a second before midnight UTC, which the clock test below relies on for
// its millisecond steps.
const char* const kFixture = R"({
  "branchId": "b-1", "enabled": true,
  "items": [{
    "menuBookId": 3, "menuCatetoryId": 8, "menuItemId": 17, "isMultiPrice": false,
    "isPermanent": false, "pricingType": "custom", "isDynamic": false,
    "startDate": "2024-01-01T00:00:00.000Z", "endDate": "2024-06-30T23:59:59.500Z",
    "dynamicMembershipPrices": [{"rewardLvId": "gold", "discountType": "percent", "discountValue": 10}],
    "customMembershipPrices": [{"rewardLvId": "gold", "price": 8, "variantId": 2}]
  }]
})";

// One item for menu 3, item 17, ending at `end` (or without end).
MembershipPriceSetting oneItem(std::optional<DateTime> end, bool permanent = false) {
  // Fields not named here keep their defaults, so cases built on this item vary only by end date
  // and the permanent flag.
  return MembershipPriceSetting{
      .enabled = true,
      .items = {MembershipPriceSettingItem{
          .menuBookId = 3, .menuItemId = 17, .isPermanent = permanent, .endDate = end}}};
}

TEST(MembershipPriceSetting, ReadsFixtureAndRoundTrips) {
  const Json fixture = Json::parse(kFixture);
  const MembershipPriceSetting setting = MembershipPriceSetting::fromJson(fixture);
  ASSERT_EQ(setting.items.size(), 1);
  const MembershipPriceSettingItem& item = setting.items[0];
  EXPECT_EQ(item.menuCatetoryId, 8);
  ASSERT_TRUE(item.endDate.has_value());
  EXPECT_TRUE(item.endDate->isUtc());
  EXPECT_EQ(item.customMembershipPrices[0].variantId, 2);
  EXPECT_EQ(item.customMembershipPrices[0].price, 8.0);
  // A fractional variant id is cut to a whole number, 2.7 to 2.
  EXPECT_EQ(CustomMembershipPrice::fromJson(
                Json::parse(R"({"rewardLvId": "g", "price": 1, "variantId": 2.7})"))
                .variantId,
            2);
  EXPECT_EQ(item.dynamicMembershipPrices[0].discountValue, 10.0);
  EXPECT_EQ(keysOf(setting.toJson()), keysOf(fixture));
  EXPECT_EQ(keysOf(setting.toJson()["items"][0]), keysOf(fixture["items"][0]));
  config_test::expectKeysKept(fixture["items"][0], setting.toJson()["items"][0]);
  config_test::expectValueRoundTrip<MembershipPriceSetting>(fixture);

  const MembershipPriceSettingItem local =
      MembershipPriceSettingItem::fromJson(Json::parse(R"({"endDate": "2024-06-30T23:59:59"})"));
  // Without a trailing Z the text is read as local time, and it is written back without one, with
  // milliseconds added.
  EXPECT_FALSE(local.endDate->isUtc());
  EXPECT_EQ(local.toJson().at("endDate"), "2024-06-30T23:59:59.000");
  EXPECT_TRUE(
      MembershipPriceSettingItem::fromJson(Json::object()).toJson().at("endDate").is_null());
}

TEST(MembershipPriceSetting, RequiredKeysAndBadValuesFail) {
  struct Case {
    const char* json;
    RecordError::Kind kind;
    const char* path;
  };
  // A missing required key reports the same Type error as a value of the wrong type, while
  // unreadable date text reports Format. The path holds the index of each list on the way, so
  // items[0].endDate leads straight to the value.
  const Case cases[] = {
      {R"({})", RecordError::Kind::Type, "enabled"},
      {R"({"enabled": null})", RecordError::Kind::Type, "enabled"},
      {R"({"enabled": 1})", RecordError::Kind::Type, "enabled"},
      {R"({"enabled": true, "items": [{"customMembershipPrices": [{"price": 1}]}]})",
       RecordError::Kind::Type, "items[0].customMembershipPrices[0].rewardLvId"},
      {R"({"enabled": true, "items": [{"customMembershipPrices": [{"rewardLvId": "g"}]}]})",
       RecordError::Kind::Type, "items[0].customMembershipPrices[0].price"},
      {R"({"enabled": true, "items": [{"dynamicMembershipPrices": [{}]}]})",
       RecordError::Kind::Type, "items[0].dynamicMembershipPrices[0].rewardLvId"},
      {R"({"enabled": true, "items": [{"endDate": "30/06/2024"}]})", RecordError::Kind::Format,
       "items[0].endDate"},
      {R"({"enabled": true, "items": [{"menuItemId": "17"}]})", RecordError::Kind::Type,
       "items[0].menuItemId"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const RecordError e = config_test::readError<MembershipPriceSetting>(Json::parse(c.json));
    EXPECT_EQ(e.kind, c.kind) << c.json;
    EXPECT_EQ(e.path, c.path) << c.json;
  }
}

TEST(MembershipPriceSetting, AvailabilityByItemAndEndDate) {
  // The final true makes this a UTC time.
  const DateTime now = DateTime::fromFields(2024, 5, 1, 12, 0, 0, 0, 0, true);
  const DateTime tomorrow = now.addDays(1);
  const DateTime yesterday = now.addDays(-1);
  struct Case {
    const char* what;
    MembershipPriceSetting setting;
    qint64 menuId;
    qint64 menuItemId;
    bool available;
  };
  MembershipPriceSetting twice = oneItem(tomorrow);
  twice = twice.copyWith([&](MembershipPriceSetting& s) {
    // The new list is built in full from the old s.items[0] before the assignment replaces it.
    // Both entries have the same ids and end in the future, so only the duplicate can change the
    // answer.
    s.items = QList<MembershipPriceSettingItem>{
        s.items[0], s.items[0].copyWith([&](auto& i) { i.endDate = tomorrow.addDays(5); })};
  });
  // A price is available only when exactly one entry matches both ids and its end lies strictly
  // after now; ending at now is already too late and one microsecond later is enough. A missing
  // end date gives no availability, and neither the permanent flag nor enabled changes the result
  // in these rows.
  const Case cases[] = {
      {"matching item", oneItem(tomorrow), 3, 17, true},
      {"other menu", oneItem(tomorrow), 4, 17, false},
      {"other item", oneItem(tomorrow), 3, 18, false},
      {"ended", oneItem(yesterday), 3, 17, false},
      {"ended, permanent", oneItem(yesterday, true), 3, 17, false},
      {"no end date", oneItem(std::nullopt), 3, 17, false},
      {"ends now", oneItem(now), 3, 17, false},
      {"ends a microsecond later", oneItem(now.addMicroseconds(1)), 3, 17, true},
      {"two matching items", twice, 3, 17, false},
      {"no items", MembershipPriceSetting{.enabled = true}, 3, 17, false},
      {"disabled", oneItem(tomorrow).copyWith([](auto& s) { s.enabled = false; }), 3, 17, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.setting.isMemberShipPriceAvailableAt(c.menuId, c.menuItemId, now), c.available)
        << c.what;
  }
  // An item without ids matches nothing.
  const MembershipPriceSetting noIds{.enabled = true,
                                     .items = {MembershipPriceSettingItem{.endDate = tomorrow}}};
  // Asks for id 0, so that an unset id must not be taken for 0.
  EXPECT_FALSE(noIds.isMemberShipPriceAvailableAt(0, 0, now));
}

TEST(MembershipPriceSetting, AvailabilityFollowsTheProgramClock) {
  FakeClock clock(DateTime::fromFields(2024, 6, 30, 23, 0, 0, 0, 0, true).epochMicros());
  // Declared after the clock it refers to, so it is destroyed first, as locals go in reverse
  // order.
  ScopedClock installed(clock);
  const MembershipPriceSetting setting = MembershipPriceSetting::fromJson(Json::parse(kFixture));
  EXPECT_TRUE(setting.isMemberShipPriceAvailableForItem(3, 17));
  // Steps are in milliseconds: 3,599,499 ms from 23:00:00 stops one short of the end at
  // 23:59:59.500.
  clock.advance(59 * 60 * 1000 + 59 * 1000 + 499);  // 23:59:59.499
  EXPECT_TRUE(setting.isMemberShipPriceAvailableForItem(3, 17));
  clock.advance(1);  // the end instant itself
  EXPECT_FALSE(setting.isMemberShipPriceAvailableForItem(3, 17));
}

TEST(MembershipPriceSetting, LocalAndUtcEndDatesAreDifferentInstants) {
  // The same wall-clock text with and without "Z": compared as instants, each is available
  // exactly until its own instant.
  const Json utc = Json::parse(
      R"({"enabled": true, "items": [{"menuBookId": 3, "menuItemId": 17, "endDate": "2024-06-30T12:00:00Z"}]})");
  Json local = utc;
  // The Z is dropped, so this end is read as local time.
  local["items"][0]["endDate"] = "2024-06-30T12:00:00";
  const auto a = MembershipPriceSetting::fromJson(utc);
  const auto b = MembershipPriceSetting::fromJson(local);
  for (const auto* s : {&a, &b}) {
    const DateTime end = *s->items[0].endDate;
    EXPECT_TRUE(s->isMemberShipPriceAvailableAt(3, 17, end.addMicroseconds(-1)));
    EXPECT_FALSE(s->isMemberShipPriceAvailableAt(3, 17, end));
  }
  EXPECT_FALSE(a == b);
}

}  // namespace
