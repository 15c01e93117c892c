/*
 * Checks the tips settings: their defaults, JSON round trip, read errors, and the lists of
 * percentages and amounts offered for an order type. A lookup first searches the specific
 * suggestions for one that covers the order type and uses that entry's values; without a match it
 * uses the general tip1 to tip4 fields. Both sources go through the same filtering, which keeps
 * values above zero in ascending order. The last two tests check a single suggestion without a
 * surrounding setting.
 */
#include "models/setting/tips_setting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

using config_test::keysOf;

// Both suggestions list order type 3, and only the second lists 1, which lets the lookup test tell
// first match from later match. The second also leaves out most keys, to show that they read as
// absent.
const char* const kTipsSettingFixture = R"({
  "id": 4, "branchId": "b-1", "companyId": "c-9", "tipsThreshold": 20, "isTipBeforeTax": true,
  "isTipAfterOrderDiscount": false, "tip1Perc": 15, "tip2Perc": 18, "tip3Perc": 20,
  "tip4Perc": 0, "tip1Amt": 2, "tip2Amt": 3, "tip3Amt": 5, "tip4Amt": 0,
  "creditCardTipRate": 3.5, "serviceChargeCondition": 8, "serviceChargePercentage": 18.0,
  "gratutityCondition": 6, "gratutityPercentage": 15.5, "paymentAdjustmentType": 0,
  "ccSurchargeDisplayName": "Card fee", "cashDiscountDisplayName": "Cash discount",
  "ccSurchargeValue": 3, "ccSurchargeFlag": 0, "cashDiscountValue": 0, "cashDiscountFlag": 1,
  "ccSurchargeDisplayOnly": false, "branchIds": ["b-1"],
  "specificTipSuggestionList": [
    {"id": 1, "specificTipId": 11, "orderTypeIds": [3], "tip1Perc": 12, "tip2Perc": null,
     "tip3Perc": null, "tip4Perc": null, "tip1Amt": 1, "tip2Amt": null, "tip3Amt": null,
     "tip4Amt": null, "defaultTipPercIndex": 1, "defaultTipAmtIndex": null},
    {"id": 2, "specificTipId": 12, "orderTypeIds": [3, 1], "tip1Perc": 30}],
  "defaultTipPercIndex": 2, "defaultTipAmtIndex": 1
})";

TEST(TipsSetting, EmptyObjectGivesTheDefaults) {
  const TipsSetting setting = TipsSetting::fromJson(Json::object());
  EXPECT_EQ(setting, TipsSetting{});
  const Json written = setting.toJson();
  ASSERT_EQ(written.size(), 31u);
  // The text form is compared because it shows that a double is written; a plain comparison with 0
  // would not tell 0.0 from an integer.
  EXPECT_EQ(written.at("tipsThreshold").dump(), "0.0");
  EXPECT_EQ(written.at("paymentAdjustmentType"), 0);
  EXPECT_EQ(written.at("ccSurchargeDisplayName"), "");
  EXPECT_EQ(written.at("specificTipSuggestionList"), Json::array());
  EXPECT_TRUE(written.at("gratutityCondition").is_null());
  for (const char* type : {"", "stay", "to go", "delivery", "dinein"}) {
    EXPECT_TRUE(setting.getPercentTipsList(type).isEmpty()) << type;
    EXPECT_TRUE(setting.getAmountTipsList(type).isEmpty()) << type;
  }
}

TEST(TipsSetting, FixtureRoundTrips) {
  const Json fixture = Json::parse(kTipsSettingFixture);
  const TipsSetting setting = TipsSetting::fromJson(fixture);
  EXPECT_EQ(setting.tipsThreshold, 20.0);
  EXPECT_EQ(setting.ccSurchargeDisplayName, "Card fee");
  ASSERT_EQ(setting.specificTipSuggestionList.size(), 2);
  EXPECT_EQ(setting.specificTipSuggestionList[0]->tip1Perc, 12.0);
  EXPECT_EQ(setting.specificTipSuggestionList[1]->tip2Perc, std::nullopt);
  EXPECT_EQ(keysOf(setting.toJson()), keysOf(fixture));
  EXPECT_EQ(keysOf(setting.specificTipSuggestionList[1]->toJson()),
            keysOf(fixture["specificTipSuggestionList"][0]));

  // Suggestions compare by identity: equal settings share them.
  const Json written = setting.toJson();
  const TipsSetting again = TipsSetting::fromJson(written);
  // The second read builds new suggestion objects, so only the written texts can match. A copy
  // with an empty edit still holds the same objects and stays equal.
  EXPECT_FALSE(setting == again);
  EXPECT_EQ(written.dump(), again.toJson().dump());
  EXPECT_EQ(setting, setting.copyWith([](TipsSetting&) {}));
  // This input has no suggestions on purpose: with any in the list, a setting read back from its
  // own JSON would not equal the first one.
  config_test::expectValueRoundTrip<TipsSetting>(
      Json::parse(R"({"tip1Perc": 15, "branchIds": ["x"]})"));
}

TEST(TipsSetting, ReaderFailures) {
  struct Case {
    const char* json;
    RecordError::Kind kind;
    const char* path;
  };
  // id and specificTipId are required inside a suggestion, although an empty top-level object
  // reads without error. A missing one is reported as a Type error, the same kind as text in place
  // of a number, and the path carries the list index.
  const Case cases[] = {
      {R"({"specificTipSuggestionList": [{"specificTipId": 1}]})", RecordError::Kind::Type,
       "specificTipSuggestionList[0].id"},
      {R"({"specificTipSuggestionList": [{"id": 1}]})", RecordError::Kind::Type,
       "specificTipSuggestionList[0].specificTipId"},
      {R"({"specificTipSuggestionList": [{"id": "1", "specificTipId": 1}]})",
       RecordError::Kind::Type, "specificTipSuggestionList[0].id"},
      {R"({"specificTipSuggestionList": [{"id": 1, "specificTipId": 1, "orderTypeIds": ["3"]}]})",
       RecordError::Kind::Type, "specificTipSuggestionList[0].orderTypeIds[0]"},
      {R"({"branchIds": [1]})", RecordError::Kind::Type, "branchIds[0]"},
      {R"({"isTipBeforeTax": "true"})", RecordError::Kind::Type, "isTipBeforeTax"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const RecordError e = config_test::readError<TipsSetting>(Json::parse(c.json));
    EXPECT_EQ(e.kind, c.kind) << c.json;
    EXPECT_EQ(e.path, c.path) << c.json;
  }
}

TEST(TipsSetting, GeneralTipsAreThoseAboveZeroAscending) {
  // NaN compares false with every number, so a test for "above zero" drops it. Left in, it would
  // also upset any sorting by less-than.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double t1, t2, t3, t4;
    QList<double> expected;
  };
  // In the first case 15, 0, 20, 10 loses the 0 and comes out as 10, 15, 20. Equal values are both
  // kept, as the two 18s show.
  const Case cases[] = {
      {15, 0, 20, 10, {10.0, 15.0, 20.0}},
      {18, 18, 20, 0, {18.0, 18.0, 20.0}},
      {-5, nan, 12, 0, {12.0}},
      {0, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - std::data(cases)));
    const TipsSetting perc{.tip1Perc = c.t1, .tip2Perc = c.t2, .tip3Perc = c.t3, .tip4Perc = c.t4};
    EXPECT_EQ(perc.getPercentTipsList("stay"), c.expected);
    const TipsSetting amt{.tip1Amt = c.t1, .tip2Amt = c.t2, .tip3Amt = c.t3, .tip4Amt = c.t4};
    EXPECT_EQ(amt.getAmountTipsList(""), c.expected);
  }
}

TEST(TipsSetting, FirstSuggestionForTheOrderTypeWins) {
  const TipsSetting setting = TipsSetting::fromJson(Json::parse(kTipsSettingFixture));
  struct Case {
    const char* orderType;
    QList<double> percents;
    QList<double> amounts;
  };
  // "to go" is order type 3, which both entries cover, so the first gives 12. "delivery" is type
  // 1, which only the second covers, so it gives 30. "stay", empty text and the wrongly cased "To
  // Go" match no entry and get the general values, where the zero tip4 fields are dropped.
  const Case cases[] = {
      {"to go", {12.0}, {1.0}},  // first entry, not the second
      {"delivery", {30.0}, {}},  // second entry, which offers no amounts
      {"stay", {15.0, 18.0, 20.0}, {2.0, 3.0, 5.0}},
      {"", {15.0, 18.0, 20.0}, {2.0, 3.0, 5.0}},
      {"To Go", {15.0, 18.0, 20.0}, {2.0, 3.0, 5.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orderType);
    EXPECT_EQ(setting.getPercentTipsList(c.orderType), c.percents) << c.orderType;
    EXPECT_EQ(setting.getAmountTipsList(c.orderType), c.amounts) << c.orderType;
  }
}

TEST(TipsSetting, SuggestionWithoutValuesOffersNothing) {
  // A matching suggestion ends the search even when none of its values is above zero: "to go" gets
  // an empty list, not the general 15 and 2, while "stay" still gets 15.
  const TipsSetting setting = TipsSetting::fromJson(Json::parse(R"({
    "tip1Perc": 15, "tip1Amt": 2,
    "specificTipSuggestionList": [{"id": 1, "specificTipId": 1, "orderTypeIds": [3],
                                   "tip1Perc": 0, "tip2Perc": -3}]})"));
  EXPECT_TRUE(setting.getPercentTipsList("to go").isEmpty());
  EXPECT_TRUE(setting.getAmountTipsList("to go").isEmpty());
  EXPECT_EQ(setting.getPercentTipsList("stay"), (QList<double>{15.0}));
}

TEST(SpecificTipSuggestion, ContainsOrderType) {
  struct Case {
    QList<qint64> ids;
    const char* orderType;
    bool contains;
  };
  // The text is turned into an id and looked up in the list: empty text is 0, "stay" is 5, "bar"
  // is 4, and unknown text is -1. Matching is case-sensitive, so "Stay" counts as unknown and is
  // found in {-1} but not in {5}. An empty list contains nothing, not even the id for empty text.
  const Case cases[] = {
      {{0}, "", true},
      {{0}, "stay", false},
      {{5}, "stay", true},
      {{-1}, "Stay", true},
      {{-1}, "dinein", true},
      {{5}, "Stay", false},
      {{1, 2, 3, 4, 5, 6}, "sale", true},
      {{}, "", false},
      {{4}, "bar", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - std::data(cases)));
    SpecificTipSuggestion entry;
    entry.orderTypeIds = c.ids;
    EXPECT_EQ(entry.containsOrderType(c.orderType), c.contains) << c.orderType;
  }
}

TEST(SpecificTipSuggestion, OwnListsAscendingWithDuplicates) {
  SpecificTipSuggestion entry;
  entry.tip1Perc = 20;
  entry.tip2Perc = 10;
  entry.tip3Perc = 20;
  entry.tip4Perc = std::numeric_limits<double>::quiet_NaN();
  entry.tip2Amt = 4;
  entry.tip4Amt = 0;
  // 20, 10, 20 and NaN become 10, 20, 20. Of the amounts, the two unset fields and the zero are
  // skipped, which leaves 4.
  EXPECT_EQ(entry.getPercentTipsList(), (QList<double>{10.0, 20.0, 20.0}));
  EXPECT_EQ(entry.getAmountTipsList(), (QList<double>{4.0}));
}

}  // namespace
