/*
 * Checks the reading of hex text into a ColorValue, the texts it rejects, and the replacement of a
 * colour's alpha by an opacity.
 */
#include "utils/hex_color.h"

#include <gtest/gtest.h>

#include "extensions/color_extension.h"

namespace {

// Any # is removed wherever it stands, so FF#E600 reads as FFE600. Six digits get an opaque FF in
// front and eight carry their own alpha first, while FFF is taken as the plain number 0x00000FFF.
TEST(HexColor, FromHex) {
  const struct {
    const char* text;
    quint32 argb;
  } cases[] = {
      {"#6CBEBF", 0xFF6CBEBF}, {"6CBEBF", 0xFF6CBEBF}, {"806CBEBF", 0x806CBEBF},
      {"#806CBEBF", 0x806CBEBF}, {"6cbebf", 0xFF6CBEBF}, {"#FFF", 0x00000FFF}, {"FF#E600", 0xFFFFE600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - std::data(cases)));
    const ColorValue color = HexColor::fromHex(c.text);
    EXPECT_EQ(color.toArgb32(), c.argb) << c.text;
  }
  const ColorValue c = HexColor::fromHex("#806CBEBF");
  EXPECT_DOUBLE_EQ(c.a, 0x80 / 255.0);
  EXPECT_DOUBLE_EQ(c.r, 0x6C / 255.0);
  EXPECT_DOUBLE_EQ(c.b, 0xBF / 255.0);
}

TEST(HexColor, NonHexTextThrows) {
  // Signs, inner spaces and a 0x prefix are refused, although common number parsers accept some of
  // them.
  for (const char* bad : {"xyz", "", "#", "#GGGGGG", "12 456", "-FFFFF", "+FFFFF", "0x12345"})
    EXPECT_THROW(HexColor::fromHex(bad), std::invalid_argument) << bad;
}

TEST(ColorExtension, WithAlphaOpacityRoundsToAByte) {
  const ColorValue base = HexColor::fromHex("6CBEBF");
  const struct {
    double opacity;
    int alpha;
  } cases[] = {{0.5, 128}, {0, 0}, {1, 255}, {0.2, 51}, {1.5, 255}};
  // 0.5 * 255 is 127.5 and rounds up to 128; 1.5 is held at 255. The colour channels must come
  // through unchanged.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - std::data(cases)));
    const ColorValue out = ColorExtension::withAlphaOpacity(base, c.opacity);
    EXPECT_EQ(ColorValue::toByte(out.a), c.alpha) << c.opacity;
    EXPECT_EQ(out.toArgb32() & 0xFFFFFF, 0x6CBEBFu);
  }
}

}  // namespace
