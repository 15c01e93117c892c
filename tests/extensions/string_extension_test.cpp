#include "extensions/string_extension.h"

#include <gtest/gtest.h>

#include "utils/string_utils.h"

namespace {

TEST(StringExtension, CleanUpKeepsOnlyTheGroupsCharacters) {
  const QString mixed = QStringLiteral("Ab-1,2.3 é$9");
  EXPECT_EQ(StringExtension::toNumeric(mixed), "1239");
  EXPECT_EQ(StringExtension::toNumericAndDecimal(mixed), "12.39");
  EXPECT_EQ(StringExtension::toNumericAndDecimalComma(mixed), "1,2.39");
  EXPECT_EQ(StringExtension::toAlpha(mixed), "Ab");
  EXPECT_EQ(StringExtension::toAlphaNumberic(mixed), "Ab1239");
}

TEST(StringExtension, IsNumericSearchesAnywhere) {
  EXPECT_TRUE(StringExtension::isNumeric("a1b"));
  EXPECT_FALSE(StringExtension::isNumeric("pqr"));
  EXPECT_FALSE(StringExtension::isNumeric(""));
}

TEST(StringExtension, ToInt) {
  const struct {
    const char* in;
    qint64 out;
  } cases[] = {{"", 0},         {"12.7", 12}, {"1,250", 1250}, {"abc", 0},  {"-3", 3},
               {".5", 0},        {"$1,234.99", 1234}, {"99999999999999999999", 0}};
  for (const auto& c : cases) EXPECT_EQ(StringExtension::toInt(c.in), c.out) << c.in;
}

TEST(StringExtension, ToDouble) {
  const struct {
    const char* in;
    double out;
  } cases[] = {{"", 0}, {"1.2.3", 0}, {"$4.50", 4.5}, {"-5", 5}, {"abc", 0}, {".", 0}, {"1,234.5", 1234.5}, {"7.", 7}};
  for (const auto& c : cases) EXPECT_EQ(StringExtension::toDouble(c.in), c.out) << c.in;
}

TEST(StringExtension, FirstAndLast) {
  EXPECT_EQ(StringExtension::first("pqr", 5), "pqr");
  EXPECT_EQ(StringExtension::first("pqr", 2), "pq");
  EXPECT_EQ(StringExtension::last("pqr", 2), "qr");
  EXPECT_EQ(StringExtension::last("pqr", 9), "pqr");
  for (qsizetype n : {0, -1}) {
    EXPECT_EQ(StringExtension::first("pqr", n), "");
    EXPECT_EQ(StringExtension::last("pqr", n), "");
  }
}

TEST(StringExtension, IsIpAddress) {
  const struct {
    const char* text;
    bool ip;
  } cases[] = {
      {"192.168.1.10", true},      {"::1", true},           {"010.1.1.1", true},
      {"255.255.255.255", true},   {"fe80::1%eth0", true},  {"::ffff:192.168.1.1", true},
      {"2001:db8:0:0:0:0:2:1", true}, {"2001:db8::2:1", true},
      {"192.168.1.256", false},    {"192.168.1", false},    {"192.168.1.888", false},
      {"", false},                 {"printer-1", false},    {"192.168.1.10\n", false},
      {"192.168.1.10 ", false},    {"1.2.3.4/../x", false}, {"2001:db8:::1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(StringExtension::isIpAddress(c.text), c.ip) << c.text;
}

TEST(StringExtension, FormatPhoneNumberAsTyped) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"(12", "12"},
      {"123", "123"},
      {"1234", "123-4"},
      {"12345", "123-45"},
      {"123456", "123-456"},
      {"1234567", "123-456-7"},
      {"(415) 555-0123", "415-555-0123"},
      {"14155550123", "141-555-50123"},
  };
  for (const auto& c : cases) EXPECT_EQ(StringExtension::formatPhoneNumber(c.in), c.out) << c.in;
}

TEST(StringUtils, FormatPhoneNumberNeedsExactlyTenDigits) {
  EXPECT_EQ(StringUtils::formatPhoneNumber("4155550123"), "415-555-0123");
  EXPECT_EQ(StringUtils::formatPhoneNumber("415-555-0123"), "");
  EXPECT_EQ(StringUtils::formatPhoneNumber("415555012"), "");
  EXPECT_EQ(StringUtils::formatPhoneNumber("41555501a3"), "");
  EXPECT_EQ(StringUtils::formatPhoneNumber(""), "");
}

TEST(StringExtension, WhiteSpaceAndCapitals) {
  EXPECT_EQ(StringExtension::removeWhiteSpaces(QStringLiteral(" a b\tc\n d\u00a0e ")), "abcde");
  EXPECT_EQ(StringExtension::captializeFirstLetter("hELLO"), "Hello");
  EXPECT_EQ(StringExtension::captializeFirstLetter(""), "");
  EXPECT_EQ(StringExtension::captializeFirstLetter("x"), "X");
}

TEST(NullableStringExtension, NullOrEmpty) {
  EXPECT_TRUE(NullableStringExtension::isNullOrEmpty(std::nullopt));
  EXPECT_TRUE(NullableStringExtension::isNullOrEmpty(QString()));
  EXPECT_FALSE(NullableStringExtension::isNullOrEmpty(QStringLiteral(" ")));
  EXPECT_TRUE(NullableStringExtension::isNotNullOrEmpty(QStringLiteral("a")));
  EXPECT_FALSE(NullableStringExtension::isNotNullOrEmpty(std::nullopt));
}

}  // namespace
