/*
 * Paints an order's lines, seat by seat, as cards on a scroll area's viewport, and turns taps on
 * them into seat and selection changes. A rebuild reads the order, keeps the rows whose lines
 * still look the same, and records what is shown as a sequence of slots; placing then walks the
 * slots from top to bottom and gives out rectangles. Those are in content coordinates, with a
 * row's inner rectangles counted from the row's own corner, so painting and hit tests must add the
 * scroll offset. Replaced rows and lines are held until a low-priority event frees them.
 */
#include "ui/front_ends/handheld/pages/taking_order_page/order_detail_list.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScroller>

#include <algorithm>
#include <cmath>
#include <utility>

#include "local_storage/item_name_util.h"
#include "models/dto/order/selected_order_item.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "utils/math_utils.h"

namespace handpos {
namespace {

constexpr char32_t kSharedSeatGlyph = 0xf37a;  // the program's own glyphs for the shared seat and a person
constexpr char32_t kPersonGlyph = 0xf37d;
const QString kDot = QStringLiteral("\u2022");

// Past this many kept texts (or widths) in one font the list starts its store of them afresh.
constexpr qsizetype kHeightsKept = 4096;
constexpr qsizetype kWidthsKept = 6;

// The event that lets go of what a rebuild replaced; posted below the priority of a repaint, so
// that the new rows are on screen first.
const QEvent::Type kReleaseEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Without a language holder the language id falls back to 1, so names can still be looked up.
qint64 lineListLanguage() {
  const std::shared_ptr<LanguageCode> language = LanguageCode::read();
  return language ? language->state() : 1;
}

// A quantity of 1 or less leaves the text as it is; 2 turns "Egg" into "Egg x2".
QString withCount(QString text, qint64 quantity) {
  if (quantity >= 2) text += " x" + QString::number(quantity);
  return text;
}

}  // namespace

// --- texts ---

namespace OrderDetailTexts {

// The line's variantName only decides whether a variant is shown. The words come from the
// catalogue by variantID, with 0 standing in for a missing id, so they follow the chosen language:
// "Tea (Large)".
QString orderDetailName(const OrderDetail& line, qint64 languageId) {
  QString name = ItemNameUtil::getItemName(line.menuItemID, languageId);
  if (line.variantName) name += " (" + ItemNameUtil::getVariantName(line.variantID.value_or(0), languageId) + ")";
  return name;
}

// Prefix, modifier, amount and count are joined in that order: a quantity of 2 with an amount
// gives "No Onion (amount) x2". An unset amount counts as 0, and an amount that is not above 0 is
// left out.
QString specialRequestName(const OrderSpecialRequest& request, qint64 languageId) {
  QString text = ItemNameUtil::getPrefixName(request.prefix, languageId) + " " +
                 ItemNameUtil::getModifierName(request.requestID, languageId);
  if (request.totalAmount.value_or(0.0) > 0) text += " (" + MathUtils::currencyFormat(*request.totalAmount) + ")";
  return withCount(text, request.quantity);
}

QString modifierName(const OrderModifierDetail& modifier, qint64 languageId) {
  QString text = ItemNameUtil::getModifierName(modifier.modifierItemID, languageId);
  if (modifier.totalAmount > 0) text += " (" + MathUtils::currencyFormat(modifier.totalAmount) + ")";
  return withCount(text, modifier.quantity);
}

// The combo item's price is not part of this text; _fillRow keeps it as a separate "+" amount that
// is drawn at the right of the box.
QString comboName(const OrderComboDetail& combo, qint64 languageId) {
  QString text = ItemNameUtil::getItemName(combo.menuItemID, languageId);
  if (combo.variantName) text += " (" + ItemNameUtil::getVariantName(combo.variantID.value_or(0), languageId) + ")";
  return withCount(text, combo.quantity);
}

// For a line on a membership price the card shows the original price, or 0 when none is stored;
// other lines show their subtotal.
double shownPrice(const OrderDetail& line) {
  return line.usingMembershipPrice ? line.originalPrice.value_or(0.0) : line.subtotalAmount;
}

// A true result lets _build keep the old row with its texts and layout, without calling _fillRow
// again. A field that changes what _fillRow or _paintRow shows must therefore be compared here, or
// the card would go on showing the older value.
bool sameCard(const OrderDetail& a, const OrderDetail& b) {
  // The line's own name is compared too: the card names the item from the catalogue, but a line
  // renamed by the store is drawn anew rather than trusted to look alike.
  return a.id == b.id && a.breakLine == b.breakLine && a.menuItemID == b.menuItemID && a.variantID == b.variantID &&
         a.variantName == b.variantName && a.menuItemName == b.menuItemName && a.quantity == b.quantity &&
         a.orderType == b.orderType && a.note == b.note && a.notePrice == b.notePrice &&
         a.usingMembershipPrice == b.usingMembershipPrice && a.originalPrice == b.originalPrice &&
         a.subtotalAmount == b.subtotalAmount && a.specialRequestList == b.specialRequestList &&
         a.modifierList == b.modifierList && a.discountList == b.discountList && a.promotionList == b.promotionList &&
         a.comboDetailsList == b.comboDetailsList;
}

}  // namespace OrderDetailTexts

// --- the seat bar and the row ---

QString OrderDetailListSeatHeader::label() const {
  // Seat number 0 is the shared seat. This is the seat's own number, not its position in the
  // order's seat list.
  return _seat == 0 ? QStringLiteral("Share") : QStringLiteral("Seat ") + QString::number(_seat);
}

// The texts come in the order _fillRow added them: the item name, its sub lines, then each combo
// item followed by its modifiers. The price and the combo extras are held elsewhere and are not
// among them; a break line gives an empty list.
QStringList OrderDetailListRow::texts() const {
  QStringList out;
  out.reserve(_texts.size());
  for (const Text& text : _texts) out.append(text.text);
  return out;
}

bool OrderDetailListRow::hasComboBadge() const { return _line && !_line->comboDetailsList.isEmpty(); }

// Gives content coordinates: a text 12 below the top of a row that starts at 300 is reported at
// 312. An index out of range gives an empty rectangle.
QRect OrderDetailListRow::textRect(int index) const {
  if (index < 0 || index >= _texts.size()) return {};
  return _texts[index].rect.translated(_rect.topLeft());
}

QList<QRect> OrderDetailListRow::comboRects() const {
  QList<QRect> out;
  for (const Combo& combo : _combos) out.append(combo.box.translated(_rect.topLeft()));
  return out;
}

// --- the list ---

bool OrderDetailList::Measures::operator==(const Measures& other) const {
  // Equality here means that kept rows and shaped texts can be used again. A new field in Measures
  // has to be added to this comparison, or a change in it would leave rows made with the old value
  // on screen.
  return language == other.language && words == other.words && subWeight == other.subWeight && across == other.across &&
         down == other.down && name == other.name &&
         sub == other.sub && combo == other.combo && price == other.price && extra == other.extra && dot == other.dot &&
         header == other.header && empty == other.empty && badge == other.badge;
}

// One opener is shared by all the lists, and the returned reference lets a caller set it. While it
// is empty, a tap on a row changes the selection but opens nothing.
OrderDetailList::LineModalOpener& OrderDetailList::lineModalOpener() {
  static LineModalOpener opener;
  return opener;
}

OrderDetailList::OrderDetailList(bool isTakingOrder, QWidget* parent) : QAbstractScrollArea(parent), _isTakingOrder(isTakingOrder) {
  setObjectName("OrderDetailList");
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setObjectName("OrderDetailListRows");
  // This attribute tells Qt not to clear the background before painting, so paintEvent has to fill
  // the whole exposed area itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
  if (_isTakingOrder) viewport()->setCursor(Qt::PointingHandCursor);
  QScroller::grabGesture(viewport(), QScroller::TouchGesture);
  // A new theme may keep every font and length, and the rows with them: all is painted again.
  _watch = ScreenWatch::follow(
      this,
      ScreenFollows{{TakingOrder::providerName, SeatNumber::providerName, SelectedOrderItems::providerName, LanguageCode::providerName}},
      [this] { _build(); },
      [this] {
        _build();
        viewport()->update();
      });
  // The first build runs here, before the widget has its final size; resizeEvent lays the rows out
  // again once the width is known.
  _build();
}

OrderDetailList::~OrderDetailList() = default;

void OrderDetailList::rebuildNow() {
  if (_watch && _watch->isPending())
    _watch->flush();
  else
    _build();
}

// The list keeps ownership of the rows. A row that a rebuild replaces lives on only until the
// retired ones are released, so these pointers should not be kept across rebuilds.
QList<OrderDetailListRow*> OrderDetailList::rows() const {
  QList<OrderDetailListRow*> out;
  out.reserve(qsizetype(_rows.size()));
  for (const auto& row : _rows) out.append(row.get());
  return out;
}

OrderDetailListRow* OrderDetailList::rowOf(const QString& lineId) const {
  // A line without an id is not found by any text, because an empty optional does not equal a
  // value.
  for (const auto& row : _rows)
    if (row->_line && row->_line->id == lineId) return row.get();
  return nullptr;
}

QList<OrderDetailListSeatHeader*> OrderDetailList::seatHeaders() const {
  QList<OrderDetailListSeatHeader*> out;
  for (const auto& header : _headers) out.append(header.get());
  return out;
}

QStringList OrderDetailList::emptySeatNotes() const {
  QStringList out;
  for (const EmptySeat& seat : _empty) out.append(seat.text);
  return out;
}

// Runs parallel to emptySeatNotes: the same index in both lists means the same seat.
QList<QRect> OrderDetailList::emptySeatRects() const {
  QList<QRect> out;
  for (const EmptySeat& seat : _empty) out.append(seat.rect);
  return out;
}

// With the list scrolled down by 200, a content point at y 500 is at y 300 in the viewport.
QPoint OrderDetailList::toViewport(QPoint content) const { return content - QPoint(0, verticalScrollBar()->value()); }

// Moves the list no further than needed, but a rectangle taller than the viewport is aligned by
// its top. Since bottom() is the last row inside a rectangle, 1 is added: in a viewport 600 high
// at offset 0, a rectangle at 580 with height 50 has its bottom at 629, and the new offset 30
// shows content rows 30 to 629.
void OrderDetailList::ensureVisible(const QRect& content) {
  QScrollBar* bar = verticalScrollBar();
  const int top = bar->value();
  const int height = viewport()->height();
  if (content.top() < top || content.height() > height)
    bar->setValue(content.top());
  else if (content.bottom() >= top + height)
    bar->setValue(content.bottom() - height + 1);
}

// Makes the list anew from the current order while reusing what it can. The order of steps
// matters: the measures are settled first because they decide whether old rows may be kept, the
// slots are filled next, _place gives them rectangles, and only then can old and new rectangles be
// compared to find what to repaint.
void OrderDetailList::_build() {
  const AppTheme theme = ThemeScope::current();
  Measures m;
  m.subWeight = ResponsiveUtils::getHandposOrderDetailCardSubItemFontWeight();
  m.name = KitStyle::font(theme, spi(15), QFont::Bold);
  m.sub = KitStyle::font(theme, spi(12), m.subWeight);
  m.combo = KitStyle::font(theme, spi(13), QFont::Bold);
  m.price = m.name;
  m.extra = m.combo;
  m.dot = KitStyle::font(theme, spi(16), QFont::Bold);
  m.header = m.name;
  m.empty = KitStyle::font(theme, spi(14), QFont::Normal);
  m.badge = KitStyle::font(theme, spi(ResponsiveUtils::getHandposOrderDetailQuantityFontSize()), QFont::Bold);
  m.language = lineListLanguage();
  // These translated words become part of the row texts in _fillRow, so a locale change has to
  // count as a change of measures even when the language id stays the same.
  m.words = i18n("togo") + '|' + i18n("note");
  // A long length stands for the scale itself. If the scale goes from 1 to 1.02, a short length
  // such as wi(10) can round to the same value, while wi(1000) moves from 1000 to 1020 and shows
  // the change.
  m.across = wi(1000);
  m.down = hi(1000);
  // Another language, locale, scale or font makes and measures every row anew.
  const bool sameMeasures = _measured && m == _measures;
  if (!sameMeasures) {
    _measures = m;
    _measured = true;
    // Shaped texts are kept by font number, not by the font itself, so they would be reused with
    // the wrong font if they outlived a change of measures.
    for (auto& kept : _shapedTexts) kept.clear();
    _laidOutWidth = -1;
  }

  // What the last rebuild made and did not let go of yet goes first.
  if (_releasePending) _releaseRetired();
  std::vector<std::unique_ptr<OrderDetailListRow>> before = std::move(_rows);
  _rows.clear();
  _rows.reserve(before.size() + 4);
  QHash<QString, std::size_t> beforeById;
  // After a change of measures the lookup stays empty, so no old row is found below and each line
  // gets a freshly filled one.
  if (sameMeasures) {
    beforeById.reserve(qsizetype(before.size()));
    for (std::size_t i = 0; i < before.size(); ++i)
      if (before[i]->_line && before[i]->_line->id) beforeById.insert(*before[i]->_line->id, i);
  }
  // What was drawn before, to repaint only what a newer answer changed.
  const std::vector<std::unique_ptr<OrderDetailListSeatHeader>> headersBefore = std::move(_headers);
  const QList<EmptySeat> emptyBefore = std::move(_empty);
  const int widthBefore = _laidOutWidth;
  _headers.clear();
  _empty.clear();
  _slots.clear();

  // Without an order the new lists stay empty: the old rows are retired, their area is repainted
  // and the content height becomes 0.
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  const Order::Ptr order = holder ? holder->state() : nullptr;
  if (order) {
    const std::shared_ptr<SeatNumber> seatHolder = SeatNumber::read();
    const qint64 currentSeat = seatHolder ? seatHolder->state() : 0;
    const std::shared_ptr<SelectedOrderItems> selection = SelectedOrderItems::read();
    const bool anySelected = selection && !selection->state().isEmpty();
    // An order with a single seat is shown without a seat bar.
    const bool headers = order->seatList.size() > 1;
    for (qsizetype s = 0; s < order->seatList.size(); ++s) {
      const OrderSeat::Ptr& seat = order->seatList[s];
      // A missing seat is skipped, yet s still counts it, so the indexes kept in headers and rows
      // remain positions in seatList.
      if (!seat) continue;
      if (headers) {
        auto header = std::make_unique<OrderDetailListSeatHeader>();
        header->_seat = seat->seat;
        header->_index = s;
        // The seat holder's state is compared with the position in the list, not with the seat
        // number; _onHeader stores the same kind of value.
        header->_current = s == currentSeat;
        _slots.append({Slot::header, qsizetype(_headers.size())});
        _headers.push_back(std::move(header));
      }
      if (seat->detailsList.isEmpty()) {
        _slots.append({Slot::empty, _empty.size()});
        _empty.append({QStringLiteral("No items in order"), {}});
      }
      for (const OrderDetail::Ptr& line : seat->detailsList) {
        if (!line || line->isDeleted()) continue;
        // The selection keeps a reference to the line it holds.
        if (anySelected && line->id && selection->isSelected(*line->id)) selection->upsertReference(*line->id, line);
        std::unique_ptr<OrderDetailListRow> row;
        if (line->id) {
          // A row can be taken over only once. If two lines share an id, the first to match moves
          // the row out, and the second finds an empty pointer and gets a new row.
          const auto found = beforeById.constFind(*line->id);
          if (found != beforeById.constEnd()) {
            std::unique_ptr<OrderDetailListRow>& was = before[*found];
            // The same line in a newer answer, shown alike: its row stays, with its layout, and
            // follows the newer line.
            if (was && was->_seatIndex == s && OrderDetailTexts::sameCard(*was->_line, *line)) {
              row = std::move(was);
              // The older line is parked in _retired, so that if this was the last reference to
              // it, the line is destroyed after the repaint and not in the middle of the rebuild.
              _retired.append(std::exchange(row->_line, line));
            }
          }
        }
        if (!row) {
          row = std::make_unique<OrderDetailListRow>();
          row->_line = line;
          row->_seatIndex = s;
          _fillRow(*row, m);
        }
        _slots.append({Slot::row, qsizetype(_rows.size())});
        _rows.push_back(std::move(row));
      }
      // Each seat ends with blank space that has no object behind it, so this slot's index is not
      // used.
      _slots.append({Slot::room, 0});
    }
  }
  // From here on the rows, headers and notes have their new rectangles. The region covers new rows
  // and the old and new places of rows that moved; the loops below add the rest.
  QRegion dirty = _place();
  for (auto& row : before) {
    // An empty pointer is a row that was kept. The others are gone from the list: their last place
    // must be painted over, and they are handed on for the later release.
    if (!row) continue;
    dirty += row->_rect;
    _retiredRows.push_back(std::move(row));
  }
  // Headers are made anew each time, so they are compared by content, position by position. With 2
  // headers before and 3 now, the third has no earlier partner and only its new rectangle is
  // added.
  for (std::size_t i = 0; i < std::max(headersBefore.size(), _headers.size()); ++i) {
    const OrderDetailListSeatHeader* was = i < headersBefore.size() ? headersBefore[i].get() : nullptr;
    const OrderDetailListSeatHeader* now = i < _headers.size() ? _headers[i].get() : nullptr;
    if (was && now && was->_seat == now->_seat && was->_current == now->_current && was->_rect == now->_rect) continue;
    if (was) dirty += was->_rect;
    if (now) dirty += now->_rect;
  }
  for (qsizetype i = 0; i < std::max(emptyBefore.size(), _empty.size()); ++i) {
    const EmptySeat* was = i < emptyBefore.size() ? &emptyBefore[i] : nullptr;
    const EmptySeat* now = i < _empty.size() ? &_empty[i] : nullptr;
    if (was && now && was->text == now->text && was->rect == now->rect) continue;
    if (was) dirty += was->rect;
    if (now) dirty += now->rect;
  }
  // The flag keeps a single release outstanding; a rebuild that finds it set has already released
  // the earlier batch further up.
  if ((!_retired.isEmpty() || !_retiredRows.empty()) && !_releasePending) {
    _releasePending = true;
    QCoreApplication::postEvent(this, new QEvent(kReleaseEvent), Qt::LowEventPriority - 1);
  }
  // The scroll range must be settled before the offset is read below: a shorter list can pull the
  // offset back, and the dirty region would otherwise be shifted by the old one.
  _updateScroll();
  // Only what changed is painted again: a newer answer mostly repeats the one before.
  if (!sameMeasures || widthBefore != _laidOutWidth)
    viewport()->update();
  else if (!dirty.isEmpty())
    viewport()->update(dirty.translated(0, -verticalScrollBar()->value()) & viewport()->rect());
}

void OrderDetailList::_releaseRetired() {
  _releasePending = false;
  _retired.clear();
  _retiredRows.clear();
}

bool OrderDetailList::event(QEvent* event) {
  if (event->type() == kReleaseEvent) {
    // A rebuild may have released its predecessor's leftovers before this event arrived. The flag
    // is then either clear, and nothing is done, or set for a newer batch, which is freed now;
    // that batch's own event later finds nothing pending.
    if (_releasePending) _releaseRetired();
    return true;
  }
  return QAbstractScrollArea::event(event);
}

// Turns the line into texts without any geometry; _layoutRow does the measuring. Own texts come
// first and combo texts after them, with _comboStarts marking where each combo begins: a name, a
// note, a combo with one modifier and a second combo give the starts 2 and 4.
void OrderDetailList::_fillRow(OrderDetailListRow& row, const Measures& m) const {
  using Text = OrderDetailListRow::Text;
  row._texts.clear();
  row._combos.clear();
  row._comboStarts.clear();
  // Marks the row as not laid out, since _layoutRow returns at once for a width it has already
  // seen.
  row._laidOutWidth = -1;
  const OrderDetail& d = *row._line;
  // A break line is drawn as a bare rule, so it has no texts, price or combos.
  if (d.breakLine) return;
  const qint64 language = m.language;
  row._texts.append(Text{OrderDetailTexts::orderDetailName(d, language), 0, KitStyle::Ink::primaryDark, {}});
  const auto sub = [&](QString text, KitStyle::Ink ink = KitStyle::Ink::secondaryText) {
    row._texts.append(Text{std::move(text), 1, ink, {}});
  };
  if (d.orderType == QLatin1String("to go")) sub(i18n("togo"));
  const QString note = d.getNoteString();
  if (!note.isEmpty()) sub(i18n("note") + ": " + note);
  for (const OrderSpecialRequest& r : d.specialRequestList) sub(OrderDetailTexts::specialRequestName(r, language));
  for (const OrderModifierDetail& mod : d.modifierList) sub(OrderDetailTexts::modifierName(mod, language));
  for (const OrderDiscount& disc : d.discountList) sub(disc.name + ": -" + MathUtils::currencyFormat(disc.amount), KitStyle::Ink::danger);
  for (const OrderPromotionDetail& p : d.promotionList) sub(p.name + ": -" + MathUtils::currencyFormat(p.amount), KitStyle::Ink::danger);
  row._price = MathUtils::currencyFormat(OrderDetailTexts::shownPrice(d));
  for (const OrderComboDetail& combo : d.comboDetailsList) {
    row._comboStarts.append(row._texts.size());
    row._texts.append(Text{OrderDetailTexts::comboName(combo, language), 2, KitStyle::Ink::primaryDark, {}});
    for (const OrderModifierDetail& mod : combo.modifierList) sub(OrderDetailTexts::modifierName(mod, language));
    OrderDetailListRow::Combo box;
    if (combo.subtotalAmount > 0) box.extraText = "+" + MathUtils::currencyFormat(combo.subtotalAmount);
    row._combos.append(box);
  }
}

// Returns the text laid out for a font and a width, from the store when it is there. Font 3, the
// price, is never wrapped and is kept under width 0. The reference points into the store and a
// later call may clear or move it, so callers copy the result at once.
const QStaticText& OrderDetailList::_shaped(int font, const QString& text, int width) {
  font = std::clamp(font, 0, 3);
  width = font == 3 ? 0 : std::max(1, width);
  QList<ShapedAt>& widths = _shapedTexts[font];
  auto at = std::find_if(widths.begin(), widths.end(), [width](const ShapedAt& kept) { return kept.width == width; });
  if (at == widths.end()) {
    // Widths come and go as the window is resized; only the last few are kept.
    if (widths.size() >= kWidthsKept) widths.clear();
    widths.append(ShapedAt{width, {}});
    at = widths.end() - 1;
  }
  auto found = at->texts.find(text);
  if (found != at->texts.end()) return *found;
  if (at->texts.size() >= kHeightsKept) at->texts.clear();
  QStaticText shaped(text);
  shaped.setTextFormat(Qt::PlainText);
  if (width > 0) shaped.setTextWidth(width);
  // The order fixes what the font numbers mean: 0 name, 1 sub line, 2 combo, 3 price. _fillRow and
  // _paintRow rely on the same numbers.
  const QFont* fonts[4] = {&_measures.name, &_measures.sub, &_measures.combo, &_measures.price};
  shaped.prepare(QTransform(), *fonts[font]);
  return *at->texts.insert(text, shaped);
}

// Computes the rectangles inside a row, counted from the row's top left corner, so a row that only
// moves up or down keeps its layout.
void OrderDetailList::_layoutRow(OrderDetailListRow& row, int width) {
  if (row._laidOutWidth == width) return;
  row._laidOutWidth = width;
  const int side = wi(10), edge = hi(4);
  if (row._line->breakLine) {
    row._rule = QRect(side, edge, std::max(1, width - 2 * side), hi(4));
    row._card = row._badge = row._priceRect = {};
    row._height = edge + hi(4) + edge;
    return;
  }
  const int cardWidth = std::max(1, width - 2 * side);
  const int pad = wi(8), padY = hi(8), gap = wi(10), spacing = hi(2);
  const int badge = hi(ResponsiveUtils::getHandposOrderDetailQuantitySize());
  const QFontMetrics priceMetrics(_measures.price);
  // The price is measured before the texts, because they wrap in whatever width it leaves over.
  row._shapedPrice = _shaped(3, row._price, 0);
  const int priceWidth = int(std::ceil(row._shapedPrice.size().width())) + 1;
  const int textLeft = side + pad + badge + gap;
  // With lengths unscaled, a width of 360, a badge of 30 and a price of 50, the card is 340 wide
  // and the texts get 340 - 16 - 30 - 50 - 20 = 224. They run from 58 to 282, and the price starts
  // at 292, one gap further on.
  const int textWidth = std::max(1, cardWidth - 2 * pad - badge - priceWidth - 2 * gap);
  // The line's own texts end where the first combo starts; without combos they are all its own.
  const qsizetype ownTexts = row._comboStarts.isEmpty() ? row._texts.size() : row._comboStarts.first();
  int y = edge + padY;
  for (qsizetype i = 0; i < ownTexts; ++i) {
    auto& text = row._texts[i];
    if (i > 0) y += spacing;
    text.shaped = _shaped(text.font, text.text, textWidth);
    const int h = int(std::ceil(text.shaped.size().height()));
    text.rect = QRect(textLeft, y, textWidth, h);
    y += h;
  }
  const int textsHeight = y - (edge + padY);
  // The tallest of badge, texts and price sets the height, so a one-line name still leaves room
  // for the whole badge.
  const int cardHeight = 2 * padY + std::max({badge, textsHeight, priceMetrics.height()});
  row._card = QRect(side, edge, cardWidth, cardHeight);
  row._badge = QRect(side + pad, edge + padY, badge, badge);
  row._priceRect = QRect(side + cardWidth - pad - priceWidth, edge + padY, priceWidth, priceMetrics.height());
  // The first combo box starts right at the bottom of the card, and the boxes follow each other
  // without a gap.
  y = edge + cardHeight;

  const int indent = wi(24);
  const QFontMetrics dotMetrics(_measures.dot), extraMetrics(_measures.extra);
  const int dotWidth = dotMetrics.horizontalAdvance(kDot);
  for (qsizetype c = 0; c < row._combos.size(); ++c) {
    auto& combo = row._combos[c];
    const int boxLeft = side + indent;
    // The box is indented on the left only: with lengths unscaled and a width of 360 it starts at
    // 34 and is 316 wide, so it ends at 350 like the card above.
    const int boxWidth = std::max(1, width - 2 * side - indent);
    const int left = wi(10), right = wi(8), top = hi(6), bottom = hi(6), comboGap = wi(8);
    const int extraWidth = combo.extraText.isEmpty() ? 0 : extraMetrics.horizontalAdvance(combo.extraText) + 1;
    const int columnLeft = boxLeft + left + dotWidth + comboGap;
    // Room for the extra amount, and the gap before it, is taken off only when there is one.
    const int columnWidth = std::max(1, boxWidth - left - right - dotWidth - comboGap - (extraWidth ? comboGap + extraWidth : 0));
    const qsizetype first = row._comboStarts[c];
    // A combo's texts run up to the start of the next combo; the last one takes the rest. With the
    // starts 2 and 4 and five texts, the first combo has texts 2 and 3 and the second has text 4.
    const qsizetype end = c + 1 < row._comboStarts.size() ? row._comboStarts[c + 1] : row._texts.size();
    int ty = y + top;
    for (qsizetype i = first; i < end; ++i) {
      auto& text = row._texts[i];
      if (i > first) ty += spacing;
      text.shaped = _shaped(text.font, text.text, columnWidth);
      const int h = int(std::ceil(text.shaped.size().height()));
      text.rect = QRect(columnLeft, ty, columnWidth, h);
      ty += h;
    }
    const int columnHeight = ty - (y + top);
    const int boxHeight = top + bottom + std::max({dotMetrics.height(), columnHeight, extraWidth ? extraMetrics.height() : 0});
    combo.box = QRect(boxLeft, y, boxWidth, boxHeight);
    combo.dot = QRect(boxLeft + left, y + top, dotWidth, dotMetrics.height());
    combo.extra = extraWidth ? QRect(boxLeft + boxWidth - right - extraWidth, y + top, extraWidth, extraMetrics.height()) : QRect();
    y += boxHeight;
  }
  row._height = y + edge;
}

void OrderDetailList::_layout() {
  // The returned region is not needed here, because the whole viewport is repainted after a change
  // of width.
  _place();
  _updateScroll();
  viewport()->update();
}

// Stacks the slots from top to bottom and records the content height for _updateScroll. Only rows
// report to the returned region; _build compares headers and empty notes itself.
QRegion OrderDetailList::_place() {
  QRegion moved;
  // The lower limit keeps the layout usable before the widget has a real size. resizeEvent applies
  // the same limit when it decides whether the width changed.
  const int width = std::max(viewport()->width(), wi(120));
  _laidOutWidth = width;
  const int headerHeight = hi(40), room = hi(70);
  const QFontMetrics emptyMetrics(_measures.empty);
  int y = 0;
  for (const Slot& slot : std::as_const(_slots)) {
    switch (slot.kind) {
      case Slot::header:
        _headers[std::size_t(slot.index)]->_rect = QRect(0, y, width, headerHeight);
        y += headerHeight;
        break;
      case Slot::row: {
        OrderDetailListRow& row = *_rows[std::size_t(slot.index)];
        _layoutRow(row, width);
        const QRect rect(0, y, width, row._height);
        // A new row is reported even if it lands exactly where another row was, since its content
        // differs. A kept row is reported only if it moved or changed size, with both places, so
        // that the old one is painted over.
        if (row._fresh || rect != row._rect) {
          moved += row._rect;
          moved += rect;
        }
        row._fresh = false;
        row._rect = rect;
        y += row._height;
        break;
      }
      case Slot::empty: {
        const int h = hi(10) + emptyMetrics.height();
        _empty[slot.index].rect = QRect(0, y, width, h);
        y += h;
        break;
      }
      case Slot::room: y += room; break;
    }
  }
  _contentHeight = y;
  return moved;
}

void OrderDetailList::_updateScroll() {
  QScrollBar* bar = verticalScrollBar();
  const int page = viewport()->height();
  // Content of 900 in a viewport of 600 gives a range of 0 to 300; content that fits gives 0 to 0.
  // If the content shrinks to 700, an offset of 250 is pulled back to 100.
  bar->setRange(0, std::max(0, _contentHeight - page));
  bar->setPageStep(std::max(1, page));
  bar->setSingleStep(std::max(1, hi(20)));
}

void OrderDetailList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The rows are laid out again at the new width (a page opened with an order already on screen
  // builds them before it has its size).
  if (std::max(viewport()->width(), wi(120)) != _laidOutWidth)
    _layout();
  else
    _updateScroll();
}

// The base class leaves moving the pixels to this override; here the viewport is painted again at
// the new offset.
void OrderDetailList::scrollContentsBy(int, int) { viewport()->update(); }

// --- painting ---

void OrderDetailList::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.setClipRegion(event->region());
  painter.fillRect(event->rect(), KitStyle::ink(KitStyle::Ink::cardFill));
  const int offset = verticalScrollBar()->value();
  // The slot rectangles are in content coordinates, so the exposed area is moved there too, and
  // slots outside it are skipped.
  const QRect exposed = event->rect().translated(0, offset);
  painter.translate(0, -offset);
  for (const Slot& slot : std::as_const(_slots)) {
    switch (slot.kind) {
      case Slot::header: {
        const OrderDetailListSeatHeader& header = *_headers[std::size_t(slot.index)];
        if (header._rect.intersects(exposed)) _paintHeader(painter, header);
        break;
      }
      case Slot::row: {
        const OrderDetailListRow& row = *_rows[std::size_t(slot.index)];
        if (row._rect.intersects(exposed)) _paintRow(painter, row);
        break;
      }
      case Slot::empty: {
        const EmptySeat& seat = _empty[slot.index];
        if (!seat.rect.intersects(exposed)) break;
        painter.setFont(_measures.empty);
        painter.setPen(KitStyle::ink(KitStyle::Ink::hintText));
        painter.drawText(seat.rect.adjusted(0, hi(10), 0, 0), Qt::AlignHCenter | Qt::AlignTop, seat.text);
        break;
      }
      case Slot::room: break;
    }
  }
}

void OrderDetailList::_paintHeader(QPainter& painter, const OrderDetailListSeatHeader& header) const {
  const QRect area = header._rect;
  painter.fillRect(area, KitStyle::ink(header._current ? KitStyle::Ink::primaryDark : KitStyle::Ink::primaryLight));
  const QColor ink = KitStyle::ink(header._current ? KitStyle::Ink::onPrimary : KitStyle::Ink::text);
  const QString text = header.label();
  const int glyph = hi(18);
  const int textWidth = QFontMetrics(_measures.header).horizontalAdvance(text);
  const int total = glyph + wi(6) + textWidth;
  // Glyph, gap and text are centred as one block: in a bar 360 wide, 18 + 6 + 46 = 70 starts at
  // 145.
  const int x = area.left() + (area.width() - total) / 2;
  painter.drawPixmap(QPoint(x, area.top() + (area.height() - glyph) / 2),
                     IconProvider::instance().glyph(header._seat == 0 ? kSharedSeatGlyph : kPersonGlyph, glyph, ink,
                                                    devicePixelRatioF()));
  painter.setFont(_measures.header);
  painter.setPen(ink);
  painter.drawText(QRect(x + glyph + wi(6), area.top(), textWidth + 2, area.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
}

void OrderDetailList::_paintRow(QPainter& painter, const OrderDetailListRow& row) const {
  painter.save();
  // From here on the row's inner rectangles can be used as they are. Both ways out have to restore
  // the painter, or the next slot would be drawn shifted.
  painter.translate(row._rect.topLeft());
  if (row._line->breakLine) {
    painter.fillRect(row._rule, KitStyle::ink(KitStyle::Ink::selection));
    painter.restore();
    return;
  }
  const QColor outline = KitStyle::ink(KitStyle::Ink::outline);
  const auto box = [&](const QRect& rect, KitStyle::Ink fill) {
    painter.fillRect(rect, KitStyle::ink(fill));
    painter.setPen(QPen(outline, 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the one-pixel line on pixel centres inside the filled rectangle,
    // so the outline does not spill over its edge.
    painter.drawRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));
  };
  box(row._card, KitStyle::Ink::primaryLight);
  for (const auto& combo : row._combos) box(combo.box, KitStyle::Ink::cardFill);

  // The quantity square: orange for a line with combo items, else the primary colour.
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath square;
  square.addRoundedRect(QRectF(row._badge), ri(4), ri(4));
  painter.fillPath(square, KitStyle::ink(row.hasComboBadge() ? KitStyle::Ink::accent : KitStyle::Ink::primary));
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(KitStyle::ink(KitStyle::Ink::onPrimary));
  painter.setFont(_measures.badge);
  painter.drawText(row._badge, Qt::AlignCenter, QString::number(row._line->quantity));

  const QFont* fonts[3] = {&_measures.name, &_measures.sub, &_measures.combo};
  for (const auto& text : row._texts) {
    painter.setFont(*fonts[std::clamp(text.font, 0, 2)]);
    painter.setPen(KitStyle::ink(text.ink));
    // The text was already wrapped and shaped in _layoutRow for this width, so painting needs only
    // the top left corner.
    painter.drawStaticText(text.rect.topLeft(), text.shaped);
  }
  painter.setFont(_measures.price);
  painter.setPen(KitStyle::ink(KitStyle::Ink::primaryDark));
  painter.drawStaticText(row._priceRect.topLeft(), row._shapedPrice);
  for (const auto& combo : row._combos) {
    painter.setFont(_measures.dot);
    painter.setPen(KitStyle::ink(KitStyle::Ink::secondaryText));
    painter.drawText(combo.dot, Qt::AlignLeft | Qt::AlignTop, kDot);
    if (combo.extraText.isEmpty()) continue;
    painter.setFont(_measures.extra);
    painter.setPen(KitStyle::ink(KitStyle::Ink::accent));
    painter.drawText(combo.extra, Qt::AlignLeft | Qt::AlignTop, combo.extraText);
  }
  painter.restore();
}

// --- taps ---

OrderDetailList::Hit OrderDetailList::_hitAt(QPoint viewportPoint) const {
  // The viewport test comes first because a release outside the widget would otherwise be
  // converted to a content point and could match a row that is scrolled out of sight.
  if (!viewport()->rect().contains(viewportPoint)) return {};
  const QPoint at = viewportPoint + QPoint(0, verticalScrollBar()->value());
  for (const auto& header : _headers)
    if (header->_rect.contains(at)) return {Hit::header, {}, header->_index};
  for (const auto& row : _rows)
    if (row->_rect.contains(at)) return {Hit::row, row->_line->id.value_or(QString()), row->_seatIndex};
  return {};
}

void OrderDetailList::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  _pressedAt = event->position().toPoint();
  // The hit stores ids and indexes, not pointers, so a rebuild between press and release cannot
  // leave it pointing at a freed row.
  _pressed = _hitAt(_pressedAt);
  event->accept();
}

void OrderDetailList::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(event);
  event->accept();
  // The press is used up here whatever follows, so a later release without a press of its own
  // finds nothing.
  const Hit pressed = std::exchange(_pressed, Hit{});
  if (pressed.kind == Hit::none) return;
  // A drag that scrolled the list is no tap; neither is a release on something else.
  const QPoint at = event->position().toPoint();
  // The distance is the sum of both directions: with a limit of 12, a move of 5 across and 4 down
  // counts as 9 and is still a tap. The limit never falls below 8, however small the scale.
  if ((at - _pressedAt).manhattanLength() > std::max(wi(12), 8)) return;
  if (QScroller::hasScroller(viewport()) && QScroller::scroller(viewport())->state() == QScroller::Dragging) return;
  if (!(_hitAt(at) == pressed)) return;
  if (pressed.kind == Hit::header) {
    _onHeader(pressed.seatIndex);
    return;
  }
  // The row is looked up by id at this moment, since the one pressed may have been replaced. A
  // line without an id is not found, and the tap ends here.
  if (OrderDetailListRow* row = rowOf(pressed.lineId)) _onRow(*row);
}

// Makes the tapped seat the current one and drops the selection. The argument is the seat's
// position in the order's list, which _build compares to mark the current header.
void OrderDetailList::_onHeader(qint64 seatIndex) {
  if (!_isTakingOrder) return;
  if (const std::shared_ptr<SeatNumber> number = SeatNumber::read()) number->setState(seatIndex);
  if (const std::shared_ptr<SelectedOrderItems> chosen = SelectedOrderItems::read()) chosen->clearSelection();
}

void OrderDetailList::_onRow(const OrderDetailListRow& row) {
  if (!row._line) return;
  // The row may go with the next rebuild (the opener runs the line modal): what the tap needs is
  // copied first.
  const OrderDetail::Ptr line = row._line;
  const qint64 seatIndex = row._seatIndex;
  if (!_isTakingOrder && !line->breakLine) return;
  const std::shared_ptr<SelectedOrderItems> selection = SelectedOrderItems::read();
  if (selection) {
    // The selection is in place before the opener runs, so the modal can already read the tapped
    // line from it. The reference is added afterwards, and only for a line that has an id.
    selection->replaceSelectionWithOne(SelectedOrderItem::fromOrderDetail(seatIndex, *line));
    if (line->id) selection->upsertReference(*line->id, line);
  }
  if (lineModalOpener()) lineModalOpener()(this, line->id.value_or(QString()), seatIndex);
}

}  // namespace handpos
