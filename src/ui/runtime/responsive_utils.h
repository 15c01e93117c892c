#pragma once

#include <QSize>
#include <QSizeF>
#include <QFont>
#include <optional>

class QWidget;

// Sizes that depend on the device and the screen. The screen size is taken
// once, from the first widget handed to any rule; derived widths are computed
// once and kept for the run.
class ResponsiveUtils {
 public:
  static bool _doResponsive();

  static double getTakingOrderLeftWidthByScreenSize(QWidget* context);
  static double getOrderDetailWidthByScreenSize(QWidget* context);
  static int getResponsiveDivider();
  static double getMenuWidthByScreenSize(QWidget* context);
  static double getMenuItemWidthByScreenSize(QWidget* context);
  static double getSpecialRequestWidthByScreenSize(QWidget* context);
  static double getPaymentButtonWidth();

  static double getFactorByScreenSize(QWidget* context);
  static double getMainPageTextFactorByScreenSize(QWidget* context);
  static double getOrdersOverviewPageHeaderFactorByScreenSize();
  static QSize getStatusAlertButtonSize();
  static double getLoginPageGapByFlavor();
  struct Padding {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Padding&) const = default;
  };
  static Padding getLoginPagePaddingByFlavor();
  static std::optional<double> getCombinePartyPopupTittleFontSize();

  static double getHandposOrdersBalanceFontSize();
  static double getHandposOrdersSubTextFontSize();
  static double getHandposOrdersAdjustHeight();
  static double getHandposMenuItemNameFontSize();
  static double getHandposMenuCategoryFontSize();
  static double getHandposMenuCategoryHeight();
  static double getHandposTakingOrderPageModalPadding();
  static QFont::Weight getHandposOrderDetailCardSubItemFontWeight();
  static double getHandposOrderDetailQuantityFontSize();
  static double getHandposOrderDetailQuantitySize();

  // The stored screen size (empty until a rule has seen a widget).
  static QSizeF screenSize();
  // Tests: forgets every cached value; with a size, also takes that as the screen.
  static void resetForTesting(std::optional<QSizeF> screen = std::nullopt);
  // The screen a widget is on, as the rules read it (logical pixels).
  static QSizeF screenOf(QWidget* context);
};
