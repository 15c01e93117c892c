/*
 * Types into a text entry dialog with key events and compares what the dialog hands back with what
 * was typed. Confirm and Enter return the text exactly as it stands, while cancel returns an
 * invalid value. The second test follows the card's height and position as the entry gains and
 * loses the focus.
 */
#include "ui/shared_widgets/dialogs/text_input_dialog.h"

#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"

using landscape::TextInputDialog;

namespace {

TEST(TextInputDialog, TypedTextComesBackUntrimmedFromConfirmOrEnterCancelGivesNothing) {
  const struct {
    const char* name;
    QString initial;
    const char* typed;
    const char* close;  // a button, or "enter"
    QVariant result;
  } rows[] = {
      {"confirm on an empty entry gives the empty text", "", "", "TextInputDialogConfirmButton", QString("")},
      {"spaces stay", "", "  Tab 7 ", "TextInputDialogConfirmButton", QString("  Tab 7 ")},
      {"enter gives the same text", "", "SAVE10", "enter", QString("SAVE10")},
      {"the current code is the start", "SUMMER", "X", "TextInputDialogConfirmButton", QString("SUMMERX")},
      {"cancel gives nothing", "SUMMER", "", "TextInputDialogCancelButton", QVariant()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DialogFrame f;
    auto* dialog = f.open(new TextInputDialog(
        {.title = "Promo Code", .message = "Enter the code", .initialText = row.initial, .hintText = "Tab 001"}));
    // Keys go to whichever widget the application has focused, so typing must wait until that is
    // the entry.
    ASSERT_TRUE(waitFor([&] { return dialog->field()->hasFocus(); })) << "the entry takes the focus";
    // New keys land after the initial text: SUMMER plus X gives SUMMERX.
    QTest::keyClicks(QApplication::focusWidget(), row.typed);
    if (std::string(row.name) == "spaces stay") screenshot(dialog, "text_input_dialog");
    if (std::string(row.close) == "enter") QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else f.press(row.close);
    ASSERT_TRUE(f.closed());
    EXPECT_EQ(*f.result, row.result);
    // Confirming an empty entry gives a valid empty string and cancel an invalid QVariant;
    // comparing validity by itself keeps the two apart.
    EXPECT_EQ(f.result->isValid(), row.result.isValid());
  }
}

// While the entry has the focus the card rises clear of an on-screen keyboard (room below it,
// the card centred on what is left), and comes down when the entry loses it.
TEST(TextInputDialog, RisesWhileTheEntryHasTheFocus) {
  DialogFrame f;
  auto* dialog = f.open(new TextInputDialog({.title = "Promo Code", .message = "Enter the code"}));
  // 300 is the card's own height, so this is its top when centred with no keyboard room.
  const int restingTop = (f.nav->height() - 300) / 2;
  ASSERT_TRUE(waitFor([&] { return dialog->field()->hasFocus(); }));
  ASSERT_TRUE(waitFor([&] { return dialog->roomBelow() == DialogParts::KeyboardRoom::kRoom; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog->height(), 300 + DialogParts::KeyboardRoom::kRoom) << "the card keeps its own height";
  // With room k below, the centred height is 300 + k, so the top is (H - 300 - k) / 2, which is
  // the resting top less k / 2.
  EXPECT_EQ(dialog->mapTo(f.nav, QPoint(0, 0)).y(), restingTop - DialogParts::KeyboardRoom::kRoom / 2);
  dialog->field()->clearFocus();
  ASSERT_TRUE(waitFor([&] { return dialog->roomBelow() == 0; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog->height(), 300);
  EXPECT_EQ(dialog->mapTo(f.nav, QPoint(0, 0)).y(), restingTop);
}

}  // namespace
