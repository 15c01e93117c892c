/*
 * Works out layout sizes from the device brand and model, the front-end mode and a screen size
 * kept in one process-wide cache. Rules that take a widget first have the width and height filled
 * in; rules without one read what is already cached, and see 0 when nothing is. The menu and
 * special-request widths subtract the order column and fixed margins from the screen width, then
 * divide by a number of columns. The hand-held font and padding rules ignore the screen and choose
 * by device model.
 */
#include "ui/runtime/responsive_utils.h"

#include <QWidget>
#include <cmath>

#include "ui/runtime/screen_util.h"
#include "utils/flavor_utils.h"
#include "local_storage/local_storage.h"

namespace {
// An empty optional means not worked out yet, which keeps a computed 0 or false distinct from no
// value.
struct Cache {
  std::optional<double> height, width;
  std::optional<double> orderColumn, orderDetail, menuArea, menuWidth, menuItemWidth;
  std::optional<double> specialRequestArea, specialRequestWidth;
  std::optional<int> columns;
  std::optional<bool> alertButtonHandpos;
};
Cache& _cache() {
  static Cache cache;
  return cache;
}

QString _brand() { return LocalStorage::deviceBrand(); }
QString _model() { return LocalStorage::deviceModel(); }
bool _isHandposMode() { return LocalStorage::posMode() == "handpos"; }

// With a null or not yet visible context the size comes from ScreenUtil and is kept all the same,
// so the first call decides for the run.
void _takeScreenSize(QWidget* context) {
  Cache& c = _cache();
  if (c.height && c.width) return;
  const QSizeF size = ResponsiveUtils::screenOf(context);
  if (!c.height) c.height = size.height();
  if (!c.width) c.width = size.width();
}

double _w() { return _cache().width.value_or(0); }
double _h() { return _cache().height.value_or(0); }
bool _is1024x768() { return _w() == 1024 && _h() == 768; }

double _menuArea(QWidget* context) {
  Cache& c = _cache();
  if (!c.menuArea) {
    // Fetched first because this call also takes the screen size, which _w() and the column count
    // below rely on.
    const double orderColumn = ResponsiveUtils::getTakingOrderLeftWidthByScreenSize(context);
    // The last term takes 8 for each boundary between columns. A 1920 wide sunmi with 5 columns
    // and an order column of 560 gives 1920 - 16 - 560 - 72 - 12 - 32 = 1228.
    c.menuArea = _w() - 16 - orderColumn - 72 - 12 - 8.0 * (ResponsiveUtils::getResponsiveDivider() - 1);
  }
  return *c.menuArea;
}

enum class Model { other, pax, p5, p5l };
// The matches are exact and case-sensitive, and p5 or p5l counts only under the wiseasy brand; any
// other pairing is Model::other.
Model _handposModel() {
  const QString brand = _brand();
  if (brand == "pax") return Model::pax;
  if (brand == "wiseasy") {
    const QString model = _model();
    if (model == "p5") return Model::p5;
    if (model == "p5l") return Model::p5l;
  }
  return Model::other;
}

// Arguments run other, pax, p5, p5l. T is deduced from all four, so they must share one type:
// mixing 13 and 13.5 in a call would not compile.
template <class T>
T _byModel(T other, T pax, T p5, T p5l) {
  switch (_handposModel()) {
    case Model::pax: return pax;
    case Model::p5: return p5;
    case Model::p5l: return p5l;
    case Model::other: break;
  }
  return other;
}
}  // namespace

QSizeF ResponsiveUtils::screenOf(QWidget* context) {
  // Only a window on screen tells the size: a page made before it is placed is a window of its
  // own with Qt's default size (640 × 480), which fixed the whole run's layout at one column.
  // Otherwise the front end's root, measured before its first page is made, tells it.
  if (context) {
    if (QWidget* window = context->window(); window && window->isVisible() && !window->size().isEmpty()) return window->size();
  }
  return ScreenUtil::screenSize();
}

QSizeF ResponsiveUtils::screenSize() {
  const Cache& c = _cache();
  // Both sides must be known; otherwise the default QSizeF is returned, for which isEmpty() is
  // true.
  return (c.width && c.height) ? QSizeF(*c.width, *c.height) : QSizeF();
}

void ResponsiveUtils::resetForTesting(std::optional<QSizeF> screen) {
  // Replacing the whole struct also drops the column count and the alert button's front end, not
  // just the widths. With a size given, later rules find both sides filled and measure no widget.
  _cache() = Cache{};
  if (screen) {
    _cache().width = screen->width();
    _cache().height = screen->height();
  }
}

bool ResponsiveUtils::_doResponsive() {
  const QString brand = _brand();
  // A sunmi d3 pro is left out, so it gets the same fixed widths as an unlisted brand.
  return (brand == "sunmi" && _model() != "d3 pro") || brand == "amazon" || brand == "wiseasy";
}

double ResponsiveUtils::getTakingOrderLeftWidthByScreenSize(QWidget* context) {
  _takeScreenSize(context);
  Cache& c = _cache();
  // This branch overwrites the cached column on each call, while the branch below keeps the first
  // value it computed.
  if (!_doResponsive()) {
    c.orderColumn = 340;
    return 340;
  }
  // A 1280 wide screen gives 1264 * 0.35 = 442.4; from a width of 1616 upward the cap of 560
  // applies.
  if (!c.orderColumn) c.orderColumn = std::min((_w() - 16) * 0.35, 560.0);
  return *c.orderColumn;
}

double ResponsiveUtils::getOrderDetailWidthByScreenSize(QWidget* context) {
  _takeScreenSize(context);
  Cache& c = _cache();
  if (!c.orderDetail) c.orderDetail = getTakingOrderLeftWidthByScreenSize(context) - 24;
  return *c.orderDetail;
}

// Takes no widget, so the result depends on a width cached earlier by another rule. The brand is
// tested before the screen, so a sunmi at 1024x768 has 5 columns, not 6.
int ResponsiveUtils::getResponsiveDivider() {
  Cache& c = _cache();
  if (c.columns) return *c.columns;
  const QString brand = _brand();
  int columns;
  if (brand == "sunmi" && _model() != "d3 pro") columns = 5;
  else if (brand == "amazon" || brand == "wiseasy") columns = 6;
  else if (_is1024x768()) columns = 6;
  else {
    // Screens narrower than 681 would give no column at all; keep one.
    columns = std::max(1, int(std::floor((_w() - 16 - 340 - 72 - 12 - 116.5) / 124.5)));
    if (!c.width) return columns;  // not known yet: do not fix it for the run
  }
  c.columns = columns;
  return columns;
}

double ResponsiveUtils::getMenuWidthByScreenSize(QWidget* context) {
  _takeScreenSize(context);
  Cache& c = _cache();
  if (_doResponsive()) {
    const double area = _menuArea(context);
    // Continuing the 1920 wide sunmi example, 1228 / 5 = 245.6.
    if (!c.menuWidth) c.menuWidth = area / getResponsiveDivider();
    return *c.menuWidth;
  }
  if (!_is1024x768()) {
    c.menuWidth = 116.5;
    return 116.5;
  }
  const double area = _menuArea(context);
  // The 6 equals the column count that getResponsiveDivider() gives this screen: the area is 1024
  // - 16 - 340 - 72 - 12 - 40 = 544, so the width is about 90.7.
  if (!c.menuWidth) c.menuWidth = area / 6;
  return *c.menuWidth;
}

double ResponsiveUtils::getMenuItemWidthByScreenSize(QWidget* context) {
  _takeScreenSize(context);
  Cache& c = _cache();
  if (_doResponsive()) {
    const double area = _menuArea(context);
    if (!c.menuItemWidth) c.menuItemWidth = area / getResponsiveDivider();
    return *c.menuItemWidth;
  }
  if (!_is1024x768()) {
    c.menuItemWidth = 116.5;
    return 116.5;
  }
  const double area = _menuArea(context);
  // The same area of 544 is split in 5 here, giving 108.8.
  if (!c.menuItemWidth) c.menuItemWidth = area / 5;
  return *c.menuItemWidth;
}

double ResponsiveUtils::getSpecialRequestWidthByScreenSize(QWidget* context) {
  _takeScreenSize(context);
  Cache& c = _cache();
  const auto area = [&] {
    if (!c.specialRequestArea) {
      const double orderColumn = getTakingOrderLeftWidthByScreenSize(context);
      // The same sum as _menuArea() less a further 60, cached apart from it: 1168 instead of 1228
      // in the 1920 wide sunmi case, so 233.6 per column.
      c.specialRequestArea = _w() - 16 - orderColumn - 72 - 12 - 8.0 * (getResponsiveDivider() - 1) - 60;
    }
    return *c.specialRequestArea;
  };
  if (_doResponsive()) {
    const double a = area();
    if (!c.specialRequestWidth) c.specialRequestWidth = a / getResponsiveDivider();
    return *c.specialRequestWidth;
  }
  if (!_is1024x768()) {
    c.specialRequestWidth = 116.5;
    return 116.5;
  }
  const double a = area();
  if (!c.specialRequestWidth) c.specialRequestWidth = a / 5;
  return *c.specialRequestWidth;
}

// Gives 160 as long as no screen size has been cached.
double ResponsiveUtils::getPaymentButtonWidth() { return _is1024x768() ? 110 : 160; }

double ResponsiveUtils::getFactorByScreenSize(QWidget* context) {
  _takeScreenSize(context);
  // Both limits must hold: a responsive device at 1280x800 gets 1.3, but one at 1280x1024 gets 1.
  return (_doResponsive() && _w() <= 1280 && _h() <= 820) ? 1.3 : 1;
}

double ResponsiveUtils::getMainPageTextFactorByScreenSize(QWidget* context) {
  _takeScreenSize(context);
  return _doResponsive() ? 0.9 : 1;
}

double ResponsiveUtils::getOrdersOverviewPageHeaderFactorByScreenSize() {
  double factor = _doResponsive() ? 0.9 : 1;
  // The two reductions multiply, so a responsive device at 1024x768 ends at 0.72.
  if (_is1024x768()) factor *= 0.8;
  return factor;
}

QSize ResponsiveUtils::getStatusAlertButtonSize() {
  // The front end is taken once for the run; the size follows the design scale (a hand-held on
  // a smaller phone has a smaller button).
  Cache& c = _cache();
  if (!c.alertButtonHandpos) c.alertButtonHandpos = _isHandposMode();
  const bool handpos = *c.alertButtonHandpos;
  // Both sides go through spi(), so the height follows the text scale rather than the height scale
  // and the button keeps its proportions. At a text scale of 0.5 the sizes are 150x70 and 100x50.
  return QSize(spi(handpos ? 300 : 200), spi(handpos ? 140 : 100));
}

// The mode comes from FlavorUtils here, not from LocalStorage as in _isHandposMode(). The 110 is
// used unscaled, while 280 is in design units and follows the screen height.
double ResponsiveUtils::getLoginPageGapByFlavor() { return FlavorUtils::getMode() == "handpos" ? 110 : h(280); }

ResponsiveUtils::Padding ResponsiveUtils::getLoginPagePaddingByFlavor() {
  if (FlavorUtils::getMode() == "handpos") return Padding{8, 0, 8, 0};
  return Padding{};
}

std::optional<double> ResponsiveUtils::getCombinePartyPopupTittleFontSize() {
  if (_isHandposMode()) return 13;
  // No value leaves the font size to the caller.
  return std::nullopt;
}

// A wiseasy p5 gets 14 and a p5l 18; a wiseasy of another model falls back to the first value, 16.
double ResponsiveUtils::getHandposOrdersBalanceFontSize() { return _byModel(16, 16, 14, 18); }
double ResponsiveUtils::getHandposOrdersSubTextFontSize() { return _byModel(11, 11, 12, 13); }
double ResponsiveUtils::getHandposOrdersAdjustHeight() { return _byModel(30, 30, 35, 0); }
double ResponsiveUtils::getHandposMenuItemNameFontSize() { return _byModel(12, 12, 11, 15); }
double ResponsiveUtils::getHandposMenuCategoryFontSize() { return _byModel(14, 14, 13, 14); }
double ResponsiveUtils::getHandposMenuCategoryHeight() { return 42; }
double ResponsiveUtils::getHandposTakingOrderPageModalPadding() { return _byModel(16, 12, 16, 16); }
QFont::Weight ResponsiveUtils::getHandposOrderDetailCardSubItemFontWeight() {
  return _byModel(QFont::Bold, QFont::Medium, QFont::Bold, QFont::Bold);
}
double ResponsiveUtils::getHandposOrderDetailQuantityFontSize() { return _byModel(15, 13, 15, 15); }
double ResponsiveUtils::getHandposOrderDetailQuantitySize() { return _byModel(32, 28, 32, 32); }
