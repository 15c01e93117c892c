/*
 * Shows the menu a guest orders from: a category rail, a grid whose cards are painted by a single
 * widget, and a footer with the state of the order. KioskMenuPage starts with a spinner, loads the
 * menu from a timer and builds again; choosing another category rebuilds it with that category's
 * items. A tap goes from KioskMenuItemCards through the grid's _onTap to addToOrderClick(), which
 * triggers the _add action. Grid and footer follow the order provider themselves, so a changed
 * order updates them without a new page. The cards read items, counts and pictures from their grid
 * and cannot do without it.
 */
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScroller>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

#include "constants/order_constants.h"
#include "local_storage/item_name_util.h"
#include "models/store/data/data.h"
#include "providers/language/language_code.h"
#include "services/store/data/data_service.h"
#include "services/store/option/option_rules.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/kiosk/kiosk_exclusive_dialog.h"
#include "ui/front_ends/kiosk/kiosk_root.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/widgets/kiosk_checkout.h"
#include "ui/front_ends/kiosk/widgets/kiosk_buttons.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "ui/front_ends/kiosk/widgets/kiosk_page_util.h"
#include "ui/front_ends/kiosk/widgets/kiosk_question.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/menu_item_image_manager_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "ui/shared_pages/start_language.h"
#include "utils/async/spawn.h"
#include "utils/math_utils.h"

namespace kiosk {
namespace {

// Falls back to 1 when reading the provider throws, so names can still be looked up.
qint64 _language() {
  try {
    return LanguageCode::read()->state();
  } catch (const std::exception&) {
    return 1;
  }
}

// The glyph of a category's icon: its code point written in hexadecimal; none when the text is
// empty or not hexadecimal.
char32_t _categoryGlyph(const MenuCategory* category) {
  if (!category || !category->unicode) return 0;
  bool ok = false;
  // " e1a3 " is trimmed and read as U+E1A3. A 0 from here makes the rail leave the icon out.
  const uint code = category->unicode->trimmed().toUInt(&ok, 16);
  return ok ? char32_t(code) : 0;
}

// The order type in the guest's language, in the words of the page where the guest chose it.
QString _orderTypeText(const QString& orderType) {
  if (orderType == u"stay") return i18n(QStringLiteral("kiosk.stayPage.stay"));
  if (orderType == u"to go") return i18n(QStringLiteral("kiosk.stayPage.toGo"));
  return OrderConstants::translateOrderType(orderType, false);
}

// Gives an empty list when there is no seat or the first one is null. The footer's count and its
// view button both read these lines, so they agree on whether the cart is empty.
QList<OrderDetail::Ptr> _firstSeatLines(const Order& order) {
  if (order.seatList.isEmpty() || !order.seatList.first()) return {};
  return order.seatList.first()->detailsList;
}

}  // namespace

// --- KioskMenuPageCategoryList ---

QString KioskMenuPageCategoryList::categoryName(const MenuMenuCategory& entry) {
  // A category that was never linked, or has no names, is shown under the unknown-item text.
  if (!entry.menuCategory || !entry.menuCategory->nameList) return ItemNameUtil::unknownItem;
  return ItemNameUtil::languageChange(*entry.menuCategory->nameList, _language());
}

QString KioskMenuPageCategoryList::menuName(const Menu& menu) {
  if (menu.nameList.isEmpty()) return ItemNameUtil::unknownItem;
  return ItemNameUtil::languageChange(menu.nameList, _language());
}

// The rail is fixed to one selection. A tap only reports the index through onChanged, and the page
// then builds a new rail with another tile lit.
KioskMenuPageCategoryList::KioskMenuPageCategoryList(const KioskMenuLoad& menu, int selected, std::function<void(int)> onChanged,
                                                     QWidget* parent)
    : QWidget(parent) {
  const QList<std::shared_ptr<MenuMenuCategory>>& categories = menu.categories;
  setObjectName("KioskMenuPageCategoryList");
  setFixedWidth(wi(192));
  KitStyle::cardFill(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With both bars off, the finger gesture on the viewport is what scrolls the rail.
  QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
  KitStyle::filledScroll(scroll, KitStyle::Ink::cardFill);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(wi(12), hi(10), wi(12), hi(10));
  column->setSpacing(hi(10));
  const AppTheme theme = ThemeScope::current();
  for (int i = 0; i < categories.size(); ++i) {
    const bool on = i == selected;
    if (const std::shared_ptr<Menu> starting = menu.menuStartingAt(i)) {
      auto* heading = new QLabel(menuName(*starting), content);
      heading->setObjectName(QStringLiteral("KioskMenuPageMenuName-%1").arg(i));
      heading->setAlignment(Qt::AlignCenter);
      heading->setWordWrap(true);
      heading->setFont(KitStyle::boldFont(theme, spi(26)));
      KitStyle::inkText(heading, KitStyle::Ink::text);
      // The gap sets a menu's group apart from the one above, so the first heading goes without
      // it.
      if (i > 0) column->addSpacing(hi(14));
      column->addWidget(heading);
    }
    auto* inside = new QWidget;
    // The icon and name lie on top of the button; without this they would take the presses meant
    // for it.
    inside->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* tile = new QVBoxLayout(inside);
    tile->setContentsMargins(wi(6), hi(10), wi(6), hi(10));
    tile->setSpacing(hi(6));
    const KitStyle::Ink ink = on ? KitStyle::Ink::onPrimary : KitStyle::Ink::primaryDark;
    if (const char32_t glyph = _categoryGlyph(categories.at(i)->menuCategory ? &*categories.at(i)->menuCategory : nullptr)) {
      auto* icon = new IconLabel(glyph, wi(50), KitStyle::ink(ink), inside);
      tile->addWidget(icon, 0, Qt::AlignHCenter);
    }
    auto* name = new QLabel(categoryName(*categories.at(i)), inside);
    name->setObjectName(QStringLiteral("KioskMenuPageCategoryName-%1").arg(i));
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    name->setFont(KitStyle::boldFont(theme, spi(24)));
    // With a line spacing of 30 this allows 62 pixels.
    name->setMaximumHeight(QFontMetrics(name->font()).lineSpacing() * 2 + 2);  // two lines at most
    KitStyle::inkText(name, ink);
    tile->addWidget(name);
    Button::Options b;
    b.key = QStringLiteral("KioskMenuPageCategory-%1").arg(i);
    b.child = inside;
    b.height = hi(150);
    b.radius = ri(8);
    b.elevation = 0;
    b.noBorder = true;
    b.backgroundInk = on ? KitStyle::Ink::primary : KitStyle::Ink::primaryLight;
    // Both captures are copies, since the loop variable and the parameter are gone by the time of
    // a tap.
    b.onPressed = [onChanged, i] { onChanged(i); };
    column->addWidget(new Button(b, content));
  }
  // Keeps the tiles together at the top when they do not fill the rail.
  column->addStretch(1);
  scroll->setWidget(content);
  outer->addWidget(scroll);
}

// --- the item cards ---

KioskMenuItemCards::KioskMenuItemCards(KioskMenuPageItemGrid* grid, QWidget* parent) : QWidget(parent), _grid(grid) {
  setObjectName("KioskMenuPageItemCards");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
}

// Sets _cell, on which painting, tileRect() and rowAt() all depend. The grid calls it when the
// viewport is resized; until then the cell is empty and nothing is painted or hit.
void KioskMenuItemCards::layoutFor(int width) {
  // Three columns, 10 apart (each card inset by 5 in its cell); each cell as wide to high as the
  // screen less 450 units.
  const QSizeF design = ScreenUtil::designSize();
  // With a design size of 1080 by 1920 the ratio is 1080 / 1470, so a width of 1050 gives cells of
  // 350 by 476. A design height of 450 or less would make the divisor zero or negative, so the
  // cells become square instead.
  const double ratio = design.height() > 450 ? design.width() / (design.height() - 450) : 1.0;
  const int cellWidth = std::max(1, width / 3);
  _cell = QSize(cellWidth, std::max(1, int(cellWidth / ratio)));
  // Adding 2 rounds up: 7 items need 3 lines, 6 need 2 and none need 0.
  const int rows = int((_grid->_items.size() + 2) / 3);
  setFixedSize(width, rows * _cell.height());
  update();
}

QRect KioskMenuItemCards::tileRect(int row) const {
  return QRect((row % 3) * _cell.width(), (row / 3) * _cell.height(), _cell.width(), _cell.height());
}

// The reverse of tileRect(), with -1 for a point on no item. Dividing by three can leave a few
// pixels at the right: at width 1000 the cells are 333 wide, so x = 999 falls in column 3 and is
// turned down. Free places after the last item give -1 as well.
int KioskMenuItemCards::rowAt(const QPoint& at) const {
  if (_cell.isEmpty() || at.x() < 0 || at.y() < 0) return -1;
  const int column = at.x() / _cell.width();
  if (column > 2) return -1;
  const int row = (at.y() / _cell.height()) * 3 + column;
  return row < _grid->_items.size() ? row : -1;
}

void KioskMenuItemCards::paintEvent(QPaintEvent* event) {
  // The line numbers below are found by dividing by the cell height, which must not be zero.
  if (_cell.isEmpty()) return;
  QPainter p(this);
  // Only what shows through the scroll area: the cards are as tall as all their rows.
  const QRect area = event->rect() & visibleRegion().boundingRect();
  if (area.isEmpty()) return;
  const int firstLine = std::max(0, area.top() / _cell.height());
  const int lastLine = area.bottom() / _cell.height();
  for (int line = firstLine; line <= lastLine; ++line)
    for (int column = 0; column < 3; ++column) {
      const int row = line * 3 + column;
      // Items fill the grid in order, so the first index past the end finishes the whole paint.
      if (row >= _grid->_items.size()) return;
      _paintCard(p, tileRect(row), *_grid->_items.at(row));
    }
}

// Sold-out items are passed on like the rest; addToOrderClick() is where they are turned away.
void KioskMenuItemCards::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  const QPoint at = event->position().toPoint();
  const int row = rowAt(at);
  // The price row under a card takes no taps.
  if (row >= 0 && _grid->cardRect(row).contains(at) && _grid->_onTap) _grid->_onTap(_grid->_items.at(row));
}

// Later parts are painted over earlier ones, which puts the count and the sold-out label on top of
// the card and its picture. The save and restore pair keeps pens, brushes and hints from reaching
// the next card.
void KioskMenuItemCards::_paintCard(QPainter& p, const QRect& tile, const MenuMenuItem& item) const {
  const AppTheme theme = ThemeScope::current();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const int priceRow = hi(kPriceRow);
  const int inset = wi(5);
  // The same insets as in KioskMenuPageItemGrid::cardRect(). If the two drift apart, taps no
  // longer match the card the guest sees.
  const QRect cardBox = tile.adjusted(inset, inset, -inset, -priceRow);
  const QRectF card = QRectF(cardBox);
  // Elevation: a soft shade under the card.
  KitStyle::paintShadedCard(p, cardBox, r(20), KitStyle::ink(KitStyle::Ink::cardFill), KitStyle::ink(KitStyle::Ink::shadow),
                            h(3));

  // The picture, 200 high, fitted inside the card's width.
  const QRectF pictureBox(card.left() + w(10), card.top() + h(10), card.width() - w(20), std::min(h(200), card.height() * 0.6));
  const QString url = KioskMenuLoad::imageUrl(item);
  if (!url.isEmpty()) {
    // Asked on each paint, but askPicture() starts only one load per address. Until the picture
    // arrives its place stays blank, and its arrival triggers another paint.
    _grid->askPicture(url);
    const QImage picture = _grid->picture(url);
    if (!picture.isNull()) {
      // A picture of 400 by 200 in a box of 200 by 200 is drawn 200 by 100, in the middle of the
      // box.
      const QSizeF drawn = QSizeF(picture.size()).scaled(pictureBox.size(), Qt::KeepAspectRatio);
      p.drawImage(QRectF(pictureBox.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), picture);
    }
  }
  // The name, centred, two lines at most.
  QFont nameFont = KitStyle::boldFont(theme, spi(26));
  p.setFont(nameFont);
  p.setPen(KitStyle::ink(KitStyle::Ink::text));
  // Begins 8 units below the picture and, with 12 taken off the height, ends 4 above the lower
  // edge of the card.
  const QRectF nameBox(card.left() + w(12), pictureBox.bottom() + h(8), card.width() - w(24), card.bottom() - pictureBox.bottom() - h(12));
  const QFontMetricsF metrics(nameFont);
  const QString name = KioskMenuPageItemGrid::itemName(item);
  QString shown = name;
  // The limit lies between two and three lines: at a line spacing of 30 it is 66, so two lines
  // (60) pass and three (90) are shortened.
  if (metrics.boundingRect(nameBox, Qt::TextWordWrap | Qt::AlignHCenter, name).height() > metrics.lineSpacing() * 2.2) {
    // Elides to the length of two lines less two average characters, which leaves some room for
    // the break between words. A box 300 wide with characters of 14 gives 572.
    shown = metrics.elidedText(name, Qt::ElideRight, nameBox.width() * 2 - metrics.averageCharWidth() * 2);
  }
  p.drawText(nameBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, shown);

  // The prices under the card.
  QStringList prices;
  for (const double price : KioskMenuLoad::shownPrices(item)) prices << MathUtils::currencyFormat(price);
  // Covers items with no active price as well as those with too many to show.
  if (prices.isEmpty()) prices << MathUtils::currencyFormat(item.defaultPrice);
  p.setFont(KitStyle::boldFont(theme, spi(24)));
  p.setPen(KitStyle::ink(KitStyle::Ink::primaryDark));
  p.drawText(QRectF(tile.left(), card.bottom(), tile.width(), priceRow), Qt::AlignCenter, prices.join(QStringLiteral("   ")));

  // The count in the order.
  const qint64 count = _grid->itemCount(item);
  if (count >= 1) {
    const double d = w(48);
    // A fifth of the badge hangs over the corner: at 48 across it reaches 9.6 above the card and
    // 9.6 past its right edge.
    const QRectF badge(card.right() - d * 0.8, card.top() - d * 0.2, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(KitStyle::ink(KitStyle::Ink::primaryDark));
    p.drawEllipse(badge);
    p.setPen(KitStyle::ink(KitStyle::Ink::onPrimary));
    p.setFont(KitStyle::boldFont(theme, spi(24)));
    p.drawText(badge, Qt::AlignCenter, QString::number(count));
  }
  // Sold out.
  if (item.menuItem && item.menuItem->isSoldOut.value_or(false)) {
    QFont font = KitStyle::boldFont(theme, spi(22));
    const QString text = i18n(QStringLiteral("kiosk.menu.soldOut"));
    // The label grows with the translated text, with 15 units of room on either side. A corner
    // radius of half its height makes the ends round.
    const double tw = QFontMetricsF(font).horizontalAdvance(text) + w(30);
    const QRectF label(card.left() - w(4), card.top() + h(12), tw, h(40));
    p.setPen(Qt::NoPen);
    p.setBrush(KitStyle::ink(KitStyle::Ink::danger));
    p.drawRoundedRect(label, label.height() / 2, label.height() / 2);
    p.setFont(font);
    p.setPen(KitStyle::ink(KitStyle::Ink::onDanger));
    p.drawText(label, Qt::AlignCenter, text);
  }
  p.restore();
}

// --- KioskMenuPageItemGrid ---

QString KioskMenuPageItemGrid::itemName(const MenuMenuItem& item) {
  if (!item.menuItem) return ItemNameUtil::unknownItem;
  return ItemNameUtil::languageChange(item.menuItem->nameList, _language());
}

KioskMenuPageItemGrid::KioskMenuPageItemGrid(QList<std::shared_ptr<MenuMenuItem>> items, const MenuMenuCategory* category,
                                             std::function<void(const std::shared_ptr<MenuMenuItem>&)> onTap, QWidget* parent)
    : QWidget(parent), _items(std::move(items)), _onTap(std::move(onTap)) {
  setObjectName("KioskMenuPageItemGrid");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(16), hi(10), wi(16), 0);
  column->setSpacing(hi(20));
  auto* heading = new QLabel(category ? KioskMenuPageCategoryList::categoryName(*category) : QString(), this);
  heading->setObjectName("KioskMenuPageItemGridHeading");
  heading->setFixedHeight(hi(45));
  heading->setFont(KitStyle::boldFont(ThemeScope::current(), spi(32)));
  KitStyle::inkText(heading, KitStyle::Ink::text);
  column->addWidget(heading);
  _scroll = new QScrollArea(this);
  _scroll->setObjectName("KioskMenuPageItemScroll");
  _scroll->setFrameShape(QFrame::NoFrame);
  // Scrolled by a finger: no bars (a bar would also take a column's room).
  _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KitStyle::filledScroll(_scroll, KitStyle::Ink::pageBackground);
  QScroller::grabGesture(_scroll->viewport(), QScroller::TouchGesture);
  _cards = new KioskMenuItemCards(this, _scroll);
  _scroll->setWidget(_cards);
  // Installed only when _scroll and _cards are both set, because eventFilter() uses them.
  _scroll->viewport()->installEventFilter(this);
  column->addWidget(_scroll, 1);
  // Counted once by hand so that the first paint already has the badges; later changes come
  // through the watch below.
  _countOrder();
  // A changed order needs only new counts and a repaint. The widgets stay, and with them the
  // scroll position.
  ScreenWatch::follow(this, {.holders = {OrderService::providerName}, .language = false, .scale = false, .theme = false},
                      [this] {
                        _countOrder();
                        _cards->update();
                      });
}

// The part of a tile that takes taps. A tile of 350 by 476, with an inset of 5 and a price row of,
// say, 40, leaves 340 by 431.
QRect KioskMenuPageItemGrid::cardRect(int row) const {
  const QRect tile = _cards->tileRect(row);
  const int inset = wi(5);
  return tile.adjusted(inset, inset, -inset, -hi(KioskMenuItemCards::kPriceRow));
}

void KioskMenuPageItemGrid::scrollTo(int row) {
  const QRect tile = _cards->tileRect(row);
  // The vertical margin is half a tile and one pixel around the tile's centre, so the whole tile
  // comes into view and not just its middle.
  _scroll->ensureVisible(tile.center().x(), tile.center().y(), 0, tile.height() / 2 + 1);
}

qint64 KioskMenuPageItemGrid::itemCount(const MenuMenuItem& item) const {
  return _counts.value(item.menuItemId.value_or(-1), 0);
}

// Sums by item id, so one item ordered with different options shares a badge: lines of 1 and 2
// show 3. Without an order the counts are empty and no badge is drawn.
void KioskMenuPageItemGrid::_countOrder() {
  _counts.clear();
  const Order::Ptr order = OrderService::read()->state();
  if (!order) return;
  for (const OrderDetail::Ptr& line : order->detailList())
    if (line) _counts[line->menuItemID] += line->quantity;
}

void KioskMenuPageItemGrid::askPicture(const QString& url) const {
  if (_asked.contains(url)) return;
  // Noted before the load starts, so repaints in the meantime ask for nothing more. The set
  // belongs to this grid, and the grid of the next category begins with an empty one.
  _asked.insert(url);
  const QUrl address(url);
  // An address without a scheme is not requested, and the card stays without a picture.
  if (!address.isValid() || address.scheme().isEmpty()) return;
  // The method is const because painting calls it, but the finished load has to store the picture
  // in the grid.
  QPointer<KioskMenuPageItemGrid> self(const_cast<KioskMenuPageItemGrid*>(this));
  // The lambda captures nothing on purpose. A coroutine keeps its parameters alive across an await
  // but not the captures of its lambda, which goes away when this method returns.
  auto load = [](QPointer<KioskMenuPageItemGrid> grid, QString key, QUrl at) -> QCoro::Task<> {
    const QImage picture = co_await MenuItemImageManagerUtils::instance().getImage(at);
    // The guest may have changed category while the picture was loading, and the grid that asked
    // is then gone.
    if (!grid || picture.isNull()) co_return;
    grid->_pictures.insert(key, picture);
    grid->_cards->update();
  };
  spawn(load(self, url, address), self.data());
}

// The viewport is watched rather than the grid, because its width is the one the cards have to
// fill. The event still goes on to its receiver.
bool KioskMenuPageItemGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _scroll->viewport() && event->type() == QEvent::Resize) _cards->layoutFor(_scroll->viewport()->width());
  return QWidget::eventFilter(watched, event);
}

// --- FooterView ---

QStringList FooterView::stateTexts() {
  const Order::Ptr order = OrderService::read()->state();
  QStringList texts;
  // The list holds three texts in a fixed order: order type, count, subtotal. _build() pairs them
  // with its labels by position.
  texts << i18n(QStringLiteral("kiosk.menu.yourOrder")) + QStringLiteral(" - ") + _orderTypeText(order ? order->orderType : QString());
  const QList<OrderDetail::Ptr> lines = order ? _firstSeatLines(*order) : QList<OrderDetail::Ptr>();
  if (!lines.isEmpty()) {
    // Adds up quantities, not lines: two lines of 1 and 3 show 4.
    qint64 count = 0;
    for (const OrderDetail::Ptr& line : lines)
      if (line) count += line->quantity;
    texts << QString::number(count) + i18n(QStringLiteral("kiosk.menu.itemInCart"));
  } else {
    texts << i18n(QStringLiteral("kiosk.menu.emptyCart"));
  }
  texts << i18n(QStringLiteral("kiosk.menu.subTotal")) + MathUtils::currencyFormat(order ? order->subtotalAmount : 0);
  return texts;
}

FooterView::FooterView(std::function<void()> onCancel, QWidget* parent) : QWidget(parent), _onCancel(std::move(onCancel)) {
  setObjectName("FooterView");
  setFixedHeight(hi(185));
  KitStyle::cardFill(this);
  _build();
  // The first build is done directly above; from here on a change of the order calls _build()
  // again, which makes the footer from scratch.
  ScreenWatch::follow(this, {.holders = {OrderService::providerName}}, [this] { _build(); });
}

void FooterView::_build() {
  clearPage(this);
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, hi(20));
  column->setSpacing(hi(20));
  auto* band = new QWidget(this);
  band->setObjectName("FooterViewState");
  band->setFixedHeight(hi(55));
  KitStyle::fill(band, KitStyle::Ink::primary);
  auto* bandRow = new QHBoxLayout(band);
  bandRow->setContentsMargins(wi(30), 0, wi(30), 0);
  const QStringList texts = stateTexts();
  // Both arrays run in the order of stateTexts(), so a text added or moved there needs the same
  // change here.
  const Qt::Alignment aligns[] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter, Qt::AlignRight | Qt::AlignVCenter};
  const char* names[] = {"FooterViewOrderType", "FooterViewCount", "FooterViewSubtotal"};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(texts.value(i), band);
    label->setObjectName(QString::fromLatin1(names[i]));
    label->setAlignment(aligns[i]);
    label->setFont(KitStyle::boldFont(theme, spi(25)));
    KitStyle::inkText(label, KitStyle::Ink::onPrimary);
    // Equal stretch gives each label a third of the band, which keeps the count in the middle
    // whatever the length of its neighbours.
    bandRow->addWidget(label, 1);
  }
  column->addWidget(band);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(wi(30), 0, wi(30), 0);
  row->setSpacing(wi(30));
  Button::Options cancel = kioskButton(QStringLiteral("FooterViewCancel"), i18n(QStringLiteral("cancel")), KioskLook::outlined, {.width = 350, .height = 80, .fontSize = 32, .radius = 10, .elevation = 0});
  cancel.onPressed = [this] {
    if (_onCancel) _onCancel();
  };
  row->addWidget(new Button(cancel, this));
  const Order::Ptr order = OrderService::read()->state();
  // Decides the colours and the press handler of the view button together, so it looks disabled
  // exactly when it is.
  const bool any = order && !_firstSeatLines(*order).isEmpty();
  Button::Options view;
  view.key = QStringLiteral("FooterViewViewOrder");
  view.text = i18n(QStringLiteral("kiosk.menu.viewOrder"));
  view.fontSize = spi(32);
  view.height = hi(80);
  view.radius = ri(10);
  view.elevation = 0;
  view.backgroundInk = any ? KitStyle::Ink::primaryDark : KitStyle::Ink::disabledFill;
  view.borderInk = any ? KitStyle::Ink::primaryDark : KitStyle::Ink::disabledFill;
  view.textInk = any ? KitStyle::Ink::onPrimary : KitStyle::Ink::mutedText;
  if (any)
    view.onPressed = [this] {
      if (Navigator* nav = Navigator::of(this)) nav->pushRoute(RouteSettings::named(QStringLiteral("/view-order")));
    };
  row->addWidget(new Button(view, this), 1);  // without a line it has no action and is disabled
  column->addLayout(row);
}

// --- KioskMenuPage ---

KioskMenuPage::KioskMenuPage(QWidget* parent) : PageBase(parent) {
  setObjectName("KioskMenuPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  GuardedAction::Options add;
  add.name = QStringLiteral("KioskMenuPageAddItem");
  add.mask = false;  // the menu stays usable; a second tap meanwhile adds nothing
  add.work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
    // A copy of the pointer keeps the item alive through the awaits below, whatever happens to
    // _adding.
    const std::shared_ptr<MenuMenuItem> item = _adding;
    Order::Ptr order;
    // The exception is stored because C++ allows no co_await inside a catch block, and the check
    // of who holds the order has to be awaited before the failure is reported.
    std::exception_ptr failure;
    try {
      order = co_await OrderService::read()->addItem(item);
    } catch (...) {
      failure = std::current_exception();
    }
    if (order) co_return ActionAnswer::accepted();
    // A refused line may be a refused order: the store gave it to another terminal. Then the
    // guest is told so (the order read again), and nothing more is added to it here.
    const std::optional<QString> notHeld = co_await kioskOrderNotHeld();
    // Asked after the last await, so that no message is raised for a page that has been closed.
    if (run.pageGone()) co_return ActionAnswer::dropped();
    if (notHeld) co_return ActionAnswer::refused(*notHeld);
    // Passed on only when the order is still held here; otherwise the guest gets the message about
    // the order rather than the error it led to.
    if (failure) std::rethrow_exception(failure);
    co_return ActionAnswer::refused(QStringLiteral("The item could not be added."));
  };
  // The options page opens only after the item has been added. An item without choices needs
  // nothing further, and the guest stays on the menu.
  add.onAccepted = [this]() -> QCoro::Task<> {
    if (_adding && KioskMenuLoad::hasChoices(*_adding)) {
      KioskModificationsRouteArgs args;
      args.isEditing = false;
      if (Navigator* nav = Navigator::of(this))
        nav->pushRoute(RouteSettings::of(QStringLiteral("KioskModificationsRoute"), QString(), args));
    }
    co_return;
  };
  _add = new GuardedAction(this, add);
  // No provider is named, since the grid and the footer follow the order on their own.
  shows({});
}

void KioskMenuPage::build() {
  clearPage(this);
  // The old body goes with the cleared page. categoryOnChanged() reads this pointer to tell
  // whether a menu is on display.
  _body = nullptr;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new TopAd(this));
  if (!_loaded) {
    auto* spinner = new SpinnerRing(this, [] { return wi(20); }, [] { return KitStyle::ink(KitStyle::Ink::primary); },
                                    [] { return wi(4); });
    spinner->setObjectName("KioskMenuPageSpinner");
    spinner->setMinimumSize(wi(40), wi(40));
    column->addStretch(1);
    column->addWidget(spinner, 0, Qt::AlignCenter);
    column->addStretch(1);
    // A rebuild while the menu is still awaited must not start a second load.
    if (!_loadTimer.isActive()) {
      QPointer<KioskMenuPage> self(this);
      // loadMenu() does its work in one go on this thread. Going through the timer first gives
      // control back to the event loop, so the spinner can be painted before that.
      _loadTimer = Clock::instance().singleShot(kLoadDelayMs, this, [self] {
        if (self) self->loadMenu();
      });
    }
  } else {
    _body = new QWidget(this);
    _body->setObjectName("KioskMenuPageBody");
    auto* row = new QHBoxLayout(_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new KioskMenuPageCategoryList(_menu, _categoryIndex, [this](int i) { categoryOnChanged(i); }, _body));
    // loadMenu() selects index 0 even when no category is offered. The grid then gets no category
    // and shows an empty heading and no cards.
    const MenuMenuCategory* category =
        _categoryIndex >= 0 && _categoryIndex < _menu.categories.size() ? _menu.categories.at(_categoryIndex).get() : nullptr;
    row->addWidget(new KioskMenuPageItemGrid(_categoryItems, category,
                                             [this](const std::shared_ptr<MenuMenuItem>& item) { addToOrderClick(item); }, _body),
                   1);
    column->addWidget(_body, 1);
  }
  // Added in both states, so the guest can cancel while the menu is still loading.
  column->addWidget(new FooterView([this] { cancelClick(); }, this));
}

void KioskMenuPage::loadMenu() {
  if (_loaded) return;
  const std::shared_ptr<const Data> data = DataService::storeData();
  // Without store data the menu stays empty and the page is shown with neither categories nor
  // items.
  if (data) _menu = KioskMenuLoad::load(*data);
  // Set before categoryOnChanged(), whose build() would otherwise show the spinner again.
  _loaded = true;
  // No category has index -1, so the call below counts as a change.
  _categoryIndex = -1;
  categoryOnChanged(0);
}

void KioskMenuPage::categoryOnChanged(int index) {
  // A tap on the category already shown leaves the grid and its scroll position alone. While there
  // is no body the call goes through, so the first build takes place.
  if (index == _categoryIndex && _body) return;
  _categoryIndex = index;
  _categoryItems = _menu.itemsOf(index);
  build();
}

void KioskMenuPage::addToOrderClick(const std::shared_ptr<MenuMenuItem>& item) {
  // The check also protects _adding: replaced during a run, it would make onAccepted open the
  // options for an item other than the one added.
  if (!item || _add->isRunning()) return;
  if (item->menuItem && item->menuItem->isSoldOut.value_or(false)) return;
  // An item that needs a pick guests are not offered is not ordered here, as on every guest's
  // device: nothing reaches the store.
  if (item->menuItem && !options::OptionRules(item->menuItem, item->prices, options::Policy::selfOrder()).orderable()) {
    LoadingWidget::showMessage(i18n(QStringLiteral("tabletOrder.error.itemNotOffered")), 3000, LoadingWidget::Position::center);
    return;
  }
  // Set before the trigger, because the action takes its item from here.
  _adding = item;
  _add->trigger();
}

void KioskMenuPage::cancelClick() {
  // A second tap while the question is open is dropped, so only one question is asked at a time.
  if (_cancelling) return;
  spawn(_cancel(), this);
}

QCoro::Task<> KioskMenuPage::_cancel() {
  QPointer<KioskMenuPage> self(this);
  // Set before the first await, since other taps can come in as soon as the coroutine is
  // suspended.
  _cancelling = true;
  // Voiding the order is handed to the question as its beforeYes step, so the code after the
  // answer only has to leave the page.
  const QVariant answer = co_await showPortraitKioskExclusiveDialog(dialogNavigatorKey(), [] {
    return kioskQuestionCard({.key = QStringLiteral("KioskMenuCancelQuestion"),
                              .question = i18n(QStringLiteral("kiosk.menu.deleteWholeOrder")),
                              .beforeYes = []() -> QCoro::Task<> { co_await PortraitKiosk::voidOrderUnlessPaid(kCancelReason); }});
  });
  if (!self) co_return;
  // Cleared before the answer is looked at, so that a guest who says no can cancel again later.
  _cancelling = false;
  // A dialog closed without an answer may give a value that is not a bool; that counts as no, and
  // the menu stays.
  if (answer.typeId() != QMetaType::Bool || !answer.toBool()) co_return;
  backToStartLanguage();
  // Replaces the whole stack, so no page of the cancelled order is left to go back to.
  if (Navigator* nav = Navigator::of(this)) nav->replaceAll({RouteSettings::named(QStringLiteral("KioskMainRoute"))});
}

}  // namespace kiosk
