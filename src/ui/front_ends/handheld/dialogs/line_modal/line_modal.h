#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <functional>
#include <optional>

#include "models/menu/menu_item.h"
#include "models/order/order.h"
#include "ui/runtime/page_base.h"

class QVBoxLayout;

namespace handpos {

class LineOperations;

// The face of every operation of the line sheet: a rounded box in a colour set, a 1-px outline,
// the icon (a glyph of the icon set or an SVG asset) and the caption, tinted alike. Painted from
// the theme of the moment.
class LineOperationButton : public QPushButton {
  Q_OBJECT
 public:
  enum class Look { grey, red, primary };
  struct Options {
    QString key;           // object name
    QString label;         // already translated
    char32_t glyph = 0;    // used when no asset is named
    QString iconPath;      // "assets/icons/…"
    Look look = Look::grey;
    int width = 0;         // 0: half the sheet's inner width less 4
  };
  explicit LineOperationButton(Options options, QWidget* parent = nullptr);
  const Options& options() const { return _o; }
  // The colours of a look in the current theme: fill, outline, icon and caption.
  struct Colors {
    QColor fill, border, text;
  };
  static Colors colorsOf(Look look);
  // Half the sheet's inner width less 4 design units.
  static int defaultWidth();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Options _o;
};

// One sub-item line under the line's name: its text and whether it is drawn as a reduction
// (discounts and promotions, in the danger colour).
struct LineSubItem {
  QString text;
  bool reduction = false;
  bool operator==(const LineSubItem&) const = default;
};

// The line's view in the sheet: the quantity box, the name (with the variant) and the scrolling
// column of its sub-item lines.
class LineModalItemDetail : public QWidget {
  Q_OBJECT
 public:
  explicit LineModalItemDetail(const OrderDetail& line, QWidget* parent = nullptr);
  // The line's name in the language: the item's name, then " (", the variant's name and ")"
  // when the line has a variant name.
  static QString lineName(const OrderDetail& line, qint64 languageId);
  // The sub-item lines in their order: to go, note, modifiers, special requests, combo parts
  // (each followed by its own modifiers), discounts, promotions.
  static QList<LineSubItem> subItems(const OrderDetail& line, qint64 languageId);
};

// The bottom sheet of one order line: the line as the order on screen now has it, and under it
// the panel of its operations. It holds no order data: it finds its line by id in every new
// order, and stays empty (and open) once the line has left the order. A tap beside it closes it.
class LineModal : public PageBase {
  Q_OBJECT
 public:
  LineModal(QString orderDetailId, qint64 seat, QWidget* parent = nullptr);

  // What a tap on a row of the order-line list does: the line becomes the one selected line
  // (with its reference), then the sheet opens over the page of `context`. Completes when the
  // sheet has closed.
  static QCoro::Task<> open(QWidget* context, OrderDetail::Ptr line, qint64 seat);
  // The selection of one line: the record made from the seat and the line, and its reference.
  static void selectLine(qint64 seat, const OrderDetail::Ptr& line);

  const QString& orderDetailId() const { return _orderDetailId; }
  qint64 seat() const { return _seat; }
  // The line found in the order on screen now; null when there is none.
  OrderDetail::Ptr line() const;
  LineOperations* operations() const { return _operations; }
  // Closes the sheet (nothing when it is not open).
  void close();

  // The edge distance of the sheet's content (12 on a PAX device, else 16).
  static double edgeDistance();

 protected:
  void build() override;

 private:
  QString _orderDetailId;
  qint64 _seat = 0;
  QVBoxLayout* _column = nullptr;
  QPointer<QWidget> _content;
  QPointer<LineOperations> _operations;
};

}  // namespace handpos
