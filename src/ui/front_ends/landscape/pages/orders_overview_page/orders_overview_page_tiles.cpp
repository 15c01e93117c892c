// The orders overview's order tiles and the scrolled grid that holds them.
#include "ui/front_ends/landscape/pages/orders_overview_page/orders_overview_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "constants/order_constants.h"
#include "extensions/date_time_extension.h"
#include "models/dto/orders_overview/orders_overview_dto.h"
#include "models/store/data/data.h"
#include "providers/all_order_provider/all_order_provider.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/landscape/pages/orders_overview_page/orders_overview_page_parts.h"
#include "ui/front_ends/landscape/pages/orders_overview_page/orders_overview_preview_actions.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/powered_by_brelm_pos.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

using overview_parts::_overviewGlyph;
using Ink = KitStyle::Ink;

}  // namespace

// --- tile ---------------------------------------------------------------------------------

OrdersOverviewPageOrder::Formats OrdersOverviewPageOrder::formatsOf(const Data* store) {
  // Builds, from the store's display settings, the set of line ids that detailLines may show for
  // an order type. Without a store or its settings the map stays empty, and the tiles then carry
  // no detail lines at all.
  Formats out;
  if (!store || !store->posDisplaySetting) return out;
  // These names are the keys detailLines looks up with order.orderType, so they must match that
  // field's spelling exactly; "to go", for instance, has a space.
  static const QHash<qint64, QString> types{{1, "delivery"}, {2, "pickup"}, {3, "to go"},
                                            {4, "bar"},      {5, "stay"},   {6, "sale"}};
  for (const BranchOrderDetailDisplayFormat& entry : store->posDisplaySetting->orderDetailDisplayFormats) {
    const auto type = types.constFind(entry.orderTypeId);
    if (type == types.cend()) {
      // Not a valid order type: the entry enables nothing.
      qCWarning(lcUi) << "orders overview: a display format names no valid order type:" << entry.orderTypeId;
      continue;
    }
    // Entries of one type gather in one set, and a repeated entry changes nothing: the pairs (2,
    // 1), (2, 7) and (2, 1) give "pickup" the ids 1 and 7.
    out[*type].insert(entry.orderDetailDisplayFormatId);
  }
  return out;
}

// Turns an order into glyph and text pairs for the lines its type has enabled. The sequence of add
// calls below fixes the order on the tile, not the ids or the settings: with 3 and 1 enabled, the
// order number still comes before the total.
QList<std::pair<char32_t, QString>> OrdersOverviewPageOrder::detailLines(const SimpleOrder& order,
                                                                        const Formats& formats) {
  // A type missing from the map yields an empty set, so such an order gets no lines.
  const QSet<qint64> enabled = formats.value(order.orderType);
  QList<std::pair<char32_t, QString>> out;
  const auto add = [&](qint64 id, char32_t glyph, const QString& text) {
    // The id alone decides. An enabled line whose text is empty is still added and shows its glyph
    // without words.
    if (enabled.contains(id)) out.append({glyph, text});
  };
  add(1, 0xF319, order.getAdjustedOrderNumber());
  add(6, 0xF317, DateTimeExtension::format(order.createdTimeForDisplay.toLocal(), "h:mm a"));
  add(7, 0xF3DC, order.serverName);
  add(2, 0xF323, order.customerName);
  add(4, 0xF326, order.customerPhone);
  add(5, 0xF327, order.customerAddress);
  add(3, 0xF315, MathUtils::currencyFormat(order.totalAmount));
  add(9, 0xF3AB, order.originPlatform.value_or(QString()));
  return out;
}

// Builds the tile once from its own copy of the order; nothing here listens for later changes, so
// a changed order needs a new tile. The upper part is one large button holding the strip and the
// detail lines, and the mark-ready button sits below it.
OrdersOverviewPageOrder::OrdersOverviewPageOrder(SimpleOrder order, double fontSize, double factor,
                                                 const Formats& formats, std::function<void(QString)> onTap,
                                                 std::function<void(QString)> onMarkReady, QWidget* parent)
    : QWidget(parent), _order(std::move(order)) {
  setObjectName("OrdersOverviewPageOrder");
  // A plain QWidget subclass paints no style sheet background without this attribute.
  setAttribute(Qt::WA_StyledBackground);
  // The colour is worked out from the theme handed in, not stored, and the status is captured by
  // value, so the function does not depend on the tile's lifetime.
  const auto status = [status = _order.orderStatus](const AppTheme& theme) {
    return ordersOverviewStatusColor(theme, status);
  };
  setFixedWidth(int(wi(kWidth) * factor));
  // Square on top, where the status strip sits; rounded below.
  KitStyle::frame(this, {.fill = Ink::cardFill,
                         .radius = ri(ThemeScope::metrics().cardRadius),
                         .rules = QStringLiteral("border-top-left-radius: 0px; border-top-right-radius: 0px;"),
                         .borderColour = status});
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(1, 1, 1, 1);
  column->setSpacing(0);

  // The button serves as a container with a layout of its own. The strip and the lines inside it
  // let mouse events through, so a press on either of them lands here.
  auto* tap = new QPushButton(this);
  tap->setObjectName("PreviewOrder-" + _order.id);
  tap->setFlat(true);
  tap->setFocusPolicy(Qt::NoFocus);
  tap->setCursor(Qt::PointingHandCursor);
  KitStyle::flatButton(tap);
  // The id is copied into the handler, and an empty callback makes the tap do nothing.
  connect(tap, &QPushButton::clicked, this, [onTap, id = _order.id] {
    if (onTap) onTap(id);
  });
  auto* inner = new QVBoxLayout(tap);
  inner->setContentsMargins(0, 0, 0, 0);
  inner->setSpacing(0);

  auto* strip = new QWidget(tap);
  strip->setObjectName("OrdersOverviewPageOrderStrip");
  strip->setAttribute(Qt::WA_StyledBackground);
  strip->setAttribute(Qt::WA_TransparentForMouseEvents);
  KitStyle::swatch(strip, status, 0);
  auto* stripRow = new QHBoxLayout(strip);
  const int inset = wi(4);
  stripRow->setContentsMargins(inset, inset, inset, inset);
  stripRow->setSpacing(wi(4));
  // Scaling truncates, so a small factor could give 0; the lower bound of 1 keeps the glyph and
  // the fonts at a valid size.
  const int iconSize = std::max(1, int(spi(20) * factor));
  const bool online = _order.origin == u"Online Order";
  if (online)
    stripRow->addWidget(_overviewGlyph(strip, ordersOverviewPlatformIcon(_order.originPlatform), iconSize,
                                       KitStyle::ink(Ink::onPrimary), "OrdersOverviewPageOrderPlatform"));
  const QFont stripFont = KitStyle::font(ThemeScope::current(), std::max(1, int(spi(16) * factor)));
  // The second argument tells the translation whether the order has a table; a missing table name
  // and an empty one count alike.
  auto* type = new QLabel(
      OrderConstants::translateOrderType(_order.orderType, !_order.tableName.value_or(QString()).isEmpty()), strip);
  type->setObjectName("OrdersOverviewPageOrderType");
  type->setAlignment(Qt::AlignCenter);
  type->setFont(stripFont);
  KitStyle::inkText(type, Ink::onPrimary);
  // The type takes all the spare width, which pushes the table name and the car glyph to the right
  // edge.
  stripRow->addWidget(type, 1);
  auto* table = new QLabel(_order.tableName.value_or(QString()), strip);
  table->setObjectName("OrdersOverviewPageOrderTable");
  table->setFont(stripFont);
  KitStyle::inkText(table, Ink::onPrimary);
  stripRow->addWidget(table);
  if (_order.showCar())
    stripRow->addWidget(_overviewGlyph(strip, 0xF321, iconSize, KitStyle::ink(Ink::onPrimary), "OrdersOverviewPageOrderCar"));
  inner->addWidget(strip);

  auto* lines = new QWidget(tap);
  lines->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* lineColumn = new QVBoxLayout(lines);
  const int pad = wi(8);
  lineColumn->setContentsMargins(pad, pad, pad, pad);
  lineColumn->setSpacing(wi(2));
  int index = 0;
  for (const auto& [glyph, text] : detailLines(_order, formats)) {
    // Adding 0.5 before the cut to int rounds to the nearest size: 15.6 becomes 16 and 15.4
    // becomes 15.
    auto* line = new BrelmIconWithText(
        glyph, text, {.fontSize = std::max(1, int(fontSize + 0.5)), .color = KitStyle::ink(Ink::strongText)}, lines);
    line->setObjectName(QString("OrdersOverviewPageOrderLine%1").arg(index++));
    line->setProperty("glyph", uint(glyph));
    lineColumn->addWidget(line);
  }
  inner->addWidget(lines);
  // A QPushButton takes its size hint from its own text and icon, not from a layout placed inside
  // it. Without this explicit minimum the button would collapse and cut off the strip and the
  // lines.
  const int innerHeight = strip->sizeHint().height() + lines->sizeHint().height();
  tap->setMinimumHeight(innerHeight);
  column->addWidget(tap);

  if (_order._canMarkReady()) {
    // Its parent is the tile and not the large button, so pressing it marks the order ready
    // without opening the preview as well.
    auto* ready = new SimpleButton(
        i18n("pos.ordersOverview.markReady"),
        [onMarkReady, id = _order.id] {
          if (onMarkReady) onMarkReady(id);
        },
        {.key = "MarkReady-" + _order.id,
         .border = {.radius = ri(4), .width = 1, .ink = Ink::primary},
         .fontSize = std::max(1, int(fontSize + 0.5)),
         .fontWeight = QFont::Bold,
         .height = hi(32),
         .margin = QMargins(pad, pad, pad, pad),
         .backgroundInk = Ink::cardFill,
         .foregroundInk = Ink::primary},
        this);
    column->addWidget(ready);
  }
}

// --- tile grid ----------------------------------------------------------------------------

void OrdersOverviewPageOrders::markReady(const QString& orderId) {
  // One marking runs at a time. A second press is ignored, because replacing _markingId during a
  // run would change the order that run is about.
  if (_markReadyAction->isRunning()) return;
  // The action's work takes no order id, so the id has to be stored before the trigger.
  _markingId = orderId;
  _markReadyAction->trigger();
}

bool OrdersOverviewPageOrders::isMarkingReady() const { return _markReadyAction->isRunning(); }

QCoro::Task<ActionAnswer> OrdersOverviewPageOrders::_markReady() {
  // There are three outcomes: an exception drops the answer without another message, a false
  // result carries the "not marked ready" text, and true counts as success.
  bool marked = false;
  try {
    marked = co_await OrderService2::markPickupReady(_markingId);
  } catch (const std::exception& e) {
    // The store-server client has shown its failure.
    qCWarning(lcUi) << "orders overview: mark ready failed:" << e.what();
    co_return ActionAnswer::dropped();
  }
  // The tile follows the next reload.
  co_return ActionAnswer::of(marked, i18n("pos.ordersOverview.notMarkedReady"));
}

// Sets up two scroll areas side by side, the tile grid and the column of letters. Both stay empty
// here; build fills them.
OrdersOverviewPageOrders::OrdersOverviewPageOrders(std::function<void(QString)> onOrder, QWidget* parent)
    : PageBase(parent), _onOrder(std::move(onOrder)) {
  setObjectName("OrdersOverviewPageOrders");
  _markReadyAction = new GuardedAction(this, {.name = QStringLiteral("OrdersOverviewMarkReady"),
                                              .work = [this](GuardedRun&) { return _markReady(); }});
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  _scroll = new QScrollArea(this);
  _scroll->setObjectName("OrdersOverviewPageOrdersScroll");
  KitStyle::clearScroll(_scroll);
  // The grid widget follows the viewport's width, so the tiles wrap into rows instead of scrolling
  // sideways.
  _scroll->setWidgetResizable(true);
  _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _grid = new QWidget;
  _grid->setObjectName("OrdersOverviewPageOrdersGrid");
  _gridLayout = new QGridLayout(_grid);
  _gridLayout->setContentsMargins(0, 0, 0, 0);
  // Keeps a few tiles packed in the top left corner; otherwise the grid would spread them over the
  // spare space.
  _gridLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  _scroll->setWidget(_grid);
  row->addWidget(_scroll, 1);
  // The bar's value also changes when its range shrinks, not just when the user scrolls, which is
  // why onScroll checks _building.
  connect(_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int value) { onScroll(value, _scroll->verticalScrollBar()->maximum()); });

  _letters = new QScrollArea(this);
  _letters->setObjectName("OrdersOverviewPageLetters");
  KitStyle::clearScroll(_letters);
  _letters->setWidgetResizable(true);
  _letters->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _letters->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* letterColumn = new QWidget;
  _letterRows = new QVBoxLayout(letterColumn);
  _letterRows->setContentsMargins(0, 0, 0, 0);
  _letters->setWidget(letterColumn);
  row->addWidget(_letters);
  shows({AllOrderProvider::providerName, DataService::providerName});
}

// Gives the number of tiles to build: the pages opened so far, capped at the filtered orders. With
// 2 pages open and 1.5 pages of orders, it returns the 1.5 pages. The product is made in qsizetype
// to match the list's size type.
int OrdersOverviewPageOrders::shownTiles() const {
  return int(std::min<qsizetype>(qsizetype(kPageSize) * _pageCount,
                                 AllOrderProvider::read()->state().filteredOrders.size()));
}

void OrdersOverviewPageOrders::onScroll(int offset, int maximum) {
  // The range changing while the tiles are laid out again is no scroll of the user's.
  if (_building || offset < maximum - kLoadMoreWithin) return;
  // Compares with the page count before it goes up, so the tiles are rebuilt just when there are
  // orders beyond those shown. The count may pass the end of the list, since shownTiles caps it.
  const qsizetype total = AllOrderProvider::read()->state().filteredOrders.size();
  const bool more = qsizetype(kPageSize) * _pageCount < total;
  ++_pageCount;
  if (more) _buildTiles();
}

void OrdersOverviewPageOrders::build() {
  _buildTiles();
  _buildFiltersList();
}

// Lays the tiles out again when the new width changes the number of columns; a resize within the
// same count leaves them alone. The gap, tile width and column formula must stay equal to those in
// _buildTiles, or the comparison with _columns would cause needless rebuilds.
void OrdersOverviewPageOrders::resizeEvent(QResizeEvent* event) {
  PageBase::resizeEvent(event);
  const double f = ResponsiveUtils::getFactorByScreenSize(this);
  const QSizeF screen = ResponsiveUtils::screenOf(this);
  // Wide screens get the narrow gap: 1920 by 1080 is about 1.78 and takes 8, while 1024 by 768 is
  // about 1.33 and takes 25, both then scaled. A height of 0 skips the division and takes the wide
  // gap.
  const int gap = screen.height() > 0 && screen.width() / screen.height() >= 1.6 ? wi(8) : wi(25);
  const int tile = int(wi(OrdersOverviewPageOrder::kWidth) * f);
  // A row of n tiles has n - 1 gaps, so one gap is added to the width before dividing. With a
  // width of 990, tiles of 240 and a gap of 10, 1000 / 250 gives 4 columns; 990 / 250 would give
  // 3, although 4 tiles fit exactly.
  const int columns = std::max(1, (_scroll->viewport()->width() + gap) / std::max(1, tile + gap));
  if (columns != _columns) _buildTiles();
}

// Replaces all the tiles with new ones for the current orders, settings and width. It serves first
// builds, further pages and column changes alike, so it must keep the user's scroll position
// itself.
void OrdersOverviewPageOrders::_buildTiles() {
  const QList<SimpleOrder>& rows = AllOrderProvider::read()->state().filteredOrders;
  const std::shared_ptr<const Data> store = DataService::storeData();
  const double f = ResponsiveUtils::getFactorByScreenSize(this);
  // The settings choose the text size, with 16 as the fallback; the screen factor scales it along
  // with the tile width.
  const double fontSize = spi(store && store->posDisplaySetting ? store->posDisplaySetting->displayFontSize : 16.0) * f;
  const QSizeF screen = ResponsiveUtils::screenOf(this);
  const int gap = screen.height() > 0 && screen.width() / screen.height() >= 1.6 ? wi(8) : wi(25);
  const int tile = int(wi(OrdersOverviewPageOrder::kWidth) * f);
  // At least one column is kept even when the viewport is narrower than a tile, as _columns is a
  // divisor in the loop below.
  _columns = std::max(1, (_scroll->viewport()->width() + gap) / std::max(1, tile + gap));
  // Read before the old tiles go, because emptying the grid can shrink the range and pull the
  // bar's value down.
  const int scrolled = _scroll->verticalScrollBar()->value();
  // Set before the first change to the layout, so that scroll signals caused by the rebuild do not
  // open another page and start a rebuild inside this one.
  _building = true;

  // takeAt hands over the layout item but not its widget, so both are disposed of here. The widget
  // is hidden at once and deleted later, since a signal from that very tile may still be running.
  while (QLayoutItem* item = _gridLayout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  _gridLayout->setHorizontalSpacing(gap);
  _gridLayout->setVerticalSpacing(wi(8));
  const OrdersOverviewPageOrder::Formats formats = OrdersOverviewPageOrder::formatsOf(store.get());
  const int count = shownTiles();
  // The count cannot exceed the number of rows, so the index stays in range.
  for (int i = 0; i < count; ++i) {
    auto* order = new OrdersOverviewPageOrder(rows[i], fontSize, f, formats, _onOrder,
                                              [this](const QString& id) { markReady(id); }, _grid);
    // Fills row by row: with 4 columns, tile 5 goes to row 1, column 1, counted from 0.
    _gridLayout->addWidget(order, i / _columns, i % _columns, Qt::AlignTop | Qt::AlignLeft);
  }
  _grid->adjustSize();
  // The new rows are laid out on the next turn of the event loop; the place scrolled to is
  // kept, and scrolling counts again from then on.
  QPointer<OrdersOverviewPageOrders> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, scrolled] {
        if (!self) return;
        // Restored while _building is still true, so this jump does not count as scrolling. The
        // bar limits the value to its range when the list has become shorter.
        self->_scroll->verticalScrollBar()->setValue(scrolled);
        self->_building = false;
      },
      Qt::QueuedConnection);
}

// Rebuilds the column of first letters from the provider, marking the one that filters now.
// Without letters the whole column is hidden and the tiles get its width.
void OrdersOverviewPageOrders::_buildFiltersList() {
  LayoutUtils::emptyLater(_letterRows);
  const std::shared_ptr<AllOrderProvider> provider = AllOrderProvider::read();
  const QList<QString> letters = provider->getNameFirstLetters();
  _letters->setVisible(!letters.isEmpty());
  _letters->setFixedWidth(wi(kLetterSide) + 4);
  const std::optional<QString> chosen = provider->state().nameFilter;
  _letterRows->setSpacing(wi(6));
  for (const QString& letter : letters) {
    // The comparison uses the letter as the provider gives it; upper case is applied to the
    // button's text alone.
    const bool active = chosen && *chosen == letter;
    auto* key = new SimpleButton(letter.toUpper(),
                                 [letter] {
                                   const std::shared_ptr<AllOrderProvider> p = AllOrderProvider::read();
                                   // The filter is read at the press, not captured at the build,
                                   // so the toggle acts on the current choice.
                                   const std::optional<QString> now = p->state().nameFilter;
                                   // The chosen letter again lets every name through.
                                   p->applyFilters({.nameFilter = now && *now == letter ? QString() : letter});
                                 },
                                 {.key = "OrdersOverviewLetter-" + letter,
                                  .border = {ri(4), {}, 0},
                                  .fontSize = spi(20),
                                  .fontWeight = QFont::Bold,
                                  .width = wi(kLetterSide),
                                  .height = wi(kLetterSide),
                                  .backgroundInk = active ? Ink::primaryDark : Ink::primary,
                                  .foregroundInk = Ink::onPrimary},
                                 _letterRows->parentWidget());
    key->setProperty("chosen", active);
    _letterRows->addWidget(key);
  }
  // The stretch takes the spare height, which keeps the letters together at the top.
  _letterRows->addStretch(1);
}

}  // namespace landscape
