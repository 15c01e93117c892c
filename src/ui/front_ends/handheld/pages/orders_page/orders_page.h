#pragma once

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

#include "models/order/order.h"
#include "ui/runtime/page_base.h"
#include "utils/async/clock.h"
#include "utils/date_time.h"

class QPushButton;
class QStackedLayout;
class QGridLayout;

namespace handpos {

// One dine-in order as a card: white, outlined in its status colour; the number (the group's
// parent and place for an order of a group) with its table tag, the type badge, the server, the
// time since it was made, and its total. A tap opens the order's preview.
class OrdersPageOrderCard : public QAbstractButton {
  Q_OBJECT
 public:
  OrdersPageOrderCard(Order::Ptr order, QWidget* parent = nullptr);
  const Order::Ptr& order() const { return _order; }

  // "1h 5m ago", "12m ago", "ago": whole hours and minutes from `created` to `now`.
  static QString elapsedText(const DateTime& created, const DateTime& now);
  // The number the card shows: "parent - place" for an order of a group, else its order number.
  static QString numberText(const Order& order);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Order::Ptr _order;
};

// The status chips: All, Open, Closed (the "paid" orders) and Void. A tap chooses one.
class OrdersPageOrderStatusSelections : public QWidget {
  Q_OBJECT
 public:
  OrdersPageOrderStatusSelections(QString statusFilter, std::function<void(const QString&)> onChoose,
                                  QWidget* parent = nullptr);
  QString statusFilter() const { return _statusFilter; }
  void choose(const QString& statusFilter);

 private:
  void _restyle();
  QString _statusFilter;
  std::function<void(const QString&)> _onChoose;
  QList<QPair<QPushButton*, QString>> _chips;
};

// The body under the bar: the title, the chips, then the cards of the orders of the chosen
// status two to a row (or a note when there are none). The list is worked out again 10 ms after
// the orders or the chosen status change.
class OrdersPageContent : public QWidget {
  Q_OBJECT
 public:
  OrdersPageContent(QList<Order::Ptr> orders, QString statusFilter,
                    std::function<void(const QString&)> onStatusChosen, QWidget* parent = nullptr);
  void setOrders(QList<Order::Ptr> orders);
  const QList<Order::Ptr>& filteredOrders() const { return _filtered; }
  OrdersPageOrderStatusSelections* selections() const { return _selections; }

  static QList<Order::Ptr> filter(const QList<Order::Ptr>& orders, const QString& statusFilter);

 private:
  void _refilterLater();
  void _showCards();
  QList<Order::Ptr> _orders;
  QList<Order::Ptr> _filtered;
  QString _statusFilter;
  std::function<void(const QString&)> _onStatusChosen;
  OrdersPageOrderStatusSelections* _selections = nullptr;
  QStackedLayout* _stack = nullptr;
  QGridLayout* _grid = nullptr;
  TimerHandle _refilter;
};

// "/orders": the dine-in orders of the business day (since the store's last close-out), newest
// first, with a filter by status; the refresh item loads them again without a spinner.
class OrdersPage : public PageBase {
  Q_OBJECT
 public:
  explicit OrdersPage(QWidget* parent = nullptr);

  // Loads the orders of the window (refreshing the window first when its start is not today) and
  // shows them; the result is the page's orders afterwards. A failed load changes nothing.
  QCoro::Task<QList<Order::Ptr>> _loadOrders(QString search = {});

  const QList<Order::Ptr>& orders() const { return _orders; }
  QString windowStart() const { return _windowStart; }
  QString windowEnd() const { return _windowEnd; }
  bool isLoadingFirst() const { return !_firstLoadDone; }
  OrdersPageContent* content() const { return _content; }

  // The dine-in orders ("dinein", "stay") of a list, highest sequence number first.
  static QList<Order::Ptr> dineInNewestFirst(const QList<Order::Ptr>& orders);

 protected:
  void build() override;

 private:
  QCoro::Task<> _firstLoad();
  QList<Order::Ptr> _orders;
  QString _windowStart;
  QString _windowEnd;
  QString _statusFilter;
  bool _firstLoadDone = false;
  int _loads = 0;
  QPointer<OrdersPageContent> _content;
};

}  // namespace handpos
