/*
 * Drives the numeric pop-up by its on-screen keys and by the physical keyboard, and checks the
 * text it shows and the value it closes with. The table tests open a fresh pop-up for each row,
 * enter the row's keys and compare the outcome. The input type decides both how digits are placed
 * and what comes back: a double for money and double, a 64-bit integer for int, a string for text
 * and phone.
 */
#include "ui/shared_widgets/dialogs/number_input_popup.h"

#include <cmath>

#include "models/error/failed_alert_message.h"
#include "support/money_entry_cases.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"

using landscape::NumberInputEntry;
using landscape::NumberInputPopup;

namespace {

// Key sequences typed on the pop-up's own keys ("<" is backspace), with the text after each key
// and the result of Confirm.
TEST(NumberInputPopup, KeySequencesShowAndConfirm) {
  const struct {
    const char* name;
    const char* type;
    QVariant init;
    // Money and double take digits from the right, in hundredths: from 12.34 a backspace leaves
    // 1.23, then 5 gives 12.35 and 00 gives 1,235.00. Int and text append, so 0 and 5 read "05",
    // which int confirms as 5.
    QStringList keys;
    // One text for each key, so both lists must have the same length.
    QStringList shown;
    QVariant result;
  } rows[] = {
      {"money starts at $0.00, backspace keeps it", "money", {}, {"<"}, {"$0.00"}, 0.0},
      {"money from the right", "money", {}, {"1", "2", "3", "00"}, {"$0.01", "$0.12", "$1.23", "$123.00"}, 123.0},
      {"money from $12.34", "money", 12.34, {"<", "5", "00"}, {"$1.23", "$12.35", "$1,235.00"}, 1235.0},
      {"double from 0.00", "double", 0, {"7"}, {"0.07"}, 0.07},
      {"int with a leading zero", "int", {}, {"0", "5"}, {"0", "05"}, qint64(5)},
      {"int empty confirms 0, backspace does nothing", "int", {}, {"<"}, {""}, qint64(0)},
      {"text keeps leading zeros", "text", {}, {"00", "1"}, {"00", "001"}, QString("001")},
      {"phone stops at ten digits", "phone", {}, {"5", "5", "5", "1", "2", "3", "4", "5", "6", "7", "8"},
       {"5", "55", "555", "555-1", "555-12", "555-123", "555-123-4", "555-123-45", "555-123-456", "555-123-4567",
        "555-123-4567"},
       QString("555-123-4567")},
      {"money refuses a tenth digit", "money", 9999999.99, {"1"}, {"$9,999,999.99"}, 9999999.99},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DialogFrame f;
    auto* popup = f.open(new NumberInputPopup({.title = "Enter", .inputType = row.type, .initValue = row.init}));
    for (int i = 0; i < row.keys.size(); ++i) {
      f.press("NumberInputButton_" + (row.keys[i] == "<" ? QString("backspace") : row.keys[i]));
      EXPECT_EQ(textOf(popup, "NumberInputField"), row.shown[i]) << i;
    }
    f.press("NumberInputConfirmButton");
    ASSERT_TRUE(f.closed());
    // QVariant compares numbers of different types by value, so an int 5 would equal the expected
    // qint64 5; the type is therefore checked on its own.
    EXPECT_EQ(f.result->metaType(), row.result.metaType());
    EXPECT_EQ(*f.result, row.result);
  }
}

// The shared rows of an amount, by the pop-up's keys, for money and for decimals.
TEST(NumberInputPopup, RunsTheMoneyEntryRows) {
  for (const char* type : {"money", "double"})
    for (const MoneyEntryCase& row : moneyEntryCases(MoneyEntry::Field::amount, false)) {
      SCOPED_TRACE(std::string(type) + " " + row.name);
      DialogFrame f;
      // The shared rows count in hundredths and the pop-up in whole units, so a start of 1234 goes
      // in as 12.34.
      f.open(new NumberInputPopup({.title = "Enter", .inputType = type, .initValue = double(row.start) / 100.0}));
      for (const QString& key : row.keys) f.press("NumberInputButton_" + (key == "back" ? QString("backspace") : key));
      f.press("NumberInputConfirmButton");
      ASSERT_TRUE(f.closed());
      // Rounded, not cut: 0.29 * 100 comes out just below 29 as a double, and a cast would make it
      // 28.
      EXPECT_EQ(std::llround(f.result->toDouble() * 100), row.cents);
    }
}

// The pop-up closes in both rows, so an opener has to look at the kind of the result before it
// uses it as an amount: 9, 9, 9 makes $9.99 and gives a FailedAlertMessage, 1, 0, 0, 0 makes
// $10.00 and gives 10.0.
TEST(NumberInputPopup, BelowTheMinimumClosesWithTheFailureMessageEqualIsAccepted) {
  const struct {
    const char* name;
    QStringList keys;
    bool refused;
  } rows[] = {{"9.99 is refused", {"9", "9", "9"}, true}, {"10.00 is accepted", {"1", "0", "0", "0"}, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DialogFrame f;
    f.open(new NumberInputPopup({.title = i18n("enterNewPrice"), .inputType = "money", .minValue = 10}));
    for (const QString& k : row.keys) f.press("NumberInputButton_" + k);
    f.press("NumberInputConfirmButton");
    ASSERT_TRUE(f.closed());
    if (row.refused) {
      ASSERT_TRUE(f.result->canConvert<FailedAlertMessage>());
      EXPECT_EQ(f.result->value<FailedAlertMessage>().message, i18n("supervisorContext"));
    } else {
      EXPECT_EQ(*f.result, QVariant(10.0));
    }
  }
}

// The 7 is typed so that the entry no longer equals the initial value, yet the glyph gives 250.0.
// The result is a valid number and not an invalid variant, so an opener cannot tell this way out
// from confirming an unchanged amount.
TEST(NumberInputPopup, TheCloseGlyphGivesTheInitialValueUnchangedByTyping) {
  DialogFrame f;
  auto* popup = f.open(new NumberInputPopup({.title = "Credit Limit", .inputType = "money", .initValue = 250.0}));
  EXPECT_EQ(textOf(popup, "NumberInputField"), "$250.00");
  f.press("NumberInputButton_7");
  screenshot(popup, "number_input_popup");
  f.press("NumberInputDialogClose");
  ASSERT_TRUE(f.closed());
  EXPECT_EQ(*f.result, QVariant(250.0));
}

// Money may start without a value, but a double needs a real number: an invalid variant and the
// text "2" both throw in the entry's constructor.
TEST(NumberInputPopup, ADoubleWithoutANumberDoesNotOpen) {
  EXPECT_THROW(NumberInputEntry("double", QVariant()), std::invalid_argument);
  EXPECT_THROW(NumberInputEntry("double", QString("2")), std::invalid_argument);
  EXPECT_EQ(NumberInputEntry("double", 2).text(), "2.00");
  EXPECT_EQ(NumberInputEntry("double", 2.5).text(), "2.50");
}

// Physical keys (or a card reader typing a track) edit the entry only while listened to.
TEST(NumberInputPopup, PhysicalKeysEditOnlyWhenListenedTo) {
  const struct {
    const char* name;
    const char* type;
    bool listen;
    const char* typed;
    QString shown;
  } rows[] = {
      {"text keeps only digits", "text", true, "1a2", "12"},
      {"not listened to", "text", false, "1a2", ""},
      {"money ignores a point and letters", "money", true, ".x5", "$0.05"},
      {"a card track leaves its digits", "text", true, ";6012=34?", "601234"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DialogFrame f;
    auto* popup = f.open(new NumberInputPopup({.title = "Gift Card", .inputType = row.type, .listenKeyboard = row.listen}));
    // The test does not choose the target: the pop-up has to leave the focus on some widget when
    // it opens, also when it does not listen.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, row.typed);
    EXPECT_EQ(textOf(popup, "NumberInputField"), row.shown);
    if (row.listen && std::string(row.type) == "text") {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      ASSERT_TRUE(f.closed());
      EXPECT_EQ(*f.result, QVariant(row.shown));
    }
  }
}

}  // namespace
