#include "ui/shared_widgets/dialogs/amount_keypad_dialog.h"

#include <cmath>

#include "support/money_entry_cases.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"

using landscape::AmountKeypadDialog;

namespace {

// "<" is backspace, "$20" a suggestion.
TEST(AmountKeypadDialog, KeySequencesShowAndConfirm) {
  const struct {
    const char* name;
    QStringList keys;
    QStringList shown;
    double result;
  } rows[] = {
      {"from the right", {"1", "2", "3"}, {"$0.01", "$0.12", "$1.23"}, 1.23},
      {"5 then 00", {"5", "00"}, {"$0.05", "$5.00"}, 5.0},
      {"a suggestion then a key starts over", {"$20", "5"}, {"$20.00", "$0.05"}, 0.05},
      {"a suggestion then backspace starts over", {"$20", "<"}, {"$20.00", "$0.00"}, 0.0},
      {"backspace at zero", {"<"}, {"$0.00"}, 0.0},
      {"backspace from 1.23", {"1", "2", "3", "<"}, {"$0.01", "$0.12", "$1.23", "$0.12"}, 0.12},
      {"ten nines stop", {"9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9"},
       {"$0.09", "$0.99", "$9.99", "$99.99", "$999.99", "$9,999.99", "$99,999.99", "$999,999.99", "$9,999,999.99",
        "$9,999,999.99", "$9,999,999.99"},
       9999999.99},
      {"confirm at once", {}, {}, 0.0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DialogFrame f;
    auto* dialog = f.open(new AmountKeypadDialog("Load Balance ****1234"));
    EXPECT_EQ(textOf(dialog, "AmountKeypadDialogAmount"), "$0.00");
    for (int i = 0; i < row.keys.size(); ++i) {
      const QString& k = row.keys[i];
      if (k.startsWith('$')) f.press("AmountKeypadSuggestion_" + k.mid(1));
      else f.press("NumberKeyPad_" + (k == "<" ? QString("backspace") : k));
      EXPECT_EQ(textOf(dialog, "AmountKeypadDialogAmount"), row.shown[i]) << i;
    }
    if (std::string(row.name) == "5 then 00") screenshot(dialog, "amount_keypad_dialog");
    f.press("AmountKeypadDialogConfirm");
    ASSERT_TRUE(f.closed());
    EXPECT_DOUBLE_EQ(f.result->toDouble(), row.result);
  }
}

// The shared rows of an amount, by the keypad's keys.
TEST(AmountKeypadDialog, RunsTheMoneyEntryRows) {
  for (const MoneyEntryCase& row : moneyEntryCases(MoneyEntry::Field::amount, false)) {
    if (row.start != 0) continue;  // the keypad always opens at $0.00
    SCOPED_TRACE(row.name);
    DialogFrame f;
    f.open(new AmountKeypadDialog("Amount"));
    for (const QString& key : row.keys) f.press("NumberKeyPad_" + (key == "back" ? QString("backspace") : key));
    f.press("AmountKeypadDialogConfirm");
    ASSERT_TRUE(f.closed());
    EXPECT_EQ(std::llround(f.result->toDouble() * 100), row.cents);
  }
}

TEST(AmountKeypadDialog, SuggestionsAreFixedWholeDollarsAndTheCloseGlyphGivesNothing) {
  DialogFrame f;
  auto* dialog = f.open(new AmountKeypadDialog("Amount"));
  for (const char* label : {"$5", "$10", "$20", "$50", "$100"})
    EXPECT_EQ(textOf(dialog, QString("AmountKeypadSuggestion_") + (label + 1)), label);
  EXPECT_EQ(AmountKeypadDialog::suggestionLabel(7.5), "$7.50");
  f.press("NumberKeyPad_4");
  f.press("AmountKeypadDialogClose");
  ASSERT_TRUE(f.closed());
  EXPECT_FALSE(f.result->isValid());
}

}  // namespace
