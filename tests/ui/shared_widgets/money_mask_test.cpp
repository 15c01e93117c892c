/*
 * Feeds keys to the text masks and compares the shown text with the expected one. typeKeys edits
 * the text a mask shows and hands the whole string back through setText, so a row covers reading
 * and reformatting at once. The phone mask takes a raw string and returns the shown one. The
 * controller test adds a signal spy to count how often an amount really changes.
 */
#include "ui/shared_widgets/money_mask.h"
#include "ui/shared_widgets/money_text_controller.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct Typing {
  const char* start;
  const char* typed;  // appended to the shown text one key at a time; "<" is backspace
  const char* shown;
};

QString typeKeys(MoneyMask& mask, const QString& keys) {
  for (QChar key : keys) {
    // The text is read again for each key because the mask rewrites it after every setText: "$
    // 0.05" plus "3" goes in as "$ 0.053" and comes back as "$ 0.53".
    QString t = mask.text();
    // With the suffix " %" the last digit lies behind two more characters, so three are chopped:
    // "12.34 %" becomes "12.3", which the mask shows as "1.23 %". A typed digit needs no such
    // care; it lands after the suffix and still counts as the last digit.
    if (key == '<') t.chop(mask.suffix().isEmpty() ? 1 : 3);
    else t += key;
    mask.setText(t);
  }
  return mask.text();
}

TEST(MoneyMask, MoneyEntersFromTheRight) {
  const Typing rows[] = {
      {"", "", "$ 0.00"},          {"", "5", "$ 0.05"},         {"", "53", "$ 0.53"},
      {"", "5300", "$ 53.00"},     {"", "5300<", "$ 5.30"},     {"", "<", "$ 0.00"},
      {"", "10000", "$ 100.00"},   {"", "123456", "$ 1,234.56"}, {"", "125", "$ 1.25"},
      {"", "0005", "$ 0.05"},      {"", "123456789012", "$ 1,234,567,890.12"},
  };
  for (const Typing& row : rows) {
    SCOPED_TRACE(row.typed);
    MoneyMask mask = MoneyMask::money();
    EXPECT_EQ(typeKeys(mask, row.typed), row.shown);
  }
}

TEST(MoneyMask, RefusesAWholePartOfThirteenDigits) {
  MoneyMask mask = MoneyMask::money();
  typeKeys(mask, "99999999999999");  // 999,999,999,999.99 rounds to 13 whole digits
  // Thirteen nines were taken and the fourteenth was refused, which leaves eleven whole digits.
  EXPECT_EQ(mask.text(), "$ 99,999,999,999.99");
  MoneyMask twelve = MoneyMask::money();
  typeKeys(twelve, "99999999999949");
  EXPECT_EQ(twelve.text(), "$ 999,999,999,999.49") << "12 whole digits that stay 12 when rounded";
  typeKeys(twelve, "1");
  EXPECT_EQ(twelve.text(), "$ 999,999,999,999.49") << "the last digit is refused and the amount stays";
  EXPECT_DOUBLE_EQ(twelve.value(), 999999999999.49);
}

TEST(MoneyMask, PercentHasNoGroupsAndASuffix) {
  const Typing rows[] = {
      {"", "1", "0.01 %"}, {"", "15", "0.15 %"}, {"", "1500", "15.00 %"}, {"", "1234<", "1.23 %"},
      {"", "<", "0.00 %"}, {"", "123456", "1234.56 %"},
  };
  for (const Typing& row : rows) {
    SCOPED_TRACE(row.typed);
    MoneyMask mask = MoneyMask::percent();
    EXPECT_EQ(typeKeys(mask, row.typed), row.shown);
  }
}

TEST(DigitMask, PhoneNumbersTakeTheirDashesAsDigitsArrive) {
  const std::pair<const char*, const char*> rows[] = {
      {"", ""}, {"1", "1"}, {"123", "123"}, {"1234", "123-4"}, {"1234567", "123-456-7"},
      {"12345678901", "123-456-7890"}, {"(123) 456-78a90", "123-456-7890"},
  };
  for (const auto& [typed, shown] : rows) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(DigitMask::phone().apply(typed), shown);
  }
}

}  // namespace

TEST(MoneyTextController, SaysOnceForEachChangeAndNothingForARefusalOrTheSameAmount) {
  MoneyTextController tendered;
  QSignalSpy spy(&tendered, &MoneyTextController::changed);
  tendered.setValue(12.345);  // rounds to the cent
  EXPECT_EQ(tendered.cents(), 1235);
  EXPECT_EQ(tendered.text(), "$ 12.35");
  EXPECT_EQ(spy.count(), 1);
  tendered.setCents(1235);
  EXPECT_EQ(spy.count(), 1) << "the same amount is no change";
  EXPECT_FALSE(tendered.setText("$ 99999999999999.99"));
  tendered.setCents(-5);
  EXPECT_EQ(tendered.cents(), 1235) << "refused amounts leave the last one";
  EXPECT_EQ(spy.count(), 1);
  // The digits count, not the place of the point: "$ 12.350" holds 12350 and so becomes 123.50.
  // This is the second change and clear() makes the third.
  EXPECT_TRUE(tendered.setText("$ 12.350"));
  EXPECT_EQ(tendered.text(), "$ 123.50");
  tendered.clear();
  EXPECT_EQ(tendered.text(), "$ 0.00");
  EXPECT_EQ(spy.count(), 3);
}
