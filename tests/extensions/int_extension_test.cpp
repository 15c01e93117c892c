#include "extensions/int_extension.h"

#include <gtest/gtest.h>

namespace {

TEST(IntExtension, DurationString) {
  const struct {
    qint64 minutes;
    const char* text;
  } cases[] = {
      {0, "<1 min"},
      {-5, "<1 min"},
      {1, "1 min(s)"},
      {60, "60 min(s)"},
      {61, "1.02 hr(s)"},
      {90, "1.5 hr(s)"},
      {120, "2.0 hr(s)"},
      {1440, "24.0 hr(s)"},
      {1441, ">1.0006944444444446 day(s)"},
      {2160, ">1.5 day(s)"},
      {2880, ">2.0 day(s)"},
  };
  for (const auto& c : cases) EXPECT_EQ(IntExtension::toDurationString(c.minutes), c.text) << c.minutes;
}

}  // namespace
