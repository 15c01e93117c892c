#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/order/order.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "ui/front_ends/landscape/pages/online_order_page/online_order_list.h"
#include "ui/front_ends/landscape/pages/online_order_page/online_order_preview.h"
#include "ui/runtime/page_base.h"

struct Data;

class ActionAnswer;
class GuardedAction;

namespace landscape {

class PosMainContent;

// The board's state and body: the status list, the filters and sections, and the preview of
// the selected order over both. Every action that changes an order locks it first (it becomes
// the order on screen), marks it at the store server, releases it (unless the payment page
// takes it over), closes the preview and, when the store server took the change, reloads the
// lists.
class OnlineOrderBoard : public PageBase {
  Q_OBJECT

 public:
  // The preparation minutes a dialog starts from when the store names none.
  static constexpr qint64 kFallbackPrepMinutes = 15;
  // The platform took the acceptance, the kitchen did not get the order.
  static QString acceptedNotSentText();

  explicit OnlineOrderBoard(std::optional<QString> orderId, QWidget* parent = nullptr);
  ~OnlineOrderBoard() override;

  const QString& statusFilter() const { return _statusFilter; }
  const std::optional<Order>& selectedOrder() const { return _selectedOrder; }
  OnlineOrderPreview* preview() const { return _preview; }

  void setStatusFilter(QString status);
  void setFilters(OnlineOrderFilter::Values values);
  QCoro::Task<> _loadOrders();
  QCoro::Task<> _orderSelected(std::optional<QString> orderId);
  // The action of an order (accept or reject a new one, mark ready, complete or pay a ready
  // one, reschedule), one at a time: a tap on any action while one runs does nothing, so a
  // double tap opens one dialog and sends, prints and opens a page once. Each step that asks
  // the store shows the loading mask; the order is released on every road out but payment.
  QCoro::Task<> handleAction(bool accept, std::optional<QString> orderId = std::nullopt);
  bool isActing() const;
  QCoro::Task<bool> _acceptOrder(QString staff, Order order);
  // The kitchen send of an order the platform was told is in progress; a failure is said and
  // may be tried again. The order as sent, or null when it was not.
  QCoro::Task<Order::Ptr> _sendAccepted();
  QCoro::Task<bool> _rejectOrder(QString staff, bool thirdParty, Order order);
  QCoro::Task<bool> _rescheduleOrder(Order order);

  // Whether an accepted order's sales receipt prints by itself, by the store's settings.
  static bool printsSalesReceiptOnAccept(const Order& order, const Data* store);
  // The preparation minutes the dialogs start from for an order.
  static qint64 defaultPrepMinutes(const Order& order, const Data* store);

 protected:
  void build() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QCoro::Task<ActionAnswer> _act(bool accept, std::optional<QString> orderId);
  void _setSelected(std::optional<Order> order);
  void _placePreview();

  QString _statusFilter = QStringLiteral("allactive");
  std::optional<Order> _selectedOrder;
  OnlineOrderFilter::Values _filters;
  EventHandlerToken _onlineToken{};
  QWidget* _left = nullptr;
  OnlineOrderRight* _right = nullptr;
  QPointer<OnlineOrderPreview> _preview;
  GuardedAction* _action = nullptr;
  bool _pendingAccept = false;
  std::optional<QString> _pendingId;
};

// The landscape online-order board ("/online-order") in the landscape frame. Opened with an
// order id (from a notification), it shows that order's preview at once.
class OnlineOrderPage : public PageBase {
  Q_OBJECT

 public:
  explicit OnlineOrderPage(std::optional<QString> key = std::nullopt, std::optional<QString> orderId = std::nullopt,
                           QWidget* parent = nullptr);
  PosMainContent* frame() const { return _frame; }
  OnlineOrderBoard* board() const { return _board; }

 protected:
  // Nothing of its own: the board follows on its own.
  void build() override;

 private:
  PosMainContent* _frame = nullptr;
  OnlineOrderBoard* _board = nullptr;
};

}  // namespace landscape
