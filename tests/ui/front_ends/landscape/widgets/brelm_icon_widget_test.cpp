/*
 * Places the icon widget in a test window and checks its glyph, text, layout and colours, partly
 * by counting pixels in a picture of it. Both tests cut out the glyph label's rectangle and count
 * the pixels near a theme colour; the second changes the theme on the window and waits until the
 * glyph has been repainted.
 */
#include "ui/front_ends/landscape/widgets/brelm_icon_widget.h"

#include <QLabel>

#include "ui/runtime/icons.h"
#include "ui/shared_widgets/kit_test_support.h"

using landscape::BrelmIconWidget;

namespace {

TEST(BrelmIconWidget, ThePaymentWaitsShowTheirGlyphAndText) {
  KitFrame f;
  Translations::instance().setLocale("en_US");
  const struct {
    const char* name;
    // The widgets come from factory functions, which are called with no parent because place puts
    // the result into the frame.
    BrelmIconWidget* (*make)(QWidget*);
    char32_t codePoint;
    QString text;
  } rows[] = {
      {"paying on the terminal", &BrelmIconWidget::completePaymentOnDevice, 62383,
       "Please complete the payment on the device"},
      {"printing", &BrelmIconWidget::printingReceipt, 62384, "Printing receipt..."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto* view = f.place(row.make(nullptr));
    EXPECT_EQ(view->iconCodePoint(), row.codePoint);
    EXPECT_TRUE(IconProvider::instance().isKnown(row.codePoint)) << "drawn by a picture of its own";
    EXPECT_EQ(view->text(), row.text);
    EXPECT_EQ(view->size(), QSize(520, 240));
    const QImage shot = screenshot(view, row.codePoint == 62383 ? "brelm_icon_widget" : "brelm_icon_widget_printing");
    // A white box, the glyph in the dark primary colour above the black line.
    EXPECT_EQ(shot.pixelColor(260, 5), QColor(Qt::white));
    auto* glyph = byName<QLabel>(view, "BrelmIconWidgetGlyph");
    auto* text = byName<QLabel>(view, "BrelmIconWidgetText");
    EXPECT_LT(glyph->geometry().bottom(), text->geometry().top());
    // Smoothed edges blend into the white, so pixels within 40 of the colour count, and more than
    // 100 of them are taken as proof that a glyph was drawn.
    EXPECT_GT(pixelsNear(shot.copy(glyph->geometry()), AppTheme::color(kitTheme().primaryColorDark), 40), 100);
    EXPECT_GT(pixelsNear(shot.copy(text->geometry()), QColor(Qt::black), 40), 50);
    // Spread evenly: the room above the glyph, between the two and below the line are alike.
    const int above = glyph->geometry().top();
    // QRect's bottom is the last row inside, top plus height minus 1, so this gap and the next
    // come out one pixel large; the allowance of 3 takes that in.
    const int between = text->geometry().top() - glyph->geometry().bottom();
    const int below = 240 - text->geometry().bottom();
    EXPECT_NEAR(above, between, 3);
    EXPECT_NEAR(between, below, 3);
    delete view;
  }
}

TEST(BrelmIconWidget, GlyphTakesTheNewThemeColour) {
  KitFrame f;
  auto* view = f.place(new BrelmIconWidget(AppIcons::brelmPrinting, "Printing"));
  AppTheme other = kitTheme();
  other.primaryColorDark = 0xFFB0306A;
  // The theme is set on the window and not on the widget, so the widget has to notice the change
  // by itself.
  ThemeScope::set(&f.window, other);
  QCoreApplication::processEvents();
  auto* glyph = byName<QLabel>(view, "BrelmIconWidgetGlyph");
  ASSERT_TRUE(waitFor([&] {
    return pixelsNear(view->grab().toImage().copy(glyph->geometry()), AppTheme::color(other.primaryColorDark), 40) > 100;
  }));
  // Not one pixel may be left near the old colour, which shows that the whole glyph was repainted
  // and not just a part.
  EXPECT_EQ(pixelsNear(view->grab().toImage().copy(glyph->geometry()), AppTheme::color(kitTheme().primaryColorDark), 20),
            0);
}

}  // namespace
