// The screens' scroll bar, on a real scroll area: a slim handle in the theme's colours with the
// screen behind it, no arrow buttons, and presses on its track and handle scrolling as before.
#include "ui/runtime/scroll_bar_style.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

#include "ui/runtime/theme_scope.h"

namespace {

struct ScrolledPage {
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  QScrollArea* area = nullptr;
  explicit ScrolledPage(const AppTheme& theme) {
    window->resize(300, 400);
    ThemeScope::set(window.get(), theme);
    window->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    area = new QScrollArea(window.get());
    area->setFrameShape(QFrame::NoFrame);
    auto* tall = new QWidget;
    tall->setFixedSize(200, 1600);
    area->setWidget(tall);
    layout->addWidget(area);
    window->show();
    QCoreApplication::processEvents();
  }
  QScrollBar* bar() const { return area->verticalScrollBar(); }
  QStyleOptionSlider option() const {
    QStyleOptionSlider o;
    o.initFrom(bar());
    o.orientation = Qt::Vertical;
    o.minimum = bar()->minimum();
    o.maximum = bar()->maximum();
    o.sliderPosition = bar()->sliderPosition();
    o.sliderValue = bar()->value();
    o.pageStep = bar()->pageStep();
    o.singleStep = bar()->singleStep();
    o.subControls = QStyle::SC_All;
    return o;
  }
  QRect handle() const {
    const QStyleOptionSlider o = option();
    return bar()->style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, bar());
  }
};

AppTheme themeWith(quint32 outline, quint32 primary, quint32 window) {
  AppTheme theme;
  theme.outlineColor = outline;
  theme.primaryColor = primary;
  theme.colorScheme.surface = window;
  return theme;
}

// How many pixels of the bar's picture have that colour (antialiased edges aside).
int pixelsOf(const QImage& image, const QColor& colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).rgb() == colour.rgb()) ++count;
  return count;
}

TEST(ScrollBarStyle, TheHandleIsSlimInTheThemesColoursWithNoArrowsAndTheScreenBehind) {
  const AppTheme first = themeWith(0xFF8E24AA, 0xFF00897B, 0xFFFFF3E0);
  ScrolledPage page(first);
  ASSERT_TRUE(qobject_cast<ScrollBarStyle*>(QApplication::style())) << "a root's theme installs the style";
  ASSERT_TRUE(page.bar()->isVisible());
  const QStyleOptionSlider o = page.option();
  QStyle* style = page.bar()->style();
  EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarAddLine, page.bar()).isEmpty());
  EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSubLine, page.bar()).isEmpty());
  EXPECT_EQ(page.handle().top(), 0) << "the handle starts at the very top: no arrow above it";

  const QImage picture = page.bar()->grab().toImage();
  const QColor outline = QColor::fromRgba(first.outlineColor);
  const int handlePixels = pixelsOf(picture, outline);
  EXPECT_GT(handlePixels, 0) << "the handle in the theme's outline colour";
  EXPECT_LE(handlePixels, 6 * page.handle().height()) << "and no wider than 6 px";
  // Below the handle the track shows the screen behind it, not a groove of its own.
  const QImage screen = page.window->grab().toImage();
  const QPoint trackEnd = page.bar()->mapTo(page.window.get(), QPoint(page.bar()->width() / 2, page.bar()->height() - 2));
  EXPECT_EQ(screen.pixelColor(trackEnd).rgb(), page.window->palette().color(QPalette::Window).rgb());

  // Another theme: the handle follows it.
  const AppTheme second = themeWith(0xFF1B5E20, 0xFF00897B, 0xFFFFF3E0);
  ThemeScope::set(page.window.get(), second);
  page.bar()->update();
  const QImage repainted = page.bar()->grab().toImage();
  EXPECT_EQ(pixelsOf(repainted, outline), 0);
  EXPECT_GT(pixelsOf(repainted, QColor::fromRgba(second.outlineColor)), 0);
}

TEST(ScrollBarStyle, PressesOnTheTrackPageAndADragOfTheHandleScrolls) {
  ScrolledPage page(themeWith(0xFFBDBDBD, 0xFF00897B, 0xFFFFFFFF));
  QScrollBar* bar = page.bar();
  ASSERT_EQ(bar->value(), 0);
  // Below the handle, at the very end where an arrow used to be: a page down.
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 2));
  EXPECT_EQ(bar->value(), bar->pageStep());
  // The handle dragged down by a quarter of the bar scrolls by about a quarter of the range.
  const QRect handle = page.handle();
  const int before = bar->value();
  QTest::mousePress(bar, Qt::LeftButton, {}, handle.center());
  QMouseEvent move(QEvent::MouseMove, QPointF(handle.center() + QPoint(0, bar->height() / 4)),
                   bar->mapToGlobal(QPointF(handle.center() + QPoint(0, bar->height() / 4))), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &move);
  QTest::mouseRelease(bar, Qt::LeftButton, {}, handle.center() + QPoint(0, bar->height() / 4));
  const int total = bar->maximum() - bar->minimum() + bar->pageStep();
  EXPECT_NEAR(bar->value() - before, total / 4, total / 20);
}

}  // namespace
