/*
 * Opens a dialog with two options in both layouts and checks that the pressed button decides the
 * answer: 1 for the first option, 2 for the second, an invalid value for the close glyph.
 */
#include "ui/shared_widgets/dialogs/two_choice_dialog.h"

#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"

using landscape::TwoChoiceDialog;

namespace {

TEST(TwoChoiceDialog, OptionsAnswerOneAndTwoAndTheCloseGlyphNothing) {
  const struct {
    const char* name;
    Qt::Orientation direction;
    bool hideClose;
    const char* button;
    QVariant result;
  } rows[] = {
      {"first, side by side", Qt::Horizontal, true, "TwoChoiceDialogFirst", 1},
      {"second, one above the other", Qt::Vertical, false, "TwoChoiceDialogSecond", 2},
      {"close glyph", Qt::Vertical, false, "TwoChoiceDialogClose", QVariant()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DialogFrame f;
    auto* dialog = f.open(new TwoChoiceDialog({.title = "Bar Tab", .message = "Pre-authorise how?",
                                               .firstOption = "New Tab", .secondOption = "Existing Tab",
                                               .direction = row.direction, .hideCloseButton = row.hideClose}));
    // A hidden close button shows up as a null pointer here, not as an invisible widget.
    EXPECT_EQ(dialog->closeButton() != nullptr, !row.hideClose);
    QWidget* first = dialog->findChild<QWidget*>("TwoChoiceDialogFirst");
    QWidget* second = dialog->findChild<QWidget*>("TwoChoiceDialogSecond");
    if (row.direction == Qt::Horizontal) {
      EXPECT_EQ(first->y(), second->y());
    } else {
      // The + 1 lets the buttons touch: when the first ends at 60, the second may start at 60 but
      // not at 59.
      EXPECT_LT(first->y() + first->height(), second->y() + 1);
    }
    // Only the second row meets all three conditions, so a single picture is taken.
    if (row.direction == Qt::Vertical && !row.hideClose && row.result.isValid()) screenshot(dialog, "two_choice_dialog");
    f.press(row.button);
    ASSERT_TRUE(f.closed());
    EXPECT_EQ(*f.result, row.result);
  }
}

}  // namespace
