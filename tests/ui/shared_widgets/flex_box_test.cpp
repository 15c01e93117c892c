/*
 * Checks the arithmetic of a flexible row and of a paged number picker, first on plain values and
 * then on the widgets built on them. FlexSize turns a size text into a length, FlexLayout uses
 * such lengths to shrink, wrap and place items, and FlexBox applies the outcome to real children.
 * NumberPickerPages divides a range into pages, which NumberPicker shows and slides between.
 * ScreenUtil's scale is shared by the whole process, so tests that change it set it back to 1:1 at
 * their end.
 */
#include "ui/shared_widgets/flex_box.h"

#include "ui/runtime/icons.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "ui/shared_widgets/number_picker.h"

namespace {

using Item = FlexLayout::Item;

// A percentage is taken of the length passed in: 8% is 40 of 500 and 24 of 300. The .sp unit
// doubles on both axes here, while .w doubles as a width but stays 200 as a height. Text that is
// no number gives 0.
TEST(FlexSize, ReadsPercentSpWAndPlainUnits) {
  ScreenUtil::init({1000, 1000}, {2000, 500});  // width ×2, height ×0.5, text by width ×2
  const struct {
    const char* text;
    double width, height;
  } rows[] = {{"8%", 40, 24}, {"25%", 125, 75}, {"30.sp", 60, 60}, {"200.w", 400, 200},
              {"12px", 12, 12}, {"12", 12, 12}, {"0", 0, 0}, {"abc", 0, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_DOUBLE_EQ(FlexSize::width(QString(row.text), 500), row.width);
    EXPECT_DOUBLE_EQ(*FlexSize::height(QString(row.text), 300), row.height);
  }
  // A missing width counts as 0, but a missing height stays missing, so a caller can tell it from
  // a height of 0.
  EXPECT_EQ(FlexSize::width(std::nullopt, 500), 0);
  EXPECT_FALSE(FlexSize::height(std::nullopt, 300).has_value());
  ScreenUtil::init({1000, 1000}, {1000, 1000});
}

// Three items of 200 need 600 in a line of 500, so each shrinks to 200 * 500 / 600, about 166.67.
// Two gaps of 10 then cost every item another 20 / 3, leaving 160. That share falls on items that
// do not shrink too: 300 becomes 295 beside one gap. When wrapping, neither reduction applies. A
// width of 0 or none takes the content's width.
TEST(FlexLayout, ShrinksFlexibleItemsToFitTheLine) {
  ScreenUtil::init({1000, 1000}, {1000, 1000});
  const struct {
    const char* name;
    QList<Item> items;
    double spacing;
    bool wrap;
    QList<double> widths;
  } rows[] = {
      {"three 40% shrinking", {{"40%", {}, true}, {"40%", {}, true}, {"40%", {}, true}}, 0, false,
       {500 * 0.4 * 500 / 600, 500 * 0.4 * 500 / 600, 500 * 0.4 * 500 / 600}},
      {"with spacing 10", {{"40%", {}, true}, {"40%", {}, true}, {"40%", {}, true}}, 10, false,
       {200 * 500.0 / 600 - 20.0 / 3, 200 * 500.0 / 600 - 20.0 / 3, 200 * 500.0 / 600 - 20.0 / 3}},
      {"fixed items keep their width", {{"300", {}, false}, {"40%", {}, true}}, 10, false, {295, 200 * 200.0 / 200 - 5}},
      {"fits: nothing shrinks", {{"100", {}, true}, {"100", {}, false}}, 0, false, {100, 100}},
      {"wrapping: no shrink, no share", {{"40%", {}, true}, {"40%", {}, true}, {"40%", {}, true}}, 10, true, {200, 200, 200}},
      {"free widths take the content", {{"0", {}, true, {77, 20}}, {std::nullopt, {}, false, {33, 20}}}, 0, false, {77, 33}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FlexLayout layout{row.wrap, row.spacing};
    const auto sizes = layout.sizes(row.items, {500, 100});
    // Must stop the test on a mismatch, because the loop below indexes both lists.
    ASSERT_EQ(sizes.size(), row.widths.size());
    for (int i = 0; i < sizes.size(); ++i) EXPECT_NEAR(sizes[i].width(), row.widths[i], 1e-9) << i;
  }
  FlexLayout spaced{false, 10};
  const QList<Item> three{{"40%", {}, true}, {"40%", {}, true}, {"40%", {}, true}};
  const auto rects = spaced.arrange(three, {500, 100});
  EXPECT_NEAR(rects.last().right(), 500, 1e-9) << "the line with its two gaps is exactly 500 wide";
}

// The two factors differ, 1.5 across and 0.5 down, so a height of 200 shows that neither was
// applied to it.
TEST(FlexLayout, WidthTextWIsScaledButHeightTextWIsNot) {
  ScreenUtil::init({1000, 1000}, {1500, 500});
  FlexLayout layout;
  const auto sizes = layout.sizes({{"200.w", "200.w", false}}, {1000, 1000});
  EXPECT_DOUBLE_EQ(sizes[0].width(), 300);
  EXPECT_DOUBLE_EQ(sizes[0].height(), 200);
  ScreenUtil::init({1000, 1000}, {1000, 1000});
}

TEST(FlexLayout, WrapsIntoLinesAndPlacesByJustify) {
  ScreenUtil::init({1000, 1000}, {1000, 1000});
  const QList<Item> four{{"40%", "10", true}, {"40%", "10", true}, {"40%", "10", true}, {"40%", "10", true}};
  FlexLayout wrap{true, 0};
  // Each item is 200 wide, so two fill 400 and a third would need 600. The second line starts at y
  // 10, the height of the first.
  const auto rects = wrap.arrange(four, {500, 0});
  EXPECT_EQ(rects[0].topLeft(), QPointF(0, 0));
  EXPECT_EQ(rects[1].topLeft(), QPointF(200, 0));
  EXPECT_EQ(rects[2].topLeft(), QPointF(0, 10)) << "the third does not fit and starts a line";
  // Two items of 100 leave 300 free. spaceAround gives each item 150, half on either side, hence
  // 75 and 75 + 100 + 150 = 325. spaceEvenly makes three gaps of 100.
  const struct {
    JustifyContent justify;
    double x0, x1;
  } rows[] = {{JustifyContent::start, 0, 100},        {JustifyContent::end, 300, 400},
              {JustifyContent::center, 150, 250},     {JustifyContent::spaceBetween, 0, 400},
              {JustifyContent::spaceAround, 75, 325}, {JustifyContent::spaceEvenly, 100, 300}};
  for (const auto& row : rows) {
    SCOPED_TRACE(toString(row.justify).toStdString());
    FlexLayout line{false, 0, row.justify};
    const auto r = line.arrange({{"100", "10", false}, {"100", "20", false}}, {500, 50});
    EXPECT_DOUBLE_EQ(r[0].x(), row.x0);
    EXPECT_DOUBLE_EQ(r[1].x(), row.x1);
  }
  FlexLayout centred{false, 0, JustifyContent::start, AlignItems::center};
  // Centring is within the line's tallest item, not the box: (20 - 10) / 2 is 5, whereas the box
  // height of 50 would give 20.
  EXPECT_DOUBLE_EQ(centred.arrange({{"100", "10", false}, {"100", "20", false}}, {500, 50})[0].y(), 5);
  EXPECT_EQ(toString(AlignItems::end), "AlignItems.end");
}

TEST(FlexBox, HoldsItsItemsToTheirWidths) {
  KitFrame f;
  QList<FlexBoxItem*> items;
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(QString("Column %1").arg(i));
    label->setAttribute(Qt::WA_StyledBackground);
    label->setStyleSheet(QString("background: %1; color: white;").arg(KitStyle::css(kitTheme().primaryColor)));
    items << new FlexBoxItem({.width = "40%", .height = "40", .shrink = true, .child = label});
  }
  auto* box = f.place(new FlexBox(items, {.spacing = 10}, f.parent()), {20, 20}, {500, 60});
  EXPECT_NEAR(items[0]->width(), 160, 1);
  // QRect::right() is the last pixel inside, so an item ending at 500 reports 499. The tolerance
  // of 1 leaves room for rounding to whole pixels.
  EXPECT_NEAR(items[2]->geometry().right(), 499, 1);
  EXPECT_EQ(items[1]->height(), 40);
  screenshot(box, "flex_box");
}

// The range 2 to 99 holds 98 numbers: six full pages of 16 and a seventh that starts at 2 + 96 =
// 98. A negative minimum is raised to 0, so -2 to 3 gives six numbers.
TEST(NumberPickerPages, SixteenToAPage) {
  const struct {
    int min, max, pages;
    QList<int> first, last;
  } rows[] = {
      {1, 24, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, {17, 18, 19, 20, 21, 22, 23, 24}},
      {2, 99, 7, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, {98, 99}},
      {-2, 3, 1, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.max);
    const NumberPickerPages pages{row.min, row.max};
    EXPECT_EQ(pages.pageCount(), row.pages);
    EXPECT_EQ(pages.page(0), row.first);
    EXPECT_EQ(pages.page(row.pages - 1), row.last);
    // A step past either end stays on the page it started from.
    EXPECT_EQ(pages.step(0, -1), 0);
    EXPECT_EQ(pages.step(row.pages - 1, 1), row.pages - 1);
  }
}

TEST(NumberPicker, PagesAndClosesWithThePressedNumber) {
  KitFrame f({1600, 1000});
  std::optional<QVariant> result;
  auto* picker = new NumberPicker(i18n("numberGuest"), 1, 24, f.nav);
  keepResult(f.nav, f.nav->showDialog(picker), &result);
  QCoreApplication::processEvents();
  EXPECT_EQ(picker->width(), 480) << "30 % of the screen width";
  EXPECT_NE(picker->findChild<QWidget*>("NumberPicketButton_16"), nullptr);
  // 17 belongs to the second page, so its button exists before that page is shown.
  EXPECT_NE(picker->findChild<QWidget*>("NumberPicketButton_17"), nullptr);
  tap(picker, "NumberPickerPrev");
  EXPECT_EQ(picker->currentPage(), 0) << "the first page stays";
  tap(picker, "NumberPickerNext");
  EXPECT_EQ(picker->currentPage(), 1);
  tap(picker, "NumberPickerNext");
  EXPECT_EQ(picker->currentPage(), 1) << "the last page stays";
  // currentPage() changes at once while the page is still sliding in. The wait lets page 1 reach
  // the corner of its area, so that the picture and the tap on 20 meet it at rest.
  auto* page1 = byName(picker, "NumberPickerPage_1");
  auto* area = byName(picker, "NumberPickerPages");
  ASSERT_TRUE(waitFor([&] { return page1->mapTo(area, QPoint(0, 0)) == QPoint(0, 0); })) << "the slide ends on the page";
  const QImage shot = screenshot(&f.window, "number_picker");
  EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColorLight), 4), 5000);
  tap(picker, "NumberPicketButton_20");
  ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
  EXPECT_EQ(result->toInt(), 20);
}

}  // namespace
