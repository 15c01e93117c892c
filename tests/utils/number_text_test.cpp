/*
 * Pins the texts NumberText gives for doubles and the texts it reads back. The tables expect exact
 * strings, and shortest and parse are also run as a pair, so a value that loses digits on the way
 * shows up as unequal.
 */
#include "utils/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct ShortestCase {
  double value;
  const char* text;
};

TEST(NumberText, ShortestRoundTripWithPointZero) {
  // The switch to an exponent is pinned on both sides: 1e20 is written out and 1e21 is not,
  // 0.000001 is written out and 5e-7 is not.
  const ShortestCase cases[] = {
      {5.0, "5.0"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-3.456, "-3.456"},
      {1441.0 / 1440, "1.0006944444444446"},
      {1e21, "1e+21"},
      {1.5e300, "1.5e+300"},
      {1e20, "100000000000000000000.0"},
      {123456789012.0, "123456789012.0"},
      {0.000001, "0.000001"},
      {5e-7, "5e-7"},
      {5.551115123125783e-17, "5.551115123125783e-17"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {-12.0, "-12.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText::shortest(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(NumberText, ShortestReadsBack) {
  for (double v : {0.1, 2.675, 1.005, 123.456, 1e-300, 9007199254740993.0, 3.141592653589793}) {
    double back = 0;
    ASSERT_TRUE(NumberText::parse(NumberText::shortest(v), back));
    EXPECT_EQ(back, v);
  }
}

TEST(NumberText, PositionalNeverUsesAnExponent) {
  EXPECT_EQ(NumberText::positional(5.551115123125783e-17), "0.00000000000000005551115123125783");
  // Unlike shortest, a whole number gets no point here: 7, not 7.0.
  EXPECT_EQ(NumberText::positional(7.0), "7");
  EXPECT_EQ(NumberText::positional(12.5), "12.5");
  EXPECT_EQ(NumberText::positional(1e21), "1000000000000000000000");
}

TEST(NumberText, FixedAndParse) {
  EXPECT_EQ(NumberText::fixed(2.5, 2), "2.50");
  EXPECT_EQ(NumberText::fixed(-0.125, 1), "-0.1");
  double v = 42;
  EXPECT_FALSE(NumberText::parse("1.2.3", v));
  EXPECT_FALSE(NumberText::parse("", v));
  EXPECT_FALSE(NumberText::parse("+-1", v));
  EXPECT_FALSE(NumberText::parse("12abc", v));
  // The four refused texts must leave the caller's 42 alone.
  EXPECT_EQ(v, 42);
  EXPECT_TRUE(NumberText::parse("+.5", v));
  EXPECT_EQ(v, 0.5);
  EXPECT_EQ(NumberText::shortest(std::numeric_limits<double>::infinity()), "Infinity");
}

}  // namespace
