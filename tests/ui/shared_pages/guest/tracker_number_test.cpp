// The table tracker's number as the kiosk's and the tablet's pads key it in (each page's own tests
// key it through its pad).
#include "ui/shared_pages/guest/tracker_number.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(GuestTrackerNumber, DigitsUpToFiveAndBackTakesTheLastOff) {
  const struct {
    const char* start;
    const char* keys;  // one key a character, "<" for back
    const char* text;
    int refused;       // keys that changed nothing
  } rows[] = {
      {"", "123456", "12345", 1},
      {"", "12345<6", "12346", 0},
      {"", "<", "", 1},
      {"", "1<<", "", 1},
      {"", "0070", "0070", 0},  // a tracker's leading zeros are its own
      {"", "1a2 3", "123", 2},
      {"42", "7", "427", 0},
      {"1234567", "8<", "123456", 1},  // a longer number the store holds is kept; keys still stop at five
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.start) + " + " + row.keys);
    guest::TrackerNumber number{QString::fromLatin1(row.start)};
    int refused = 0;
    for (const char c : std::string(row.keys)) {
      const QString key = c == '<' ? QStringLiteral("back") : QString(QChar::fromLatin1(c));
      if (!number.key(key)) ++refused;
    }
    EXPECT_EQ(number.text(), QString::fromLatin1(row.text));
    EXPECT_EQ(refused, row.refused);
  }
}

}  // namespace
