/*
 * Taps and holds the keys of an on-screen keyboard and checks what text lands in a line edit. The
 * fixture joins the two through a shared holder: a key writes to whichever field the holder names
 * at the time of the tap, so a test can swap or clear the target midway. Keys are found by object
 * name, a fixed prefix plus the key's own name. Tests that time a press install a fake clock
 * before they build the keyboard, which makes long presses and repeats exact to the millisecond.
 */
#include "ui/shared_widgets/virtual_keyboard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

#include "ui/shared_widgets/kit_test_support.h"
#include "utils/async/fake_clock.h"

namespace {

// The raw pointers belong to Qt's parent chain, which starts at the frame, so they are valid only
// as long as f lives.
struct Keyboard {
  KitFrame f;
  std::shared_ptr<TextControllerHolder> holder = std::make_shared<TextControllerHolder>();
  QLineEdit* field;
  VirtualKeyboard* keyboard;
  Keyboard() {
    field = f.place(new QLineEdit(f.parent()), {20, 20}, {300, 40});
    holder->current = field;
    // The grey band of the screen's lower part that the pages give it.
    auto* band = f.place(new QWidget(f.parent()), {0, 100}, {1024, 300});
    band->setObjectName("band");
    band->setAttribute(Qt::WA_StyledBackground);
    // The rule names the band by its object name; a bare background rule would also reach the
    // keyboard and its keys, which are children of the band.
    band->setStyleSheet("#band { background: #D6D6D6; }");
    keyboard = new VirtualKeyboard({.height = 300, .textColor = Qt::black, .fontSize = 20}, holder, nullptr, band);
    keyboard->setGeometry(0, 0, 1024, 300);
    keyboard->show();
    // Lets the pending show and layout events run, so that the keys have their final places before
    // a test presses one at its centre.
    QCoreApplication::processEvents();
  }
  void key(const QString& name) { tap(keyboard, "VirtualKeyboardKey-" + name); }
  QPushButton* button(const QString& name) { return byName<QPushButton>(keyboard, "VirtualKeyboardKey-" + name); }
};

TEST(VirtualKeyboard, LayoutsHoldTheirRows) {
  const auto alpha = VirtualKeyboardLogic::layout(VirtualKeyboardType::Alphanumeric);
  // A wrong row count must end the test here, because the rows are indexed below.
  ASSERT_EQ(alpha.size(), 5);
  const int sizes[] = {10, 11, 12, 12, 3};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(alpha[i].size(), sizes[i]);
  }
  EXPECT_EQ(alpha[3][8].capsText, ".COM");
  EXPECT_EQ(alpha[3][9].capsText, ".");
  EXPECT_EQ(alpha[4][1].text, " ");
  const auto numeric = VirtualKeyboardLogic::layout(VirtualKeyboardType::Numeric);
  ASSERT_EQ(numeric.size(), 4);
  EXPECT_EQ(numeric[3][2].action, VirtualKeyboardKeyAction::Backspace);
}

// Shift is a lock, not a one-shot: it holds over both "q" and ".com", giving "Q.COM", until a
// second tap turns it off. The next "q" is then small, Return adds nothing and Space adds one
// blank, which leaves "Q.COMq ".
TEST(VirtualKeyboard, ShiftSwitchesCapitalsOnceAndReturnAddsNothing) {
  Keyboard k;
  k.key("Shift");
  EXPECT_TRUE(k.keyboard->logic().shiftOn());
  EXPECT_EQ(k.button("q")->text(), "Q");
  k.key("q");
  k.key(".com");
  EXPECT_EQ(k.field->text(), "Q.COM");
  k.key("Shift");
  k.key("q");
  k.key("Return");
  k.key("Space");
  EXPECT_EQ(k.field->text(), "Q.COMq ");
  EXPECT_EQ(k.button("q")->text(), "q");
}

// The cursor stands after "a", yet "x" goes to the end; the cursor then moves to 5, the new
// length, and nothing is left selected.
TEST(VirtualKeyboard, TypingAppendsAtTheEndWhereverTheCursorWas) {
  Keyboard k;
  k.field->setText("abcd");
  k.field->setCursorPosition(1);
  k.key("x");
  EXPECT_EQ(k.field->text(), "abcdx");
  EXPECT_EQ(k.field->cursorPosition(), 5);
  EXPECT_FALSE(k.field->hasSelectedText());
}

// Backspace takes the last character and not the one before the cursor: with the cursor at 0, "ab"
// still becomes "a", and the cursor ends at 1.
TEST(VirtualKeyboard, BackspaceOnAnEmptyFieldLeavesTheCursor) {
  Keyboard k;
  k.key("Backspace");
  EXPECT_EQ(k.field->text(), "");
  k.field->setText("ab");
  k.field->setCursorPosition(0);
  k.key("Backspace");
  EXPECT_EQ(k.field->text(), "a");
  EXPECT_EQ(k.field->cursorPosition(), 1);
}

TEST(VirtualKeyboard, HeldBackspaceRepeatsEvery250MsUntilReleased) {
  FakeClock clock;
  ScopedClock scoped(clock);
  Keyboard k;
  k.field->setText("abcdefgh");
  QPushButton* back = k.button("Backspace");
  QTest::mousePress(back, Qt::LeftButton, {}, back->rect().center());
  clock.advance(VirtualKeyboard::kLongPressMs);
  EXPECT_TRUE(k.keyboard->logic().backspaceHeld());
  EXPECT_EQ(k.field->text(), "abcdefgh") << "nothing is deleted when the long press is recognised";
  // Each step is the time since the step before, counted from the recognised long press: nothing
  // at 249 ms, then one letter less at 250, 500 and 750 ms.
  const struct {
    int ms;
    const char* text;
  } steps[] = {{249, "abcdefgh"}, {1, "abcdefg"}, {250, "abcdef"}, {250, "abcde"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.text);
    clock.advance(step.ms);
    EXPECT_EQ(k.field->text(), step.text);
  }
  QTest::mouseRelease(back, Qt::LeftButton, {}, back->rect().center());
  EXPECT_FALSE(k.keyboard->logic().backspaceHeld());
  EXPECT_EQ(k.field->text(), "abcde") << "lifting after a long press deletes nothing more";
  // The release clears the held flag, but one more tick of the repeat may still come. That it has
  // stopped is therefore checked only after this advance.
  clock.advance(250);
  EXPECT_EQ(k.field->text(), "abcde") << "the tick after lifting deletes nothing";
  EXPECT_FALSE(k.keyboard->logic().repeatRunning());
  QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
  EXPECT_EQ(k.field->text(), "abcd") << "a plain tap deletes one";
}

TEST(VirtualKeyboard, UpdatesRestyleInSemiBoldAndANewControllerIsUsed) {
  Keyboard k;
  EXPECT_EQ(k.keyboard->keyFont().weight(), QFont::Normal);
  k.key("Shift");
  k.keyboard->update({.height = 300, .textColor = Qt::black, .fontSize = 26});
  EXPECT_EQ(k.keyboard->keyFont().weight(), QFont::DemiBold);
  EXPECT_EQ(k.button("a")->font().pixelSize(), 26);
  EXPECT_TRUE(k.keyboard->logic().shiftOn()) << "Shift survives updates";
  auto* other = k.f.place(new QLineEdit(k.f.parent()), {400, 20}, {200, 40});
  // The keyboard is not told of the new field; it has to look in the holder at each tap. The
  // letter arrives as "A" because Shift is still on.
  k.holder->current = other;
  k.key("a");
  EXPECT_EQ(other->text(), "A");
  EXPECT_EQ(k.field->text(), "");
  k.holder->current = nullptr;
  k.key("a");
  EXPECT_EQ(other->text(), "A") << "no controller, no change";
  const QImage shot = screenshot(&k.f.window, "virtual_keyboard");
  EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColor)), 30) << "the backspace icon";
}

TEST(VirtualKeyboard, ABackspaceTapWhoseFingerSlidOffDeletesNothing) {
  FakeClock clock;
  ScopedClock scoped(clock);
  Keyboard k;
  k.field->setText("abc");
  QPushButton* back = k.button("Backspace");
  const QPoint inside = back->rect().center();
  // Forty pixels beyond the key's right edge, so it is outside whatever width the layout gave the
  // key.
  const QPoint outside(back->width() + 40, back->height() / 2);
  const struct {
    const char* name;
    bool slideOff;
    const char* text;
  } taps[] = {{"slid off before the release", true, "abc"}, {"released on the key", false, "ab"}};
  for (const auto& t : taps) {
    SCOPED_TRACE(t.name);
    k.field->setText("abc");
    QTest::mousePress(back, Qt::LeftButton, {}, inside);
    const QPoint end = t.slideOff ? outside : inside;
    // A move has no button of its own but must report the left one as held: a QPushButton ignores
    // a move without it and would still count as pressed at the release.
    QMouseEvent move(QEvent::MouseMove, QPointF(end), back->mapToGlobal(QPointF(end)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(back, &move);
    QTest::mouseRelease(back, Qt::LeftButton, {}, end);
    EXPECT_EQ(k.field->text(), t.text);
    // Long enough for a long press and its first repeat, so a press that was not properly ended
    // would delete a letter here.
    clock.advance(VirtualKeyboard::kLongPressMs + VirtualKeyboardLogic::kRepeatMs);
    EXPECT_EQ(k.field->text(), t.text) << "no long press is left running";
  }
}

}  // namespace
