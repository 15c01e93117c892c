/*
 * Tests a home screen tile record: its JSON form, the label key chosen from the type id, and
 * whether its colour is the one that follows the theme. The last two build tiles directly with one
 * field set, so nothing else differs between cases.
 */
#include "models/setting/pos_home_setting.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

TEST(PosHomeSetting, EmptyObjectAndFixture) {
  const PosHomeSetting empty = PosHomeSetting::fromJson(Json::object());
  EXPECT_EQ(empty, PosHomeSetting{});
  EXPECT_EQ(empty.toJson().dump(),
            R"({"id":null,"branchID":null,"typeId":null,"x":0,"y":0,"color":null})");

  const Json fixture = Json::parse(
      R"({"id": 12, "branchID": "b-1", "typeId": 3, "x": 2.9, "y": 1, "color": "#FF8800"})");
  const PosHomeSetting tile = PosHomeSetting::fromJson(fixture);
  // The position is cut to a whole number, 2.9 to 2.
  EXPECT_EQ(tile.x, 2);
  EXPECT_EQ(tile.branchID, "b-1");
  config_test::expectValueRoundTrip<PosHomeSetting>(fixture);
  // The branch key has a capital D here.
  EXPECT_EQ(PosHomeSetting::fromJson(Json::parse(R"({"branchId": "b-1"})")).branchID, std::nullopt);
  EXPECT_THROW(PosHomeSetting::fromJson(Json::parse(R"({"x": "1"})")), RecordError);
}

TEST(PosHomeSetting, LabelKeyByKind) {
  struct Case {
    std::optional<qint64> typeId;
    const char* key;
  };
  // Ids 1 to 10 have a label; 0 and 11 just outside that range, a negative id and a missing one
  // share the fallback.
  const Case cases[] = {{1, "clockin"},    {2, "delivery"},
                        {3, "dinein"},     {4, "nosale"},
                        {5, "pickup"},     {6, "stay"},
                        {7, "togo"},       {8, "onlineOrder"},
                        {9, "startOrder"}, {10, "bar"},
                        {0, "unknown"},    {11, "unknown"},
                        {-1, "unknown"},   {std::nullopt, "unknown"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - std::data(cases)));
    // The -99 appears only in the failure message, where it marks a missing id.
    EXPECT_EQ(PosHomeSetting{.typeId = c.typeId}.labelKey(), c.key) << c.typeId.value_or(-99);
  }
}

TEST(PosHomeSetting, ThemeColourTiles) {
  struct Case {
    std::optional<QString> color;
    bool follows;
  };
  // The match is on the exact text, so lower case or a missing # does not count.
  for (const Case& c : {Case{"#6CBEBF", true}, Case{"#6cbebf", false}, Case{"6CBEBF", false},
                        Case{"#FF8800", false}, Case{std::nullopt, false}}) {
    EXPECT_EQ(PosHomeSetting{.color = c.color}.followsThemeColor(), c.follows)
        << c.color.value_or("none").toStdString();
  }
}

}  // namespace
