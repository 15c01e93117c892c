#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "models/order/order.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page_order_seat.h"

class ScreenWatch;

namespace landscape {

// The lines of the order on screen in the payment page's left pane, seat by seat, scrolled up and
// down. One widget lays its rows out (PaymentPageOrderLayout) and paints them, so that an order of
// a hundred lines opens at once. It follows the order, the language, the terminal settings (the
// send times), the scale and the theme, and lays the rows out again at every new width. Nothing in
// it is selectable. UI thread only.
class PaymentPageOrderLines : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit PaymentPageOrderLines(QWidget* parent = nullptr);
  ~PaymentPageOrderLines() override;

  // The rows as laid out at the list's width now.
  const PaymentPageOrderLayout& layout();
  // A rectangle of the column in the viewport's coordinates, as scrolled now.
  QRect toViewport(const QRect& column) const;
  // What a point of the viewport lies on.
  PaymentPageOrderLayout::Hit hitAt(QPoint viewportPoint) const;
  // Reads the order and the settings again now (the list does so by itself on the next turn of
  // the event loop after a change).
  void rebuildNow();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void _build();
  void _restyle();
  // Lays the rows out at the width the list shows them at: beside the scroll bar when they do not
  // fit the height, across the whole width otherwise. A list built before it has its size
  // measures nothing until it has one.
  void _place();
  void _updateScroll();
  void _paintLine(QPainter& painter, const PaymentPageOrderDetail& line) const;

  PaymentPageOrderLayout _rows;
  // The list's inner size the rows were placed for; empty when they are to be placed again.
  QSize _placedFor;
  ScreenWatch* _watch = nullptr;
};

}  // namespace landscape
