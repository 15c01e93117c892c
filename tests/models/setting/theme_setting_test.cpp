/*
 * Checks the theme record's JSON reading, equality and hash, then how its tablet colour text
 * becomes a 32-bit ARGB value. The colour cases build the record directly, so they reach
 * tabletColor() without the JSON reader.
 */
#include "models/setting/theme_setting.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

TEST(ThemeSetting, ReadersAndEquality) {
  const ThemeSetting empty = ThemeSetting::fromJson(Json::object());
  EXPECT_EQ(empty.toJson().dump(),
            R"({"onlineOrdering":null,"onlineCatering":null,"qrTable":null,"queuing":null,)"
            R"("tablet":null,"allowOverride":null})");
  const Json fixture = Json::parse(R"({"onlineOrdering": "#111111", "onlineCatering": "#222222",
      "qrTable": "#333333", "queuing": "#444444", "tablet": "#B82A23", "allowOverride": true})");
  const ThemeSetting a = ThemeSetting::fromJson(fixture);
  EXPECT_EQ(a.tablet, "#B82A23");
  EXPECT_EQ(a, ThemeSetting::fromJson(fixture));
  EXPECT_EQ(a.hashValue(), ThemeSetting::fromJson(fixture).hashValue());
  config_test::expectValueRoundTrip<ThemeSetting>(fixture);
  EXPECT_THROW(ThemeSetting::fromJson(Json::parse(R"({"allowOverride": "yes"})")), RecordError);
  EXPECT_THROW(ThemeSetting::fromJson(Json::parse(R"({"tablet": 12})")), RecordError);
}

TEST(ThemeSetting, TabletColour) {
  struct Case {
    std::optional<QString> tablet;
    std::optional<quint32> argb;
  };
  // Six digits, with or without the #, get full alpha: B82A23 gives 0xFFB82A23. Eight digits bring
  // their own alpha first, so #80B82A23 gives 0x80B82A23. Wrong digits, empty text and absent text
  // give no colour rather than an error.
  const Case cases[] = {
      {"#B82A23", 0xFFB82A23u},  {"B82A23", 0xFFB82A23u}, {"#80B82A23", 0x80B82A23u},
      {"#GGGGGG", std::nullopt}, {"", std::nullopt},      {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - std::data(cases)));
    const std::optional<ColorValue> color = ThemeSetting{.tablet = c.tablet}.tabletColor();
    // Once this holds, a colour being present means c.argb is present too, so the dereference
    // below is valid.
    ASSERT_EQ(color.has_value(), c.argb.has_value()) << c.tablet.value_or("none").toStdString();
    if (color) {
      EXPECT_EQ(color->toArgb32(), *c.argb);
    }
  }
}

}  // namespace
