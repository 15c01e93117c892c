/*
 * Lays out, paints and scrolls the lines of the order in a scroll area, as rows painted on one
 * canvas instead of a widget per line. rebuildNow turns the order, sorted by seat, into rows;
 * _layout then gives each row its top and height, and the canvas paints from these and finds the
 * tapped row by them. Painting and layout must use the same fonts, widths and rules for cutting
 * text, so both measure through _textHeight and its store of heights. Replaced rows and orders are
 * released in a later turn of the event loop.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_detail_list.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <utility>

#include "models/order/order_combo_detail.h"
#include "models/order/order_discount.h"
#include "models/order/order_modifier_detail.h"
#include "models/order/order_promotion_detail.h"
#include "models/order/order_seat.h"
#include "models/order/order_special_request.h"
#include "models/order/order_surcharge.h"
#include "models/staff/staff_permission.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/invalid_line_marker.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

constexpr int kLineFont = 14;
constexpr int kNoteFont = 10;
constexpr int kHeadingHeight = 44;
// Counted into the height of a group's last row by _layout and left out of its fill by paintEvent,
// so the list's own colour shows between groups.
constexpr int kGroupGap = 2;

// Members are initialised in the order of declaration, so bold must stay declared before
// boldUnderlined, which copies it.
struct OrderListFonts {
  QFont bold, plain, note, boldUnderlined;
  explicit OrderListFonts(const AppTheme& theme)
      : bold(KitStyle::boldFont(theme, kLineFont)),
        plain(KitStyle::font(theme, kLineFont)),
        note(KitStyle::boldFont(theme, kNoteFont)),
        boldUnderlined(bold) {
    boldUnderlined.setUnderline(true);
  }
};

// Past this many kept heights in one font the list starts its store of them afresh.
constexpr qsizetype kMeasuredTextsKept = 4096;
// Past this many widths in one font the list starts its store of heights afresh.
constexpr qsizetype kMeasuredWidthsKept = 8;

// Falls back to the primary language when the provider cannot be read, so the rows can still be
// built.
qint64 _orderListLanguage() {
  try {
    return LanguageCode::read()->state();
  } catch (const std::exception&) {
    return 1;
  }
}

bool _orderListShowsSendTime() {
  try {
    return PosTerminalSettings::read()->state().generalSetting.order.showSendTime;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// The painted rows; it routes taps back to the list.
class OrderDetailCanvas : public QWidget {
 public:
  explicit OrderDetailCanvas(OrderDetailList* list) : QWidget(list), _list(list) {
    setObjectName("OrderDetailListCanvas");
    setAttribute(Qt::WA_OpaquePaintEvent, false);
  }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override { _pressed = event->position().toPoint(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    // A release more than 12 away from the press counts as a drag, not a tap: from (100, 50) to
    // (108, 55) is 8 + 5 = 13 and does nothing.
    if ((at - _pressed).manhattanLength() > 12) return;
    const QList<OrderDetailList::Row>& rows = _list->rows();
    for (int i = 0; i < rows.size(); ++i) {
      const auto& row = rows[i];
      // The lower edge belongs to the next row, so a point hits one row at most.
      if (at.y() < row.top || at.y() >= row.top + row.height) continue;
      const bool onQuantity = row.kind == OrderDetailList::RowKind::line && at.x() < _quantityRight();
      // The tap may rebuild the list and replace the rows this loop refers to; everything needed
      // is read before the call and the loop is left right after it.
      _list->tapRow(i, onQuantity);
      return;
    }
  }

 private:
  friend class OrderDetailList;
  // The columns are shares of this width. For 1000 the quantity gets 130, the text 590 and the
  // right column 200 from the far edge, which leaves 80 free between text and right column. The
  // floor of 1 keeps the shares from going negative in a very narrow canvas.
  int _base() const { return std::max(1, width() - 2 * OrderDetailList::kPad); }
  int _quantityRight() const { return OrderDetailList::kPad + int(_base() * 0.13); }
  int _middleLeft() const { return _quantityRight(); }
  int _middleWidth() const { return int(_base() * 0.59); }
  int _rightWidth() const { return int(_base() * 0.20); }
  int _rightLeft() const { return width() - OrderDetailList::kPad - _rightWidth(); }
  OrderDetailList* _list;
  QPoint _pressed;
};

void OrderDetailCanvas::paintEvent(QPaintEvent* event) {
  const AppTheme theme = ThemeScope::current();
  const OrderListFonts fonts(theme);
  // Must come before the heights are asked for: if the fonts differ from those last measured, the
  // kept heights are dropped.
  _list->_measureIn(fonts.bold, fonts.plain, fonts.note);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  using KitStyle::Ink;
  const QColor surface = KitStyle::ink(theme, Ink::listFill);
  p.fillRect(event->rect(), surface);
  const QColor primary = KitStyle::ink(theme, Ink::primary);
  const QColor sentFill = KitStyle::ink(theme, Ink::sentLineFill);
  const QColor onPrimary = KitStyle::ink(theme, Ink::onPrimary);  // text on the primary colours
  const QColor lineInk = KitStyle::ink(theme, Ink::orderLineText);
  const QColor sentInk = KitStyle::ink(theme, Ink::selection);
  const QRect exposed = event->rect();
  using Kind = OrderDetailList::RowKind;
  for (const auto& row : _list->rows()) {
    // Rows outside the exposed part are skipped, so scrolling a long order does not paint all of
    // it.
    if (row.top + row.height < exposed.top() || row.top > exposed.bottom()) continue;
    const QRect area(0, row.top, width(), row.height - (row.endsGroup ? kGroupGap : 0));
    if (row.kind == Kind::seatHeading) {
      const QColor fill = KitStyle::ink(theme, row.currentSeat ? Ink::primaryDark : Ink::primaryLight);
      const QColor ink = row.currentSeat ? onPrimary : KitStyle::ink(theme, Ink::strongText);
      p.fillRect(area, fill);
      const char32_t glyph = row.seatPosition == 0 ? 0xF37A : 0xF3DA;
      const QPixmap icon = IconProvider::instance().glyph(glyph, 16, ink, devicePixelRatioF());
      // Half of the icon's 16 is taken off to centre it on the heading.
      p.drawPixmap(OrderDetailList::kPad, area.center().y() - 8, icon);
      p.setFont(fonts.bold);
      p.setPen(ink);
      p.drawText(area.adjusted(OrderDetailList::kPad + 24, 0, -OrderDetailList::kPad, 0), Qt::AlignVCenter | Qt::AlignLeft,
                 row.text);
      continue;
    }
    if (row.kind == Kind::breakLine) {
      p.fillRect(area, row.selected ? primary : KitStyle::ink(theme, Ink::cardFill));
      p.fillRect(QRect(OrderDetailList::kPad, area.center().y() - 1, width() - 2 * OrderDetailList::kPad, 3),
                 KitStyle::ink(theme, Ink::strongText));
      continue;
    }
    // Charge rows are not painted as selected, whatever their flag says; _layout makes the same
    // exception for their height.
    const bool chargeRow = row.kind == Kind::charge;
    const bool selected = row.selected && !chargeRow;
    p.fillRect(area, selected ? primary : (row.sent ? sentFill : surface));
    QColor ink = selected ? onPrimary : lineInk;
    QColor rightInk = selected ? onPrimary : (row.sent ? sentInk : lineInk);
    if (row.kind == Kind::line) {
      // For an item line the refused colour wins over selection, and selection over sent.
      ink = row.invalid ? KitStyle::ink(theme, Ink::refusedLine) : (selected ? onPrimary : (row.sent ? sentInk : lineInk));
      rightInk = ink;
    }
    if (chargeRow) ink = rightInk = KitStyle::ink(theme, Ink::danger);
    const QColor noteInk = selected ? onPrimary : (row.sent ? sentInk : lineInk);
    const int top = row.top + (row.subItem ? 0 : OrderDetailList::kPad);
    // The indent moves the left edge and narrows the text by the same amount, so all levels wrap
    // at the same right edge.
    const int middleLeft = _middleLeft() + row.level * OrderDetailList::kIndent;
    const int middleWidth = std::max(10, _middleWidth() - row.level * OrderDetailList::kIndent);
    // A selected row shows its whole text, others at most two lines. _layout decides this by the
    // same test; if the two differed, text would run into the next row.
    const bool full = selected;
    int y = top;
    if (row.kind == Kind::line) {
      p.setFont(fonts.boldUnderlined);
      p.setPen(ink);
      p.drawText(QRect(OrderDetailList::kPad, top, _quantityRight() - OrderDetailList::kPad, 100), Qt::AlignLeft | Qt::AlignTop,
                 row.quantity);
    }
    // 0, 1 and 2 are the places of the bold, plain and note fonts in _measureIn, and _textHeight
    // expects the same numbers.
    const int mainFont = row.kind == Kind::modifierNote ? 2 : (row.kind == Kind::line ? 0 : 1);
    const QFont& main = mainFont == 2 ? fonts.note : (mainFont == 0 ? fonts.bold : fonts.plain);
    const QString text = full ? row.text : elideToLines(row.text, main, middleWidth, 2);
    const int textHeight = _list->_textHeight(mainFont, text, middleWidth, true);
    p.setFont(main);
    p.setPen(row.kind == Kind::modifierNote ? (row.selected ? onPrimary : lineInk) : ink);
    p.drawText(QRect(middleLeft, y, middleWidth, textHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    y += textHeight;
    if (!row.note.isEmpty()) {
      const QString note = i18n("note") + ": " + row.note;
      const QString shown = full ? note : elideToLines(note, fonts.note, middleWidth, 2);
      const int h = _list->_textHeight(2, shown, middleWidth, true);
      y += OrderDetailList::kPad;
      p.setFont(fonts.note);
      p.setPen(noteInk);
      p.drawText(QRect(middleLeft, y, middleWidth, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown);
      y += h;
    }
    if (!row.sendText.isEmpty()) {
      y += OrderDetailList::kPad;
      p.setFont(fonts.note);
      p.setPen(row.sent ? sentInk : KitStyle::ink(theme, Ink::delayedSend));
      // The last part of the text column, so y is not moved on; _layout reserves one note line for
      // it.
      p.drawText(QRect(middleLeft, y, middleWidth, 40), Qt::AlignLeft | Qt::AlignTop, row.sendText);
    }
    if (!row.right.isEmpty()) {
      p.setFont(row.kind == Kind::line ? fonts.bold : fonts.plain);
      p.setPen(rightInk);
      p.drawText(QRect(_rightLeft(), top, _rightWidth(), 100), Qt::AlignRight | Qt::AlignTop, row.right);
    }
    if (row.endsGroup) {
      // The rule under each item line's group.
      p.fillRect(QRect(OrderDetailList::kPad, row.top + row.height - kGroupGap - 2, width() - 2 * OrderDetailList::kPad, 2),
                 KitStyle::ink(theme, Ink::divider));
    }
  }
}

// ---- the list ----

OrderDetailList::OrderDetailList(std::shared_ptr<InvalidLineMarker> invalidLine, QWidget* parent)
    : QScrollArea(parent), _invalidLine(std::move(invalidLine)) {
  setObjectName("OrderDetailList");
  // A marker is made when none is given, so the connection below always has an object to listen
  // to.
  if (!_invalidLine) _invalidLine = std::make_shared<InvalidLineMarker>();
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The canvas is not stretched by the scroll area; _layout sets its size from the rows.
  setWidgetResizable(false);
  _canvas = new OrderDetailCanvas(this);
  setWidget(_canvas);
  // A change of these holders rebuilds at once, while the marker's changes are gathered by
  // _wantRebuild. The canvas must exist before the first rebuild, since _layout resizes it.
  ScreenWatch::follow(this,
                      {.holders = {TakingOrder::providerName, SeatNumber::providerName,
                                   SelectedOrderItems::providerName, PosTerminalSettings::providerName,
                                   LanguageCode::providerName}},
                      [this] { rebuildNow(); });
  connect(_invalidLine.get(), &StateHolder::changed, this, [this] { _wantRebuild(); });
  rebuildNow();
}

OrderDetailList::~OrderDetailList() { _scrollTimer.cancel(); }

QWidget* OrderDetailList::canvas() const { return _canvas; }

// Several calls before the event loop runs again lead to one queued rebuild.
void OrderDetailList::_wantRebuild() {
  if (_rebuildPending) return;
  _rebuildPending = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        _rebuildPending = false;
        rebuildNow();
      },
      Qt::QueuedConnection);
}

// An empty id matches nothing, so rows without an id cannot be found by mistake.
int OrderDetailList::rowIndex(const QString& rowId) const {
  for (int i = 0; i < _rows.size(); ++i)
    if (!rowId.isEmpty() && _rows[i].rowId == rowId) return i;
  return -1;
}

// Takes the place in the sorted seats, not the seat's number. An order with a single seat has no
// headings and gives -1.
int OrderDetailList::headingIndex(qint64 seatPosition) const {
  for (int i = 0; i < _rows.size(); ++i)
    if (_rows[i].kind == RowKind::seatHeading && _rows[i].seatPosition == seatPosition) return i;
  return -1;
}

QRect OrderDetailList::rowRect(int index) const {
  if (index < 0 || index >= _rows.size()) return {};
  // The canvas position is negative when scrolled, which turns the row's place into viewport
  // coordinates: a row at 500 scrolled by 300 is at 200.
  const QPoint offset = _canvas->pos();
  return QRect(0, _rows[index].top, _canvas->width(), _rows[index].height).translated(offset);
}

QRect OrderDetailList::quantityRect(int index) const {
  const QRect row = rowRect(index);
  if (row.isNull()) return {};
  // As wide as the quantity column, whose right end is also the limit the canvas uses for a tap on
  // the quantity.
  return QRect(row.left() + kPad, row.top() + kPad, _canvas->_quantityRight() - kPad, 20);
}

void OrderDetailList::rebuildNow() {
  _rebuildPending = false;
  const qsizetype rowsBefore = _rows.size();
  // The rows shown so far go aside with the order they show, to be let go of after the new ones
  // are painted; a second rebuild before that lets go of the older ones first.
  if (_releasePending) {
    _retiredRows.clear();
    _retiredOrder.reset();
  }
  std::swap(_rows, _retiredRows);
  _rows.clear();
  _rows.reserve(rowsBefore + 8);
  _anchor = -1;
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  const Order::Ptr order = holder->state();
  const qint64 seatNow = SeatNumber::read()->state();
  // Read before the shown order is replaced below. The pointers are compared, so a new order
  // object counts as a move even with equal contents.
  const bool moved = order != _shownOrder || seatNow != _shownSeat;
  _retiredOrder = std::exchange(_shownOrder, order);
  _shownSeat = seatNow;
  if (!_retiredRows.isEmpty() || _retiredOrder) {
    // One release is queued at a time; a later rebuild reuses the pending one.
    if (!_releasePending) {
      _releasePending = true;
      QMetaObject::invokeMethod(this, &OrderDetailList::_releaseRetired, Qt::QueuedConnection);
    }
  }
  // The selection keeps a reference to each selected row's record.
  const std::shared_ptr<SelectedOrderItems> selection = SelectedOrderItems::read();
  if (order) {
    const LineContext context{*order, selection->state(), _orderListLanguage(), _orderListShowsSendTime()};
    // The sort works on a copy of the list, so the order's own seats keep their sequence; seats
    // with equal numbers stay as they were.
    QList<OrderSeat::Ptr> seats = order->seatList;
    std::stable_sort(seats.begin(), seats.end(),
                     [](const OrderSeat::Ptr& a, const OrderSeat::Ptr& b) { return a->seat < b->seat; });
    const bool headings = seats.size() > 1;
    for (qint64 position = 0; position < seats.size(); ++position) {
      const OrderSeat::Ptr& seat = seats[position];
      if (headings) {
        Row heading;
        heading.kind = RowKind::seatHeading;
        heading.seatPosition = position;
        heading.text = position == 0 ? i18n("pos.takingOrder.share") : i18n("pos.takingOrder.seat", {{"seat", QString::number(seat->seat)}});
        // The current seat is matched by place, not number. With seats 0, 1 and 3 the last heading
        // names seat 3 but is current when SeatNumber holds 2.
        heading.currentSeat = position == seatNow;
        _rows.append(std::move(heading));
      }
      for (const OrderDetail::Ptr& line : seat->detailsList) {
        if (!line) continue;
        _appendLine(context, position, line);
      }
    }
  }
  for (const Row& row : std::as_const(_rows))
    if (row.selected && row.record) selection->upsertReference(row.rowId, row.record);
  _layout(viewport()->width());
  // Only another order or seat scrolls the list, so a selection or setting change keeps the
  // reader's place. Cancelling first leaves one scroll pending after quick changes.
  if (moved) {
    _scrollTimer.cancel();
    QPointer<OrderDetailList> self(this);
    _scrollTimer = Clock::instance().singleShot(kScrollDelayMs, this, [self] {
      if (self) self->_scrollToAnchor();
    });
  }
}

// The flag falls first, so the next rebuild can queue a release of its own.
void OrderDetailList::_releaseRetired() {
  _releasePending = false;
  _retiredRows.clear();
  _retiredOrder.reset();
}

void OrderDetailList::_measureIn(const QFont& bold, const QFont& plain, const QFont& note) {
  if (_measuring.size() == 3 && _measuredFonts.size() == 3 && _measuredFonts[0] == bold && _measuredFonts[1] == plain &&
      _measuredFonts[2] == note)
    return;
  // Kept heights hold for one set of fonts only and would give wrong rows after a font change.
  for (auto& kept : _measured) kept.clear();
  _measuredFonts = {bold, plain, note};
  _measuring = {QFontMetrics(bold), QFontMetrics(plain), QFontMetrics(note)};
  for (int font = 0; font < 3; ++font) {
    _measuredLineSpacing[font] = _measuring[font].lineSpacing();
    _measuredLineHeight[font] = _measuring[font].height();
  }
}

// Formats each amount once and looks it up afterwards. A full store is emptied before the insert,
// so it stays within its limit.
QString OrderDetailList::_money(double amount) {
  const auto found = _moneyTexts.constFind(amount);
  if (found != _moneyTexts.constEnd()) return *found;
  const QString text = MathUtils::currencyFormat(amount);
  if (_moneyTexts.size() >= kMeasuredTextsKept) _moneyTexts.clear();
  _moneyTexts.insert(amount, text);
  return text;
}

// The full height is stored and the cut to two lines applied on return, so one entry serves both
// cases. With a line spacing of 18, a text 90 high gives 90 when full and 36 otherwise. Empty text
// has no height.
int OrderDetailList::_textHeight(int font, const QString& text, int width, bool full) {
  if (text.isEmpty()) return 0;
  if (_measuring.size() != 3) {
    const OrderListFonts fonts(ThemeScope::current());
    _measureIn(fonts.bold, fonts.plain, fonts.note);
  }
  font = std::clamp(font, 0, 2);
  width = std::max(1, width);
  QList<MeasuredAt>& widths = _measured[font];
  auto at = std::find_if(widths.begin(), widths.end(), [width](const MeasuredAt& m) { return m.width == width; });
  if (at == widths.end()) {
    // Widths come and go as the window is resized; only the last few are kept.
    if (widths.size() >= kMeasuredWidthsKept) widths.clear();
    widths.append(MeasuredAt{width, {}});
    at = widths.end() - 1;
  }
  QHash<QString, int>& kept = at->heights;
  int height = 0;
  const auto found = kept.constFind(text);
  if (found != kept.constEnd()) {
    height = *found;
  } else {
    // The rectangle is far taller than needed, so only the width shapes the wrapping.
    height = _measuring[font].boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height();
    if (kept.size() >= kMeasuredTextsKept) kept.clear();
    kept.insert(text, height);
  }
  return full ? height : std::min(height, 2 * _measuredLineSpacing[font]);
}

void OrderDetailList::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // A change of height alone needs no new layout. The floor of 120 repeats the one in _layout: a
  // viewport of 90 has a canvas of 120 and is not laid out again at each resize.
  if (_canvas && _canvas->width() != std::max(viewport()->width(), 120)) _layout(viewport()->width());
}

void OrderDetailList::_layout(int width) {
  width = std::max(width, 120);
  // The width is set before anything is measured, because _middleWidth reads it from the canvas;
  // the height follows once the rows are known.
  _canvas->resize(width, _canvas->height());
  const AppTheme theme = ThemeScope::current();
  const OrderListFonts fonts(theme);
  _measureIn(fonts.bold, fonts.plain, fonts.note);
  const int boldHeight = _lineHeight(0), noteHeight = _lineHeight(2);
  const int middle = _canvas->_middleWidth();
  const QString noteLabel = i18n("note") + ": ";
  int y = 0;
  for (Row& row : _rows) {
    row.top = y;
    switch (row.kind) {
      case RowKind::seatHeading: row.height = kHeadingHeight; break;
      case RowKind::breakLine: row.height = kBreakBand; break;
      default: {
        const int textWidth = std::max(10, middle - row.level * kIndent);
        const bool full = row.selected && row.kind != RowKind::charge;
        const int font = row.kind == RowKind::modifierNote ? 2 : (row.kind == RowKind::line ? 0 : 1);
        int h = (row.subItem ? 0 : kPad) + _textHeight(font, row.text, textWidth, full);
        // The label is joined to the note just as in paintEvent, since it takes part in the
        // wrapping. A line with a note is pad, text, pad, note and pad high.
        if (!row.note.isEmpty()) h += kPad + _textHeight(2, noteLabel + row.note, textWidth, full);
        if (!row.sendText.isEmpty()) h += kPad + noteHeight;
        // Leaves room for the quantity even when the line has no text.
        if (row.kind == RowKind::line) h = std::max(h, kPad + boldHeight);
        row.height = h + kPad;
      }
    }
    // The gap is part of the row, so rows follow each other without holes and a tap in the gap
    // goes to the row above it.
    if (row.endsGroup) row.height += kGroupGap;
    y += row.height;
  }
  _canvas->resize(width, std::max(y, 1));
  // A resize to the same size paints nothing, so changed rows need this call.
  _canvas->update();
}

void OrderDetailList::_scrollToAnchor() {
  // The rows may have been rebuilt since the timer was set, so the anchor is checked against the
  // present ones; -1 means there is nothing to scroll to.
  if (_anchor < 0 || _anchor >= _rows.size()) return;
  QScrollBar* bar = verticalScrollBar();
  // A row near the end cannot reach the top: for a row at 900 and a maximum of 600 the bar stops
  // at 600.
  bar->setValue(std::min(bar->maximum(), _rows[_anchor].top));
}

}  // namespace landscape
