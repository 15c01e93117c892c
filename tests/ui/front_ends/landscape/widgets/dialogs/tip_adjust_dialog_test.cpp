/*
 * Drives the tip dialog key by key and checks the entry it shows, the suggestions it offers and
 * the tip and card reference it closes with. TipStore puts a tips setting in the data service
 * first, and the base amount against its threshold then decides between percent and dollar mode.
 * Keys are pressed by widget name in a DialogFrame, and the result is read only once the dialog
 * has closed. Later tests change the store, the language or the theme under an open dialog to see
 * what is redrawn and what stays.
 */
#include "ui/front_ends/landscape/widgets/dialogs/tip_adjust_dialog.h"

#include <cmath>

#include "models/store/data/data.h"
#include "support/money_entry_cases.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "utils/async/providers.h"

using landscape::TipAdjustDialog;
using landscape::TipAdjustDialogResult;
using landscape::TipAdjustOptions;

namespace {

// The store's tips setting: a threshold of 20, percentages 15, 18, 20 (18 the default) from it
// up, fixed amounts 1 to 4 ($1 the default) below it.
TipsSetting tipStoreSetting() {
  TipsSetting s;
  s.tipsThreshold = 20;
  // The fourth percentage is 0 and gets no button, so percent mode offers three suggestions where
  // the fixed amounts offer four.
  s.tip1Perc = 15, s.tip2Perc = 18, s.tip3Perc = 20, s.tip4Perc = 0;
  // The index counts from 1: 2 picks tip2Perc, the 18 percent an unpaid order of 50 opens with.
  s.defaultTipPercIndex = 2;
  s.tip1Amt = 1, s.tip2Amt = 2, s.tip3Amt = 3, s.tip4Amt = 4;
  s.defaultTipAmtIndex = 1;
  return s;
}

// Replaces the whole store data with one that holds just this setting. A test that does so under
// an open dialog emits changed() itself afterwards.
void useTipStore(std::optional<TipsSetting> setting) {
  auto data = std::make_shared<Data>();
  data->tipsSetting = std::move(setting);
  DataService::setStoreData(data);
}

// The store data holder declared, as the program declares it, with the tips setting or none.
struct TipStore {
  // Both resets come first, so nothing an earlier test left behind is read, and the holder is
  // defined before the data goes in.
  explicit TipStore(std::optional<TipsSetting> setting = tipStoreSetting()) {
    Providers::reset();
    DataService::resetForTesting();
    DataService::defineProvider();
    useTipStore(std::move(setting));
  }
  // Clears the same shared state again, so the setting does not reach the next test.
  ~TipStore() {
    Providers::reset();
    DataService::resetForTesting();
  }
};

// Counts up from 0 until no button has that index and joins label and amount, as in "18.0% $9.00".
// The missing button is the only way out of the loop, and a gap in the numbering would cut the
// list short.
QStringList tipSuggestionTexts(QWidget* dialog) {
  QStringList out;
  for (int i = 0;; ++i) {
    const QString b = QString("TipAdjustDialogSuggestionButton_%1").arg(i);
    if (!dialog->findChild<QWidget*>(b)) return out;
    out << textOf(dialog, b + "Label") + " " + textOf(dialog, b + "Amount");
  }
}

// The amounts are the same for every card; the tests tell cards apart by the reference, which
// comes back in the result.
PaymentDetail card(const char* reference, const char* number) {
  PaymentDetail p;
  p.posReferenceNumber = reference;
  p.cardNumber = number;
  p.paidAmount = 40;
  p.tipsAmount = 2;
  return p;
}

// Call it only after closed() has succeeded: the optional is dereferenced without a check.
TipAdjustDialogResult resultOf(const DialogFrame& f) { return f.result->value<TipAdjustDialogResult>(); }

// Keys: digits, "<" backspace, "mode", "cash", "card", "card1" (the second card row), "s1"
// (the second suggestion), "ok" (Confirm).
TEST(TipAdjustDialog, KeySequencesGiveTheTipAndItsCard) {
  const struct {
    const char* name;
    double base;
    bool paid;
    int cards;
    QString opensWith;
    QStringList keys;
    QStringList shown;  // after each key but the last
    double tip;
    std::optional<QString> reference;
  } rows[] = {
      {"percent default 18 of 50", 50, false, 0, "18%", {"ok"}, {}, 9.0, std::nullopt},
      {"below the threshold, default $1", 12, false, 0, "$1.00", {"ok"}, {}, 1.0, std::nullopt},
      {"paid starts at 0", 50, true, 0, "0%", {"ok"}, {}, 0.0, std::nullopt},
      {"a percent key past 100 is refused", 50, true, 0, "0%", {"1", "5", "0", "ok"}, {"1%", "15%", "15%"}, 7.5,
       std::nullopt},
      {"percent takes 100", 50, true, 0, "0%", {"1", "0", "0", "ok"}, {"1%", "10%", "100%"}, 50.0, std::nullopt},
      {"percent keys always extend", 50, false, 0, "18%", {"<", "<", "2", "0", "ok"}, {"1%", "0%", "2%", "20%"}, 10.0,
       std::nullopt},
      {"mode switch empties the entry", 50, false, 0, "18%", {"mode", "mode", "ok"}, {"$0.00", "0%"}, 0.0, std::nullopt},
      {"dollars typed from the right", 12, true, 0, "$0.00", {"2", "5", "0", "ok"}, {"$0.02", "$0.25", "$2.50"}, 2.5, std::nullopt},
      {"20 percent of 33.33", 33.33, true, 0, "0%", {"2", "0", "ok"}, {"2%", "20%"}, 6.67, std::nullopt},
      {"two cards: the first chosen", 50, true, 2, "0%", {"5", "ok"}, {"5%"}, 2.5, QString("REF-A")},
      {"two cards: the second tapped", 50, true, 2, "0%", {"card1", "ok"}, {"0%"}, 0.0, QString("REF-B")},
      {"cash after a card gives none", 50, true, 2, "0%", {"card1", "cash", "ok"}, {"0%", "0%"}, 0.0, std::nullopt},
      {"a suggestion closes with its tip and card", 50, true, 2, "0%", {"card1", "7", "s1"}, {"0%", "7%"}, 9.0,
       QString("REF-B")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Declared before the frame, so the frame and its dialog are destroyed first and the store is
    // reset after them.
    TipStore store;
    DialogFrame f;
    TipAdjustOptions o{.title = "Update Tips", .baseAmount = row.base, .isPaid = row.paid};
    // The count only decides between no payments and both cards. The first card is the chosen one
    // on opening, which is why typing 5 and confirming gives REF-A.
    if (row.cards) o.payments = {card("REF-A", "1111"), card("REF-B", "2222")};
    auto* dialog = f.open(new TipAdjustDialog(o));
    EXPECT_EQ(textOf(dialog, "TipAdjustDialogEntry"), row.opensWith);
    // The dialog is wider while card rows are shown: 556 with them, 404 without.
    EXPECT_EQ(dialog->width(), row.cards ? 556 : 404);
    // For example 18% with the keys <, <, 2, 0 reads 1%, 0%, 2%, 20%, and confirming gives 20
    // percent of 50, a tip of 10.00.
    for (int i = 0; i < row.keys.size(); ++i) {
      const QString& k = row.keys[i];
      if (k == "ok") f.press("TipAdjustDialogConfirmButton");
      else if (k == "mode") f.press("TipAdjustDialogSwitchButton");
      else if (k == "cash") f.press("TipAdjustDialogCash");
      else if (k == "card") f.press("TipAdjustDialogCreditCard");
      else if (k == "card1") f.press("TipAdjustCreditCardWidget_1");
      else if (k == "s1") f.press("TipAdjustDialogSuggestionButton_1");
      else f.press("NumberKeyPad_" + (k == "<" ? QString("backspace") : k));
      // The last key closes the dialog, so no entry is read after it and shown holds one text
      // fewer than there are keys.
      if (i + 1 < row.keys.size()) {
        EXPECT_EQ(textOf(dialog, "TipAdjustDialogEntry"), row.shown[i]) << i;
      }
    }
    ASSERT_TRUE(f.closed());
    // A suggestion overrides the typed entry: with 7% typed, which would be 3.50, tapping the
    // second one gives 18 percent of 50, so 9.00. Tips come rounded to the cent, as 20 percent of
    // 33.33 is 6.666 and gives 6.67.
    EXPECT_DOUBLE_EQ(resultOf(f).tip, row.tip);
    EXPECT_EQ(resultOf(f).posReferenceNumber, row.reference);
  }
}

// The shared rows of a whole percentage, by the keypad in percent mode (a paid order above the
// threshold opens there at 0 %).
TEST(TipAdjustDialog, RunsTheMoneyEntryRowsInPercent) {
  for (const MoneyEntryCase& row : moneyEntryCases(MoneyEntry::Field::wholePercent, false)) {
    SCOPED_TRACE(row.name);
    TipStore store;
    DialogFrame f;
    auto* dialog = f.open(new TipAdjustDialog(TipAdjustOptions{.title = "Update Tips", .baseAmount = 50, .isPaid = true}));
    ASSERT_EQ(textOf(dialog, "TipAdjustDialogEntry"), "0%");
    for (const QString& key : row.keys) f.press("NumberKeyPad_" + (key == "back" ? QString("backspace") : key));
    // For this field the row's cents value is the whole percentage the entry should end at, not an
    // amount of money.
    EXPECT_EQ(textOf(dialog, "TipAdjustDialogEntry"), QString::number(row.cents) + "%");
    f.press("TipAdjustDialogConfirmButton");
    ASSERT_TRUE(f.closed());
    // On a base of 50, one percent is 50 cents: 15 percent is a tip of 7.50, and 750 equals 15 *
    // 50. Rounding to whole cents keeps floating-point noise out of the comparison.
    EXPECT_EQ(std::llround(resultOf(f).tip * 100), row.cents * 50);
  }
}

// The shared rows of a tip, by the keypad in dollar mode (a paid order below the threshold opens
// there at $0.00).
TEST(TipAdjustDialog, RunsTheMoneyEntryRowsInDollars) {
  for (const MoneyEntryCase& row : moneyEntryCases(MoneyEntry::Field::tip, false)) {
    // Rows that begin from another amount cannot be played here, since this dialog opens with an
    // empty entry.
    if (row.start != 0) continue;
    SCOPED_TRACE(row.name);
    TipStore store;
    DialogFrame f;
    f.open(new TipAdjustDialog(TipAdjustOptions{.title = "Update Tips", .baseAmount = 12, .isPaid = true}));
    for (const QString& key : row.keys) f.press("NumberKeyPad_" + (key == "back" ? QString("backspace") : key));
    f.press("TipAdjustDialogConfirmButton");
    ASSERT_TRUE(f.closed());
    // In dollar mode the digits are the cents, so the expected value needs no conversion.
    EXPECT_EQ(std::llround(resultOf(f).tip * 100), row.cents);
  }
}

TEST(TipAdjustDialog, SuggestionLabelsArePercentagesOrNumberedTips) {
  const struct {
    const char* name;
    double base;
    QStringList labels, amounts;
  } rows[] = {
      {"percent", 50, {"15.0%", "18.0%", "20.0%"}, {"$7.50", "$9.00", "$10.00"}},
      {"fixed", 12, {"Tip 1", "Tip 2", "Tip 3", "Tip 4"}, {"$1.00", "$2.00", "$3.00", "$4.00"}},
  };
  // The base of 50 lies above the threshold of 20 and gives percentages, 15 percent being $7.50;
  // 12 lies below it and gives the fixed amounts unchanged.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TipStore store;
    DialogFrame f;
    auto* dialog = f.open(new TipAdjustDialog({.title = "Update Tips", .baseAmount = row.base}));
    for (int i = 0; i < row.labels.size(); ++i) {
      const QString b = QString("TipAdjustDialogSuggestionButton_%1").arg(i);
      EXPECT_EQ(textOf(dialog, b + "Label"), row.labels[i]);
      EXPECT_EQ(textOf(dialog, b + "Amount"), row.amounts[i]);
    }
    // Looks one past the last expected index, 3 for the percentages and 4 for the fixed amounts,
    // to show that no further button exists.
    EXPECT_EQ(dialog->findChild<QWidget*>(QString("TipAdjustDialogSuggestionButton_%1").arg(row.labels.size())), nullptr);
    EXPECT_EQ(dialog->findChild<QWidget*>("TipAdjustDialogCash"), nullptr) << "no payments, no cash/card row";
  }
}

// Without a tips setting the threshold is 0, so any amount above 0 opens in percent mode.
TEST(TipAdjustDialog, WithoutStoreSuggestionsTheEntryStartsAtZeroAndTheCloseGlyphGivesNothing) {
  // The missing setting is passed explicitly, because the default argument would install the usual
  // one.
  TipStore store(std::nullopt);
  DialogFrame f;
  auto* dialog = f.open(new TipAdjustDialog({.title = "Add Tips", .baseAmount = 50}));
  EXPECT_EQ(textOf(dialog, "TipAdjustDialogEntry"), "0%");
  EXPECT_EQ(dialog->findChild<QWidget*>("TipAdjustDialogSuggestionButton_0"), nullptr);
  f.press("TipAdjustDialogClose");
  ASSERT_TRUE(f.closed());
  // A result did arrive, so the optional is filled, but the QVariant inside is invalid: closed
  // without a tip, as opposed to a tip of 0.
  EXPECT_FALSE(f.result->isValid());
}

// The store changes its tips setting while the dialog is open: the suggestions are drawn anew
// from it at once, the typed entry and the chosen card stay, and a suggestion tapped then gives
// the new tip.
TEST(TipAdjustDialog, SuggestionsFollowTheStoreWhileOpenAndTheEntryStays) {
  TipStore store;
  DialogFrame f;
  auto* dialog = f.open(new TipAdjustDialog(
      {.title = "Update Tips", .baseAmount = 50, .payments = {card("REF-A", "1111"), card("REF-B", "2222")}, .isPaid = true}));
  EXPECT_EQ(tipSuggestionTexts(dialog), (QStringList{"15.0% $7.50", "18.0% $9.00", "20.0% $10.00"}));
  f.press("TipAdjustCreditCardWidget_1");
  f.press("NumberKeyPad_7");
  EXPECT_EQ(textOf(dialog, "TipAdjustDialogEntry"), "7%");
  // Measured with three suggestions on show, and compared again only when three are back.
  const int heightBefore = dialog->height();

  // The changes run in order on the one open dialog, with a base of 50. Ten percent of it is
  // $5.00, and a threshold of 80 puts it below, which switches to the fixed amounts. The last row
  // must restore the first setting, as the height and the final tip are checked against it.
  const struct {
    const char* name;
    std::optional<TipsSetting> setting;
    QStringList shown;
  } changes[] = {
      {"four new percentages", [] {
         TipsSetting s = tipStoreSetting();
         s.tip1Perc = 10, s.tip2Perc = 12, s.tip3Perc = 14, s.tip4Perc = 16;
         return std::optional(s);
       }(),
       {"10.0% $5.00", "12.0% $6.00", "14.0% $7.00", "16.0% $8.00"}},
      {"the threshold above the amount: fixed amounts", [] {
         TipsSetting s = tipStoreSetting();
         s.tipsThreshold = 80;
         return std::optional(s);
       }(),
       {"Tip 1 $1.00", "Tip 2 $2.00", "Tip 3 $3.00", "Tip 4 $4.00"}},
      {"no tips setting: none", std::nullopt, {}},
      {"the first setting again", tipStoreSetting(), {"15.0% $7.50", "18.0% $9.00", "20.0% $10.00"}},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    // The data is replaced before the signal goes out, so whoever reads the store in answer to it
    // finds the new setting.
    useTipStore(change.setting);
    emit DataService::read()->changed();
    // Waits for the complete list of labels and amounts, so a half-drawn set of suggestions does
    // not end the wait.
    ASSERT_TRUE(waitFor([&] { return tipSuggestionTexts(dialog) == change.shown; }))
        << tipSuggestionTexts(dialog).join(", ").toStdString();
    EXPECT_EQ(textOf(dialog, "TipAdjustDialogEntry"), "7%");
    EXPECT_EQ(dialog->width(), 556) << "still on the card";
    EXPECT_TRUE(byName(dialog, "TipAdjustCreditCardWidget_1")->isVisible());
  }
  EXPECT_EQ(dialog->height(), heightBefore);
  screenshot(dialog, "tip_adjust_dialog_after_store_change");
  // The third suggestion, 20 percent of 50, gives 10.00, where the typed 7% would give 3.50. The
  // reference shows that the card tapped before the store changes is still the chosen one.
  f.press("TipAdjustDialogSuggestionButton_2");
  ASSERT_TRUE(f.closed());
  EXPECT_DOUBLE_EQ(resultOf(f).tip, 10.0);
  EXPECT_EQ(resultOf(f).posReferenceNumber, QString("REF-B"));
}

// A language switch while the dialog is open translates its own texts and keeps the entry.
TEST(TipAdjustDialog, ALanguageSwitchTranslatesTheTextsAndKeepsTheEntry) {
  TipStore store;
  DialogFrame f;
  auto* dialog = f.open(new TipAdjustDialog(
      {.title = "Update Tips", .baseAmount = 50, .payments = {card("REF-A", "1111")}, .isPaid = true}));
  f.press("NumberKeyPad_5");
  // The locale belongs to one shared instance, so it has to be set back below or later tests would
  // read Spanish texts.
  ASSERT_TRUE(Translations::instance().setLocale("es-MX"));
  ASSERT_TRUE(waitFor([&] { return textOf(dialog, "TipAdjustDialogConfirmButton") == "Confirmar"; }));
  EXPECT_EQ(textOf(dialog, "TipAdjustDialogSwitchButton"), "Porcentaje \u25BC");
  EXPECT_EQ(textOf(dialog, "TipAdjustCreditCardWidget_0PaidLabel"), "Pagado");
  EXPECT_EQ(textOf(dialog, "TipAdjustCreditCardWidget_0TipsLabel"), "Propinas");
  EXPECT_EQ(textOf(dialog, "TipAdjustDialogEntry"), "5%");
  Translations::instance().setLocale("en_US");
  // Waiting here also shows that the open dialog follows the switch back, not just the first one.
  ASSERT_TRUE(waitFor([&] { return textOf(dialog, "TipAdjustDialogConfirmButton") == i18n("confirm"); }));
}

TEST(TipAdjustDialog, CardRowsShowWhileCreditCardIsChosen) {
  TipStore store;
  DialogFrame f;
  auto* dialog = f.open(new TipAdjustDialog(
      {.title = "Update Tips", .baseAmount = 50, .payments = {card("REF-A", "1111"), card("REF-B", "2222")}, .isPaid = true}));
  // The same pointer is used again after the tab changes, so the test relies on the row being
  // hidden and not destroyed.
  QWidget* row = dialog->findChild<QWidget*>("TipAdjustCreditCardWidget_0");
  EXPECT_TRUE(row->isVisible());
  screenshot(dialog, "tip_adjust_dialog");
  f.press("TipAdjustDialogCash");
  // Lets pending layout work run before visibility and width are read.
  QCoreApplication::processEvents();
  EXPECT_FALSE(row->isVisible());
  EXPECT_EQ(dialog->width(), 404);
}

// A new theme reaches the dialog already drawn: the chosen tab's text and underline in the new
// primary colour, the other one's paler, and the same after the choice moves.
TEST(TipAdjustDialog, ANewThemeRedrawsTheCashAndCardTabs) {
  TipStore store;
  DialogFrame f;
  auto* dialog = f.open(new TipAdjustDialog(
      {.title = "Update Tips", .baseAmount = 50, .payments = {card("REF-A", "1111")}, .isPaid = true}));
  // A copy of the usual theme with only the two colours changed that the tabs are checked for. The
  // values are written as alpha, red, green, blue.
  AppTheme other = kitTheme();
  other.primaryColor = 0xFF8E24AA;
  other.primaryColorLight = 0xFFF3E5F5;
  ThemeScope::set(&f.window, other);
  // Finds the tab anew on each call, so it also works if a redraw replaces the widget, and looks
  // for the colour as text in its style sheet.
  const auto has = [&](const char* key, QColor colour) {
    auto* tab = dialog->findChild<QWidget*>(key);
    return tab && tab->styleSheet().contains(KitStyle::css(colour));
  };
  // The two tabs go pale in different ways: the cash tab takes the primary colour at alpha 115 of
  // 255, about 45 percent, while the card tab takes primaryColorLight.
  QColor faded = QColor::fromRgba(other.primaryColor);
  faded.setAlpha(115);
  EXPECT_TRUE(waitFor([&] { return has("TipAdjustDialogCreditCard", QColor::fromRgba(other.primaryColor)); }))
      << "the chosen card tab";
  EXPECT_TRUE(waitFor([&] { return has("TipAdjustDialogCash", faded); })) << "the cash tab, faded";
  f.press("TipAdjustDialogCash");
  EXPECT_TRUE(waitFor([&] { return has("TipAdjustDialogCash", QColor::fromRgba(other.primaryColor)); })) << "cash chosen";
  EXPECT_TRUE(waitFor([&] { return has("TipAdjustDialogCreditCard", QColor::fromRgba(other.primaryColorLight)); }))
      << "the card tab, light";
  ThemeScope::set(&f.window, kitTheme());
}

}  // namespace
