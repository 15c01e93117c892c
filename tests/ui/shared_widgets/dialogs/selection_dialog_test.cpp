/*
 * Drives a list dialog by pressing its widgets through a dialog frame and checks what the frame
 * receives. Tapping a row only marks it; the index travels back when OK is pressed, and OK without
 * a marked row leaves the dialog open. A second test grabs the painted rows to check that the mark
 * can be seen.
 */
#include "ui/shared_widgets/dialogs/selection_dialog.h"

#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"

using landscape::SelectionDialog;

namespace {

TEST(SelectionDialog, TapsChooseOneRowAndOkGivesItsIndex) {
  const struct {
    const char* name;
    QStringList items;
    QStringList taps;  // row numbers, "ok" or "close"
    // Row 0 is a real answer, a valid QVariant holding 0, so "nothing" is told by validity and not
    // by the number.
    QVariant result;   // invalid: still open when `open`, else closed with nothing
    bool open;
  } rows[] = {
      {"ok before any tap does nothing", {"Seat 1", "Seat 2", "Seat 3"}, {"ok"}, {}, true},
      {"third then first gives 0", {"Seat 1", "Seat 2", "Seat 3"}, {"2", "0", "ok"}, 0, false},
      {"tapping the chosen row keeps it", {"Seat 1", "Seat 2"}, {"1", "1", "ok"}, 1, false},
      {"empty list: ok does nothing", {}, {"ok"}, {}, true},
      {"empty list: close gives nothing", {}, {"close"}, {}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DialogFrame f;
    auto* dialog = f.open(new SelectionDialog("Move to seat", row.items));
    EXPECT_EQ(dialog->objectName(), "SelectionDialog");
    for (const QString& t : row.taps) {
      if (t == "ok") f.press("SelectionDialogOkButton");
      else if (t == "close") f.press("SelectionDialogClose");
      else f.press("SelectionDialogItem_" + t);
    }
    // A dialog still open has left f.result unset, whereas closing with nothing sets it to an
    // invalid QVariant, so the two cases need different checks.
    if (row.open) {
      QCoreApplication::processEvents();
      EXPECT_FALSE(f.result.has_value());
      EXPECT_TRUE(f.isOpen());
      continue;
    }
    ASSERT_TRUE(f.closed());
    EXPECT_EQ(*f.result, row.result);
  }
}

TEST(SelectionDialog, TheChosenRowIsFilledWithThePrimaryColour) {
  DialogFrame f;
  auto* dialog = f.open(new SelectionDialog("Choose a server", {"Ava", "Ben", "Cleo"}));
  f.press("SelectionDialogItem_1");
  const QImage shot = screenshot(dialog, "selection_dialog");
  QWidget* chosen = dialog->findChild<QWidget*>("SelectionDialogItem_1");
  QWidget* other = dialog->findChild<QWidget*>("SelectionDialogItem_0");
  const QColor primary = AppTheme::color(kitTheme().primaryColor);
  const QImage a = chosen->grab().toImage(), b = other->grab().toImage();
  // More than half against less than a quarter leaves room for pixels of the label and edges in
  // other colours.
  EXPECT_GT(pixelsNear(a, primary), a.width() * a.height() / 2);
  EXPECT_LT(pixelsNear(b, primary), b.width() * b.height() / 4);
  EXPECT_EQ(dialog->width(), 500);
  EXPECT_GT(pixelsNear(shot, primary), 0);
}

}  // namespace
