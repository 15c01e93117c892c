/*
 * Builds real buttons in a window of their own for each test, presses them with simulated clicks
 * and then checks three things: the callbacks that ran, the sizes reported and the pixels painted.
 * Callbacks write into locals captured by reference, so a test reads its own counter right after
 * the click. Colours are read from fresh grabs at points chosen away from label and icon, or by
 * counting pixels near a colour where the exact shape does not matter. The tests of the
 * asynchronous button, and the one that changes the theme, wait for the result instead of reading
 * it at once.
 */
#include "ui/shared_widgets/button.h"

#include <QAccessible>
#include <QLabel>
#include <QPainter>

#include "ui/shared_widgets/future_button.h"
#include "ui/shared_widgets/individual_toggle_buttons.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/async/clock.h"

namespace {

TEST(Button, PressRunsTheActionAndAnEmptyCornerIconShowsNoBadge) {
  KitFrame f;
  int pressed = 0;
  auto* plain = f.place(new Button({.key = "plain", .height = 60, .width = 200, .onPressed = [&] { ++pressed; },
                                    .radius = 8, .text = "Pay", .cornerIcon = ""},
                                   f.parent()));
  QTest::mouseClick(plain, Qt::LeftButton);
  EXPECT_EQ(pressed, 1);
  EXPECT_FALSE(plain->hasBadge());
  EXPECT_EQ(plain->faceColor(), AppTheme::color(kitTheme().primaryColor)) << "primary by default";
  EXPECT_EQ(plain->size(), QSize(200, 60));
  // A white face with black text leaves the badge as the one source of primary colour here, which
  // the pixel count on its corner relies on. The margin adds 5 on each side, so 200 x 60 becomes
  // 210 x 70.
  auto* badged = f.place(new Button({.key = "badged", .height = 60, .width = 200, .onPressed = [] {},
                                     .backgroundColor = Qt::white, .radius = 8, .text = "Seat 1", .textColor = Qt::black,
                                     .margin = QMargins(5, 5, 5, 5), .cornerIcon = "\u2713"},
                                    f.parent()),
                         {20, 100});
  EXPECT_TRUE(badged->hasBadge());
  EXPECT_EQ(badged->size(), QSize(210, 70)) << "the margin lies around the outer box";
  auto* off = f.place(new Button({.key = "off", .height = 60, .width = 200, .radius = 8, .text = "No action"}, f.parent()),
                      {20, 190});
  EXPECT_FALSE(off->isEnabled()) << "a missing action disables the button";
  const QImage shot = screenshot(&f.window, "buttons");
  const QImage badge = badged->grab().toImage();
  // The crop is the top right 40 x 40 of the whole widget, margin included, so its outer 5 pixels
  // at the top and right lie outside the face.
  EXPECT_GT(pixelsNear(badge.copy(badge.width() - 40, 0, 40, 40), AppTheme::color(kitTheme().primaryColor)), 150)
      << "the triangle in the top-end corner";
  // The plain button's face alone has 200 x 60 = 12000 pixels, so 5000 leaves ample room for its
  // label and rounded corners.
  EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColor)), 5000);
}

TEST(SimpleButton, DisabledIgnoresPressesAndShowsTheGreyFill) {
  KitFrame f;
  int pressed = 0;
  auto* b = f.place(new SimpleButton("Filter", [&] { ++pressed; }, {.isEnabled = false, .width = 120, .height = 40}, f.parent()));
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(pressed, 0);
  EXPECT_FALSE(b->isEnabled());
  // The fill is translucent: read it over the white page it lies on.
  const QImage shot = f.window.grab(QRect(b->mapTo(&f.window, QPoint(0, 0)), b->size())).toImage();
  // Near the corner the label is not in the way. Black at 12 % over white gives 255 x 0.88, about
  // 224; the tolerance of 3 absorbs rounding in the blend.
  const QColor fill = shot.pixelColor(5, 5);
  EXPECT_NEAR(fill.red(), 224, 3) << "12 % black over white";
  auto* on = f.place(new SimpleButton("On", [&] { ++pressed; }, {.width = 120, .height = 40}, f.parent()), {20, 80});
  // The counter is shared with the disabled button and still stands at 0, so the 1 expected below
  // can only come from this press.
  QTest::mouseClick(on, Qt::LeftButton);
  EXPECT_EQ(pressed, 1);
  screenshot(&f.window, "simple_buttons");
}

TEST(BrelmIconTextButton, DisabledDimsAndEmptyTextShowsTheIconAlone) {
  KitFrame f;
  auto* alone = f.place(new BrelmIconTextButton({.key = "alone", .icon = AppIcons::close, .onPressed = [] {}, .text = ""},
                                                f.parent()));
  EXPECT_TRUE(alone->labelRect().isEmpty()) << "no label without a text";
  EXPECT_EQ(alone->iconRect().size(), QSize(30, 30));
  EXPECT_EQ(alone->iconDrawColor(), AppTheme::color(kitTheme().primaryColor));
  // Three disabled looks are told apart from here on. An icon with a label and no textColor gets
  // black at alpha 97, about 38 %; a picture without textColor gets black at alpha 153, which is
  // 60 % of 255; a given textColor keeps its hue and takes alpha 153.
  auto* off = f.place(new BrelmIconTextButton({.key = "off", .icon = AppIcons::close, .onPressed = [] {}, .text = "Close",
                                               .isEnabled = false},
                                              f.parent()),
                      {120, 20});
  EXPECT_FALSE(off->isEnabled());
  EXPECT_EQ(off->labelColor(), QColor(0, 0, 0, 97)) << "the disabled foreground";
  auto* svg = f.place(new BrelmIconTextButton({.key = "svg", .onPressed = [] {}, .isSVGIcon = true,
                                               .iconPath = "assets/icons/check.svg", .isEnabled = false},
                                              f.parent()),
                      {220, 20});
  EXPECT_EQ(svg->iconDrawColor(), QColor(0, 0, 0, 153)) << "a picture without textColor is black at 60 %";
  auto* tinted = f.place(new BrelmIconTextButton({.key = "tinted", .icon = AppIcons::check, .onPressed = [] {},
                                                  .text = "Done", .textColor = Qt::red, .isEnabled = false},
                                                 f.parent()),
                         {320, 20});
  EXPECT_EQ(tinted->labelColor(), QColor(255, 0, 0, 153));
  int pressed = 0;
  auto* row = f.place(new BrelmIconTextButton({.key = "row", .icon = AppIcons::check, .onPressed = [&] { ++pressed; },
                                               .text = "Send", .textFontSize = 16, .spacing = 8,
                                               .direction = Qt::Horizontal, .width = 140, .height = 50},
                                              f.parent()),
                      {20, 120});
  // QRect::right() is the last column inside the rectangle, so the 1 is added to reach the first
  // column after it. An icon at 40 with width 30 has right() 69; a label starting at 78 then gives
  // 78 - 70 = 8.
  EXPECT_EQ(row->labelRect().left() - (row->iconRect().right() + 1), 8) << "the spacing between icon and label";
  EXPECT_EQ(row->size(), QSize(140, 50)) << "the given size holds";
  QTest::mouseClick(row, Qt::LeftButton);
  EXPECT_EQ(pressed, 1);
  screenshot(&f.window, "icon_text_buttons");
}

// The button paints itself: no child widgets, no style sheet. Held down it shows the hover fill;
// switched off for a while (its action running) it keeps its face; a label longer than the face
// is cut at the face's edges; a new label (a new language) is drawn at the same size.
TEST(BrelmIconTextButton, PaintsItsFaceHeldDownAndSwitchedOffAndCutsALongLabel) {
  KitFrame f;
  const QColor fill(0xC0, 0x39, 0x2B), held(0x11, 0x22, 0x33);
  // Radius and border are both 0 so that the point (2, 2), read further down, lies in the plain
  // fill and not on a border or a rounded corner. The label is chosen to be wider than the 90
  // pixel face.
  auto* button = f.place(new BrelmIconTextButton({.key = "face", .icon = AppIcons::check, .onPressed = [] {},
                                                  .iconFontSize = 24, .text = "A label far longer than the face",
                                                  .textColor = Qt::white, .spacing = 4, .direction = Qt::Vertical,
                                                  .backgroundColor = fill, .hoverColor = held, .width = 90, .height = 70,
                                                  .borderRadius = 0, .borderWidth = 0},
                                                 f.parent()));
  EXPECT_TRUE(button->findChildren<QWidget*>().isEmpty());
  EXPECT_TRUE(button->styleSheet().isEmpty());
  // The name is queried anew on each call, so the same helper shows after setLabel that assistive
  // tools get the new label too.
  const auto spoken = [&] { return QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name); };
  EXPECT_EQ(spoken(), "A label far longer than the face") << "the label is the button's accessible name";
  EXPECT_EQ(button->labelRect().width(), 90) << "the label is cut to the face";
  const auto faceAt = [&](QPoint p) { return button->grab().toImage().pixelColor(p); };
  EXPECT_EQ(faceAt({2, 2}), fill);
  // setDown changes only the pressed look; it sends no click, so the action does not run. It is
  // taken back before the button is disabled, so that the next reading shows the disabled state
  // alone.
  button->setDown(true);
  EXPECT_EQ(faceAt({2, 2}), held) << "held down";
  button->setDown(false);
  button->setEnabled(false);
  EXPECT_EQ(faceAt({2, 2}), fill) << "switched off, the face stays";
  button->setEnabled(true);
  // The label's text reaches both edges of the face and no further.
  const QImage shot = button->grab().toImage();
  // The label's rectangle is used directly as image coordinates, which holds while the grab has
  // one image pixel per logical pixel.
  const QRect label = button->labelRect();
  // Columns 0 and 89 are the first and last of the 90 wide face. The fill has a lightness of about
  // 117, so a value above 200 there must be the white text. A row counts once, whichever edge is
  // lit.
  int whiteAtEdges = 0;
  for (int y = label.top(); y <= label.bottom(); ++y)
    if (shot.pixelColor(0, y).lightness() > 200 || shot.pixelColor(89, y).lightness() > 200) ++whiteAtEdges;
  EXPECT_GT(whiteAtEdges, 0) << "the text runs to the face's edges";
  screenshot(button, "icon_text_button_long_label");
  const QSize before = button->size();
  // Width and height were given at construction, so the shorter label must shrink the label's
  // rectangle and leave the button's size alone.
  button->setLabel("Kurz");
  EXPECT_EQ(button->label(), "Kurz");
  EXPECT_EQ(spoken(), "Kurz");
  EXPECT_EQ(button->size(), before) << "the given size holds";
  EXPECT_LT(button->labelRect().width(), 60);
}

TEST(PrimaryColorButton, DisabledWinsOverOutlined) {
  KitFrame f;
  int pressed = 0;
  auto* both = f.place(new PrimaryColorButton({.key = "both", .text = "Call", .onPressed = [&] { ++pressed; },
                                               .outlined = true, .disabled = true},
                                              f.parent()));
  EXPECT_EQ(both->size(), QSize(280, 50));
  QTest::mouseClick(both, Qt::LeftButton);
  EXPECT_EQ(pressed, 0);
  const QImage shot = both->grab().toImage();
  // rgb() drops the alpha on both sides, so the comparison covers the colour channels only. The
  // point is in the middle of the width and 3 pixels from the top, above the label.
  EXPECT_EQ(shot.pixelColor(140, 3).rgb(), QColor::fromRgba(ThemeScope::current().disabledFillColor).rgb());
  auto* outlined = f.place(new PrimaryColorButton({.key = "outlined", .text = "Call", .onPressed = [&] { ++pressed; },
                                                   .outlined = true},
                                                  f.parent()),
                           {20, 90});
  QTest::mouseClick(outlined, Qt::LeftButton);
  EXPECT_EQ(pressed, 1);
  // Ten pixels down is inside the outline and still above the label, so this reads the face
  // itself.
  EXPECT_EQ(outlined->grab().toImage().pixelColor(140, 10).rgb(), QColor(Qt::white).rgb());
  f.place(new PrimaryColorButton({.key = "filled", .text = "Call", .onPressed = [] {}}, f.parent()), {20, 160});
  const QImage all = screenshot(&f.window, "primary_color_buttons");
  EXPECT_GT(pixelsNear(all, AppTheme::color(kitTheme().primaryColor)), 8000) << "the filled look";
}

// Suspends on the clock without blocking the event loop, so the button can paint its busy state
// and receive presses while an action is under way.
QCoro::Task<> waitMs(int ms) { co_await Clock::instance().sleep(ms); }

TEST(FutureButton, ASecondPressWhileBusyDoesNothing) {
  KitFrame f;
  int runs = 0;
  // The action is a coroutine lambda: its captures live in the closure and not in the coroutine's
  // frame, so the closure must outlive a suspended run. The count goes up before the first wait,
  // which lets the test read it straight after the click.
  auto* b = f.place(new FutureButton({.key = "future", .child = new QLabel("Confirm"),
                                      .onPressed = [&]() -> QCoro::Task<> {
                                        ++runs;
                                        co_await waitMs(150);
                                      },
                                      .height = 50},
                                     f.parent()),
                    {20, 20}, {200, 50});
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_TRUE(b->isBusy());
  EXPECT_TRUE(byName(b, "FutureButtonSpinner")->isVisible());
  // The colour has to be grabbed while the action is still waiting; the comparison further down
  // uses this stored value.
  const QColor busyFill = b->grab().toImage().pixelColor(100, 5);
  screenshot(b, "future_button_busy");
  QTest::mouseClick(b, Qt::LeftButton);
  // Calling run() directly skips the mouse path, so the count of 1 shows that the busy check also
  // holds for calls from code.
  b->run();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(busyFill.rgb(), AppTheme::color(kitTheme().primaryColor).rgb()) << "busy keeps its colour";
  ASSERT_TRUE(waitFor([&] { return !b->isBusy(); }));
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(runs, 2);
  // The second run is still suspended at its wait. Letting it finish here keeps it from outliving
  // the frame and the counter it refers to.
  waitFor([&] { return !b->isBusy(); });
}

TEST(FutureButton, AFailedActionLeavesItUsable) {
  KitFrame f;
  int runs = 0;
  // The exception is thrown after the wait, so it surfaces when the coroutine resumes and not
  // inside the click that started it.
  auto* b = f.place(new FutureButton({.key = "failing", .child = new QLabel("Split"),
                                      .onPressed = [&]() -> QCoro::Task<> {
                                        ++runs;
                                        co_await waitMs(20);
                                        throw std::runtime_error("store server refused");
                                      },
                                      .height = 50},
                                     f.parent()),
                    {20, 20}, {200, 50});
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_TRUE(b->isBusy());
  ASSERT_TRUE(waitFor([&] { return !b->isBusy(); })) << "the spinner does not stay";
  EXPECT_TRUE(b->isEnabled());
  QTest::mouseClick(b, Qt::LeftButton);
  // Both conditions are needed: had the second click been ignored, the button would be idle at
  // once and the wait would pass with only one run.
  ASSERT_TRUE(waitFor([&] { return runs == 2 && !b->isBusy(); }));
}

TEST(IndividualToggleButtons, WidthSelectionAndRepeatedPresses) {
  // The width is that of one full row: n buttons and n - 1 gaps. Four at 70 with 16 between give
  // 280 + 48 = 328; five labels at two per row give 140 + 10 = 150. Without a row length all
  // labels share one row, 3 x 50 = 150, and no labels give 0.
  const struct {
    int labels;
    std::optional<int> perRow;
    int width, spacing, expected;
  } rows[] = {{4, 4, 70, 16, 328}, {0, std::nullopt, 70, 16, 0}, {5, 2, 70, 10, 150}, {3, std::nullopt, 50, 0, 150}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.expected);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ((ToggleGrid{row.labels, row.perRow, row.width, 70, row.spacing}.width()), row.expected);
  }
  KitFrame f;
  QList<int> told;
  const QColor color = AppTheme::color(kitTheme().primaryColor);
  // Index 7 with four labels is kept as given, not clamped, and simply matches no button.
  auto* toggles = f.place(new IndividualToggleButtons({"5%", "10%", "15%", "20%"}, [&](int i) { told << i; }, color, 16,
                                                      {.selectedIndex = 7, .buttonsPerRow = 4},
                                                      f.parent()));
  EXPECT_EQ(toggles->width(), 328);
  EXPECT_EQ(toggles->selectedIndex(), 7) << "out of range: none shown selected";
  // A point of the face above the label.
  auto face = [&](int i) { return toggles->button(i)->grab().toImage().pixelColor(35, 12).rgb(); };
  for (int i = 0; i < 4; ++i) EXPECT_EQ(face(i), QColor(Qt::white).rgb());
  // Pressing the selected button again neither clears the selection nor goes unreported: the
  // callback gets 2 both times and the face stays filled.
  tap(toggles, "IndividualToggleButton_2");
  tap(toggles, "IndividualToggleButton_2");
  EXPECT_EQ(told, (QList<int>{2, 2}));
  EXPECT_EQ(face(2), color.rgb());
  EXPECT_EQ(face(1), QColor(Qt::white).rgb());
  screenshot(toggles, "individual_toggle_buttons");
}

// White pixels of an image (the badge's glyph is white on the primary triangle).
int whitePixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Only solid strokes count. A soft edge on a transparent image is white with low alpha and
      // fails the first test; the same edge blended onto the badge is opaque but tinted and fails
      // the channel tests. This makes the two images comparable.
      if (c.alpha() > 200 && c.red() > 235 && c.green() > 235 && c.blue() > 235) ++count;
    }
  return count;
}

TEST(Button, TheCornerBadgeDrawsItsGlyphFromTheIconSetAndThemeChangesRecolourIt) {
  KitFrame f;
  // The length of 1 is required, since the code point is a single value and not a terminated
  // string.
  const QString glyph = QString::fromUcs4(&AppIcons::check, 1);
  // The face is dark, with channels of 32 against the 235 needed to count as white, so it adds
  // nothing to the white pixels found in the corner.
  auto* badged = f.place(new Button({.key = "badged", .height = 60, .width = 200, .onPressed = [] {},
                                     .backgroundColor = QColor(0x20, 0x20, 0x20), .radius = 8, .text = "",
                                     .cornerIcon = glyph},
                                    f.parent()));
  EXPECT_EQ(badged->cornerGlyph(), AppIcons::check);
  QImage drawn(15, 15, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined contents, so without this fill stray pixels could be counted as
  // part of the glyph.
  drawn.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is read.
    QPainter p(&drawn);
    p.drawPixmap(0, 0, IconProvider::instance().glyph(AppIcons::check, 15, Qt::white));
  }
  const int expected = whitePixels(drawn);
  ASSERT_GT(expected, 10) << "the icon set draws the glyph";
  const QImage shot = badged->grab().toImage();
  // Takes the 35 columns that end at the face's right edge. With right() at 199 the crop starts at
  // 165 and covers 165 to 199.
  const QImage corner = shot.copy(badged->faceRect().right() + 1 - 35, badged->faceRect().top(), 35, 35);
  const int shown = whitePixels(corner);
  // The text font has no glyph at this private code point; the icon set's drawing is what shows.
  EXPECT_GE(shown, expected * 7 / 10);
  // The band allows for smoothing and placement. With 40 pixels expected, 28 to 56 pass;
  // multiplying before dividing keeps the integer arithmetic from losing the fraction early.
  EXPECT_LE(shown, expected * 13 / 10 + 4);
  EXPECT_FALSE(badged->graphicsEffect()) << "the raised look is painted, not an off-screen effect";
  screenshot(&f.window, "button_badge_glyph");
  // A theme change recolours the primary parts already drawn.
  AppTheme red = kitTheme();
  // The value is alpha, red, green, blue, so the leading FF makes it opaque.
  red.primaryColor = 0xFFC0392B;
  ThemeScope::set(&f.window, red);
  // The button is grabbed anew on each try until the new colour shows. Its face has a colour of
  // its own, so the red can only come from the badge; the strip is 20 x 8 = 160 pixels, of which
  // more than 40 must match.
  ASSERT_TRUE(waitFor([&] { return pixelsNear(badged->grab().toImage().copy(badged->width() - 20, 0, 20, 8),
                                              QColor(0xC0, 0x39, 0x2B)) > 40; }));
  screenshot(&f.window, "button_badge_glyph_red_theme");
}

}  // namespace
