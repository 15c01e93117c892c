/*
 * Tests the three setting rows, text input, drop-down and switch, each alone in a plain window
 * without the page around it. Text rows report their text after a delay, so the tests move a fake
 * clock instead of waiting. Drop-downs and switches report a choice at once but go on showing the
 * old value until their owner gives a new one. Callbacks collect the reports in local lists, and
 * the tests check both what was reported and what the row shows. The last test changes the theme
 * under rows that are already drawn.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_dropdown.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_switch.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_text_input.h"
#include "ui/front_ends/landscape/theme_change_support.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "utils/async/debouncer.h"
#include "utils/async/fake_clock.h"

using namespace landscape;

namespace {

// The order of the members matters: the clock is declared before the ScopedClock that refers to it
// and so outlives it, and the window, declared last, is destroyed first.
class TerminalPageRowsTest : public ::testing::Test {
 protected:
  // The body runs before the members are destroyed, so the debouncer is reset while the clock and
  // the window still exist. It is reached through static calls, and a report left waiting could
  // otherwise reach into the next test with references to locals that are gone.
  ~TerminalPageRowsTest() override { Debouncer::reset(); }
  // Types into a field as the keyboard does.
  static void type(QLineEdit* field, const QString& text) {
    // The keys go in at the cursor and add to the text already there: typing " 2" into a field
    // holding "Bar" gives "Bar 2".
    field->setFocus();
    QTest::keyClicks(field, text);
  }
  // A fresh holder with a vertical layout, so rows added one after another do not overlap and each
  // can be clicked.
  QWidget* column() {
    auto* holder = new QWidget;
    holder->setLayout(new QVBoxLayout);
    frame.place(holder, {0, 0}, {1024, 700});
    return holder;
  }
  // Adding the row to the layout makes the holder its parent and owner, so tests do not delete it.
  // Events are processed before returning, because visibility and positions must be settled when a
  // test clicks. The same pointer comes back with its own type, which lets a test build and add a
  // row in one expression.
  template <class Row>
  Row* add(QWidget* holder, Row* row) {
    holder->layout()->addWidget(row);
    row->show();
    QCoreApplication::processEvents();
    return row;
  }

  FakeClock clock;
  ScopedClock installed{clock};
  KitFrame frame;
};

TEST_F(TerminalPageRowsTest, EachTextRowReportsOnceASecondAfterItsLastKeystrokeUnderItsOwnKey) {
  QWidget* holder = column();
  QStringList first, second;
  // Two rows with the same title, as every printer address row has.
  auto* a = add(holder, new TerminalPageTextInput({.key = "ipA", .title = "Printer IP Address",
                                                   .onChanged = [&](const QString& t) { first.append(t); }}));
  auto* b = add(holder, new TerminalPageTextInput({.key = "ipB", .title = "Printer IP Address",
                                                   .onChanged = [&](const QString& t) { second.append(t); }}));
  type(a->field(), "127.0.0.5");
  clock.advance(500);
  type(b->field(), "127.0.0.6");
  // The first row was typed at 0 and the second at 500. The clock now stands at 1499: the first
  // report came at 1000, while the second has waited 999 and is due at 1500.
  clock.advance(999);
  EXPECT_TRUE(second.isEmpty());
  EXPECT_EQ(first, QStringList{"127.0.0.5"}) << "typing in the other row did not cancel it";
  clock.advance(1);
  EXPECT_EQ(second, QStringList{"127.0.0.6"});
  // Well past both delays, the total is still two, so neither row reports its text again.
  clock.advance(5000);
  EXPECT_EQ(first.size() + second.size(), 2);
}

TEST_F(TerminalPageRowsTest, AFlushReportsWhatIsStillWaitingAndClearingReportsAtOnce) {
  QWidget* holder = column();
  QStringList got;
  auto* row = add(holder, new TerminalPageTextInput({.key = "name", .title = "Terminal Name", .value = "Bar",
                                                     .onChanged = [&](const QString& t) { got.append(t); }}));
  type(row->field(), " 2");
  // The result counts the reports made by the flush, here the single row with text waiting.
  EXPECT_EQ(TerminalPageTextInput::flushAll(), 1);
  EXPECT_EQ(got, QStringList{"Bar 2"});
  clock.advance(2000);
  EXPECT_EQ(got.size(), 1) << "a flushed text is not reported again";

  // The clear button shows for a field with text once the focus moved, and reports "" at once.
  row->field()->setFocus();
  QCoreApplication::processEvents();
  ASSERT_TRUE(row->clearButton()->isVisible());
  // Leaves a report waiting on purpose. The clear that follows must cancel it, or "x" would be
  // reported after the empty text and the owner would end up with a value the field no longer
  // shows.
  type(row->field(), "x");
  QTest::mouseClick(row->clearButton(), Qt::LeftButton);
  EXPECT_EQ(got.last(), "");
  EXPECT_TRUE(row->field()->text().isEmpty());
  clock.advance(2000);
  // The two are "Bar 2" from the flush and the empty text from the clear button.
  EXPECT_EQ(got.size(), 2) << "the typed x waiting for its debounce was dropped";

  // Typed empty: reported only after the second.
  type(row->field(), "y");
  clock.advance(1000);
  row->field()->setText("");
  // setText() does not emit textEdited, which Qt keeps for edits by the user. It is emitted by
  // hand so the row takes the change as typing and starts its delay.
  emit row->field()->textEdited("");
  clock.advance(999);
  // One tick before the second is over the last report is still "y". An emptied field waits like
  // other typing; the clear button is what reports at once.
  EXPECT_EQ(got.last(), "y");
  clock.advance(1);
  EXPECT_EQ(got.last(), "");
}

TEST_F(TerminalPageRowsTest, ReadOnlyAndSecretRows) {
  QWidget* holder = column();
  int reports = 0;
  // A callback is given although the row is read-only, so the zero count below shows that the row
  // makes no reports and not that it had nobody to tell.
  auto* readOnly = add(holder, new TerminalPageTextInput({.key = "branch", .title = "Branch", .value = "Main",
                                                          .readOnly = true, .onChanged = [&](const QString&) { ++reports; }}));
  EXPECT_TRUE(readOnly->field()->isReadOnly());
  EXPECT_EQ(readOnly->clearButton(), nullptr);
  EXPECT_TRUE(readOnly->field()->alignment().testFlag(Qt::AlignHCenter));
  QTest::keyClicks(readOnly->field(), "x");
  clock.advance(2000);
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(readOnly->field()->text(), "Main");

  QString reported;
  // A secret row has an eye button in place of the clear button. It switches between hidden and
  // plain text and leaves the value as it is.
  auto* secret = add(holder, new TerminalPageTextInput({.key = "key", .title = "Key", .value = "abc",
                                                        .onChanged = [&](const QString& t) { reported = t; }, .secret = true}));
  EXPECT_EQ(secret->field()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(secret->clearButton(), nullptr);
  QTest::mouseClick(secret->eyeButton(), Qt::LeftButton);
  EXPECT_EQ(secret->field()->echoMode(), QLineEdit::Normal);
  EXPECT_TRUE(reported.isEmpty()) << "showing the text reports nothing";
  QTest::mouseClick(secret->eyeButton(), Qt::LeftButton);
  EXPECT_EQ(secret->field()->echoMode(), QLineEdit::Password);
  screenshot(holder, "terminal_page_text_rows");
}

TEST_F(TerminalPageRowsTest, ARowKeepsItsTextUntilItIsGivenANewOne) {
  QWidget* holder = column();
  auto* row = add(holder, new TerminalPageTextInput({.key = "server", .title = "Local Server", .value = "127.0.0.1"}));
  // The owner rebuilding with another value does not reach the field.
  row->setTitle("Local Server");
  EXPECT_EQ(row->field()->text(), "127.0.0.1");
  // An explicit reset does reach the field, in contrast to the title change above, so an owner
  // that replaces the value from outside has to call it.
  row->resetText("127.0.0.2");
  EXPECT_EQ(row->field()->text(), "127.0.0.2");
}

TEST_F(TerminalPageRowsTest, DropDownTextsBySelectionHintAndTitle) {
  // The title takes part in choosing the text, not just the value. "adyenTerminal" becomes "Adyen"
  // under "Terminal Type" but stays as it is under a translated title, and 0 reads "No Beep" for
  // beep times but "0" for a play count.
  const struct {
    const char* name;
    QString title;
    QVariant item;
    QString shown;
  } rows[] = {
      {"a terminal type by its name", "Terminal Type", QString("adyenTerminal"), "Adyen"},
      {"a terminal type under another title", "Tipo de terminal", QString("adyenTerminal"), "adyenTerminal"},
      {"no beep", "Beep Times", qint64(0), "No Beep"},
      {"three beeps", "Beep Times", qint64(3), "3"},
      {"0 elsewhere", "Play Count", qint64(0), "0"},
      {"a text", "Command Set", QString("zpl"), "zpl"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TerminalPageDropdown::getDisplayValue(row.title, row.item), row.shown);
  }
  // A display function given by the caller decides the text: the id "p1" is shown as "Bar".
  EXPECT_EQ(TerminalPageDropdown::getDisplayValue("Printer Name", QString("p1"), [](const QVariant&) { return QString("Bar"); }),
            "Bar");

  QWidget* holder = column();
  QList<QVariant> picked;
  // The value "COM11" is not offered, though "COM1" is. Matching has to be exact, so nothing is
  // selected and the hint is shown.
  auto* ports = add(holder, new TerminalPageDropdown({.key = "port",
                                                      .title = "Weight Scale",
                                                      .items = {QString("NONE"), QString("COM1"), QString("USB")},
                                                      .value = QString("COM11"),
                                                      .onChanged = [&](const QVariant& v) { picked.append(v); },
                                                      .hint = "Port"}));
  EXPECT_EQ(ports->selectedIndex(), std::nullopt) << "a value not offered shows no choice";
  EXPECT_EQ(ports->shownText(), "Port");
  QTest::mouseClick(ports->opener(), Qt::LeftButton);
  ASSERT_TRUE(ports->isOpen());
  screenshot(ports->popup(), "terminal_page_dropdown_open");
  // Entries are named by the row's key and their position from 0, so "portItem2" is "USB".
  tap(ports->popup(), "portItem2");
  EXPECT_EQ(picked, QList<QVariant>{QString("USB")});
  EXPECT_EQ(ports->shownText(), "Port") << "the row shows a choice only when its owner gives it";

  // Shares the list of picks with the drop-down above, so the count must stay at the one pick
  // already made there. Its value is still shown, as being disabled blocks opening and not
  // reading.
  auto* locked = add(holder, new TerminalPageDropdown({.key = "locked", .title = "Printer Name",
                                                       .items = {QString("a")}, .value = QString("a"),
                                                       .onChanged = [&](const QVariant& v) { picked.append(v); },
                                                       .disabled = true}));
  EXPECT_EQ(locked->shownText(), "a");
  QTest::mouseClick(locked->opener(), Qt::LeftButton);
  EXPECT_FALSE(locked->isOpen());
  EXPECT_EQ(picked.size(), 1);
}

TEST_F(TerminalPageRowsTest, ASwitchReportsTheOppositeUnlessDisabled) {
  QWidget* holder = column();
  QList<bool> got;
  auto* on = add(holder, new TerminalPageSwitch({.key = "sound", .title = "Sound", .value = true,
                                                 .onChanged = [&](bool v) { got.append(v); }}));
  EXPECT_EQ(on->shownText(), "On");
  // The row hands over the opposite of the value it was given. It does not turn itself: the owner
  // decides whether the change holds and passes the new value back.
  QTest::mouseClick(on->toggle(), Qt::LeftButton);
  EXPECT_EQ(got, QList<bool>{false});
  EXPECT_EQ(on->shownText(), "On") << "until the owner gives the new value";
  // Has its own texts for the two states, so off reads "Home". It reports into the same list as
  // the first switch, whose single entry must remain the only one after this click.
  auto* stay = add(holder, new TerminalPageSwitch({.key = "stay", .title = "After Send", .value = false,
                                                   .onChanged = [&](bool v) { got.append(v); },
                                                   .onText = "Stay on Order", .offText = "Home", .disabled = true}));
  EXPECT_EQ(stay->shownText(), "Home");
  QTest::mouseClick(stay->toggle(), Qt::LeftButton);
  EXPECT_EQ(got.size(), 1);
  const QImage shot = screenshot(holder, "terminal_page_switch_rows");
  // Checks the rendered image, so it covers what is really painted and not just a style that was
  // set. More than 1000 pixels must be near the colour, which a few stray ones could not reach.
  EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColorLight), 4), 1000) << "boxes in the light primary colour";
}

}  // namespace

namespace {

// A new theme reaches the setting rows already drawn: the boxes, an editable and a read-only
// field's text, the switches (a disabled one in the muted colour) and an open drop-down's list
// with its entries.
TEST_F(TerminalPageRowsTest, ANewThemeRedrawsTheRowsAndAnOpenList) {
  using namespace theme_change;
  QWidget* holder = column();
  auto* text = add(holder, new TerminalPageTextInput({.key = "server", .title = "Local Server", .value = "127.0.0.1"}));
  auto* readOnly = add(holder, new TerminalPageTextInput({.key = "branch", .title = "Branch", .value = "Main", .readOnly = true}));
  auto* on = add(holder, new TerminalPageSwitch({.key = "sound", .title = "Sound", .value = true, .onChanged = [](bool) {}}));
  auto* off = add(holder, new TerminalPageSwitch({.key = "stay", .title = "After Send", .value = false,
                                                  .onChanged = [](bool) {}, .disabled = true}));
  auto* ports = add(holder, new TerminalPageDropdown({.key = "port", .title = "Weight Scale",
                                                      .items = {QString("NONE"), QString("USB")}, .value = QString("USB"),
                                                      .onChanged = [](const QVariant&) {}}));
  // The list is opened before the theme changes, because the test is about a popup that is already
  // showing. One opened afterwards could simply be built in the new colours.
  QTest::mouseClick(ports->opener(), Qt::LeftButton);
  ASSERT_TRUE(ports->isOpen());
  const AppTheme other = otherTheme();
  // Set on the window that holds the rows, not on each row, so the change has to travel down to
  // the widgets and to the open popup.
  ThemeScope::set(&frame.window, other);
  // Each entry pairs a name with a check that looks for colours of the new theme. The two fields
  // differ by design: strong text when editable, secondary text when read-only.
  expectEachRowShows({
      {"box", [&] { return sheetHas(text->box(), {other.primaryColorLight, other.primaryColor}); }},
      {"editable field", [&] { return sheetHas(text->field(), {other.strongTextColor}); }},
      {"read-only field", [&] { return sheetHas(readOnly->field(), {other.secondaryTextColor}); }},
      {"switch", [&] { return sheetHas(on->toggle(), {other.primaryColor}); }},
      {"disabled switch", [&] { return sheetHas(off->toggle(), {other.mutedTextColor}); }},
      {"open list", [&] { return sheetHas(ports->popup(), {other.cardFillColor, other.primaryColor}); }},
      {"list entry", [&] { return sheetHas(byName<QWidget>(ports->popup(), "portItem1"), {other.cardFillColor, other.strongTextColor}); }},
  });
  // Puts the kit's theme back on the window before the fixture is taken down.
  ThemeScope::set(&frame.window, kitTheme());
}

}  // namespace
