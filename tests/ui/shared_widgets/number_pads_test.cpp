#include <QStringList>

#include <gtest/gtest.h>

#include "ui/front_ends/presentation_display/credit_card_page/secondary_screen_number_input_popup.h"
#include "ui/shared_widgets/dialogs/amount_keypad_dialog.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/shared_widgets/money_mask.h"

namespace {

// The engine the pads share: digits come in from the right in cents; a key that would give a
// whole part of 13 digits (rounded) is refused, and so is a key that is no digits.
TEST(NumberPads, TheEngineAppendsFromTheRightAndRefusesAThirteenthWholeDigit) {
  const struct {
    const char* name;
    qint64 cents;
    const char* key;
    std::optional<qint64> expected;
  } rows[] = {
      {"a digit", 45, "6", 456},
      {"two zeros", 45, "00", 4500},
      {"from nothing", 0, "7", 7},
      {"twelve whole digits", 9'999'999'999'994LL, "4", 99'999'999'999'944LL},
      {"rounding up to thirteen", 9'999'999'999'999LL, "9", std::nullopt},
      {"thirteen whole digits", 99'999'999'999'999LL, "0", std::nullopt},
      {"no digit", 45, "a", std::nullopt},
      {"empty key", 45, "", std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MoneyMask::appendKey(row.cents, row.key), row.expected);
  }
  EXPECT_EQ(MoneyMask::dropDigit(4567), 456);
}

// Every money pad takes amounts up to the same 12 whole digits; the customer's pad stopped at
// 9 digits, cents included, before. The amount keypad keeps its own ceiling of 9,999,999.99.
TEST(NumberPads, EveryMoneyPadTakesTheSameDigits) {
  const QStringList twelveWhole = QString("12345678901234").split("", Qt::SkipEmptyParts);  // 14 digits
  {
    SCOPED_TRACE("number pop-up");
    NumberInputEntry entry("money", 0.0);
    for (const QString& key : twelveWhole) entry.press(key);
    EXPECT_EQ(entry.text(), "$123,456,789,012.34");
    entry.press("5");
    EXPECT_EQ(entry.text(), "$123,456,789,012.34") << "a thirteenth whole digit is refused";
  }
  {
    SCOPED_TRACE("customer's pad");
    using presentation::NumberInputPad;
    QString text = NumberInputPad::getInitValue("money", 0.0);
    for (const QString& key : twelveWhole) text = NumberInputPad::onPress("money", text, key);
    EXPECT_DOUBLE_EQ(NumberInputPad::getResult("money", text).toDouble(), 123456789012.34);
    const QString before = text;
    EXPECT_EQ(NumberInputPad::onPress("money", text, "5"), before) << "a thirteenth whole digit is refused";
  }
  {
    SCOPED_TRACE("amount keypad");
    AmountKeypadEntry entry;
    for (const QString& key : twelveWhole) entry.inputNumber(key);
    EXPECT_EQ(entry.cents(), AmountKeypadEntry::kMaxCents) << "its own ceiling";
  }
}

}  // namespace
