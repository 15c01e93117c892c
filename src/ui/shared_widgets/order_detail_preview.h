#pragma once

#include <QColor>
#include <QList>
#include <QScrollArea>
#include <QString>
#include <optional>

#include "models/order/order.h"

// An order's lines seat by seat, read only: a heading per seat when there is more than one,
// each line with its quantity, name and money, and under it its note, delayed-send mark,
// special requests, combo items, modifiers, promotions, discounts and surcharges, indented by
// their depth. Lines already sent can be drawn on grey. White, in a vertical scroll view.
class OrderDetailPreview : public QScrollArea {
  Q_OBJECT
 public:
  struct Options {
    bool showOrderNote = false;
    bool highlightSentLines = false;
    bool showSendTime = false;
    std::optional<QColor> quantityColor;  // none: the text colour
    std::optional<int> fontSize;          // none: each row's own size
  };

  enum class RowKind { seatHeading, breakLine, line, note, delaySend, request, modifier, modifierNote, combo, comboNote,
                       promotion, discount, surcharge, orderNote };
  struct Row {
    RowKind kind = RowKind::line;
    int indent = 0;        // left indent of a sub-row; 0 for main rows and headings
    QString quantity;      // main rows only
    QString text;
    QString money;         // the money column; empty where the row has none
    bool red = false;      // delayed-send marks and price adjustments, in the theme's adjustment mark colour
    bool sent = false;     // the row belongs to a line drawn on grey
    int fontSize = 0;      // 0: the text style's default
    bool operator==(const Row&) const = default;
  };

  static constexpr int kQuantityWidth = 24;
  static constexpr int kQuantityGap = 12;
  static constexpr int kMoneyWidth = 70;
  static constexpr int kDefaultFontSize = 14;

  OrderDetailPreview(Order::Ptr order, Options options, QWidget* parent = nullptr);

  // The rows of an order as the view lays them out, top to bottom.
  static QList<Row> rowsOf(const Order& order, const Options& options);
  const QList<Row>& rows() const { return _rows; }

 private:
  void _build();

  Order::Ptr _order;
  Options _options;
  QList<Row> _rows;
  QWidget* _column = nullptr;
};

// The landscape screens name these in their own namespace too.
namespace landscape {
using ::OrderDetailPreview;
}  // namespace landscape
