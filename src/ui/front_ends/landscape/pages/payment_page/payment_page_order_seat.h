#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

#include "models/order/order.h"
#include "models/order/order_detail.h"
#include "models/order/order_seat.h"

namespace landscape {

// One row of an order line on the payment page, worked out without widgets: the item's own row,
// a break rule, or one of its sub-lines (requests, modifiers with their notes and requests,
// combo items, promotions, discounts, surcharges), in the order they are drawn.
struct PaymentPageLineRow {
  enum class Kind { line, breakLine, subLine };
  Kind kind = Kind::subLine;
  QString left;             // the quantity of the item's own row
  QString center;
  QString note;             // "note: …" under the centre text
  QString sendText;         // the delayed-send text of the item's own row
  QString right;
  int centerOffsetFactor = 1;  // the centre's indent in steps of 12 pixels
  bool sent = false;        // drawn on the sent grey, its texts in dark grey
  bool subItem = false;     // no space above
  bool small = false;       // the modifier note's size-10 style
  bool charge = false;      // promotions, discounts, surcharges in red
  bool bold = false;        // the item's own row

  bool operator==(const PaymentPageLineRow&) const = default;
};

// The fonts, inks and lengths the order lines are measured and painted in, taken from the theme,
// the design scale and the translations of the moment.
struct PaymentPageLinesStyle {
  // The fonts texts are measured in: size 14 bold (the item's own row), size 14, size 10 (a
  // modifier's note row) and size 10 bold (notes and send times under a centre text).
  enum Font { bold, plain, small, noteFont, fontCount };
  QFont fonts[fontCount];
  QFont quantity;  // the item's quantity: bold, underlined
  QFont heading;   // a seat's heading: size 16, semi-bold
  int pad = 12;             // round a row's texts (none above a sub-item)
  int indent = 12;          // one step of a centre text's indent
  int noteGap = 12;         // above a note or a send time
  int headingHeight = 60;   // a seat's heading, scaled
  int breakHeight = 2;      // a break line's rule
  QString notePrefix;       // "note: " in the language on screen
  QColor ink, sentInk, sentFill, surface, chargeInk, delayInk, breakInk, headingInk, background;

  // The style of the theme on screen at the scale and in the language of the moment.
  static PaymentPageLinesStyle current();
  // Whether texts measured in one style measure the same in the other (fonts and lengths; the
  // inks do not count).
  bool measuresLike(const PaymentPageLinesStyle& other) const;
};

// The heights of texts word-wrapped at a width in one of the style's fonts, each text measured
// once per font and width: an order repeats its names, a newer answer repeats nearly every text of
// the one before, and measuring wrapped text is most of what laying the rows out costs.
class PaymentPageTextHeights {
 public:
  // Other fonts than the last forget every kept height.
  void setFonts(const PaymentPageLinesStyle& style);
  int height(PaymentPageLinesStyle::Font font, const QString& text, int width);
  // How many texts were measured so far (heights found kept are not counted).
  qsizetype measured() const { return _measured; }

 private:
  struct MeasuredAt {
    int width = 0;
    QHash<QString, int> heights;
  };
  QList<QFont> _fonts;
  QList<QFontMetrics> _metrics;
  QList<MeasuredAt> _kept[PaymentPageLinesStyle::fontCount];
  qsizetype _measured = 0;
};

// One order line as the payment page draws it: its rows and where each row and its texts stand,
// relative to the line's top, at the width it was last laid out at. Read-only: nothing here is
// selectable.
class PaymentPageOrderDetail {
 public:
  PaymentPageOrderDetail(QString lineId, QList<PaymentPageLineRow> rows);

  static QList<PaymentPageLineRow> rowsOf(const OrderDetail& line, const QString& orderType, qint64 language,
                                          bool showSendTime);

  const QString& lineId() const { return _lineId; }
  const QList<PaymentPageLineRow>& rows() const { return _rows; }
  bool isBreakLine() const { return !_rows.isEmpty() && _rows.first().kind == PaymentPageLineRow::Kind::breakLine; }

  // Where a row and its texts stand, relative to the line's top left.
  struct Placed {
    QRect area;  // the whole row, its fill
    QRect left, center, note, send, right;
  };
  const QList<Placed>& placed() const { return _placed; }
  int height() const { return _height; }
  int laidOutWidth() const { return _laidOutWidth; }
  // The line's rectangle in the column, set by the column's layout.
  QRect rect() const { return _rect; }

  // Lays the rows out at the width (nothing to do when they are laid out at it already).
  void layout(int width, const PaymentPageLinesStyle& style, PaymentPageTextHeights& heights);
  // Forgets the layout (the style's measures changed).
  void forgetLayout() { _laidOutWidth = -1; }

  // The three columns of a row: quantity 13 %, text 59 % and amount 20 % of the width inside the
  // pads, 8 % between text and amount, split as the box layouts of the screens split by stretch.
  struct Columns {
    int left = 0, leftWidth = 0, middle = 0, middleWidth = 0, right = 0, rightWidth = 0;
  };
  static Columns columnsOf(int width, int pad);

 private:
  friend class PaymentPageOrderLayout;
  QString _lineId;
  QList<PaymentPageLineRow> _rows;
  QList<Placed> _placed;
  int _height = 0;
  int _laidOutWidth = -1;
  QRect _rect;
};

// One seat of the order in the column: its heading (only for an order of more than one seat) and
// the range of its lines among the column's lines.
struct PaymentPageOrderSeat {
  qint64 seat = 0;
  QString heading;        // the seat's text form; empty when the order has one seat
  QRect headingRect;      // in the column; empty without a heading
  qsizetype firstLine = 0;
  qsizetype lineCount = 0;
};

// The payment page's column of order lines, worked out without widgets: the seats in the order's
// order, each with its heading and lines, measured in a style and placed at a width. A line that
// reads the same in a newer order keeps its measured layout. UI thread only (it measures with the
// font engine).
class PaymentPageOrderLayout {
 public:
  // The seats and lines of the order (none for no order).
  void setOrder(const Order* order, qint64 language, bool showSendTime);
  // A style that measures otherwise lays every line out anew at the next layout.
  void setStyle(const PaymentPageLinesStyle& style);
  const PaymentPageLinesStyle& style() const { return _style; }
  // Places the headings and lines at the width, top to bottom.
  void layout(int width);
  int width() const { return _width; }
  int height() const { return _height; }
  bool isLaidOut() const { return _width >= 0; }

  const QList<PaymentPageOrderSeat>& seats() const { return _seats; }
  qsizetype lineCount() const { return qsizetype(_lines.size()); }
  const PaymentPageOrderDetail& line(qsizetype index) const { return *_lines[std::size_t(index)]; }
  // The first line with that id, -1 when none.
  qsizetype lineIndex(const QString& lineId) const;
  // A row's rectangle in the column; empty when there is none.
  QRect rowRect(qsizetype line, qsizetype row) const;

  // What a point of the column lies on.
  struct Hit {
    enum Kind { none, seatHeading, lineRow } kind = none;
    qsizetype seat = -1;  // the seat's place in the column
    qsizetype line = -1;  // the line's index (rows only)
    qsizetype row = -1;
    bool operator==(const Hit&) const = default;
  };
  Hit hitAt(QPoint point) const;

  const PaymentPageTextHeights& heights() const { return _heights; }

 private:
  PaymentPageLinesStyle _style;
  bool _styled = false;
  PaymentPageTextHeights _heights;
  QList<PaymentPageOrderSeat> _seats;
  std::vector<std::unique_ptr<PaymentPageOrderDetail>> _lines;
  int _width = -1;
  int _height = 0;
};

}  // namespace landscape
