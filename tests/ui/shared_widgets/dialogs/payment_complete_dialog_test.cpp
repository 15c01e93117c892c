/*
 * Opens the dialog shown after a payment and checks its texts, the selection each button closes it
 * with, and its pixel sizes. In the button test showClearTable decides whether the clear button
 * exists and how the done button is labelled, and the press leaves an enum value in the frame's
 * result. The size test keeps one dialog open while the screen size changes.
 */
#include "ui/shared_widgets/dialogs/payment_complete_dialog.h"

#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"

using landscape::PaymentCompleteDialog;
using landscape::PaymentCompleteDialogSelection;

namespace {

TEST(PaymentCompleteDialog, ButtonsByTableChoiceAndTheSelectionEachGives) {
  using S = PaymentCompleteDialogSelection;
  const struct {
    const char* name;
    bool showClearTable;
    const char* button;
    S selection;
    // A translation key, looked up below. With the clear button present the done button is worded
    // as the refusal to clear, but it still gives DONE.
    const char* doneLabel;
  } rows[] = {
      {"print", false, "PaymentCompletePrint", S::PRINT, "done"},
      {"done", false, "PaymentCompleteDone", S::DONE, "done"},
      {"keep the table is done", true, "PaymentCompleteDone", S::DONE, "dontClearTable"},
      {"clear the table", true, "PaymentCompleteClearTable", S::CLEAR_TABLE, "dontClearTable"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DialogFrame f;
    auto* dialog = f.open(new PaymentCompleteDialog(
        {.total = 21.5, .paid = 30, .paymentType = QString("Cash"), .change = 8.5, .showClearTable = row.showClearTable}));
    EXPECT_EQ(textOf(dialog, "PaymentCompleteDone"), i18n(row.doneLabel));
    // Looks for the object itself, so a clear button that is made but hidden fails the rows
    // without it.
    EXPECT_EQ(dialog->findChild<QWidget*>("PaymentCompleteClearTable") != nullptr, row.showClearTable);
    EXPECT_EQ(textOf(dialog, "PaymentCompleteTotalValue"), "$21.50");
    EXPECT_EQ(textOf(dialog, "PaymentCompleteChangeValue"), "$8.50");
    if (row.selection == S::CLEAR_TABLE) screenshot(dialog, "payment_complete_dialog");
    f.press(row.button);
    ASSERT_TRUE(f.closed());
    // value<S>() gives a default S when the variant holds another type, so the kind is checked
    // first.
    ASSERT_TRUE(f.result->canConvert<S>());
    EXPECT_EQ(f.result->value<S>(), row.selection);
  }
  EXPECT_EQ(toString(S::CLEAR_TABLE), "PaymentCompleteDialogSelection.CLEAR_TABLE");
}

TEST(PaymentCompleteDialog, AnEmptyOrMissingPaymentTypeReadsFreeAndNoChangeIsMoney) {
  // An absent optional and one that holds an empty string are different inputs, so both are run.
  for (const std::optional<QString>& type : {std::optional<QString>(), std::optional<QString>("")}) {
    DialogFrame f;
    auto* dialog = f.open(new PaymentCompleteDialog({.total = 0, .paid = 0, .paymentType = type, .change = 0}));
    EXPECT_EQ(textOf(dialog, "PaymentCompleteTypeValue"), i18n("free"));
    EXPECT_EQ(textOf(dialog, "PaymentCompleteChangeValue"), "$0.00");
  }
}

// Its lengths are logical pixels, not design units: a 500-wide card under a 60-high band with
// the title at 20, the change at 24 and 70-high buttons, whatever the screen size.
TEST(PaymentCompleteDialog, KeepsItsPixelSizesWhenTheScaleChanges) {
  DialogFrame f;
  auto* dialog = f.open(new PaymentCompleteDialog(
      {.total = 21.5, .paid = 30, .paymentType = QString("Cash"), .change = 8.5, .showClearTable = true}));
  // The sizes differ in width and in height, and the last one also in shape, so a length scaled by
  // either side would change between rounds.
  for (const QSizeF screen : {QSizeF(1024, 768), QSizeF(2048, 1536), QSizeF(1600, 600)}) {
    SCOPED_TRACE(screen.width());
    ScreenUtil::setScreenSize(screen);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->width(), 500);
    EXPECT_EQ(dialog->titleLabel()->parentWidget()->height(), 60);
    EXPECT_EQ(dialog->titleLabel()->font().pixelSize(), 20);
    EXPECT_EQ(byName<QLabel>(dialog, "PaymentCompleteChangeValue")->font().pixelSize(), 24);
    EXPECT_EQ(byName(dialog, "PaymentCompleteClearTable")->height(), 70);
  }
}

}  // namespace
