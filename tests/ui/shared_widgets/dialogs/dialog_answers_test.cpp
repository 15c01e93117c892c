/*
 * Checks what the shared dialogs hand back to the code that opened them: first the conversion of a
 * raw QVariant, then the coroutine openers, then the keyboard. The opener tests start a task
 * through keepTyped, let events run, tap a button found by its object name and wait for the done
 * flag before they read the stored answer. The keyboard tests open a card in a DialogFrame, send a
 * key to the focused widget and read the raw result from the frame.
 */
#include <QPushButton>
#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "ui/shared_widgets/dialogs/amount_keypad_dialog.h"
#include "ui/shared_widgets/dialogs/confirm_alert.h"
#include "ui/shared_widgets/dialogs/selection_dialog.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/shared_widgets/dialogs/two_choice_dialog.h"
#include "ui/shared_widgets/kit_dialog.h"

namespace {

// A dialog's value reaches its opener as the type it expects; nothing, and a value of another
// kind, is no answer.
TEST(DialogAnswers, AValueIsTakenOnlyAsTheKindAsked) {
  EXPECT_EQ(dialogAnswer<int>(QVariant(2)), 2);
  EXPECT_EQ(dialogAnswer<double>(QVariant(12)), 12.0) << "a whole number is a number";
  EXPECT_EQ(dialogAnswer<double>(QVariant(qint64(5))), 5.0);
  EXPECT_EQ(dialogAnswer<QString>(QVariant(QString("Bar 4"))), QString("Bar 4"));
  // The string is null but the variant that holds it is valid, which sets it apart from the
  // invalid QVariant() below that gives nullopt.
  EXPECT_EQ(dialogAnswer<QString>(QVariant(QString())), QString()) << "an empty text is an answer";
  // QVariant's own conversions would turn the text "2" into 2 and the number 1 into true, so this
  // row and the next fail if the helper falls back on them.
  EXPECT_EQ(dialogAnswer<int>(QVariant(QString("2"))), std::nullopt) << "a text is no number";
  EXPECT_EQ(dialogAnswer<bool>(QVariant(1)), std::nullopt) << "a number is no yes";
  EXPECT_EQ(dialogAnswer<bool>(QVariant(true)), true);
  EXPECT_EQ(dialogAnswer<int>(QVariant()), std::nullopt);
}

// Awaits an opener's task, stores its answer and only then raises done, so a test that sees done
// can read out. An opener that itself returns an optional gives an optional inside an optional:
// the outer one says that the task finished, the inner one whether there was an answer. Both
// pointers are written after the wait, so they must stay valid until the task ends.
template <class T>
QCoro::Task<> keepTyped(QCoro::Task<T> task, std::optional<T>* out, bool* done) {
  // The task is a by-value parameter, so it lives in this coroutine's frame while the dialog is
  // open.
  T answer = co_await std::move(task);
  *out = std::move(answer);
  *done = true;
}

// The openers of the shared dialogs give typed answers: the button pressed, or nothing for the
// way out.
TEST(DialogAnswers, TheSharedDialogsAnswerInTheirOwnTypes) {
  {
    SCOPED_TRACE("confirm alert");
    for (const auto& [button, expected] : {std::pair{"ConfirmAlertYes", true}, std::pair{"ConfirmAlertNo", false}}) {
      DialogFrame f;
      std::optional<bool> out;
      bool done = false;
      auto t = keepTyped(ConfirmAlert::ask(f.parent(), "Void this payout?"), &out, &done);
      QCoreApplication::processEvents();
      tap(f.nav, button);
      ASSERT_TRUE(waitFor([&] { return done; }));
      // The opener gives a plain bool, so out has one layer: an empty out is not equal to false
      // and cannot pass for the No button.
      EXPECT_EQ(out, expected) << button;
    }
  }
  {
    SCOPED_TRACE("two choices");
    DialogFrame f;
    std::optional<std::optional<int>> out;
    bool done = false;
    auto t = keepTyped(TwoChoiceDialog::ask(f.parent(), {.title = "Bar Tab", .message = "How?", .firstOption = "New",
                                                         .secondOption = "Existing"}),
                       &out, &done);
    QCoreApplication::processEvents();
    tap(f.nav, "TwoChoiceDialogSecond");
    // Stops the test when no answer came, since *out below would read an empty optional.
    ASSERT_TRUE(waitFor([&] { return done; }));
    // The second option answers 2, not the zero-based index 1.
    EXPECT_EQ(*out, std::optional<int>(2));
  }
  {
    SCOPED_TRACE("text input, cancelled and confirmed");
    // Cancel gives an empty inner optional; Confirm gives the initial text back although nothing
    // was typed.
    for (const auto& [button, expected] :
         {std::pair{"TextInputDialogCancelButton", std::optional<QString>()},
          std::pair{"TextInputDialogConfirmButton", std::optional<QString>("Table 7")}}) {
      DialogFrame f;
      std::optional<std::optional<QString>> out;
      bool done = false;
      auto t = keepTyped(TextInputDialog::ask(f.parent(), {.title = "Name", .initialText = "Table 7"}), &out, &done);
      QCoreApplication::processEvents();
      tap(f.nav, button);
      ASSERT_TRUE(waitFor([&] { return done; }));
      EXPECT_EQ(*out, expected) << button;
    }
  }
  {
    SCOPED_TRACE("amount keypad");
    DialogFrame f;
    std::optional<std::optional<double>> out;
    bool done = false;
    auto t = keepTyped(AmountKeypadDialog::ask(f.parent(), "Load balance"), &out, &done);
    QCoreApplication::processEvents();
    tap(f.nav, "AmountKeypadSuggestion_20");
    tap(f.nav, "AmountKeypadDialogConfirm");
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(*out, std::optional<double>(20.0));
  }
  {
    SCOPED_TRACE("selection");
    DialogFrame f;
    std::optional<std::optional<int>> out;
    bool done = false;
    auto t = keepTyped(SelectionDialog::ask(f.parent(), "Pick", {"Cash", "Card", "Check"}), &out, &done);
    QCoreApplication::processEvents();
    tap(f.nav, "SelectionDialogItem_1");
    tap(f.nav, "SelectionDialogOkButton");
    ASSERT_TRUE(waitFor([&] { return done; }));
    // The answer is the number in the tapped item's name, not the item's text.
    EXPECT_EQ(*out, std::optional<int>(1));
  }
}

}  // namespace

namespace {

// Sends a key where the keyboard is: the focused widget, which the dialog card gives itself when
// nothing of it has the focus.
void pressKey(QWidget* card, Qt::Key key) {
  QWidget* focused = QApplication::focusWidget();
  EXPECT_TRUE(focused && (focused == card || card->isAncestorOf(focused))) << "the dialog has the keyboard";
  // A failed expectation above does not end the function, so the key falls back to the card and
  // keyClick still gets a widget when nothing has the focus.
  QTest::keyClick(focused && (focused == card || card->isAncestorOf(focused)) ? focused : card, key);
}

// Escape cancels a dialog and Enter or Return confirm its default button, as the two buttons do;
// a dialog with a text field takes Enter from the field.
TEST(DialogKeys, EscapeCancelsAndEnterConfirmsTheDefault) {
  const struct {
    const char* name;
    Qt::Key key;
    // Holds what ConfirmAlert gives: an invalid variant for Escape, true for the confirming keys.
    // The other two dialogs replace it below where their answers differ.
    QVariant expected;
  } rows[] = {{"Escape", Qt::Key_Escape, QVariant()},
              {"Enter", Qt::Key_Enter, QVariant(true)},
              {"Return", Qt::Key_Return, QVariant(true)}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    {
      SCOPED_TRACE("confirm alert");
      DialogFrame f;
      auto* card = f.open(new ConfirmAlert("Void this payout?"));
      QTest::qWait(50);
      pressKey(card, row.key);
      ASSERT_TRUE(f.closed());
      EXPECT_EQ(*f.result, row.expected);
    }
    {
      SCOPED_TRACE("confirm dialog");
      DialogFrame f;
      auto* card = f.open(new ConfirmDialog("Notice", "Delete this transaction?"));
      QTest::qWait(50);
      pressKey(card, row.key);
      ASSERT_TRUE(f.closed());
      // ConfirmDialog answers Escape with a real false where ConfirmAlert gives an invalid
      // variant.
      EXPECT_EQ(*f.result, row.key == Qt::Key_Escape ? QVariant(false) : row.expected);
    }
    {
      SCOPED_TRACE("text input");
      DialogFrame f;
      auto* card = f.open(new TextInputDialog({.title = "Name", .initialText = "Table 7"}));
      QTest::qWait(50);
      pressKey(card, row.key);
      ASSERT_TRUE(f.closed());
      EXPECT_EQ(*f.result, row.key == Qt::Key_Escape ? QVariant() : QVariant(QString("Table 7")));
    }
  }
}

// A default button that waits (disabled) takes no Enter; a card without a cancel button closes by
// its close glyph's action on Escape.
TEST(DialogKeys, ADisabledDefaultTakesNoEnter) {
  DialogFrame f;
  auto* card = f.open(new ConfirmAlert("Void this payout?"));
  QTest::qWait(50);
  card->defaultButton()->setEnabled(false);
  pressKey(card, Qt::Key_Return);
  // Gives a wrongly accepted Enter time to close the card before it is checked to be open.
  QTest::qWait(50);
  EXPECT_TRUE(f.isOpen());
  card->setCancelButton(nullptr);
  pressKey(card, Qt::Key_Escape);
  ASSERT_TRUE(f.closed()) << "the close glyph's action";
  EXPECT_EQ(*f.result, QVariant());
}

}  // namespace
