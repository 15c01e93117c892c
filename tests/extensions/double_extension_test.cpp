#include "extensions/double_extension.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <limits>

#include "extensions/int_extension.h"
#include "utils/math_utils.h"

namespace {

struct Case {
  double in;
  double out;
};

TEST(DoubleExtension, RoundToPrecisionNudgesUpAndRoundsHalvesAwayFromZero) {
  const Case cases[] = {
      {1.005, 1.01},  {2.675, 2.68},   {0.125, 0.13}, {-0.125, -0.12}, {-2.675, -2.67},
      {-1.005, -1.0}, {0.1 + 0.2, 0.3}, {1.0049999, 1.0}, {1.235, 1.24}, {-1.236, -1.24},
      {19.999, 20.0}, {0.0, 0.0},       {1234567.891, 1234567.89},
  };
  for (const auto& c : cases) EXPECT_EQ(DoubleExtension::roundToPrecision(c.in), c.out) << c.in;
}

TEST(DoubleExtension, TruncateToPrecisionCutsTowardZero) {
  const Case cases[] = {
      {0.1 + 0.2 - 0.3, 0.0}, {1.5, 1.5}, {1.999, 1.99}, {7.0, 7.0},
      {3.456, 3.45},          {-3.456, -3.45}, {1.239, 1.23}, {0.30000000000000004, 0.3},
      // Products a hair under the cent in binary are not a cent short; a real third decimal still goes.
      {0.03 * 15.0, 0.45},    {0.03 * 22.0, 0.66}, {0.015 * 22.0, 0.33}, {0.045 * 36.0, 1.62},
      {-(0.03 * 15.0), -0.45}, {0.305, 0.3},      {0.4449, 0.44},
  };
  for (const auto& c : cases) EXPECT_EQ(DoubleExtension::truncateToPrecision(c.in), c.out) << c.in;
}

// Rounding and cutting to the cent give the very double that writing the cents with two decimals
// and reading them back gives (what every receipt and total relies on), at every magnitude.
TEST(DoubleExtension, RoundedAndCutAmountsAreWhatTheirTwoDecimalsReadBackAs) {
  const auto throughText = [](double amount) {
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, amount, std::chars_format::fixed, 2);
    double back = amount;
    std::from_chars(text, written.ptr, back);
    return back;
  };
  std::mt19937_64 random(20261219);
  std::uniform_real_distribution<double> exponent(-4, 300);
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    const double sign = (i % 2) ? -1.0 : 1.0;
    const double x = sign * std::pow(10.0, exponent(random));
    for (const double amount : {x, std::nextafter(x, 0.0), x + 0.005}) {
      const double rounded = std::round(amount * 100 + 0.000000001) / 100;
      ASSERT_EQ(DoubleExtension::roundToPrecision(amount), throughText(rounded)) << amount;
      const double cut = std::floor(std::fabs(amount) * 100 + 0.000000001);
      ASSERT_EQ(DoubleExtension::truncateToPrecision(amount), cut == 0 ? 0.0 : throughText(std::copysign(cut / 100, amount)))
          << amount;
      ++checked;
    }
  }
  // Around the magnitudes where a double's step reaches half a cent and a cent.
  for (double x = 35184372088832.0 - 64; x < 4 * 35184372088832.0 + 64; x += x < 35184372088832.0 + 64 ? 0.25 : 1.0e11) {
    ASSERT_EQ(DoubleExtension::roundToPrecision(x), throughText(std::round(x * 100 + 0.000000001) / 100)) << x;
    ++checked;
  }
  EXPECT_GT(checked, 600000);
}

// Money is compared and summed in whole cents: amounts that differ only by binary error are
// the same number of cents, halves go away from zero.
TEST(DoubleExtension, ToCentsSumsAndComparesAsACashierCounts) {
  EXPECT_EQ(DoubleExtension::toCents(0.1 + 0.2), 30);
  EXPECT_EQ(DoubleExtension::toCents(0.1 + 0.2), DoubleExtension::toCents(0.3));
  EXPECT_EQ(DoubleExtension::toCents(1.005), 101);
  EXPECT_EQ(DoubleExtension::toCents(-0.125), -13);
  EXPECT_EQ(DoubleExtension::toCents(19.99 * 3), 5997);
  EXPECT_EQ(DoubleExtension::toCents(0.0), 0);
  EXPECT_EQ(DoubleExtension::toCents(99999999.99), 9999999999LL);
}

TEST(DoubleExtension, MoneyTexts) {
  const struct {
    double in;
    const char* money;
    const char* noCurrency;
  } cases[] = {
      {0, "$0.00", "0.00"},
      {1234.5, "$1,234.50", "1,234.50"},
      {-3.1, "-$3.10", "3.10"},
      {1000000, "$1,000,000.00", "1,000,000.00"},
      {2.675, "$2.68", "2.68"},
      {999.995, "$1,000.00", "1,000.00"},
      {12.5, "$12.50", "12.50"},
      {-1234567.005, "-$1,234,567.00", "1,234,567.00"},
      {-0.001, "$0.00", "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - std::data(cases)));
    EXPECT_EQ(MathUtils::currencyFormat(c.in), QString::fromUtf8(c.money)) << c.in;
    EXPECT_EQ(DoubleExtension::toMoney(c.in), QString::fromUtf8(c.money)) << c.in;
    EXPECT_EQ(DoubleExtension::toMoneyNoCurrency(c.in), QString::fromUtf8(c.noCurrency)) << c.in;
  }
  EXPECT_EQ(IntExtension::toMoney(12), "$12.00");
  EXPECT_EQ(IntExtension::toMoney(-1500), "-$1,500.00");
}

TEST(DoubleExtension, MinutesAsHoursAndMinutes) {
  const struct {
    double minutes;
    const char* text;
  } cases[] = {{0, "0:00"}, {125, "2:05"}, {59.6, "0:60"}, {60, "1:00"}, {61.4, "1:01"}, {600.5, "10:01"}};
  for (const auto& c : cases) EXPECT_EQ(DoubleExtension::toTimeString(c.minutes), c.text) << c.minutes;
}

TEST(NullableDoubleExtension, IsNotNullOrZero) {
  EXPECT_FALSE(NullableDoubleExtension::isNotNullOrZero(std::nullopt));
  EXPECT_FALSE(NullableDoubleExtension::isNotNullOrZero(0.0));
  EXPECT_FALSE(NullableDoubleExtension::isNotNullOrZero(-0.0));
  EXPECT_TRUE(NullableDoubleExtension::isNotNullOrZero(0.01));
  EXPECT_TRUE(NullableDoubleExtension::isNotNullOrZero(std::numeric_limits<double>::quiet_NaN()));
}

}  // namespace
