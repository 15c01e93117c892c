#pragma once

#include <QCoro/QCoroTask>
#include <QColor>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "models/dto/order/selected_order_item.h"
#include "models/order/order.h"
#include "utils/async/clock.h"

namespace landscape {

class InvalidLineMarker;
class OrderDetailCanvas;

// The lines of the open order seat by seat in the left column of the taking-order page: each
// item line with its quantity, name, note, send time and amount, and under it, indented, its
// special requests, modifiers, combo items, promotions, discounts and surcharges. A tap selects
// or deselects a row in the order-line selection, a tap on a line's quantity asks for a new
// quantity, a tap on a seat heading makes that seat the current one. After the order or the
// seat changes the list scrolls to the single selected line. The line the store server last
// refused is drawn in red. The rows are painted, not made of widgets, so that an order of a
// hundred lines redraws at once. UI thread only.
class OrderDetailList : public QScrollArea {
  Q_OBJECT
 public:
  explicit OrderDetailList(std::shared_ptr<InvalidLineMarker> invalidLine, QWidget* parent = nullptr);
  ~OrderDetailList() override;

  static constexpr int kPad = 12;
  static constexpr int kIndent = 12;
  static constexpr int kBreakBand = 20;
  static constexpr int kScrollDelayMs = 100;

  enum class RowKind { seatHeading, line, breakLine, subLine, modifierNote, charge };
  // Which selection key a tap on the row makes; none for rows that cannot be selected.
  enum class KeyKind { none, line, detailRequest, modifier, modifierRequest, combo };
  struct Row {
    RowKind kind = RowKind::line;
    qint64 seatPosition = 0;
    QString rowId;                 // the selection id; empty for rows that cannot be selected
    QString lineId;                // the item line the row belongs to
    KeyKind key = KeyKind::none;
    QString keyPath;               // the key's parent path
    qint64 keyItem = 0;            // the key's menu-item id
    std::shared_ptr<const void> record;  // what the selection keeps a reference to, and keys on
    OrderDetail::Ptr line;         // item and break lines
    QString quantity, text, note, sendText, right;
    int level = 0;
    bool sent = false, selected = false, holdsSelection = false, invalid = false, subItem = false;
    bool currentSeat = false;
    bool endsGroup = false;        // the last row of an item line's group
    int top = 0, height = 0;
  };

  const QList<Row>& rows() const { return _rows; }
  // The first row with that selection id (or heading text), -1 when none.
  int rowIndex(const QString& rowId) const;
  int headingIndex(qint64 seatPosition) const;
  // The row's rectangle in the list's viewport coordinates, and the quantity's.
  QRect rowRect(int index) const;
  QRect quantityRect(int index) const;
  // The item line the list scrolls to, -1 when none.
  int anchorRow() const { return _anchor; }
  QWidget* canvas() const;

  // Works the rows out again from the order, the seat and the selection now.
  void rebuildNow();
  // A tap on the row (as the canvas routes it).
  void tapRow(int index, bool onQuantity);
  // The selection key of a row; null for rows that cannot be selected.
  static SelectedOrderItem::Ptr keyOf(const Row& row);

 protected:
  // The rows are laid out again at the list's new width (a page opened with an order already on
  // screen builds them before it has its size).
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class OrderDetailCanvas;
  void _wantRebuild();
  void _layout(int width);
  void _scrollToAnchor();
  // What every line of one rebuild reads alike, looked up once per rebuild.
  struct LineContext {
    const Order& order;
    const ReadOnlyList<SelectedOrderItem::Ptr>& chosen;
    qint64 language = 1;
    bool showSendTime = false;
  };
  void _appendLine(const LineContext& context, qint64 seatPosition, const OrderDetail::Ptr& line);
  // Lets go of the rows and the order the last rebuild replaced (see _retiredRows).
  void _releaseRetired();
  QCoro::Task<> _inputQuantityDialog(qint64 seatPosition, OrderDetail::Ptr line);

  // The height of a text wrapped at a width in one of the list's fonts (0 bold, 1 plain, 2 the
  // note's), cut to two lines unless `full`. Measured heights are kept: an answer of the store
  // server repeats nearly every text of the order shown before it, and measuring wrapped text
  // is what a rebuild would otherwise spend most of its time on.
  int _textHeight(int font, const QString& text, int width, bool full);
  // The fonts of the next measurements; the kept heights go when they differ from the last.
  void _measureIn(const QFont& bold, const QFont& plain, const QFont& note);
  // The line spacing and the height of a line in one of the measuring fonts.
  int _lineSpacing(int font) const { return _measuredLineSpacing[std::clamp(font, 0, 2)]; }
  int _lineHeight(int font) const { return _measuredLineHeight[std::clamp(font, 0, 2)]; }

  // An amount as money; the texts of amounts already shown are kept, like the heights.
  QString _money(double amount);

  std::shared_ptr<InvalidLineMarker> _invalidLine;
  QHash<double, QString> _moneyTexts;
  // The kept heights of one font at one width (a row's width depends on its indent only, so
  // there are a few of them).
  struct MeasuredAt {
    int width = 0;
    QHash<QString, int> heights;
  };
  QList<MeasuredAt> _measured[3];
  QList<QFontMetrics> _measuring;  // bold, plain, note
  QList<QFont> _measuredFonts;     // the fonts the kept heights were measured in
  int _measuredLineSpacing[3] = {0, 0, 0};
  int _measuredLineHeight[3] = {0, 0, 0};
  OrderDetailCanvas* _canvas = nullptr;
  QList<Row> _rows;
  // The rows and the order a rebuild replaced, let go of once the event loop runs again (after
  // the new rows are painted): releasing an order of a hundred lines costs about as much as
  // working its rows out. The emptied list keeps its room for the rebuild after.
  QList<Row> _retiredRows;
  Order::Ptr _retiredOrder;
  bool _releasePending = false;
  int _anchor = -1;
  bool _rebuildPending = false;
  Order::Ptr _shownOrder;
  qint64 _shownSeat = -1;
  TimerHandle _scrollTimer;
};

}  // namespace landscape
