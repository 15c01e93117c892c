/*
 * Drives the tip dialog by pressing its keys and reads the resulting tip and card reference from
 * the frame's result. Most tests first put a store with tip settings into the global DataService,
 * because the base amount measured against the store's threshold decides between percent and
 * dollar entry. One test leaves the store out to show the fallback. The card list, the dialog
 * width and the reference returned all follow the choice between cash and credit card.
 */
#include "ui/general/landscape_pos/widgets/dialogs/tip_adjust_dialog.h"

#include "models/vesk/data/data.h"
#include "services/vesk/data/data_service.h"
#include "ui/general/landscape_pos/widgets/dialogs/dialog_test_support.h"

using landscape::TipAdjustDialog;
using landscape::TipAdjustDialogResult;
using landscape::TipAdjustOptions;

namespace {

// A store with a threshold of 20: percentages 15, 18, 20 (18 the default) from it up, fixed
// amounts 1 to 4 ($1 the default) below it.
struct TipStore {
  // The default indexes count from 1: percent index 2 picks 18 and amount index 1 picks $1. The
  // fourth percentage is 0 and gets no suggestion button, which leaves three in percent mode
  // against four in dollar mode.
  TipStore() {
    auto data = std::make_shared<Data>();
    TipsSetting s;
    s.tipsThreshold = 20;
    s.tip1Perc = 15, s.tip2Perc = 18, s.tip3Perc = 20, s.tip4Perc = 0;
    s.defaultTipPercIndex = 2;
    s.tip1Amt = 1, s.tip2Amt = 2, s.tip3Amt = 3, s.tip4Amt = 4;
    s.defaultTipAmtIndex = 1;
    data->tipsSetting = s;
    DataService::setStoreData(data);
  }
  // Clears the global store data so that the test without a store starts from nothing. Declare a
  // TipStore before the DialogFrame, as the tests here do: locals are destroyed in reverse, so the
  // frame goes first.
  ~TipStore() { DataService::setStoreData(nullptr); }
};

PaymentDetail card(const char* reference, const char* number) {
  PaymentDetail p;
  p.posReferenceNumber = reference;
  p.cardNumber = number;
  p.paidAmount = 40;
  p.tipsAmount = 2;
  return p;
}

// Call this after asserting that the frame has closed, since the result is dereferenced without a
// check.
TipAdjustDialogResult resultOf(const DialogFrame& f) { return f.result->value<TipAdjustDialogResult>(); }

// Keys: digits, "<" backspace, "mode", "cash", "card", "card1" (the second card row), "s1"
// (the second suggestion), "ok" (Confirm).
TEST(TipAdjustDialog, KeySequencesGiveTheTipAndItsCard) {
  // Some rows traced: at base 50, keys 1, 5, 0 would make 150 percent, which is held at 100 and
  // gives 50.00. In dollar mode the same kind of typing fills cents first, so 2, 5, 0 reads $0.02,
  // $0.25, $2.50. A suggestion overrides the typed entry: after 7 percent, the second suggestion
  // still gives 18 percent of 50, which is 9.00, and closes the dialog without Confirm.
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
      {"percent held at 100", 50, true, 0, "0%", {"1", "5", "0", "ok"}, {"1%", "15%", "100%"}, 50.0, std::nullopt},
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
    TipStore store;
    DialogFrame f;
    TipAdjustOptions o{.title = "Update Tips", .baseAmount = row.base, .isPaid = row.paid};
    // The count serves as a flag: any value but 0 attaches both cards. The first is preselected,
    // which is why a plain Confirm returns REF-A.
    if (row.cards) o.payments = {card("REF-A", "1111"), card("REF-B", "2222")};
    auto* dialog = f.open(new TipAdjustDialog(o));
    EXPECT_EQ(textOf(dialog, "TipAdjustDialogEntry"), row.opensWith);
    EXPECT_EQ(dialog->width(), row.cards ? 556 : 404);
    for (int i = 0; i < row.keys.size(); ++i) {
      const QString& k = row.keys[i];
      if (k == "ok") f.press("TipAdjustDialogConfirmButton");
      else if (k == "mode") f.press("TipAdjustDialogSwitchButton");
      else if (k == "cash") f.press("TipAdjustDialogCash");
      else if (k == "card") f.press("TipAdjustDialogCreditCard");
      else if (k == "card1") f.press("TipAdjustCreditCardWidget_1");
      else if (k == "s1") f.press("TipAdjustDialogSuggestionButton_1");
      else f.press("NumberKeyPad_" + (k == "<" ? QString("backspace") : k));
      // The last key closes the dialog, so the entry is read only after the keys before it, and
      // shown has one item fewer than keys.
      if (i + 1 < row.keys.size()) {
        EXPECT_EQ(textOf(dialog, "TipAdjustDialogEntry"), row.shown[i]) << i;
      }
    }
    ASSERT_TRUE(f.closed());
    // The tip must already be rounded to cents to match: 20 percent of 33.33 is 6.666, and the row
    // expects 6.67.
    EXPECT_DOUBLE_EQ(resultOf(f).tip, row.tip);
    EXPECT_EQ(resultOf(f).posReferenceNumber, row.reference);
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
    // The index just past the last label must have no button: 3 in percent mode, 4 in dollar mode.
    EXPECT_EQ(dialog->findChild<QWidget*>(QString("TipAdjustDialogSuggestionButton_%1").arg(row.labels.size())), nullptr);
    EXPECT_EQ(dialog->findChild<QWidget*>("TipAdjustDialogCash"), nullptr) << "no payments, no cash/card row";
  }
}

// Without a tips setting the threshold is 0, so any amount above 0 opens in percent mode.
TEST(TipAdjustDialog, WithoutStoreSuggestionsTheEntryStartsAtZeroAndTheCloseGlyphGivesNothing) {
  // No TipStore here, so no percentages or amounts are configured and there is neither a
  // suggestion nor a default to start from.
  DialogFrame f;
  auto* dialog = f.open(new TipAdjustDialog({.title = "Add Tips", .baseAmount = 50}));
  EXPECT_EQ(textOf(dialog, "TipAdjustDialogEntry"), "0%");
  EXPECT_EQ(dialog->findChild<QWidget*>("TipAdjustDialogSuggestionButton_0"), nullptr);
  f.press("TipAdjustDialogClose");
  ASSERT_TRUE(f.closed());
  // An invalid QVariant means the dialog was dismissed, which callers can tell apart from a
  // confirmed tip of 0.
  EXPECT_FALSE(f.result->isValid());
}

TEST(TipAdjustDialog, CardRowsShowWhileCreditCardIsChosen) {
  TipStore store;
  DialogFrame f;
  auto* dialog = f.open(new TipAdjustDialog(
      {.title = "Update Tips", .baseAmount = 50, .payments = {card("REF-A", "1111"), card("REF-B", "2222")}, .isPaid = true}));
  // The pointer is kept across the switch to cash and read again, so the card row has to be hidden
  // rather than deleted.
  QWidget* row = dialog->findChild<QWidget*>("TipAdjustCreditCardWidget_0");
  EXPECT_TRUE(row->isVisible());
  screenshot(dialog, "tip_adjust_dialog");
  f.press("TipAdjustDialogCash");
  // Handles pending events before the visibility and the width are read.
  QCoreApplication::processEvents();
  EXPECT_FALSE(row->isVisible());
  EXPECT_EQ(dialog->width(), 404);
}

}  // namespace
