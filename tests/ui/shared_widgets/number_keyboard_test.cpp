/*
 * Presses the number pads and single keys with simulated clicks and checks what their callbacks
 * receive, along with sizes, default looks and blank places. Most pads report a VirtualNumberKey,
 * which carries either a text or an action; the Keypad instead reports plain strings and has a
 * separate callback for backspace. The callbacks append to local lists, so both the order and the
 * number of reports are checked.
 */
#include "ui/shared_widgets/number_keyboard.h"

#include <QPushButton>
#include <QWindow>

#include "ui/shared_widgets/kit_test_support.h"

namespace {

TEST(NumberKeyboard, ReportsThePlacesKeysAndANewBackspaceKey) {
  KitFrame f;
  QList<VirtualNumberKey> got;
  auto* pad = f.place(new NumberKeyboard([&](const VirtualNumberKey& k) { got << k; },
                                         {.keyHeight = 60, .keyWidth = 60, .iconSize = 20, .fontSize = 20, .margin = 4},
                                         f.parent()));
  tap(pad, "PinpadNumber-00");
  tap(pad, "PinpadNumber-7");
  tap(pad, "BackSpaceButton");
  ASSERT_EQ(got.size(), 3);
  EXPECT_EQ(got[0], VirtualNumberKey::string("00"));
  EXPECT_EQ(got[1], VirtualNumberKey::string("7"));
  EXPECT_TRUE(got[2].isAction(VirtualNumberKeyAction::backspace));
  // A backspace key carries an action and no text, so a receiver has to look at the kind before it
  // reads the text.
  EXPECT_FALSE(got[2].text.has_value());
  EXPECT_EQ(pad->findChild<QWidget*>("EnterButton"), nullptr) << "its own rows hold no enter key";
  EXPECT_EQ(pad->findChildren<PinpadNumber*>().size(), 11);
  auto* seven = byName<PinpadNumber>(pad, "PinpadNumber-7");
  EXPECT_EQ(seven->size(), QSize(68, 68)) << "key plus the margin on both sides";
  EXPECT_EQ(seven->radius(), 8);
  const QImage shot = screenshot(pad, "number_keyboard");
  // Counting pixels close to the key colour shows that the faces were painted without tying the
  // test to an exact picture.
  EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColor)), 500);
}

TEST(PinpadNumber, DefaultsToABoldWhiteLabelOnThePrimaryColour) {
  KitFrame f;
  QStringList got;
  auto* key = f.place(new PinpadNumber(VirtualNumberKey::string("5"), [&](const QString& t) { got << t; },
                                       {.height = 80, .width = 80}, f.parent()));
  // Only height and width were given above, so the values from here to the margin are the
  // defaults.
  EXPECT_EQ(key->objectName(), "PinpadNumber-5");
  EXPECT_EQ(key->radius(), 8);
  EXPECT_EQ(key->labelSize(), spi(70));
  EXPECT_TRUE(key->font().bold());
  EXPECT_EQ(key->labelColor(), QColor(Qt::white));
  EXPECT_EQ(key->face(), AppTheme::color(kitTheme().primaryColor));
  EXPECT_FALSE(key->hasOutline());
  EXPECT_EQ(key->margin(), 0);
  EXPECT_EQ(key->size(), QSize(80, 80));
  QTest::mouseClick(key, Qt::LeftButton);
  EXPECT_EQ(got, QStringList{"5"});
}

TEST(EnterButton, ReportsANewEnterKey) {
  KitFrame f;
  // An optional tells "not called" apart from any reported key, and the ASSERT below stops the
  // test before an empty one is read.
  std::optional<VirtualNumberKey> got;
  auto* enter = f.place(new EnterButton([&](const VirtualNumberKey& k) { got = k; }, {.height = 50, .width = 50}, f.parent()));
  QTest::mouseClick(enter, Qt::LeftButton);
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->isAction(VirtualNumberKeyAction::enter));
}

TEST(NumberKeyPad, BlankPlacesReportNothing) {
  KitFrame f({1024, 768});
  QList<VirtualNumberKey> got;
  auto* pad = f.place(new NumberKeyPad([&](const VirtualNumberKey& k) { got << k; }, f.parent()), {0, 20}, {1000, hi(400)});
  // Pressed as a finger presses: through the window, at the middle of each blank place, so
  // whatever lies there takes the press.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
  // A widget has no window handle until its native window exists, which is why the wait for
  // exposure comes first.
  QWindow* window = f.window.windowHandle();
  ASSERT_NE(window, nullptr);
  const auto pressAt = [&](QWidget* place) {
    // The click goes to the window, so its position must be in window coordinates. Sent to the
    // blank widget itself, it would bypass whatever lies on top.
    QTest::mouseClick(window, Qt::LeftButton, {}, place->mapTo(&f.window, place->rect().center()));
  };
  QList<QWidget*> blanks = pad->findChildren<QWidget*>("NumberKeyPadBlank");
  EXPECT_EQ(blanks.size(), 2);
  // findChildren matches the whole object name, so the column is not among the two found above and
  // is added by its own name.
  blanks.append(byName(pad, "NumberKeyPadBlankColumn"));
  for (QWidget* blank : blanks) {
    // A hidden or empty place could not be pressed, and the empty list below would then prove
    // nothing.
    ASSERT_TRUE(blank->isVisible());
    ASSERT_FALSE(blank->rect().isEmpty());
    pressAt(blank);
  }
  EXPECT_TRUE(got.isEmpty());
  // The same way of pressing reaches a key.
  pressAt(byName(pad, "NumberKeyPad-7"));
  ASSERT_EQ(got.size(), 1) << "a press through the window reaches what lies under it";
  EXPECT_EQ(got[0], VirtualNumberKey::string("7"));
  got.clear();
  tap(pad, "NumberKeyPad-0");
  tap(pad, "NumberKeyPadBackspace");
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[0], VirtualNumberKey::string("0"));
  EXPECT_TRUE(got[1].isAction(VirtualNumberKeyAction::backspace));
  screenshot(pad, "number_key_pad");
}

TEST(Keypad, CellsFollowTheAspectRatioAndBackspaceIsSeparate) {
  // Three cells and two gaps fill the width: (316 - 2 × 8) / 3 = 100. The height is the cell width
  // divided by the ratio, so ratio 2 turns a cell 100 wide into one 50 high.
  const struct {
    double width, spacing, ratio, cellW, cellH;
  } rows[] = {{316, 8, 1, 100, 100}, {316, 8, 1.3, 100, 100 / 1.3}, {320, 10, 2, 100, 50}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.ratio);
    const KeypadGeometry g{row.width, row.spacing, row.ratio};
    EXPECT_DOUBLE_EQ(g.cellWidth(), row.cellW);
    EXPECT_DOUBLE_EQ(g.cellHeight(), row.cellH);
  }
  KitFrame f;
  QStringList keys;
  int backspaces = 0;
  auto* pad = f.place(new Keypad([&] { ++backspaces; }, [&](const QString& k) { keys << k; }, {.childAspectRatio = 1, .spacing = 8},
                                 f.parent()),
                      {20, 20}, {316, 428});
  auto* one = byName<QPushButton>(pad, "NumberKeyPad_1");
  EXPECT_EQ(one->width(), one->height()) << "square cells";
  tap(pad, "NumberKeyPad_00");
  tap(pad, "NumberKeyPad_9");
  auto* back = byName<QPushButton>(pad, "NumberKeyPad_backspace");
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->text().isEmpty()) << "the backspace cell shows the glyph, not a label";
  // Backspace raises the counter through its own callback and must add nothing to keys.
  QTest::mouseClick(back, Qt::LeftButton);
  EXPECT_EQ(keys, (QStringList{"00", "9"}));
  EXPECT_EQ(backspaces, 1);
  screenshot(pad, "keypad");
}

}  // namespace
