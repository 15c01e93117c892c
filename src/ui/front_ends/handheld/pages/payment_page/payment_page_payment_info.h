#pragma once

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "models/order/order.h"
#include "ui/front_ends/handheld/pages/payment_page/payment_page.h"

class QHBoxLayout;
class QVBoxLayout;

namespace handpos {

class CarouselController;
class InvoiceCarousel;
class PaymentActionPanel;

// One invoice's chip above the carousel: its number over its total, filled in the primary
// colour while it is the chosen one.
class PaymentPageSuborder : public QAbstractButton {
  Q_OBJECT
 public:
  PaymentPageSuborder(const Order& order, int index, int selectedIndex, QWidget* parent = nullptr);
  bool isSelected() const { return _index == _selected; }
  void setSelectedIndex(int selected) {
    _selected = selected;
    update();
  }
  // The order number: its own, or for an order of a group the group's parent, "-" and its place.
  static QString numberText(const Order& order);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Order _order;
  int _index;
  int _selected;
};

// The upper half of the payment page: the invoices' chips (a split check only), the carousel
// of their totals, and the action panel. Choosing an invoice by chip or swipe makes it the
// order on screen. The invoices are read without locking them and without touching the order
// service's order; the order on screen stands for itself in the carousel.
class PaymentPagePaymentInfo : public QWidget {
  Q_OBJECT
 public:
  PaymentPagePaymentInfo(CarouselController* carousel, std::shared_ptr<SubOrders> subOrders, QWidget* parent = nullptr);

  const QList<Order>& carouselOrders() const { return _carouselOrders; }
  int selectedIndex() const { return _selectedIndex; }
  InvoiceCarousel* carousel() const { return _carouselView; }
  bool isLoading() const { return _loading > 0; }

  // Loads the full order of every invoice, all at once; a failure keeps the last ones.
  QCoro::Task<> setCarouselOrders();
  // Selects that invoice and makes it the order on screen.
  void invoicePageOnChanged(int index);

 private:
  void _changed();
  // Opens another invoice of the order by its lock, through the shown invoice's tender gate.
  QCoro::Task<> _switchTo(QString orderId);
  void _buildTop();
  QPointer<CarouselController> _controller;
  std::shared_ptr<SubOrders> _subOrders;
  QList<Order> _carouselOrders;
  int _selectedIndex = -1;
  int _loading = 0;
  quint64 _calls = 0;
  QList<SimpleOrder> _loadedFor;
  Order::Ptr _onScreenFor;
  bool _loadedOnce = false;
  QVBoxLayout* _top = nullptr;
  QWidget* _topBox = nullptr;
  QPointer<InvoiceCarousel> _carouselView;
  PaymentActionPanel* _actions = nullptr;
};

}  // namespace handpos
