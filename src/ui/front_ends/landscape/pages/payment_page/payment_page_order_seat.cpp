/*
 * Turns an order into placed rows of text and tells which row lies at a point. setOrder breaks the
 * lines of each seat into rows and keeps the earlier line object, with its measurements, when its
 * rows read the same; layout then stacks headings and lines from the top, while each line sets its
 * own rows in columns. Text heights come from one store shared by the lines, kept by font, width
 * and text. A new order, or a style that measures differently, makes the positions stale, so
 * layout must run again before rowRect and hitAt can be relied on.
 */
#include "ui/front_ends/landscape/pages/payment_page/payment_page_order_seat.h"

#include <algorithm>
#include <utility>

#include "models/order/order_combo_detail.h"
#include "models/order/order_discount.h"
#include "models/order/order_modifier_detail.h"
#include "models/order/order_promotion_detail.h"
#include "models/order/order_special_request.h"
#include "models/order/order_surcharge.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

QString _paymentLinesNote(const QString& note) { return i18n("note") + ": " + note; }

// Past this many kept heights in one font (or widths), the store of them starts afresh.
constexpr qsizetype kPaymentLinesTextsKept = 4096;
// The two limits multiply: one font holds at most 8 widths with 4096 texts each, or 32768 heights.
constexpr qsizetype kPaymentLinesWidthsKept = 8;

}  // namespace

// The rows must carry everything that is drawn from the order line. setOrder compares them to
// decide whether an earlier line can stay, so a value left out of them would not be refreshed on
// screen.
QList<PaymentPageLineRow> PaymentPageOrderDetail::rowsOf(const OrderDetail& line, const QString& orderType,
                                                         qint64 language, bool showSendTime) {
  QList<PaymentPageLineRow> rows;
  if (line.breakLine) {
    rows.append({.kind = PaymentPageLineRow::Kind::breakLine});
    return rows;
  }
  // A line without a send status counts as not sent.
  const bool sent = line.sendStatus.value_or(QString()) == QLatin1String("sent");
  PaymentPageLineRow main{.kind = PaymentPageLineRow::Kind::line, .centerOffsetFactor = 0, .sent = sent, .bold = true};
  main.left = QString::number(line.quantity);
  main.center = line.getName(language, orderType);
  main.note = line.getNoteString();
  if (showSendTime) main.sendText = line.GetDelaySendString();
  // A membership-priced line shows its bare original price; without one, its subtotal.
  const double amount = line.usingMembershipPrice && line.originalPrice ? *line.originalPrice : line.subtotalAmount;
  // A membership line with quantity 3, original price 12 and subtotal 30 shows 12, not multiplied
  // by the quantity; without membership pricing it shows 30.
  main.right = MathUtils::currencyFormat(amount);
  rows.append(std::move(main));

  // The reference returned points into rows and holds only until the next append, so callers set
  // the extra fields at once.
  auto sub = [&rows](QString center, int offset, bool sentLook, bool subItem) -> PaymentPageLineRow& {
    rows.append({.center = std::move(center), .centerOffsetFactor = offset, .sent = sentLook, .subItem = subItem});
    return rows.last();
  };
  // The level is the indent of the modifier, and its own requests go one deeper: under a combo the
  // modifiers stand at 2 and their requests at 3. Modifier rows keep the unsent look even on a
  // sent line, while the requests follow the line.
  auto modifiers = [&](const QList<OrderModifierDetail>& list, int level) {
    for (const OrderModifierDetail& modifier : list) {
      sub(modifier.getDetailString(language), level, false, true);
      // A note price alone is enough for a note row, even when the note text is missing.
      if ((modifier.note && !modifier.note->isEmpty()) || modifier.notePrice > 0)
        sub(_paymentLinesNote(modifier.getNoteString()), level, false, false).small = true;
      for (const OrderModifierSpecialRequest& request : modifier.specialRequestList)
        sub("- " + request.getDetailString(language), level + 1, sent, true);
    }
  };
  for (const OrderSpecialRequest& request : line.specialRequestList)
    sub("- " + request.getDetailString(language), 1, sent, true);
  modifiers(line.modifierList, 1);
  for (const OrderComboDetail& combo : line.comboDetailsList) {
    sub(combo.getDetailString(language), 1, sent, false).note = combo.getNoteString();
    for (const OrderSpecialRequest& request : combo.specialRequestList)
      sub("- " + request.getDetailString(language), 2, sent, true);
    modifiers(combo.modifierList, 2);
  }
  for (const OrderPromotionDetail& promotion : line.promotionList) {
    PaymentPageLineRow& row = sub(promotion.name, 1, false, true);
    // The minus is put before the formatted amount, for promotions and discounts alike. Surcharges
    // get the same charge colour but no sign.
    row.right = "-" + MathUtils::currencyFormat(promotion.amount);
    row.charge = true;
  }
  for (const OrderDiscount& discount : line.discountList) {
    PaymentPageLineRow& row = sub(discount.name, 1, false, true);
    row.right = "-" + MathUtils::currencyFormat(discount.amount);
    row.charge = true;
  }
  for (const OrderSurcharge& surcharge : line.surchargeList) {
    PaymentPageLineRow& row = sub(surcharge.name, 1, false, true);
    row.right = MathUtils::currencyFormat(surcharge.amount);
    row.charge = true;
  }
  return rows;
}


// ---- style ----

PaymentPageLinesStyle PaymentPageLinesStyle::current() {
  const AppTheme theme = ThemeScope::current();
  PaymentPageLinesStyle style;
  style.fonts[bold] = KitStyle::boldFont(theme, 14);
  style.fonts[plain] = KitStyle::font(theme, 14);
  style.fonts[small] = KitStyle::font(theme, 10);
  style.fonts[noteFont] = KitStyle::boldFont(theme, 10);
  style.quantity = style.fonts[bold];
  style.quantity.setUnderline(true);
  style.heading = KitStyle::font(theme, 16, QFont::DemiBold);
  style.headingHeight = hi(60);
  // Part of the style because it is measured together with the note: a change of language can
  // alter the wrapping, and measuresLike has to notice it.
  style.notePrefix = i18n("note") + ": ";
  style.ink = KitStyle::ink(theme, KitStyle::Ink::orderLineText);
  style.sentInk = KitStyle::ink(theme, KitStyle::Ink::quietText);
  style.sentFill = KitStyle::ink(theme, KitStyle::Ink::quietFill);
  style.surface = AppTheme::color(theme.colorScheme.surface);
  style.chargeInk = KitStyle::ink(theme, KitStyle::Ink::danger);
  style.delayInk = KitStyle::ink(theme, KitStyle::Ink::delayedSend);
  style.breakInk = KitStyle::ink(theme, KitStyle::Ink::strongText);
  style.headingInk = KitStyle::ink(theme, KitStyle::Ink::text);
  style.background = KitStyle::ink(theme, KitStyle::Ink::cardFill);
  return style;
}

// Compares what affects sizes and leaves colours out, so that a change of colour keeps the layout.
// A new field that changes a measurement has to be added here, or rows would keep their old
// heights.
bool PaymentPageLinesStyle::measuresLike(const PaymentPageLinesStyle& other) const {
  for (int font = 0; font < fontCount; ++font)
    if (fonts[font] != other.fonts[font]) return false;
  return quantity == other.quantity && heading == other.heading && pad == other.pad && indent == other.indent &&
         noteGap == other.noteGap && headingHeight == other.headingHeight && breakHeight == other.breakHeight &&
         notePrefix == other.notePrefix;
}

// ---- measured heights ----

void PaymentPageTextHeights::setFonts(const PaymentPageLinesStyle& style) {
  QList<QFont> fonts(std::begin(style.fonts), std::end(style.fonts));
  // With the same fonts the kept heights remain valid, so nothing is dropped.
  if (fonts == _fonts && _metrics.size() == fonts.size()) return;
  _fonts = fonts;
  _metrics.clear();
  // The metrics stand in the order of the Font values, because height() uses the font as the
  // index.
  for (const QFont& font : std::as_const(_fonts)) _metrics.append(QFontMetrics(font));
  for (auto& kept : _kept) kept.clear();
}

// Looks the text up under its font and width, and measures it only when it is not there. The width
// is raised to at least 1 first, so 0 and negative widths share one entry.
int PaymentPageTextHeights::height(PaymentPageLinesStyle::Font font, const QString& text, int width) {
  if (_metrics.size() != PaymentPageLinesStyle::fontCount) setFonts(PaymentPageLinesStyle::current());
  width = std::max(1, width);
  QList<MeasuredAt>& widths = _kept[font];
  auto at = std::find_if(widths.begin(), widths.end(), [width](const MeasuredAt& m) { return m.width == width; });
  if (at == widths.end()) {
    // Widths come and go as the window is resized; only the last few are kept.
    if (widths.size() >= kPaymentLinesWidthsKept) widths.clear();
    widths.append(MeasuredAt{width, {}});
    // Taken anew because the clear and the append may have moved the list's storage.
    at = widths.end() - 1;
  }
  const auto found = at->heights.constFind(text);
  if (found != at->heights.constEnd()) return *found;
  // As a word-wrapped label measures itself: an empty text is one line high.
  const int height =
      _metrics[font].boundingRect(QRect(0, 0, width, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text).height();
  // Counts real measurements; a height found in the store returns earlier and does not add to it.
  ++_measured;
  // The texts of this width are dropped together when the limit is reached. This costs time but no
  // correctness, since a missing height is measured again.
  if (at->heights.size() >= kPaymentLinesTextsKept) at->heights.clear();
  at->heights.insert(text, height);
  return height;
}

// ---- one line ----

PaymentPageOrderDetail::PaymentPageOrderDetail(QString lineId, QList<PaymentPageLineRow> rows)
    : _lineId(std::move(lineId)), _rows(std::move(rows)) {}

// With width 120 and pad 5 the space is 110. The shares 14.3, 64.9, 8.8 and 22 become 14, 65, 9
// and 22, which add up to 110 again because of the carried rest. The columns then start at 5, 19
// and 93; the third share is an empty gap before the right column.
PaymentPageOrderDetail::Columns PaymentPageOrderDetail::columnsOf(int width, int pad) {
  // The space inside the pads shared by the stretches 13, 59, 8 and 20, each share rounded and
  // its rest carried to the next, in 1/256 pixels, as a box layout shares it.
  const qint64 space = qint64(std::max(0, width - 2 * pad)) * 256;
  const int stretches[4] = {13, 59, 8, 20};
  int sizes[4] = {0, 0, 0, 0};
  qint64 carried = 0;
  for (int i = 0; i < 4; ++i) {
    carried += space * stretches[i] / 100;
    const int size = int(carried % 256 < 128 ? carried / 256 : carried / 256 + 1);
    sizes[i] = size;
    carried -= qint64(size) * 256;
  }
  Columns columns;
  columns.left = pad;
  columns.leftWidth = sizes[0];
  columns.middle = pad + sizes[0];
  columns.middleWidth = sizes[1];
  columns.right = pad + sizes[0] + sizes[1] + sizes[2];
  columns.rightWidth = sizes[3];
  return columns;
}

void PaymentPageOrderDetail::layout(int width, const PaymentPageLinesStyle& style, PaymentPageTextHeights& heights) {
  // Only the width is compared, so a change of style has to go through forgetLayout to be seen
  // here. The rows themselves need no test, because setOrder builds a new line when they differ.
  if (_laidOutWidth == width) return;
  _laidOutWidth = width;
  _placed.clear();
  if (isBreakLine()) {
    // A black rule across the row, and nothing else.
    _placed.append(Placed{.area = QRect(0, 0, width, style.breakHeight)});
    _height = style.breakHeight;
    return;
  }
  using Font = PaymentPageLinesStyle::Font;
  const Columns columns = columnsOf(width, style.pad);
  int y = 0;
  _placed.reserve(_rows.size());
  for (const PaymentPageLineRow& row : std::as_const(_rows)) {
    const Font font = row.bold ? Font::bold : (row.small ? Font::small : Font::plain);
    // A sub-item has no pad above it and so stands close under the row before it.
    const int top = y + (row.subItem ? 0 : style.pad);
    Placed placed;
    const int leftHeight = heights.height(font, row.left, columns.leftWidth);
    placed.left = QRect(columns.left, top, columns.leftWidth, leftHeight);
    const int indent = row.centerOffsetFactor * style.indent;
    const int middleLeft = columns.middle + indent;
    // A deep indent in a narrow column could leave no width, so at least 1 is kept.
    const int middleWidth = std::max(1, columns.middleWidth - indent);
    int middle = heights.height(font, row.center, middleWidth);
    placed.center = QRect(middleLeft, top, middleWidth, middle);
    if (!row.note.isEmpty()) {
      // From here middle is the running height of the centre column. A name 18 high, a gap of 2
      // and a note of 14 put the note at top + 20 and bring middle to 34; a send text continues
      // below that.
      middle += style.noteGap;
      const int h = heights.height(Font::noteFont, style.notePrefix + row.note, middleWidth);
      placed.note = QRect(middleLeft, top + middle, middleWidth, h);
      middle += h;
    }
    if (!row.sendText.isEmpty()) {
      middle += style.noteGap;
      const int h = heights.height(Font::noteFont, row.sendText, middleWidth);
      placed.send = QRect(middleLeft, top + middle, middleWidth, h);
      middle += h;
    }
    const int rightHeight = heights.height(font, row.right, columns.rightWidth);
    placed.right = QRect(columns.right, top, columns.rightWidth, rightHeight);
    // The tallest column sets the row's height. With pad 4 and heights 18, 36 and 18, a main row
    // at y 0 has its text at 4 and ends at 44, where a following sub-item starts its text at once.
    const int bottom = top + std::max({leftHeight, middle, rightHeight}) + style.pad;
    placed.area = QRect(0, y, width, bottom - y);
    _placed.append(placed);
    y = bottom;
  }
  _height = y;
}

// ---- the column ----

void PaymentPageOrderLayout::setStyle(const PaymentPageLinesStyle& style) {
  // The first style counts as different, since nothing has been measured before it.
  const bool same = _styled && style.measuresLike(_style);
  // Stored even when the sizes are the same, so that new colours reach the painting.
  _style = style;
  _styled = true;
  if (same) return;
  _heights.setFonts(_style);
  // Lines skip a layout at a width they already have, so each must forget its width for the new
  // style to be measured.
  for (auto& line : _lines) line->forgetLayout();
  // The width -1 makes hitAt find nothing until layout has run.
  _width = -1;
}

void PaymentPageOrderLayout::setOrder(const Order* order, qint64 language, bool showSendTime) {
  // The lines shown so far, by id, to keep those that read the same.
  QHash<QString, std::size_t> before;
  before.reserve(qsizetype(_lines.size()));
  for (std::size_t i = 0; i < _lines.size(); ++i)
    if (!_lines[i]->_lineId.isEmpty()) before.insert(_lines[i]->_lineId, i);
  std::vector<std::unique_ptr<PaymentPageOrderDetail>> old = std::move(_lines);
  _lines.clear();
  _seats.clear();
  _width = -1;
  if (!order) return;
  _lines.reserve(old.size() + 4);
  // A single seat gets no heading; headings appear from two seats on.
  const bool headed = order->seatList.size() > 1;
  for (const OrderSeat::Ptr& seat : order->seatList) {
    if (!seat) continue;
    PaymentPageOrderSeat shown;
    shown.seat = seat->seat;
    if (headed) shown.heading = seat->toString();
    shown.firstLine = qsizetype(_lines.size());
    for (const OrderDetail::Ptr& detail : seat->detailsList) {
      if (!detail) continue;
      const QString id = detail->id.value_or(QString());
      QList<PaymentPageLineRow> rows = PaymentPageOrderDetail::rowsOf(*detail, order->orderType, language, showSendTime);
      std::unique_ptr<PaymentPageOrderDetail> line;
      const auto found = id.isEmpty() ? before.constEnd() : before.constFind(id);
      // A kept line is moved out of old and leaves a null there, so a second line with the same id
      // finds nothing to take and is built new. Lines without an id are built new too.
      if (found != before.constEnd() && old[*found] && old[*found]->_rows == rows) line = std::move(old[*found]);
      if (!line) line = std::make_unique<PaymentPageOrderDetail>(id, std::move(rows));
      _lines.push_back(std::move(line));
    }
    // Each seat owns an unbroken stretch of _lines: a first seat with 3 lines has firstLine 0 and
    // lineCount 3, and the next one starts at 3.
    shown.lineCount = qsizetype(_lines.size()) - shown.firstLine;
    _seats.append(std::move(shown));
  }
}

void PaymentPageOrderLayout::layout(int width) {
  width = std::max(1, width);
  if (!_styled) setStyle(PaymentPageLinesStyle::current());
  int y = 0;
  for (PaymentPageOrderSeat& seat : _seats) {
    seat.headingRect = QRect();
    if (!seat.heading.isEmpty()) {
      seat.headingRect = QRect(0, y, width, _style.headingHeight);
      y += _style.headingHeight;
    }
    for (qsizetype i = seat.firstLine; i < seat.firstLine + seat.lineCount; ++i) {
      PaymentPageOrderDetail& line = *_lines[std::size_t(i)];
      line.layout(width, _style, _heights);
      // Set even for a line that kept its own layout, because lines above it may have grown,
      // shrunk or gone.
      line._rect = QRect(0, y, width, line._height);
      y += line._height;
    }
  }
  _width = width;
  _height = y;
}

// Gives the first line with this id, or -1. Lines without an id store an empty one, so an empty
// search is kept from matching them.
qsizetype PaymentPageOrderLayout::lineIndex(const QString& lineId) const {
  for (std::size_t i = 0; i < _lines.size(); ++i)
    if (!lineId.isEmpty() && _lines[i]->_lineId == lineId) return qsizetype(i);
  return -1;
}

QRect PaymentPageOrderLayout::rowRect(qsizetype line, qsizetype row) const {
  if (line < 0 || line >= lineCount()) return {};
  const PaymentPageOrderDetail& detail = *_lines[std::size_t(line)];
  if (row < 0 || row >= detail._placed.size()) return {};
  // Row areas are relative to their line: a row at 44 in a line that starts at 200 stands at 244
  // in the column.
  return detail._placed[row].area.translated(detail._rect.topLeft());
}

PaymentPageOrderLayout::Hit PaymentPageOrderLayout::hitAt(QPoint point) const {
  if (point.x() < 0 || point.x() >= _width || point.y() < 0 || point.y() >= _height) return {};
  for (qsizetype s = 0; s < _seats.size(); ++s) {
    const PaymentPageOrderSeat& seat = _seats[s];
    if (seat.headingRect.contains(point)) return {Hit::seatHeading, s, -1, -1};
    const qsizetype end = seat.firstLine + seat.lineCount;
    // A seat without lines is skipped first, since end - 1 would not be a line of that seat. The +
    // 1 is there because QRect::bottom() is the last pixel inside: a line at 0 with height 44 has
    // its bottom at 43.
    if (seat.lineCount == 0 || point.y() >= _lines[std::size_t(end - 1)]->_rect.bottom() + 1) continue;
    // The lines stand top to bottom: the first whose bottom is below the point holds it.
    const auto first = _lines.begin() + seat.firstLine, last = _lines.begin() + end;
    // For lines with bottoms 43, 87 and 131, y 44 gives the second line, and y 43 still belongs to
    // the first.
    const auto line = std::upper_bound(first, last, point.y(), [](int y, const auto& l) { return y <= l->_rect.bottom(); });
    if (line == last) continue;
    const PaymentPageOrderDetail& detail = **line;
    const QPoint inside = point - detail._rect.topLeft();
    // The point is made relative to the line above, since the areas are, and the row index
    // returned is the one rowRect takes.
    for (qsizetype r = 0; r < detail._placed.size(); ++r)
      if (detail._placed[r].area.contains(inside)) return {Hit::lineRow, s, qsizetype(line - _lines.begin()), r};
    return {};
  }
  return {};
}

}  // namespace landscape
