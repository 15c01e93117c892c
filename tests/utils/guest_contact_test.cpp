/*
 * Checks the phone mask and the email test for guest contact details through tables of typed text
 * and expected results.
 */
#include "utils/guest_contact.h"

#include <gtest/gtest.h>

namespace {

// The mask drops everything but ASCII digits, cuts at ten and then groups them. A dash appears
// only once a digit follows it: 555 stays as it is, and 5551 becomes 555-1. Arabic-Indic digits
// are dropped too, which leaves an empty string.
TEST(GuestContact, PhoneMaskKeepsTenDigitsGroupedThreeThreeFour) {
  const struct {
    const char* typed;
    const char* shown;
  } rows[] = {{"", ""},           {"5", "5"},
              {"555", "555"},     {"5551", "555-1"},
              {"555123", "555-123"}, {"5551234", "555-123-4"},
              {"5551234567", "555-123-4567"}, {"55512345678", "555-123-4567"},
              {"555,123", "555-123"}, {"555-12a3b", "555-123"},
              {"(555) 123-4567", "555-123-4567"}, {"٥٥٥", ""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    EXPECT_EQ(GuestContact::maskPhone(QString::fromUtf8(row.typed)), QString::fromLatin1(row.shown));
  }
  EXPECT_EQ(GuestContact::phoneDigits("555-123-4567"), "5551234567");
}

// The whole text has to match, so even a trailing newline is refused. Dots may not lead, trail or
// double on either side of the @, and a domain label may not start with a hyphen, though an
// underscore inside one is accepted.
TEST(GuestContact, EmailMustBeWholeWithADottedDomainAndSingleSeparators) {
  const struct {
    const char* text;
    bool accepted;
  } rows[] = {{"guest@example.com", true},      {"first.last+tag@mail.example.co", true},
              {"a-b@c-d.e", true},              {"A_B@EXAMPLE.COM", true},
              {"guest@example", false},         {"guest@@example.com", false},
              {"guest..x@example.com", false},  {"guest@example..com", false},
              {".guest@example.com", false},    {"guest.@example.com", false},
              {"guest@example.com.", false},    {"gu est@example.com", false},
              {"guest@example.com\n", false},   {"guest@exa_mple.com", true},
              {"gäst@example.com", false},      {"", false},
              {"guest@.example.com", false},    {"guest@example.-com", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    // Read as UTF-8 so that the accented row reaches the matcher as one letter.
    EXPECT_EQ(GuestContact::emailMatches(QString::fromUtf8(row.text)), row.accepted);
  }
}

}  // namespace
