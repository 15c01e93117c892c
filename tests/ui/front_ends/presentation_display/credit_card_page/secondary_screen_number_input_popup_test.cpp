/*
 * Checks the number pad at two levels: first its static text functions, which turn a kind, a
 * current text and a key into the next text and finally into a value, then the popup widget driven
 * by taps on its key buttons. The pure functions keep no state between presses, so the tests carry
 * the text themselves. The popup tests read the amount back either directly from the widget or
 * through the navigator once the dialog closes.
 */
#include "ui/front_ends/presentation_display/credit_card_page/secondary_screen_number_input_popup.h"

#include <QLineEdit>

#include <cmath>
#include <stdexcept>

#include "support/money_entry_cases.h"

#include "ui/shared_widgets/kit_test_support.h"

namespace {

using namespace presentation;

using Pad = NumberInputPad;

// Keys pressed one after the other from the kind's first text, and the text after each.
TEST(NumberInputPad, KeysFillTheTextByKind) {
  struct Case {
    const char* name;
    QString kind;
    QVariant init;
    QStringList keys;
    QStringList texts;
  };
  const QString back = Pad::kBackspace;
  // Money digits shift in from the right: $0.04, then 5 gives $0.45, 00 gives $45.00 and a
  // backspace $4.50. $1,234,567.00 already has nine digits, so one more leaves it unchanged.
  const Case cases[] = {
      {"money fills from the right", "money", 0.0, {"4", "5", "00", back}, {"$0.04", "$0.45", "$45.00", "$4.50"}},
      {"money backspace on $0.00 stays", "money", 0.0, {back, back}, {"$0.00", "$0.00"}},
      {"money keeps thousands commas", "money", 1234.5, {"0"}, {"$12,345.00"}},
      {"money refuses a tenth digit, as every amount pad", "money", 0.0, {"1", "2", "3", "4", "5", "6", "7", "00", "1"},
       {"$0.01", "$0.12", "$1.23", "$12.34", "$123.45", "$1,234.56", "$12,345.67", "$1,234,567.00", "$1,234,567.00"}},
      {"double", "double", 1.5, {"5", back, back}, {"15.05", "1.50", "0.15"}},
      {"phone without a dash until a digit follows", "phone", QVariant(), {"3", "1", "4", "1"},
       {"3", "31", "314", "314-1"}},
      {"phone backspace drops the dash with its digit", "phone", QStringLiteral("314-1"), {back}, {"314"}},
      {"int", "int", QVariant(), {"4", "2", back, back, back}, {"4", "42", "4", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString text = Pad::getInitValue(c.kind, c.init);
    QStringList seen;
    for (const QString& key : c.keys) {
      // Each result is the input of the next press, so one wrong step also shows in the texts
      // after it.
      text = Pad::onPress(c.kind, text, key);
      seen.append(text);
    }
    EXPECT_EQ(seen, c.texts);
  }
}

TEST(NumberInputPad, PhoneMaskResultsAndFirstTexts) {
  QString phone = Pad::getInitValue("phone", QVariant());
  for (const char* key : {"3", "1", "4", "1", "5", "9", "2", "6"}) phone = Pad::onPress("phone", phone, QString::fromLatin1(key));
  EXPECT_EQ(phone, "314-159-26");
  EXPECT_EQ(Pad::getResult("phone", phone), QVariant(QStringLiteral("314-159-26")));
  // The 21 digits are cut to 17, which with two dashes makes 19 characters.
  EXPECT_EQ(Pad::formatInputText("phone", "123456789012345678901"), "123-456-78901234567");

  EXPECT_EQ(Pad::getResult("money", "$1,234.50").toDouble(), 1234.5);
  EXPECT_EQ(Pad::getResult("money", "abc").toDouble(), 0.0);
  EXPECT_EQ(Pad::getResult("int", "42").toLongLong(), 42);
  // Backspace can empty an int text, so the empty text must still give a number.
  EXPECT_EQ(Pad::getResult("int", "").toLongLong(), 0);
  EXPECT_EQ(Pad::getResult("double", "2.50").toDouble(), 2.5);

  EXPECT_EQ(Pad::getInitValue("money", QVariant()), "$0.00");
  EXPECT_EQ(Pad::getInitValue("double", 3.0), "3.00");
  // Unlike money, which starts at $0.00 on a null value, double accepts neither null nor a numeric
  // string.
  EXPECT_THROW(Pad::getInitValue("double", QVariant()), std::invalid_argument);
  EXPECT_THROW(Pad::getInitValue("double", QStringLiteral("3")), std::invalid_argument);
  EXPECT_EQ(Pad::getInitValue("int", 7), "7");
}

// The pad as a dialog: keys tapped, "Confirm" closes with the amount, the close glyph with the
// initial value.
// The shared rows of an amount, by taps on the customer's pad.
TEST(SecondaryScreenNumberInputPopup, RunsTheMoneyEntryRows) {
  for (const MoneyEntryCase& row : moneyEntryCases(MoneyEntry::Field::amount, false)) {
    SCOPED_TRACE(row.name);
    // The rows count in cents while the popup takes dollars, hence the division here and the
    // rounding back to whole cents below.
    SecondaryScreenNumberInputPopup popup("Tips", "money", double(row.start) / 100);
    popup.show();
    for (const QString& key : row.keys)
      tap(&popup, QStringLiteral("NumberInputButton-") + (key == "back" ? Pad::kBackspace : key));
    EXPECT_EQ(std::llround(popup.result().toDouble() * 100), row.cents);
  }
}

TEST(SecondaryScreenNumberInputPopup, TappedKeysAndItsTwoWaysToClose) {
  KitFrame frame({1280, 720}, {1280, 720});
  for (const bool confirm : {true, false}) {
    SCOPED_TRACE(confirm ? "confirm" : "close");
    std::optional<QVariant> result;
    auto* popup = new SecondaryScreenNumberInputPopup("Tips", "money", 0.0);
    QCoro::Task<> waiting = keepResult(frame.nav, frame.nav->showDialog(popup), &result);
    QCoreApplication::processEvents();
    for (const char* key : {"1", "2", "00"}) tap(popup, QStringLiteral("NumberInputButton-") + key);
    EXPECT_EQ(byName<QLineEdit>(popup, "SecondaryScreenNumberInputPopupDisplay")->text(), "$12.00");
    if (confirm) screenshot(frame.nav, "secondary_screen_number_pad");
    tap(popup, confirm ? "SecondaryScreenNumberInputPopupConfirm" : "SecondaryScreenNumberInputPopupClose");
    // The result arrives through the event loop; stopping here on a timeout keeps the next line
    // from reading an empty optional.
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    // Closing gives 0.0 although the display showed $12.00, so the typed amount is dropped.
    EXPECT_DOUBLE_EQ(result->toDouble(), confirm ? 12.0 : 0.0);
  }
}

}  // namespace
