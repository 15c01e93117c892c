/*
 * Pins the sizes that ResponsiveUtils picks from the screen size and the stored device brand and
 * model. The first view measured fixes the screen and the column count for the run, so a test that
 * wants another size or device calls resetForTesting() in between. orderColumn() shows the window
 * and makes that first measurement, on which later calls without a view, such as
 * getResponsiveDivider(), rely. The handheld figures follow the stored brand and model without a
 * reset.
 */
#include "ui/runtime/responsive_utils.h"

#include <QWidget>
#include <gtest/gtest.h>

#include "local_storage/local_storage.h"
#include "ui/runtime/screen_util.h"
#include "utils/temp_store_test_base.h"

namespace {

class ResponsiveUtilsTest : public TempStoreTestBase {
 protected:
  void SetUp() override {
    TempStoreTestBase::SetUp();
    SpUtil::getInstance();
    // The kept answers are static and would otherwise carry over from the test before.
    ResponsiveUtils::resetForTesting();
    // Design and screen are equal, so the scale is 1 unless a test calls init() again.
    ScreenUtil::init({1920, 1080}, {1920, 1080});
  }
  // A window of that size on screen as the view context.
  double orderColumn(int width, int height) {
    window.resize(width, height);
    window.show();
    return ResponsiveUtils::getTakingOrderLeftWidthByScreenSize(&window);
  }
  // Leaving out the model stores an empty one, which clears the model set by an earlier call.
  void device(const QString& brand, const QString& model = {}) {
    EXPECT_TRUE(LocalStorage::setDeviceBrand(brand));
    EXPECT_TRUE(SpUtil::putString("deviceModel", model));
  }
  QWidget window;
};

TEST_F(ResponsiveUtilsTest, PlainTerminalAt1024x768) {
  EXPECT_EQ(orderColumn(1024, 768), 340);
  EXPECT_EQ(ResponsiveUtils::getResponsiveDivider(), 6);
  EXPECT_DOUBLE_EQ(ResponsiveUtils::getMenuWidthByScreenSize(&window), 544.0 / 6);
  EXPECT_DOUBLE_EQ(ResponsiveUtils::getMenuItemWidthByScreenSize(&window), 108.8);
  EXPECT_DOUBLE_EQ(ResponsiveUtils::getSpecialRequestWidthByScreenSize(&window), 96.8);
  EXPECT_EQ(ResponsiveUtils::getOrderDetailWidthByScreenSize(&window), 316);
  EXPECT_EQ(ResponsiveUtils::getPaymentButtonWidth(), 110);
  EXPECT_DOUBLE_EQ(ResponsiveUtils::getOrdersOverviewPageHeaderFactorByScreenSize(), 0.8);
}

// A page made before it is placed is a window of its own with Qt's default size; the front end's
// root, measured before its first page, tells the size instead (it took 640 x 480 and so one
// column for the whole run).
TEST_F(ResponsiveUtilsTest, APageNotYetPlacedIsNotTakenForTheScreen) {
  // The scale is a half here, yet the order column is 340 as in the test above at scale 1: the
  // answer is in screen pixels, not design units.
  ScreenUtil::init({2048, 1536}, {1024, 768});
  QWidget page;
  ASSERT_FALSE(page.isVisible());
  EXPECT_EQ(ResponsiveUtils::getTakingOrderLeftWidthByScreenSize(&page), 340);
  EXPECT_EQ(ResponsiveUtils::screenSize(), QSizeF(1024, 768));
  EXPECT_EQ(ResponsiveUtils::getResponsiveDivider(), 6);
}

TEST_F(ResponsiveUtilsTest, ColumnCountOfPlainScreens) {
  struct Case {
    int width, height, columns;
  };
  for (const Case c : {Case{1920, 1080, 10}, Case{1366, 768, 6}, Case{1280, 800, 5}, Case{1024, 600, 3},
                       Case{600, 400, 1}}) {
    // Without this the first case's 10 columns would be kept for the other four.
    ResponsiveUtils::resetForTesting();
    orderColumn(c.width, c.height);
    EXPECT_EQ(ResponsiveUtils::getResponsiveDivider(), c.columns) << c.width << "x" << c.height;
    // Width alone does not choose these: 1024 x 600 gets 116.5 and 160 like the other sizes here,
    // while 1024 x 768 gets 544 / 6 and 110 in the first test.
    EXPECT_EQ(ResponsiveUtils::getMenuWidthByScreenSize(&window), 116.5);
    EXPECT_EQ(ResponsiveUtils::getPaymentButtonWidth(), 160);
  }
}

TEST_F(ResponsiveUtilsTest, ResponsiveTabletFollowsTheScreenWidth) {
  // Stored before the first measurement, because answers once given are kept.
  device("sunmi", "t2");
  EXPECT_EQ(orderColumn(1920, 1080), 560);
  EXPECT_EQ(ResponsiveUtils::getResponsiveDivider(), 5);
  EXPECT_DOUBLE_EQ(ResponsiveUtils::getMenuWidthByScreenSize(&window), 245.6);

  ResponsiveUtils::resetForTesting();
  EXPECT_NEAR(orderColumn(1000, 700), 344.4, 1e-9);
  ResponsiveUtils::resetForTesting();
  // The brand stays the same, so the model decides: at 1000 x 700 a t2 gets 344.4 and this one the
  // plain 340.
  device("sunmi", "d3 pro");
  EXPECT_EQ(orderColumn(1000, 700), 340) << "a d3 pro is a plain terminal";
}

TEST_F(ResponsiveUtilsTest, FactorsOfResponsiveDevices) {
  device("wiseasy");
  window.resize(1280, 800);
  window.show();
  EXPECT_EQ(ResponsiveUtils::getFactorByScreenSize(&window), 1.3);
  ResponsiveUtils::resetForTesting();
  // Same width and 21 px more height: the factor drops from 1.3 to 1, so height decides here, with
  // the limit somewhere between 800 and 821.
  window.resize(1280, 821);
  EXPECT_EQ(ResponsiveUtils::getFactorByScreenSize(&window), 1);
  EXPECT_EQ(ResponsiveUtils::getMainPageTextFactorByScreenSize(&window), 0.9);
  // The size is handed in directly, since the header factor takes no view to measure. A plain
  // terminal of this size gets 0.8 in the first test.
  ResponsiveUtils::resetForTesting(QSizeF(1024, 768));
  EXPECT_NEAR(ResponsiveUtils::getOrdersOverviewPageHeaderFactorByScreenSize(), 0.72, 1e-12);
}

TEST_F(ResponsiveUtilsTest, FirstAnswersStayForTheRun) {
  orderColumn(1920, 1080);
  EXPECT_EQ(ResponsiveUtils::getResponsiveDivider(), 10);
  device("amazon");
  EXPECT_EQ(ResponsiveUtils::getResponsiveDivider(), 10);
  window.resize(800, 600);
  ResponsiveUtils::getFactorByScreenSize(&window);
  EXPECT_EQ(ResponsiveUtils::screenSize(), QSizeF(1920, 1080)) << "the first view fixes the screen";

  // The alert's OK button: the hand-held's size is taken for the run, and it follows the scale.
  EXPECT_TRUE(LocalStorage::setPosMode("handpos"));
  EXPECT_EQ(ResponsiveUtils::getStatusAlertButtonSize(), QSize(300, 140));
  EXPECT_TRUE(LocalStorage::setPosMode("pos"));
  EXPECT_EQ(ResponsiveUtils::getStatusAlertButtonSize(), QSize(300, 140));
  ScreenUtil::init({720, 1280}, {720, 1280});
  EXPECT_EQ(ResponsiveUtils::getStatusAlertButtonSize(), QSize(300, 140)) << "the hand-held at its design size";
  // What is kept is the size before scaling, and the scale is applied on each call: 360 / 720 is a
  // half, so 300 x 140 becomes 150 x 70.
  ScreenUtil::init({720, 1280}, {360, 640});
  EXPECT_EQ(ResponsiveUtils::getStatusAlertButtonSize(), QSize(150, 70)) << "a phone of half the size";
  // Having no size for this device is an empty optional and not 0, so a caller has to handle both
  // outcomes.
  EXPECT_EQ(ResponsiveUtils::getCombinePartyPopupTittleFontSize(), std::nullopt);
}

TEST_F(ResponsiveUtilsTest, HandheldModels) {
  struct Case {
    QString brand, model;
    double balance, adjust, itemName, padding, quantity;
    QFont::Weight weight;
  };
  // The whole model name counts: p5 gets an adjust height of 35 and p5l gets 0, so matching on the
  // start of the name would mix up the last two rows.
  const Case cases[] = {
      {"", "", 16, 30, 12, 16, 32, QFont::Bold},
      {"pax", "", 16, 30, 12, 12, 28, QFont::Medium},
      {"wiseasy", "p5", 14, 35, 11, 16, 32, QFont::Bold},
      {"wiseasy", "p5l", 18, 0, 15, 16, 32, QFont::Bold},
  };
  // Taken by reference, because the trace below works out the case number from the address of c
  // within the array.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - std::data(cases)));
    device(c.brand, c.model);
    EXPECT_EQ(ResponsiveUtils::getHandposOrdersBalanceFontSize(), c.balance) << c.brand.toStdString();
    EXPECT_EQ(ResponsiveUtils::getHandposOrdersAdjustHeight(), c.adjust);
    EXPECT_EQ(ResponsiveUtils::getHandposMenuItemNameFontSize(), c.itemName);
    EXPECT_EQ(ResponsiveUtils::getHandposTakingOrderPageModalPadding(), c.padding);
    EXPECT_EQ(ResponsiveUtils::getHandposOrderDetailQuantitySize(), c.quantity);
    EXPECT_EQ(ResponsiveUtils::getHandposOrderDetailCardSubItemFontWeight(), c.weight);
    EXPECT_EQ(ResponsiveUtils::getHandposMenuCategoryHeight(), 42);
  }
  EXPECT_EQ(ResponsiveUtils::getLoginPagePaddingByFlavor(), ResponsiveUtils::Padding{});
  EXPECT_DOUBLE_EQ(ResponsiveUtils::getLoginPageGapByFlavor(), h(280));
}

}  // namespace
