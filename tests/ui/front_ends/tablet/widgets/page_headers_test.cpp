// The tablet's two plain title bars on the design canvas.
#include "ui/front_ends/tablet/widgets/header/page_headers.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "ui/shared_widgets/kit_test_support.h"

namespace {

using tablet::LandscapeModeSimpleHeader;
using tablet::SecondarySimpleHeader;

// Runs once with a title and once with a null one, so the size, the colour and the back box must
// hold without text too.
TEST(TabletPageHeaders, OnlyTheLeadingBoxGoesBackAndEachTapGoesBackOnce) {
  KitFrame f({2048, 1536});
  for (const QString& title : {QStringLiteral("Please select a table"), QString()}) {
    SCOPED_TRACE(title.toStdString());
    int backs = 0;
    auto* bar = f.place(new LandscapeModeSimpleHeader(title, [&] { ++backs; }), {0, 0}, {2048, 70});
    EXPECT_EQ(bar->sizeHint().height(), 70) << "not scaled";
    EXPECT_EQ(bar->title()->text(), title);
    EXPECT_EQ(bar->back()->width(), 90);
    EXPECT_EQ(bar->title()->font().pixelSize(), 17);
    QTest::mouseClick(bar->back(), Qt::LeftButton, {}, bar->back()->rect().center());
    EXPECT_EQ(backs, 1);
    // The title and the far end of the bar take no tap.
    QTest::mouseClick(bar->title(), Qt::LeftButton, {}, bar->title()->rect().center());
    // The point is x 2038 of 2048 at half the height of 70, far beyond the 90 wide back box. The
    // counter is not reset, so it must still read 1.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 10, 35));
    EXPECT_EQ(backs, 1);
    const QImage shot = screenshot(bar, title.isEmpty() ? "tablet_simple_header_empty" : "tablet_simple_header");
    EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColor), 4), shot.width() * shot.height() / 2)
        << "a bar of the primary colour";
    // Looks at the leading 90 by 70 pixels alone, so that nothing drawn further along the bar can
    // count as the glyph.
    EXPECT_GT(pixelsNear(shot.copy(0, 0, 90, 70), Qt::white, 30), 20) << "the white back glyph";
    delete bar;
  }
}

TEST(TabletPageHeaders, TheCheckoutBarLeavesTheBodyTheRestOfTheScreenAboveNothing) {
  KitFrame f({2048, 1536});
  auto* page = f.place(new QWidget, {0, 0}, {2048, 1536});
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* bar = new SecondarySimpleHeader(QStringLiteral("Thank you"));
  column->addWidget(bar);
  auto* body = new QWidget;
  body->setFixedHeight(1536 - hi(170));
  column->addWidget(body);
  QCoreApplication::processEvents();
  // Settles the column's geometry now, so the positions read below are final.
  page->layout()->activate();
  EXPECT_EQ(bar->height(), 170);
  EXPECT_EQ(bar->sizeHint().height(), 170);
  EXPECT_EQ(bar->title()->text(), "Thank you");
  EXPECT_TRUE(bar->title()->font().bold());
  EXPECT_EQ(bar->rule()->height(), 2);
  // The rule is 2 high, so it has to start at 168 to end at 170.
  EXPECT_EQ(bar->rule()->mapTo(page, QPoint(0, 0)).y() + 2, 170) << "the rule at the foot of the bar";
  EXPECT_EQ(bar->rule()->width(), 2048);
  EXPECT_EQ(body->mapTo(page, QPoint(0, 0)).y(), 170) << "the body starts under the rule";
  // QRect::bottom() is the last row inside the rectangle, hence the added 1: the body runs from
  // 170 for 1366 rows and ends at 1536.
  EXPECT_EQ(body->geometry().bottom() + 1, 1536);
  const QImage shot = screenshot(bar, "tablet_secondary_header");
  EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColor), 30), 30) << "the title in the primary colour";
  // Asks for 150 of the bar's 170 rows' worth of white, which leaves 20 for the title's strokes
  // and the rule.
  EXPECT_GT(pixelsNear(shot, Qt::white, 2), shot.width() * 150) << "a white bar";
}

}  // namespace
