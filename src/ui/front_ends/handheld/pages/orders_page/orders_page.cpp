/*
 * Shows the dine-in orders since the last closeout as a two-column grid of cards, with chips to
 * narrow them by status. The page loads the orders, sorts them and hands them to its content,
 * which filters its own copy of the list and rebuilds the cards; a tap on a card pushes the
 * preview of that order. A chosen status goes from the chips through the content to the page, so
 * that a rebuilt content starts with the same filter. Loads may overlap, so they are numbered and
 * only the newest may replace the list. Code that resumes after a wait first checks that the page
 * still exists.
 */
#include "ui/front_ends/handheld/pages/orders_page/orders_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "constants/order_status_color.h"
#include "services/store/order/order_service.h"
#include "services/store/report/report_service.h"
#include "ui/front_ends/handheld/pages/order_preview_page/order_preview.h"
#include "ui/front_ends/handheld/widgets/handpos_header_bar/handpos_header_bar.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "utils/async/spawn.h"
#include "utils/hex_color.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace handpos {
namespace {

constexpr char32_t kRefreshGlyph = 0xE00F;
constexpr char32_t kServerGlyph = 62243;
constexpr char32_t kElapsedGlyph = 62231;

// A colour text of the store data as a colour; invalid when it is not one.
QColor _colorOf(const QString& hex) {
  try {
    return QColor::fromRgba(HexColor::fromHex(hex).toArgb32());
  } catch (const std::invalid_argument&) {
    return {};
  }
}

QFont _font(double size, int weight = QFont::Normal) {
  return KitStyle::font(ThemeScope::current(), spi(size), weight);
}

// The card that opens for a tapped order: the order preview of that order.
QWidget* _orderPreviewFor(const QString& orderId) {
  // Made without a parent, as the page goes straight into the route that is pushed.
  return new OrderPreview(orderId);
}

}  // namespace

// --- the card ---

OrdersPageOrderCard::OrdersPageOrderCard(Order::Ptr order, QWidget* parent)
    : QAbstractButton(parent), _order(std::move(order)) {
  setObjectName("OrdersPageOrderCard");
  setCursor(Qt::PointingHandCursor);
  // The 60 equals the content's two side margins and the gap between the columns, 20 each before
  // scaling. A screen 400 wide gives cards 170 wide.
  const int side = int((ScreenUtil::screenWidth() - 60) / 2);
  setFixedSize(side, side + hi(ResponsiveUtils::getHandposOrdersAdjustHeight()));
  connect(this, &QAbstractButton::clicked, this, [this] {
    // The preview is created only once a navigator is found; without one the tap does nothing.
    if (Navigator* nav = Navigator::of(this))
      nav->pushRoute(RouteSettings::of(QStringLiteral("/order-preview"), QStringLiteral("/order-preview"),
                                       _orderPreviewFor(_order->id)));
  });
}

QSize OrdersPageOrderCard::sizeHint() const { return size(); }

// An order of a group is named by its parent and its place in the group, such as "12 - 2" for
// parent 12 and sequence 2. A missing part stays empty and the dash remains.
QString OrdersPageOrderCard::numberText(const Order& order) {
  if (order.orderGroupID)
    return order.orderGroupParent.value_or(QString()) + QStringLiteral(" - ") +
           (order.orderGroupSequenceNumber ? QString::number(*order.orderGroupSequenceNumber) : QString());
  return order.orderNumber;
}

QString OrdersPageOrderCard::elapsedText(const DateTime& created, const DateTime& now) {
  // Whole minutes, rounded down. A creation time ahead of the clock counts as 0 instead of giving
  // a negative age.
  const qint64 minutes = std::max<qint64>(0, now.microsSince(created) / 60'000'000);
  const qint64 hours = minutes / 60;
  QString text;
  if (hours >= 1) text += QString::number(hours) + QStringLiteral("h ");
  // Parts that are zero are left out: 125 minutes read "2h 5m ago", 120 read "2h ago", and less
  // than one minute leaves just "ago".
  if (minutes % 60 >= 1) text += QString::number(minutes % 60) + QStringLiteral("m ");
  return text + QStringLiteral("ago");
}

// Draws the card from top to bottom, with `y` as the top of the next row. Each row moves it on by
// its own height and a gap, so the rows must be drawn in this order.
void OrdersPageOrderCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The order is used without a null test; dineInNewestFirst drops null entries before the page
  // hands its list on.
  const Order& order = *_order;
  const int pad = wi(10);
  const int border = std::max(1, wi(2));
  // A pen paints half its width on either side of the path. Moving the path in by half the border
  // keeps the whole stroke inside the widget.
  const QRectF face = QRectF(rect()).adjusted(border / 2.0, border / 2.0, -border / 2.0, -border / 2.0);
  QPainterPath path;
  path.addRoundedRect(face, ri(10), ri(10));
  painter.fillPath(path, KitStyle::ink(KitStyle::Ink::cardFill));
  QColor edge = _colorOf(OrderStatusColor::fromValue(order.orderStatus).value_or(QString()));
  // A status without a usable colour leaves `edge` invalid, and the card then gets the neutral
  // outline.
  if (!edge.isValid()) edge = KitStyle::ink(KitStyle::Ink::outline);
  painter.setPen(QPen(edge, border));
  painter.drawPath(path);

  const QColor dark = KitStyle::ink(KitStyle::Ink::primaryDark);
  const QColor quiet = KitStyle::ink(KitStyle::Ink::mutedText);
  const QColor tagFill = KitStyle::ink(KitStyle::Ink::tagFill);
  const double subSize = ResponsiveUtils::getHandposOrdersSubTextFontSize();
  const QFont sub = _font(subSize);
  const QFont subBold = _font(subSize, QFont::Bold);
  const int inner = width() - 2 * pad;
  int y = pad;

  // 1. The number and the table tag.
  const QFont numberFont = _font(16, QFont::Bold);
  const QFontMetrics numberMetrics(numberFont);
  const QString number = numberText(order);
  painter.setFont(numberFont);
  painter.setPen(dark);
  // The number is served first and may take the whole inner width; the table tag has to fit in
  // what is left.
  const int numberWidth = std::min(inner, numberMetrics.horizontalAdvance(number) + 2);
  painter.drawText(QRect(pad, y, numberWidth, numberMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   numberMetrics.elidedText(number, Qt::ElideRight, numberWidth));
  if (order.tableName) {
    QString combined = order.combinedFromTables.value_or(QString());
    // The spaces between the combined tables become plus signs: " 5 6" on table 4 reads "Table
    // 4+5+6".
    combined.replace(u' ', u'+');
    const QString tag = QStringLiteral("Table ") + *order.tableName + combined;
    const QFontMetrics m(sub);
    const int left = pad + numberWidth + wi(6);
    // Limits the tag to the room up to the right padding. With a card of 170, a padding of 10 and
    // a tag starting at 76, at most 84 is left. A long number can use up the room, and the width
    // then stops at 0 rather than going negative.
    const int tagWidth = std::max(0, std::min(m.horizontalAdvance(tag) + wi(8), width() - pad - left));
    const QRect box(left, y + (numberMetrics.height() - m.height() - hi(4)) / 2, tagWidth, m.height() + hi(4));
    QPainterPath tagPath;
    tagPath.addRoundedRect(QRectF(box), ri(4), ri(4));
    painter.fillPath(tagPath, tagFill);
    painter.setFont(sub);
    painter.setPen(dark);
    painter.drawText(box, Qt::AlignCenter, m.elidedText(tag, Qt::ElideRight, std::max(0, tagWidth - wi(8))));
  }
  y += numberMetrics.height() + hi(6);

  // 2. The type badge.
  {
    const OrderTypeBadge badge = OrderTypeBadge::of(order.orderType, order.tableName.has_value());
    const QColor color = _colorOf(badge.color);
    QColor fill = color;
    // The badge's box is a pale tint of the same colour that its text has in full.
    fill.setAlphaF(0.3);
    const QFontMetrics m(subBold);
    const QRect box(pad, y, m.horizontalAdvance(badge.text) + wi(12), m.height() + hi(4));
    QPainterPath badgePath;
    badgePath.addRoundedRect(QRectF(box), ri(4), ri(4));
    painter.fillPath(badgePath, fill);
    painter.setFont(subBold);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, badge.text);
    y += box.height() + hi(6);
  }

  // 3. and 4. The server and the time since the order was made.
  const QFontMetrics subMetrics(sub);
  const int glyphPx = subMetrics.height();
  // Draws one line of icon and text, then moves `y`, which it holds by reference; the order of the
  // calls is therefore the order on the card.
  const auto infoRow = [&](char32_t glyph, const QString& text) {
    painter.drawPixmap(QRect(pad, y, glyphPx, glyphPx),
                       IconProvider::instance().glyph(glyph, glyphPx, quiet, devicePixelRatioF()));
    painter.setFont(sub);
    painter.setPen(quiet);
    const int left = pad + glyphPx + wi(4);
    painter.drawText(QRect(left, y, width() - pad - left, glyphPx), Qt::AlignLeft | Qt::AlignVCenter,
                     subMetrics.elidedText(text, Qt::ElideRight, width() - pad - left));
    y += glyphPx + hi(6);
  };
  infoRow(kServerGlyph, order.serverName);
  // The age is worked out anew at each paint. An order without a creation time shows the same
  // "ago" as one made less than a minute before.
  infoRow(kElapsedGlyph, order.created ? elapsedText(*order.created, Clock::instance().now()) : QStringLiteral("ago"));

  // 5. The total, in a box filling the rest of the card.
  const QRect totalBox(pad, y, inner, std::max(hi(24), height() - pad - y));
  QPainterPath totalPath;
  totalPath.addRoundedRect(QRectF(totalBox), ri(6), ri(6));
  painter.fillPath(totalPath, tagFill);
  // Label and amount share this one box, aligned to its left and right ends.
  const QRect text = totalBox.adjusted(wi(8), 0, -wi(8), 0);
  painter.setFont(sub);
  painter.setPen(KitStyle::ink(KitStyle::Ink::secondaryText));
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Total"));
  painter.setFont(_font(ResponsiveUtils::getHandposOrdersBalanceFontSize(), QFont::Bold));
  painter.setPen(dark);
  painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, MathUtils::currencyFormat(order.totalAmount));
}

// --- the chips ---

OrdersPageOrderStatusSelections::OrdersPageOrderStatusSelections(QString statusFilter,
                                                                 std::function<void(const QString&)> onChoose,
                                                                 QWidget* parent)
    : QWidget(parent), _statusFilter(std::move(statusFilter)), _onChoose(std::move(onChoose)) {
  setObjectName("OrdersPageOrderStatusSelections");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(8));
  // Label and the status it selects; the empty status stands for all orders. The filter compares
  // exactly, so "Closed" shows paid orders, while combined ones appear only under "All".
  const QPair<const char*, const char*> chips[] = {{"All", ""}, {"Open", "open"}, {"Closed", "paid"}, {"Void", "void"}};
  for (const auto& [label, status] : chips) {
    auto* chip = new QPushButton(QString::fromLatin1(label), this);
    chip->setObjectName(QStringLiteral("OrdersPageChip") + QString::fromLatin1(label));
    chip->setFont(_font(14, QFont::Bold));
    chip->setFixedHeight(hi(34));
    // The face set in _restyle has no padding, so the room beside the label comes from this
    // minimum width.
    chip->setMinimumWidth(QFontMetrics(chip->font()).horizontalAdvance(chip->text()) + wi(28));
    chip->setCursor(Qt::PointingHandCursor);
    const QString value = QString::fromLatin1(status);
    connect(chip, &QPushButton::clicked, this, [this, value] { choose(value); });
    _chips.append({chip, value});
    row->addWidget(chip);
  }
  row->addStretch(1);
  _restyle();
}

void OrdersPageOrderStatusSelections::choose(const QString& statusFilter) {
  // A tap on the chip already chosen ends here, so it neither restyles the chips nor filters
  // again.
  if (statusFilter == _statusFilter) return;
  _statusFilter = statusFilter;
  // The chips change before the callback runs, so the tap is answered at once while the cards
  // follow a little later.
  _restyle();
  if (_onChoose) _onChoose(_statusFilter);
}

void OrdersPageOrderStatusSelections::_restyle() {
  for (const auto& [chip, value] : _chips) {
    const bool chosen = value == _statusFilter;
    chip->setChecked(chosen);
    // `chosen` is captured by value, so a face stays as it was made; choose() has to come through
    // here again to move the highlight.
    KitStyle::applyThemedFace(chip, [chosen](const AppTheme& theme) {
      KitStyle::FaceStyle face;
      // Half of the chip's height of 34 before scaling, which makes the ends fully round.
      face.radius = 17;
      face.padding = 0;
      if (chosen) {
        face.background = face.border = KitStyle::ink(theme, KitStyle::Ink::primary);
        face.text = KitStyle::ink(theme, KitStyle::Ink::onPrimary);
      } else {
        face.background = KitStyle::ink(theme, KitStyle::Ink::tagFill);
        face.border = KitStyle::ink(theme, KitStyle::Ink::outline);
        face.border.setAlphaF(0.5);
        face.text = KitStyle::ink(theme, KitStyle::Ink::text);
      }
      // The same colour when pressed, so a press does not flash.
      face.pressed = face.background;
      return face;
    });
  }
}

// --- the content ---

OrdersPageContent::OrdersPageContent(QList<Order::Ptr> orders, QString statusFilter,
                                     std::function<void(const QString&)> onStatusChosen, QWidget* parent)
    : QWidget(parent), _statusFilter(std::move(statusFilter)), _onStatusChosen(std::move(onStatusChosen)) {
  setObjectName("OrdersPageContent");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(20), hi(16), wi(20), 0);
  column->setSpacing(hi(12));
  auto* title = new QLabel(QStringLiteral("Orders"), this);
  title->setObjectName("OrdersPageTitle");
  title->setFont(_font(24, QFont::Bold));
  KitStyle::inkText(title, KitStyle::Ink::primaryDark);
  column->addWidget(title);
  // The page hears of the new status before the cards are filtered, so a rebuild in between
  // already starts from it.
  _selections = new OrdersPageOrderStatusSelections(_statusFilter, [this](const QString& status) {
    _statusFilter = status;
    if (_onStatusChosen) _onStatusChosen(status);
    _refilterLater();
  }, this);
  column->addWidget(_selections);

  // _showCards picks by position: the empty notice must be added first, as index 0, and the
  // scrolled cards second, as index 1.
  _stack = new QStackedLayout;
  auto* empty = new QLabel(QStringLiteral("No orders match this filter"), this);
  empty->setObjectName("OrdersPageEmpty");
  empty->setAlignment(Qt::AlignCenter);
  empty->setFont(_font(16));
  KitStyle::inkText(empty, KitStyle::Ink::secondaryText);
  _stack->addWidget(empty);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("OrdersPageCards");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // Scrolled by the finger: no bars to take the cards' room.
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
  KitStyle::clearScroll(scroll);
  auto* cards = new QWidget(scroll);
  _grid = new QGridLayout(cards);
  _grid->setContentsMargins(0, 0, 0, hi(20));
  _grid->setHorizontalSpacing(wi(20));
  _grid->setVerticalSpacing(hi(20));
  _grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  scroll->setWidget(cards);
  KitStyle::clearScroll(scroll);
  _stack->addWidget(scroll);
  column->addLayout(_stack, 1);

  // The first cards are made here directly, not through the timer, so the content is filled as
  // soon as it exists.
  _orders = std::move(orders);
  _filtered = filter(_orders, _statusFilter);
  _showCards();
}

// Keeps the order of the list. An empty filter returns the list as it is; any other keeps exact
// matches and skips null entries.
QList<Order::Ptr> OrdersPageContent::filter(const QList<Order::Ptr>& orders, const QString& statusFilter) {
  if (statusFilter.isEmpty()) return orders;
  QList<Order::Ptr> kept;
  for (const Order::Ptr& order : orders)
    if (order && order->orderStatus == statusFilter) kept.append(order);
  return kept;
}

// Swaps in a newly loaded list without rebuilding the content, so the chosen chip stays.
void OrdersPageContent::setOrders(QList<Order::Ptr> orders) {
  _orders = std::move(orders);
  _refilterLater();
}

void OrdersPageContent::_refilterLater() {
  // The list and the filter are read when the timer fires, not when it is set, so the cards follow
  // the latest of both.
  _refilter = Clock::instance().singleShot(10, this, [this] {
    _filtered = filter(_orders, _statusFilter);
    _showCards();
  });
}

void OrdersPageContent::_showCards() {
  // takeAt hands over the layout item but not the card in it, so both are let go here. The card is
  // asked for before its item is deleted, and it goes by deleteLater so that any event it is still
  // handling can finish.
  while (QLayoutItem* item = _grid->takeAt(0)) {
    if (QWidget* card = item->widget()) card->deleteLater();
    delete item;
  }
  QWidget* host = _grid->parentWidget();
  for (int i = 0; i < _filtered.size(); ++i) {
    auto* card = new OrdersPageOrderCard(_filtered[i], host);
    card->setObjectName(QStringLiteral("OrdersPageOrderCard%1").arg(i));
    // Fills row by row: card 5 lands in row 2, column 1, both counted from 0.
    _grid->addWidget(card, i / 2, i % 2);
  }
  _stack->setCurrentIndex(_filtered.isEmpty() ? 0 : 1);
}

// --- the page ---

OrdersPage::OrdersPage(QWidget* parent) : PageBase(parent) {
  setObjectName("OrdersPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  shows({});
  spawn(_firstLoad(), this);
}

// Keeps the types "dinein" and "stay" and drops null entries, which the sorting below and the
// cards rely on.
QList<Order::Ptr> OrdersPage::dineInNewestFirst(const QList<Order::Ptr>& orders) {
  QList<Order::Ptr> kept;
  for (const Order::Ptr& order : orders)
    if (order && (order->orderType == u"dinein" || order->orderType == u"stay")) kept.append(order);
  // Highest sequence number first; an order without one counts as 0 and goes to the end, so 7,
  // none, 9 becomes 9, 7, none. The stable sort leaves equal numbers in the order they were
  // fetched.
  std::stable_sort(kept.begin(), kept.end(), [](const Order::Ptr& a, const Order::Ptr& b) {
    return a->sequenceNumber.value_or(0) > b->sequenceNumber.value_or(0);
  });
  return kept;
}

QCoro::Task<> OrdersPage::_firstLoad() {
  QPointer<OrdersPage> self(this);
  co_await _loadOrders();
  if (!self) co_return;
  // Set after a failed load too, since _loadOrders catches the error itself. The spinner then
  // gives way to the content, with whatever orders there are.
  _firstLoadDone = true;
  build();
}

// Fetches the orders of the current window, stores them sorted and passes them to the content if
// there is one. A failure is logged and leaves the earlier list in place.
QCoro::Task<QList<Order::Ptr>> OrdersPage::_loadOrders(QString search) {
  QPointer<OrdersPage> self(this);
  // The number of this load, compared with the counter after the fetch: if load 1 ends after load
  // 2 has started, 1 is no longer the latest and its result is dropped.
  const int load = ++_loads;
  const DateTime now = Clock::instance().now();
  try {
    const std::optional<DateTime> start = DateTime::tryParse(_windowStart);
    // The stored window is used again only while its start, the last closeout, falls on today's
    // date. A start that cannot be read, or one from another day, means asking for the closeout
    // time again.
    const bool sameDay = start && start->year() == now.year() && start->month() == now.month() && start->day() == now.day();
    QString windowStart = _windowStart;
    QString windowEnd = _windowEnd;
    if (!sameDay) {
      const DateTime closeout = co_await ReportService::getLastCloseoutTime();
      if (!self) co_return {};
      windowStart = closeout.toLocal().toText();
      // The window ends 24 hours after this load, so orders made later in the day still fall
      // inside when it is used again.
      windowEnd = now.addSeconds(86400).toText();
      // Stored only once the closeout time has arrived and before the orders are fetched, so a
      // failed fetch still leaves the window for the next load.
      _windowStart = windowStart;
      _windowEnd = windowEnd;
    }
    const QList<Order::Ptr> fetched =
        co_await OrderService().getOrdersByDate(windowStart, windowEnd, search);
    if (!self) co_return {};
    // An older load that ends after a newer one does not replace what the newer one showed.
    if (load != _loads) co_return QList<Order::Ptr>(_orders);
    _orders = dineInNewestFirst(fetched);
    // Until the first load is done there is no content; build() then takes the orders from
    // `_orders`.
    if (_content) _content->setOrders(_orders);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held orders: the orders did not load:" << e.what();
    if (!self) co_return {};
  }
  // A copy: QCoro moves a named non-const value it is given, which would empty the page.
  co_return QList<Order::Ptr>(_orders);
}

void OrdersPage::build() {
  // A widget can hold only one layout, so the old one must go before the new one is set. Deleting
  // it leaves the widgets alive, so they are deleted next. Only direct children are listed,
  // because each takes its own children with it and a deeper list would delete those twice.
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  // The old content was among the deleted children. Clearing the pointer keeps a load that ends
  // later from writing to it.
  _content = nullptr;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  HandposHeaderBar::Options bar;
  bar.onBack = [this] { HandposHeaderBar::closePage(this); };
  bar.showClock = bar.showStaff = bar.showLanguage = bar.showSetting = true;
  bar.actions = [this] {
    // A refresh leaves the page standing: the present cards stay until the new list reaches the
    // content.
    auto* refresh = new HandposHeaderBarItem(kRefreshGlyph, [this] { spawn(_loadOrders(), this); });
    refresh->setObjectName("OrdersPageRefresh");
    return QList<QWidget*>{refresh};
  };
  column->addWidget(new HandposHeaderBar(std::move(bar), this));
  // While the first load runs the page is only the bar and a spinner; _firstLoad calls build()
  // again when it ends.
  if (!_firstLoadDone) {
    auto* spinner = new SpinnerRing(
        this, [] { return wi(48); }, [] { return KitStyle::ink(KitStyle::Ink::primary); }, [] { return wi(4); });
    spinner->setObjectName("OrdersPageLoading");
    column->addWidget(spinner, 1);
    return;
  }
  // The filter goes in as the starting choice and comes back through the callback, so it outlives
  // this content.
  _content = new OrdersPageContent(_orders, _statusFilter, [this](const QString& status) { _statusFilter = status; }, this);
  column->addWidget(_content, 1);
}

}  // namespace handpos
