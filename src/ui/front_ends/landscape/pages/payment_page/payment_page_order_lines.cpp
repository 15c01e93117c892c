/*
 * Paints the order's lines as one scrolled column, straight into the viewport and without a widget
 * per line. A change of order, language or settings runs _build, which hands the order to _rows
 * and empties _placedFor to mark the positions as stale; a change of look runs _restyle, which
 * places the rows again only if the new style measures differently. _place lays out the rows,
 * notes the size it did so for and sets the scroll range. Painting and hit tests work in column
 * coordinates, which differ from the viewport's by the scroll bar's value.
 */
#include "ui/front_ends/landscape/pages/payment_page/payment_page_order_lines.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

#include "providers/language/language_code.h"
#include "providers/order_provider/taking_order.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "ui/runtime/screen_watch.h"

namespace landscape {

namespace {

// The step of a turn of the wheel or a press of an arrow of the scroll bar, as a scroll area's.
constexpr int kPaymentLinesScrollStep = 20;

// Null when the order cannot be read; setOrder turns that into an empty column.
Order::Ptr _paymentLinesOrder() {
  try {
    return TakingOrder::read()->state();
  } catch (const std::exception&) {
    return nullptr;
  }
}

qint64 _paymentLinesLanguage() {
  try {
    return LanguageCode::read()->state();
  } catch (const std::exception&) {
    return 1;
  }
}

// Send times stay hidden when the settings cannot be read.
bool _paymentLinesShowSendTime() {
  try {
    return PosTerminalSettings::read()->state().generalSetting.order.showSendTime;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

PaymentPageOrderLines::PaymentPageOrderLines(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName("PaymentPageLeftLines");
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setObjectName("PaymentPageLeftSeats");
  // Qt does not clear the background of an opaque widget, so paintEvent has to cover the whole
  // exposed area itself, which its first fillRect does.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
  _watch = ScreenWatch::follow(
      this, {.holders = {TakingOrder::providerName, LanguageCode::providerName, PosTerminalSettings::providerName}},
      [this] { _build(); }, [this] { _restyle(); });
  _build();
}

PaymentPageOrderLines::~PaymentPageOrderLines() = default;

void PaymentPageOrderLines::rebuildNow() {
  if (_watch && _watch->isPending())
    _watch->flush();
  else
    _build();
}

// Places the rows first if they are stale, which is why it is not const.
const PaymentPageOrderLayout& PaymentPageOrderLines::layout() {
  if (_placedFor.isEmpty()) _place();
  return _rows;
}

// Scrolled by 120, a rectangle at column y 150 stands at viewport y 30; hitAt goes the other way
// and turns 30 back into 150.
QRect PaymentPageOrderLines::toViewport(const QRect& column) const {
  return column.translated(0, -verticalScrollBar()->value());
}

// Places nothing itself: rows that still wait for a layout have the width -1 in _rows and give no
// hit.
PaymentPageOrderLayout::Hit PaymentPageOrderLines::hitAt(QPoint viewportPoint) const {
  if (!viewport()->rect().contains(viewportPoint)) return {};
  return _rows.hitAt(viewportPoint + QPoint(0, verticalScrollBar()->value()));
}

void PaymentPageOrderLines::_build() {
  _rows.setStyle(PaymentPageLinesStyle::current());
  const Order::Ptr order = _paymentLinesOrder();
  _rows.setOrder(order.get(), _paymentLinesLanguage(), _paymentLinesShowSendTime());
  // setOrder has dropped the positions, so the rows must be placed again even at an unchanged
  // size. If that cannot happen here, resizeEvent or paintEvent does it later.
  _placedFor = {};
  // Before the list has its size there is nothing to place the rows at.
  if (testAttribute(Qt::WA_Resized) || isVisible()) _place();
  viewport()->update();
}

void PaymentPageOrderLines::_restyle() {
  // A new theme may bring another family: the rows are measured again only then.
  _rows.setStyle(PaymentPageLinesStyle::current());
  // A style that differs in colours alone keeps the layout and needs just the repaint below.
  if (!_rows.isLaidOut()) {
    _placedFor = {};
    if (testAttribute(Qt::WA_Resized) || isVisible()) _place();
  }
  viewport()->update();
}

void PaymentPageOrderLines::_place() {
  // Measured on the list and not on the viewport, whose width changes when the scroll bar comes or
  // goes.
  const QSize inner = contentsRect().size();
  const int full = std::max(1, inner.width());
  const int narrow = std::max(1, full - verticalScrollBar()->sizeHint().width());
  // Beside the scroll bar first: rows that do not fit there need it, and rows that fit there fit
  // across the whole width too (wider rows are no taller).
  _rows.layout(narrow);
  // For a list 400 wide and 600 high with a bar of 16, the rows are laid out at 384. A height of
  // 700 keeps that width beside the bar; a height of 500 fits, so they are laid out again at 400.
  if (_rows.height() <= inner.height()) _rows.layout(full);
  // Set before _updateScroll, because a bar that appears can bring a resizeEvent, which must find
  // this size already placed. Both sides are at least 1, since an empty size means stale;
  // resizeEvent clamps the same way so that the two compare equal.
  _placedFor = QSize(std::max(1, inner.width()), std::max(1, inner.height()));
  _updateScroll();
}

void PaymentPageOrderLines::_updateScroll() {
  QScrollBar* bar = verticalScrollBar();
  const int page = std::max(1, contentsRect().height());
  // Rows 900 high on a page of 600 scroll from 0 to 300, which brings the last row to the bottom
  // edge. Rows that fit give the range 0 to 0, and the bar hides.
  bar->setRange(0, std::max(0, _rows.height() - page));
  bar->setPageStep(page);
  bar->setSingleStep(kPaymentLinesScrollStep);
}

void PaymentPageOrderLines::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The viewport changes with the scroll bar; the rows are placed again only for a new size of
  // the list itself.
  const QSize inner(std::max(1, contentsRect().width()), std::max(1, contentsRect().height()));
  if (inner != _placedFor) _place();
}

// The distances are not needed: the repaint reads the new offset from the scroll bar.
void PaymentPageOrderLines::scrollContentsBy(int, int) { viewport()->update(); }

void PaymentPageOrderLines::paintEvent(QPaintEvent* event) {
  if (_placedFor.isEmpty()) _place();
  const PaymentPageLinesStyle& style = _rows.style();
  QPainter painter(viewport());
  painter.fillRect(event->rect(), style.background);
  const int offset = verticalScrollBar()->value();
  const QRect exposed = event->rect().translated(0, offset);
  painter.translate(0, -offset);
  for (const PaymentPageOrderSeat& seat : _rows.seats()) {
    if (!seat.headingRect.isEmpty() && seat.headingRect.intersects(exposed)) {
      painter.setFont(style.heading);
      painter.setPen(style.headingInk);
      painter.drawText(seat.headingRect, Qt::AlignCenter, seat.heading);
    }
    for (qsizetype i = seat.firstLine; i < seat.firstLine + seat.lineCount; ++i) {
      const PaymentPageOrderDetail& line = _rows.line(i);
      // Lines run from top to bottom across all seats, so the first one below the exposed area
      // ends the painting.
      if (line.rect().top() > exposed.bottom()) return;
      if (line.rect().intersects(exposed)) _paintLine(painter, line);
    }
  }
}

void PaymentPageOrderLines::_paintLine(QPainter& painter, const PaymentPageOrderDetail& line) const {
  const PaymentPageLinesStyle& style = _rows.style();
  using Font = PaymentPageLinesStyle::Font;
  painter.save();
  painter.translate(line.rect().topLeft());
  if (line.isBreakLine()) {
    painter.fillRect(QRect(0, 0, line.rect().width(), line.height()), style.breakInk);
    painter.restore();
    return;
  }
  // The wrapping and top alignment must match those used in PaymentPageTextHeights::height, or the
  // text would not fit the rectangle measured for it.
  const auto draw = [&painter](const QRect& rect, const QFont& font, const QColor& ink, int align, const QString& text) {
    if (text.isEmpty()) return;
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(rect, align | Qt::AlignTop | Qt::TextWordWrap, text);
  };
  const QList<PaymentPageLineRow>& rows = line.rows();
  const QList<PaymentPageOrderDetail::Placed>& placed = line.placed();
  // A line that is not laid out yet has no placed rectangles, so the loop is bounded by both
  // lists.
  for (qsizetype r = 0; r < rows.size() && r < placed.size(); ++r) {
    const PaymentPageLineRow& row = rows[r];
    const PaymentPageOrderDetail::Placed& at = placed[r];
    painter.fillRect(at.area, row.sent ? style.sentFill : style.surface);
    // The same choice as in PaymentPageOrderDetail::layout; a different one here would draw a font
    // other than the one measured.
    const Font font = row.bold ? Font::bold : (row.small ? Font::small : Font::plain);
    const QColor text = row.sent ? style.sentInk : style.ink;
    draw(at.left, row.bold ? style.quantity : style.fonts[font], text, Qt::AlignLeft, row.left);
    draw(at.center, style.fonts[font], row.charge ? style.chargeInk : (row.small ? style.ink : text), Qt::AlignLeft,
         row.center);
    if (!row.note.isEmpty())
      draw(at.note, style.fonts[Font::noteFont], text, Qt::AlignLeft, style.notePrefix + row.note);
    draw(at.send, style.fonts[Font::noteFont], row.sent ? style.sentInk : style.delayInk, Qt::AlignLeft, row.sendText);
    draw(at.right, style.fonts[font], row.charge ? style.chargeInk : text, Qt::AlignRight, row.right);
  }
  painter.restore();
}

}  // namespace landscape
