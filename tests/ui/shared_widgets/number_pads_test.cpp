#include <QStringList>

#include <gtest/gtest.h>

#include "ui/front_ends/presentation_display/credit_card_page/secondary_screen_number_input_popup.h"
#include "ui/shared_widgets/dialogs/amount_keypad_dialog.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"

namespace {

// Every money pad takes amounts up to the same nine digits, $9,999,999.99, and refuses the tenth;
// before, the number pop-up and the customer's pad took twelve whole digits and the amount
// keypad stopped at its own ceiling by clamping.
TEST(NumberPads, EveryMoneyPadTakesTheSameDigits) {
  const QStringList ten = QString("1234567890").split("", Qt::SkipEmptyParts);
  {
    SCOPED_TRACE("number pop-up");
    NumberInputEntry entry("money", 0.0);
    for (const QString& key : ten) entry.press(key);
    EXPECT_EQ(entry.text(), "$1,234,567.89");
  }
  {
    SCOPED_TRACE("customer's pad");
    using presentation::NumberInputPad;
    QString text = NumberInputPad::getInitValue("money", 0.0);
    for (const QString& key : ten) text = NumberInputPad::onPress("money", text, key);
    EXPECT_DOUBLE_EQ(NumberInputPad::getResult("money", text).toDouble(), 1234567.89);
  }
  {
    SCOPED_TRACE("amount keypad");
    AmountKeypadEntry entry;
    for (const QString& key : ten) entry.inputNumber(key);
    EXPECT_EQ(entry.cents(), 123456789);
  }
}

}  // namespace
