/*
 * Builds the page that lists orders, with type buttons above the list, a status bar below it and a
 * search panel laid over the lower part. The controls do not touch the list: they hand their
 * choice to the shared AllOrderProvider, and the header and footer are built again from its state.
 * When the page opens, a queued task resets the provider, subscribes to order update events and
 * only then reveals the content. Each such event loads the orders again while the page is active
 * on its navigator. Tapping an order hides the search panel and opens the preview dialog.
 */
#include "ui/front_ends/landscape/pages/orders_overview_page/orders_overview_page.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTransform>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "constants/order_constants.h"
#include "extensions/date_time_extension.h"
#include "models/dto/orders_overview/orders_overview_dto.h"
#include "models/payment/payment_type_sort.h"
#include "models/store/data/data.h"
#include "providers/all_order_provider/all_order_provider.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/orders_overview_page/orders_overview_page_date_range_picker.h"
#include "ui/front_ends/landscape/pages/orders_overview_page/orders_overview_page_parts.h"
#include "ui/front_ends/landscape/pages/orders_overview_page/orders_overview_preview_actions.h"
#include "ui/shared_widgets/dialogs/custom_item_view.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/future_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/powered_by_brelm_pos.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

// Serves both as an order type in the header and as an order status in the footer, where it means
// no narrowing.
const QString kOverviewAll = QStringLiteral("all");

using overview_parts::_overviewGlyph;

// The outlined, left-aligned field of the search panel (the search text, the payment filter).
KitStyle::FrameStyle _overviewFieldFrame() {
  return {.fill = KitStyle::Ink::cardFill,
          .border = KitStyle::Ink::primary,
          .radius = ThemeScope::metrics().fieldRadius,
          .text = KitStyle::Ink::text,
          .rules = QStringLiteral("text-align: left; padding-left: 8px;")};
}

// True when the store's home screen has a tile of one of the given types. Tiles without a type id
// are passed over, and a missing store or an empty list of ids gives false.
bool _overviewHasHomeTile(const Data* store, std::initializer_list<qint64> typeIds) {
  if (!store) return false;
  for (const PosHomeSetting& tile : store->posHomeSetting)
    if (tile.typeId && std::find(typeIds.begin(), typeIds.end(), *tile.typeId) != typeIds.end()) return true;
  return false;
}

// The width a status button's word takes at its scale, with room for the pill's round ends.
int _overviewStatusPillWidth(const QFont& font, const QString& text, double scale) {
  // The font must have its size in pixels: pixelSize() is -1 for a font set in points, and the
  // result would then fall to the minimum of 1. Qt accepts no pixel size of 0 or less, hence that
  // minimum.
  QFont scaled = font;
  scaled.setPixelSize(std::max(1, int(font.pixelSize() * scale + 0.5)));
  const double side = wi(OrdersOverviewPageFooter::kStatusSide) * scale;
  // The word gets 0.6 of the side as room, and the side is the least width. With a side of 60, a
  // word 20 wide needs 56 and stays a circle of 60, while a word 50 wide gives a pill of 86.
  return int(std::ceil(std::max(side, QFontMetricsF(scaled).horizontalAdvance(text) + side * 0.6)));
}

// A status button of the footer: its word on a pill as tall as the status side (a circle for a
// short word), drawn at its scale (1, or 1.3 while chosen), the word at the body text's size.
class OverviewStatusButton : public QPushButton {
 public:
  // Starts drawn at one scale and grows or shrinks to the other. Equal scales mean no animation,
  // and the button is drawn at its final size at once.
  OverviewStatusButton(const QString& text, const QColor& color, double from, double to, QWidget* parent)
      : QPushButton(text, parent), _color(color), _scale(from) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Holds the scale the button ends at, whatever the animation shows at the moment.
    setProperty("targetScale", to);
    if (from != to) {
      // The button is the animation's parent and also the context of the connection, so a button
      // removed halfway takes both with it.
      auto* grow = new QVariantAnimation(this);
      grow->setDuration(OrdersOverviewPageFooter::kGrowMs);
      grow->setStartValue(from);
      grow->setEndValue(to);
      connect(grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _scale = v.toDouble();
        update();
      });
      // The animation deletes itself at its end; no pointer to it is kept.
      grow->start(QAbstractAnimation::DeleteWhenStopped);
    }
  }

 protected:
  // Draws the whole button without calling the base class, so the normal look of a push button
  // never appears.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = wi(OrdersOverviewPageFooter::kStatusSide) * _scale;
    // Uses the same width rule as the footer does when it sizes the button, so word and pill agree
    // at each step of the growth. The widget's own width is the upper limit.
    const double wide = std::min<double>(width(), _overviewStatusPillWidth(font(), text(), _scale));
    const QRectF pill(width() / 2.0 - wide / 2, height() / 2.0 - side / 2, wide, side);
    p.setPen(Qt::NoPen);
    p.setBrush(_color);
    // A radius of half the height turns the ends into half circles, and a pill as wide as it is
    // high into a full circle.
    p.drawRoundedRect(pill, side / 2, side / 2);
    QFont f = font();
    // The text grows with the pill, with the same rounding as in the width calculation.
    f.setPixelSize(std::max(1, int(font().pixelSize() * _scale + 0.5)));
    p.setFont(f);
    p.setPen(KitStyle::ink(KitStyle::Ink::onPrimary));
    p.drawText(pill, Qt::AlignCenter, text());
  }

 private:
  QColor _color;
  double _scale;
};

}  // namespace

QColor ordersOverviewStatusColor(const AppTheme& theme, const QString& status) {
  return KitStyle::orderStatusColor(theme, status, KitStyle::ink(theme, KitStyle::Ink::unknownStatus));
}

QColor ordersOverviewStatusColor(const QString& status) { return ordersOverviewStatusColor(ThemeScope::current(), status); }

// Names are compared exactly, upper and lower case included. No platform, an empty one and an
// unlisted one all get the last glyph.
char32_t ordersOverviewPlatformIcon(const std::optional<QString>& platform) {
  const QString p = platform.value_or(QString());
  if (p == u"BRELMPOS" || p == u"QR ORDER") return 0xF355;
  if (p == u"UBER_EATS") return 0xF399;
  if (p == u"POSTMATES" || p == u"UBER_POSTMATES") return 0xF39D;
  if (p == u"CATERING") return 0xF3E5;
  if (p == u"GRUBHUB") return 0xF39A;
  if (p == u"SEAMLESS") return 0xF39B;
  if (p == u"DOORDASH") return 0xF39E;
  if (p == u"FANTUAN") return 0xF3F1;
  if (p == u"HUNGRY_PANDA") return 0xF3F2;
  return 0xF3F3;
}

// --- header -------------------------------------------------------------------------------

QList<OrdersOverviewPageHeader::TypeButton> OrdersOverviewPageHeader::shownTypes(const Data* store,
                                                                                 const OrdersOverviewDTO& state) {
  QList<TypeButton> out;
  // A type is offered when orders of it are loaded or the store has a home tile for it; "all" is
  // offered without either. With no store and no orders, "all" is therefore the only button.
  const auto add = [&](const QString& value, const QString& key, std::initializer_list<qint64> tiles, bool loaded) {
    if (value == kOverviewAll || loaded || _overviewHasHomeTile(store, tiles)) out.append({value, key});
  };
  add("pickup", "pickup", {5}, state.hasOrderOfType("pickup"));
  add("delivery", "delivery", {2}, state.hasOrderOfType("delivery"));
  // The first text is the value sent to the filter, the second the translation key. They may
  // differ, as here, where "stay" is labelled by "dinein", so one cannot stand in for the other.
  add("stay", "dinein", {3, 6}, state.hasOrderOfType("stay"));
  add(kOverviewAll, "all", {}, true);
  add("to go", "togo", {7}, state.hasOrderOfType("to go"));
  add("bar", "bar", {10}, state.hasOrderOfType("bar"));
  add("sale", "sale", {11}, state.hasOrderOfType("sale"));
  // Online orders have a test of their own instead of the order type.
  add("online", "onlineOrder", {8}, state.hasOnlineOrder());
  return out;
}

// Creates only the empty row. The buttons come from build(), which expects this QHBoxLayout to be
// there.
OrdersOverviewPageHeader::OrdersOverviewPageHeader(QWidget* parent) : PageBase(parent) {
  setObjectName("OrdersOverviewPageHeader");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  // The providers named here are the ones build() reads: the orders' state and the store data.
  shows({AllOrderProvider::providerName, DataService::providerName});
}

void OrdersOverviewPageHeader::build() {
  auto* row = static_cast<QHBoxLayout*>(layout());
  // A tap on a type button changes the provider and so can lead back to this build while the click
  // is still being handled. The old buttons are therefore handed to emptyLater instead of being
  // deleted here.
  LayoutUtils::emptyLater(row);
  const AppTheme theme = ThemeScope::current();
  const OrdersOverviewDTO& state = AllOrderProvider::read()->state();
  // Adapts the size of the type buttons to the screen; their font size does not depend on it.
  const double h = ResponsiveUtils::getOrdersOverviewPageHeaderFactorByScreenSize();
  using Ink = KitStyle::Ink;
  row->setSpacing(wi(10));
  // This stretch and the one after the loop centre the type buttons in the space left of the
  // reload button.
  row->addStretch(1);
  for (const TypeButton& type : shownTypes(DataService::storeData().get(), state)) {
    const bool chosen = type.value == state.orderType;
    // The lambda holds its own copy of the value, because the loop's list is gone by the time of a
    // tap. Only the order type is named in the filter change.
    auto* button = new SimpleButton(
        i18n(type.labelKey), [value = type.value] { AllOrderProvider::read()->applyFilters({.orderType = value}); },
        {.key = "type-" + type.value,
         .border = {.radius = ri(ThemeScope::metrics().cardRadius), .width = 1, .ink = Ink::primaryDark},
         .fontSize = spi(18),
         .fontWeight = QFont::DemiBold,
         .width = int(wi(160) * h),
         .height = int(hi(50) * h),
         .backgroundInk = chosen ? Ink::primaryDark : Ink::cardFill,
         .foregroundInk = chosen ? Ink::onPrimary : Ink::primaryDark},
        this);
    button->setProperty("chosen", chosen);
    row->addWidget(button);
  }
  row->addStretch(1);
  auto* glyph = new QWidget;
  auto* glyphRow = new QHBoxLayout(glyph);
  glyphRow->setContentsMargins(0, 0, 0, 0);
  glyphRow->addWidget(_overviewGlyph(glyph, 0xF3A6, spi(32), KitStyle::ink(theme, Ink::primary)));
  // The task given to the button lasts until loadOrders has finished, not just until it has
  // started.
  auto* reload = new FutureButton({.key = "OrdersOverviewReload",
                                   .child = glyph,
                                   .onPressed = []() -> QCoro::Task<> { co_await AllOrderProvider::read()->loadOrders(); },
                                   .height = spi(44),
                                   .backgroundColor = Qt::transparent},
                                  this);
  row->addWidget(reload);
}

// --- footer -------------------------------------------------------------------------------

const QList<OrdersOverviewPageFooter::StatusButton>& OrdersOverviewPageFooter::statusButtons() {
  // The first text is the status value and the second the label's translation key, so "closed" is
  // shown as "paid". The list's order is the order on screen, and it is built once and returned by
  // reference.
  static const QList<StatusButton> list{
      {"open", "open"}, {"all", "all"}, {"closed", "paid"}, {"void", "void"}, {"combined", "combined"}};
  return list;
}

OrdersOverviewPageFooter::OrdersOverviewPageFooter(std::function<void()> onSearch, QWidget* parent)
    : PageBase(parent), _onSearch(std::move(onSearch)) {
  setObjectName("OrdersOverviewPageFooter");
  // A QWidget subclass paints a style sheet background only with this attribute, and the bar's
  // fill depends on it.
  setAttribute(Qt::WA_StyledBackground);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  shows({AllOrderProvider::providerName, DataService::providerName});
}

// Builds the bar from left to right: search, sort, the status pills and the way to the online
// orders. It compares the provider's status with _shownStatus to decide which pills are animated.
void OrdersOverviewPageFooter::build() {
  auto* row = static_cast<QHBoxLayout*>(layout());
  LayoutUtils::emptyLater(row);
  const AppTheme theme = ThemeScope::current();
  const OrdersOverviewDTO& state = AllOrderProvider::read()->state();
  setFixedHeight(hi(kHeight));
  KitStyle::frame(this, {.fill = KitStyle::Ink::primary, .radius = ri(12)});
  row->setContentsMargins(wi(24), 0, wi(24), 0);
  row->setSpacing(0);

  const int glyphSize = spi(32);
  auto glyphButton = [&](const QString& key, char32_t glyph, bool turned, std::function<void()> onPressed) {
    auto* button = new QPushButton(this);
    button->setObjectName(key);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    // Drawn for the screen's pixel ratio, so the glyph stays sharp on a dense display.
    QPixmap picture = IconProvider::instance().glyph(glyph, glyphSize, KitStyle::ink(theme, KitStyle::Ink::onPrimary),
                                                     devicePixelRatioF());
    // The sort button has one glyph for both directions; descending order shows it upside down.
    if (turned) picture = picture.transformed(QTransform().rotate(180));
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(glyphSize, glyphSize));
    button->setFixedSize(glyphSize + 8, glyphSize + 8);
    KitStyle::flatButton(button);
    // The icon is just a picture, so the direction and the glyph's code are also kept as
    // properties that can be read back.
    button->setProperty("turned", turned);
    button->setProperty("glyph", uint(glyph));
    connect(button, &QPushButton::clicked, this, std::move(onPressed));
    return button;
  };
  row->addWidget(glyphButton("OrdersOverviewSearchButton", 0xF2D2, false, [this] {
    // The callback may be empty, and a tap then does nothing.
    if (_onSearch) _onSearch();
  }));
  row->addSpacing(wi(30));
  row->addWidget(glyphButton("OrdersOverviewSortButton", 0xF318, state.isDescending,
                             [] { AllOrderProvider::read()->toggleSortOrder(); }));
  row->addStretch(1);

  // Room for a pill at its largest, chosen or not, so the row does not shift while one pill grows
  // and another shrinks.
  const int box = int(wi(kStatusSide) * kChosenScale) + wi(20);
  for (const StatusButton& status : statusButtons()) {
    const bool chosen = status.value == state.orderStatus;
    const bool wasChosen = status.value == _shownStatus;
    const double to = chosen ? kChosenScale : 1.0;
    // On the first build _shownStatus is empty and nothing is animated. Going from "open" to
    // "all", "open" runs from the chosen scale to 1 and "all" from 1 to the chosen scale, while
    // the rest run from 1 to 1 and stand still. A rebuild with the same status moves nothing.
    const double from = _shownStatus.isEmpty() ? to : (wasChosen ? kChosenScale : 1.0);
    // "all" is no order status, so it takes a theme colour instead of a status colour.
    const QColor color = status.value == kOverviewAll ? KitStyle::ink(theme, KitStyle::Ink::primaryDark)
                                                      : ordersOverviewStatusColor(theme, status.value);
    auto* button = new OverviewStatusButton(i18n(status.labelKey), color, from, to, this);
    button->setObjectName("status-" + status.labelKey);
    button->setFont(KitStyle::font(theme, spi(ThemeScope::metrics().bodyFontSize)));
    // Measured at the chosen scale, even for a pill that is not chosen, so that a long word still
    // fits after growing. The font must be set before this line, as the width is taken from it.
    const int wide = std::max(box, _overviewStatusPillWidth(button->font(), button->text(), kChosenScale) + wi(20));
    // The height may not exceed the bar's own, which is fixed above.
    button->setFixedSize(wide, std::min(box, hi(kHeight)));
    button->setProperty("chosen", chosen);
    connect(button, &QPushButton::clicked, this,
            [value = status.value] { AllOrderProvider::read()->applyFilters({.orderStatus = value}); });
    row->addWidget(button);
  }
  // Must come after the loop: set earlier, the old and the new status would be equal and no pill
  // would be animated.
  _shownStatus = state.orderStatus;
  row->addStretch(1);

  // The button depends on the store's home tile alone, unlike the header's online type, which
  // loaded online orders also bring up.
  if (_overviewHasHomeTile(DataService::storeData().get(), {8})) {
    auto* online = new SimpleButton(i18n("onlineOrder"),
                                    [this] {
                                      if (Navigator* nav = Navigator::of(this))
                                        nav->pushRoute(LandscapePosRouter::onlineOrderRoute());
                                    },
                                    {.key = "OrdersOverviewOnlineOrderButton",
                                     .border = {ri(4), {}, 0},
                                     .fontSize = spi(16),
                                     .fontWeight = QFont::DemiBold,
                                     .width = wi(150),
                                     .height = hi(50),
                                     .backgroundInk = KitStyle::Ink::cardFill,
                                     .foregroundInk = KitStyle::Ink::primaryDark},
                                    this);
    row->addWidget(online);
  } else {
    // Keeps the button's width free, so the status pills stand in the same place with and without
    // it.
    row->addSpacing(wi(150));
  }
}

// --- payment filter -----------------------------------------------------------------------

QString OrdersOverviewPagePaymentFilter::valueOfTypeId(qint64 typeId) {
  // Translates a payment type's id into the value the order filter works with. An id without a
  // case of its own counts as "cash".
  switch (typeId) {
    case 2: return "voucher";
    case 3: return "credit";
    case 4: return "certificate";
    case 5: return "gift card";
    case 6: return "coupon";
    case 7: return "house comp";
    case 8: return "third party account";
    case 9: return "membership";
    case 10: return "house account";
    case 11: return "citcon";
    case 12: return "ebt";
    default: return "cash";
  }
}

QList<OrdersOverviewPagePaymentFilter::Option> OrdersOverviewPagePaymentFilter::optionsOf(const Data* store) {
  // Cash is offered first and even without a store. The store's types follow in their own order,
  // except null entries and the one named exactly "Account".
  QList<Option> out{{"Cash", "cash"}};
  if (!store) return out;
  for (const std::shared_ptr<PaymentTypeSort>& type : store->paymentTypesBranch)
    if (type && type->name != u"Account") out.append({type->name, valueOfTypeId(type->typeID)});
  return out;
}

// Shows the field at once with nothing selected and takes over the active filter shortly
// afterwards. The options are read from the store data here.
OrdersOverviewPagePaymentFilter::OrdersOverviewPagePaymentFilter(QWidget* parent) : QWidget(parent) {
  setObjectName("OrdersOverviewPagePaymentFilter");
  _options = optionsOf(DataService::storeData().get());
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  _field = new QPushButton(this);
  _field->setObjectName("OrdersOverviewPaymentField");
  _field->setFixedHeight(hi(40));
  _field->setFocusPolicy(Qt::NoFocus);
  KitStyle::frame(_field, _overviewFieldFrame());
  // The same tap opens and closes the list.
  connect(_field, &QPushButton::clicked, this, [this] { isOpen() ? close() : open(); });
  column->addWidget(_field);
  _refresh();
  // The filter in force is shown a moment after the options are in place.
  QPointer<OrdersOverviewPagePaymentFilter> self(this);
  // The callback holds a guarded pointer, since the search panel with this filter in it may be
  // gone before the time is up.
  Clock::instance().singleShot(kSelectAfterMs, this, [self] {
    if (!self) return;
    const QList<QString> active = AllOrderProvider::read()->getPaymentFilter();
    self->_selected.clear();
    // Only values that have an option are taken over, each of them once even if two options share
    // it. An active value without an option is left out, and so is missing from the next filter
    // this widget sends.
    for (const Option& option : self->_options)
      if (active.contains(option.value) && !self->_selected.contains(option.value)) self->_selected.append(option.value);
    self->_refresh();
  });
}

// Opens the list of options under the field. It is a child of the window, not of this widget, so
// it can reach beyond the edges of the search panel.
void OrdersOverviewPagePaymentFilter::open() {
  if (_list) return;
  QWidget* top = window();
  auto* list = new QFrame(top);
  list->setObjectName("OrdersOverviewPaymentList");
  KitStyle::frame(list, {.fill = KitStyle::Ink::cardFill,
                         .border = KitStyle::Ink::popoverOutline,
                         .radius = ThemeScope::metrics().fieldRadius});
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(wi(8), wi(8), wi(8), wi(8));
  column->setSpacing(wi(4));
  // Must be set before _refresh(), which fills the list only when _list is set; the size is
  // measured after that.
  _list = list;
  _refresh();
  // The field's lower left corner in the window's coordinates, which are the ones the list is
  // placed in.
  const QPoint at = mapTo(top, QPoint(0, height()));
  list->setFixedWidth(width());
  list->adjustSize();
  const int maxHeight = top->height() / 2;
  // At most half the window's height, and moved up where it would pass the lower edge. In a window
  // 800 high, a list that wants 500 gets 400, and under a field ending at 600 it is placed at 400
  // instead.
  list->resize(width(), std::min(list->sizeHint().height(), maxHeight));
  list->move(at.x(), std::max(0, std::min(at.y(), top->height() - list->height())));
  list->show();
  // Puts the list above the window's other children, the search panel among them.
  list->raise();
}

void OrdersOverviewPagePaymentFilter::close() {
  // The Save button inside the list calls this, so the list must outlive the click being handled.
  // _list is cleared at once, and the filter counts as closed from here on.
  if (_list) _list->deleteLater();
  _list = nullptr;
}

// Adds the value or takes it out, then applies the new selection immediately; there is no separate
// confirmation.
void OrdersOverviewPagePaymentFilter::toggle(const QString& value) {
  if (_selected.contains(value)) _selected.removeAll(value);
  else _selected.append(value);
  _changed();
}

// Drops the whole selection and applies that, but leaves the list open.
void OrdersOverviewPagePaymentFilter::clear() {
  _selected.clear();
  _changed();
}

void OrdersOverviewPagePaymentFilter::_changed() {
  _refresh();
  // Sends the full selection each time, not the difference; an empty list stands for no payment
  // filter.
  AllOrderProvider::read()->applyFilters({.paymentTypes = _selected});
}

// Brings the field's text and, if it is open, the list in line with _selected. It changes no
// filter itself, so the constructor and open() can call it freely.
void OrdersOverviewPagePaymentFilter::_refresh() {
  const AppTheme theme = ThemeScope::current();
  QStringList labels;
  // Goes through the options and not the selection, so the labels keep the order of the options
  // whatever the order of the taps.
  for (const Option& option : _options)
    if (_selected.contains(option.value)) labels.append(option.label);
  _field->setText(labels.isEmpty() ? QStringLiteral("Payment") : labels.join(", "));
  _field->setFont(KitStyle::font(theme, spi(16)));
  if (!_list) return;
  auto* column = static_cast<QVBoxLayout*>(_list->layout());
  // The rows are made anew for each change. The change often comes from a tap on one of these very
  // rows, which is why they are not deleted directly.
  LayoutUtils::emptyLater(column);
  if (_options.isEmpty()) {
    auto* none = new QLabel(QStringLiteral("No items found"), _list);
    none->setFont(KitStyle::font(theme, spi(16)));
    column->addWidget(none);
  }
  for (const Option& option : _options) {
    const bool on = _selected.contains(option.value);
    auto* row = new QPushButton(option.label, _list);
    row->setObjectName("OrdersOverviewPaymentOption-" + option.value);
    row->setFlat(true);
    row->setFocusPolicy(Qt::NoFocus);
    row->setProperty("selected", on);
    const int box = spi(32);
    // The colour is given as a function of the theme instead of a fixed value, and the lambda
    // keeps its own copy of the row's state.
    KitStyle::themedGlyph(row, on ? AppIcons::checkCircle : AppIcons::cancelRounded, box, [on](const AppTheme& t) {
      return KitStyle::ink(t, on ? KitStyle::Ink::primary : KitStyle::Ink::mutedText);
    });
    row->setFont(KitStyle::font(theme, spi(16)));
    KitStyle::flatTextButton(row, KitStyle::Ink::text, QStringLiteral("text-align: left;"));
    connect(row, &QPushButton::clicked, this, [this, value = option.value] { toggle(value); });
    column->addWidget(row);
  }
  auto* buttons = new QHBoxLayout;
  // Save has nothing left to store, as each tap on an option has already been applied; it only
  // closes the list.
  buttons->addWidget(DialogParts::button(_list, "OrdersOverviewPaymentSave", QStringLiteral("Save"), spi(16),
                                         QFont::Normal, DialogParts::filled(4), [this] { close(); }, hi(40)));
  buttons->addWidget(DialogParts::button(_list, "OrdersOverviewPaymentClear", QStringLiteral("Clear"), spi(16),
                                         QFont::Normal, DialogParts::outlined(4), [this] { clear(); }, hi(40)));
  column->addLayout(buttons);
  _list->adjustSize();
}

// --- search panel -------------------------------------------------------------------------

OrdersOverviewPageSearch::OrdersOverviewPageSearch(QWidget* parent) : QWidget(parent) {
  setObjectName("OrdersOverviewPageSearch");
  setAttribute(Qt::WA_StyledBackground);
  const std::shared_ptr<AllOrderProvider> provider = AllOrderProvider::read();
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(24), hi(16), wi(24), hi(16));
  column->setSpacing(hi(12));
  auto* title = new QLabel(i18n("dtw.searchOrder"), this);
  title->setObjectName("OrdersOverviewSearchTitle");
  title->setFont(KitStyle::boldFont(theme, spi(24)));
  KitStyle::inkText(title, KitStyle::Ink::text);
  column->addWidget(title);

  auto* columns = new QHBoxLayout;
  columns->setSpacing(wi(24));
  const auto label = [&](const QString& text, const QString& key) {
    auto* l = new QLabel(text, this);
    l->setObjectName(key);
    l->setFont(KitStyle::font(theme, spi(16)));
    KitStyle::inkText(l, KitStyle::Ink::secondaryText);
    return l;
  };
  const auto check = [&](const QString& text, const QString& key, bool on) {
    auto* box = new QCheckBox(text, this);
    box->setObjectName(key);
    // Set before the callers connect to toggled, so showing the stored state does not set off a
    // filter or a load.
    box->setChecked(on);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFont(KitStyle::font(theme, spi(16)));
    return box;
  };

  auto* left = new QVBoxLayout;
  _staffOnly = check("Show current staff only", "OrdersOverviewStaffOnly", ShowCurrentStaffOrders::read()->state());
  connect(_staffOnly, &QCheckBox::toggled, this, [](bool on) {
    // The setting has to be stored first; the applyFilters call without changes then runs with the
    // new value.
    ShowCurrentStaffOrders::read()->setShowCurrentStaffOrders(on);
    AllOrderProvider::read()->applyFilters();
  });
  left->addWidget(_staffOnly);
  left->addWidget(label("Name/Phone#/Order#", "OrdersOverviewSearchLabel"));
  // The search field is a button that shows the current text; the typing takes place in the dialog
  // opened by _searchClick.
  _searchButton = new QPushButton(provider->state().search, this);
  _searchButton->setObjectName("OrdersOverviewSearchText");
  _searchButton->setFixedHeight(hi(40));
  _searchButton->setFocusPolicy(Qt::NoFocus);
  connect(_searchButton, &QPushButton::clicked, this, [this] { _searchClick(); });
  left->addWidget(_searchButton);
  left->addStretch(1);
  columns->addLayout(left, 1);

  auto* middle = new QVBoxLayout;
  middle->addWidget(label(i18n("dtw.date"), "OrdersOverviewDateLabel"));
  middle->addWidget(new OrdersOverviewPageDateRangePicker(provider->state().dateRange, this));
  middle->addStretch(1);
  columns->addLayout(middle, 1);

  auto* right = new QVBoxLayout;
  // The box says the opposite of what the provider holds: "Remember" is ticked when the date range
  // is not to be reset. Hence the negation here and again when it is toggled.
  _remember = check("Remember", "OrdersOverviewRemember", !ResetOrdersOverviewDateRange::read()->state());
  connect(_remember, &QCheckBox::toggled, this,
          [](bool on) { ResetOrdersOverviewDateRange::read()->setResetOrdersOverviewDateRange(!on); });
  right->addWidget(_remember);
  _scheduledOnly =
      check("Show scheduled orders only.", "OrdersOverviewScheduledOnly", ShowScheduledOrdersOnly::read()->state());
  connect(_scheduledOnly, &QCheckBox::toggled, this, [](bool on) {
    ShowScheduledOrdersOnly::read()->setState(on);
    // This choice loads the orders again instead of only filtering them. The load is started
    // without the panel as its context, since the panel may be closed before it ends.
    spawn(AllOrderProvider::read()->loadOrders(), nullptr);
  });
  right->addWidget(_scheduledOnly);
  right->addWidget(label("Payment", "OrdersOverviewPaymentLabel"));
  right->addWidget(new OrdersOverviewPagePaymentFilter(this));
  right->addStretch(1);
  columns->addLayout(right, 1);
  column->addLayout(columns, 1);
  KitStyle::frame(this, {.fill = KitStyle::Ink::cardFill,
                         .border = KitStyle::Ink::primary,
                         .borderWidth = 2,
                         .borderEdges = Qt::TopEdge});
  KitStyle::frame(_searchButton, _overviewFieldFrame());
  _restyle();
  // Only the search button's font is set again on a change of theme.
  ScreenWatch::onTheme(this, [this] { _restyle(); });
}

void OrdersOverviewPageSearch::_restyle() {
  _searchButton->setFont(KitStyle::font(ThemeScope::current(), spi(16)));
}

// Asks for the search text in a dialog and applies it. The lambda has no captures and takes the
// pointer as a parameter: parameters are copied into the coroutine and survive its waits, while
// captures would vanish with the temporary lambda.
void OrdersOverviewPageSearch::_searchClick() {
  QPointer<OrdersOverviewPageSearch> self(this);
  spawn(
      [](QPointer<OrdersOverviewPageSearch> self) -> QCoro::Task<> {
        CustomItemView::Options asked;
        asked.title = QStringLiteral("Name/Phone#/Order#");
        asked.label = asked.title;
        asked.initialText = AllOrderProvider::read()->state().search;
        asked.amount = -1;  // no amount field
        const std::optional<CustomItemView::Result> result = co_await CustomItemView::show(self, std::move(asked), true);
        // A dialog closed without a result leaves the search as it was.
        if (!result) co_return;
        // The filter is applied even if the panel has been closed meanwhile; only the button's
        // text needs the panel to exist.
        AllOrderProvider::read()->applyFilters({.search = result->name});
        if (self) self->_searchButton->setText(result->name);
      }(self),
      this);
}

// --- page ---------------------------------------------------------------------------------

OrdersOverviewPage::OrdersOverviewPage(QWidget* parent) : PageBase(parent) {
  setObjectName("OrdersOverviewPage");
  _actions = new OrdersOverviewPreviewActions(this);
  _body = new QWidget;
  _body->setObjectName("OrdersOverviewPageBody");
  // Both this widget and the content in it are watched, because the content covers the body and
  // receives the presses first.
  _body->installEventFilter(this);
  auto* bodyLayout = new QVBoxLayout(_body);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  _content = new QWidget(_body);
  _content->setObjectName("OrdersOverviewPageContent");
  _content->installEventFilter(this);
  auto* column = new QVBoxLayout(_content);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new OrdersOverviewPageHeader(_content));
  column->addWidget(new OrdersOverviewPageOrders([this](const QString& id) { _openOrder(id); }, _content), 1);
  column->addWidget(new OrdersOverviewPageFooter([this] { showSearch(); }, _content));
  _content->hide();  // until the opening task has run
  bodyLayout->addWidget(_content);

  _frame = new PosMainContent(
      {.body = _body,
       .padding = QMargins(0, hi(8), 0, 0),
       .backgroundInk = KitStyle::Ink::panelFill},
      this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(_frame);
  // The page follows no provider itself and is rebuilt only for a new scale; its header and footer
  // follow the data on their own.
  shows({}, {.language = false, .scale = true, .theme = false});
  // The first load waits for the page to be on screen: it runs on the next turn of the event
  // loop, and not at all when the page is closed first.
  QMetaObject::invokeMethod(this, [this] { spawn(_start(), this); }, Qt::QueuedConnection);
}

// The spacing is the one thing the page itself sets again for a new scale.
void OrdersOverviewPage::build() { _content->layout()->setSpacing(hi(8)); }

OrdersOverviewPage::~OrdersOverviewPage() {
  // The token is valid only once _start() has run, so a page closed before that has nothing to
  // remove.
  if (_savedToken.isValid()) UdpEventManager::RemoveAnOrderSomewhereUpdatedEventHandler(_savedToken);
}

// Starts the reset without waiting for it, so the content appears at once and the orders arrive
// later.
QCoro::Task<> OrdersOverviewPage::_start() {
  QPointer<OrdersOverviewPage> self(this);
  spawn(AllOrderProvider::read()->reset(), nullptr);
  // The event source keeps this handler until the destructor removes it, so it holds a guarded
  // pointer instead of the bare page.
  _savedToken = UdpEventManager::AddAnOrderSomewhereUpdatedEventHandler([self](const QString& data) {
    if (self) spawn(self->_reloadOrder(data), self);
  });
  _started = true;
  _content->show();
  // The body awaits nothing; this statement is what makes it a coroutine.
  co_return;
}

// The event's data is not used: whichever order was changed, the list is loaded as a whole.
QCoro::Task<> OrdersOverviewPage::_reloadOrder(QString) {
  // Only while the page is on its navigator's stack: a closed page waiting for its deletion
  // loads nothing.
  Route* route = Navigator::routeOf(this);
  if (!route || !route->isActive()) co_return;
  co_await AllOrderProvider::read()->loadOrders();
}

void OrdersOverviewPage::_openOrder(const QString& orderId) {
  // The panel goes first, so it is not left open behind the preview.
  hideSearch();
  spawn(_actions->showPreviewDialog(orderId), this);
}

void OrdersOverviewPage::showSearch() {
  // A second tap on the search button keeps the panel that is already open.
  if (_search) return;
  // A child of the body but not in its layout, so it lies over the content, and its geometry must
  // be set by _placeSearch().
  _search = new OrdersOverviewPageSearch(_body);
  _placeSearch();
  _search->show();
  _search->raise();
}

void OrdersOverviewPage::hideSearch() {
  if (!_search) return;
  // Deletion waits for the event loop, so the panel is hidden now. Clearing the pointer lets
  // showSearch() make a new panel straight away.
  _search->hide();
  _search->deleteLater();
  _search = nullptr;
}

void OrdersOverviewPage::_placeSearch() {
  if (!_search) return;
  // Half the body, but at least 360 design units and never more than the body itself. If hi(360)
  // is 360, a body of 1000 gives 500, one of 600 gives 360 and one of 300 gives 300.
  const int height = std::min(_body->height(), std::max(hi(360), _body->height() / 2));
  _search->setGeometry(0, _body->height() - height, _body->width(), height);
}

bool OrdersOverviewPage::eventFilter(QObject* watched, QEvent* event) {
  // No layout moves the panel, so it has to follow the body's size here.
  if (watched == _body && event->type() == QEvent::Resize) _placeSearch();
  // A press on the page that no control took hides the panel.
  if ((watched == _body || watched == _content) && event->type() == QEvent::MouseButtonPress && _search) {
    // The press is in the coordinates of the watched widget and the panel's geometry in those of
    // the body. A press the panel leaves unhandled is passed on to the body too, and this test
    // keeps it from closing the panel.
    const QPoint at = static_cast<QWidget*>(watched)->mapTo(_body, static_cast<QMouseEvent*>(event)->position().toPoint());
    if (!_search->geometry().contains(at)) hideSearch();
  }
  // The press is only observed here and still goes on to the widget it was meant for.
  return QWidget::eventFilter(watched, event);
}

}  // namespace landscape
