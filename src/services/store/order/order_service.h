#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "models/store/order_history/order_history.h"
#include "models/order/order.h"
#include "models/order/simple_order.h"
#include "models/menu/menu_menu_item.h"
#include "models/store/order/create_order_request.h"
#include "models/store/order/order_requests.h"
#include "utils/async/state_holder.h"
#include "utils/date_time.h"

// The one order this terminal works on (provider "orderServiceProvider", kept for the run),
// as the hand-held, kiosk and tablet pages and several landscape pages use it. Each edit is
// one call to the store server, whose answer (the whole updated order) becomes the state.
// The kitchen, payment, party, option and promotion services read the order and write the
// orders they get back into it.
//
// The edits read the signed-in staff (its nick name goes to the store server), the current
// seat and the selection holders of the order screens, and point the selection at the
// refreshed lines. "Mirror" below: the order goes to the second screen and to the
// customer-facing window.
//
// A page may make an OrderService of its own, outside the provider, for the operations that
// neither read nor set the state (getSimpleOrders …). UI thread only.
class OrderService : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("orderServiceProvider");
  static inline const QString kDeleteReason = QStringLiteral("Not a right one");

  // Declares the provider (and the selection, staff and lock providers it reads).
  static void defineProvider();
  static std::shared_ptr<OrderService> read();

  explicit OrderService(QObject* parent = nullptr);

  // The initial state: an order with every field at its default.
  static Order::Ptr build();

  // Never null.
  const Order::Ptr& state() const { return _state; }
  // A null order stands for the initial state.
  void setState(Order::Ptr order);

  // --- fetching and locking ---------------------------------------------------------
  // The fetched order becomes the state. With `lockOrder` the order is the lock's answer
  // (OrderSession::open): a lock refused or lost throws OrderNotHeld and keeps the state, so
  // the terminal never shows or charges an order it does not hold. Without, null (state kept)
  // when the store server has no such order.
  QCoro::Task<Order::Ptr> getOrderById(QString orderId, bool lockOrder = true);
  // The order this terminal holds locked, which becomes the state; null (state kept) when none.
  QCoro::Task<Order::Ptr> getOrderFromVesk();
  // Whether the order is paid (fetched without locking; it becomes the state). False when the
  // store server has no such order.
  QCoro::Task<bool> isOrderPaid(QString orderId);

  // --- line edits -------------------------------------------------------------------
  QCoro::Task<Order::Ptr> addItem(MenuMenuItem::Ptr item, bool ignoreGrouping = false);
  QCoro::Task<> setQuantity(qint64 quantity);
  // Mode "pos": one change per selected detail item; a negative quantity asks for one less.
  QCoro::Task<> updatePosQuantity(qint64 quantity);
  QCoro::Task<> setNote(QString detailId, QString note);
  QCoro::Task<> updatePosNotes(QString note);
  // Deletes the first selected order line.
  QCoro::Task<> deleteItem();

  // --- the order as a whole ---------------------------------------------------------
  QCoro::Task<> trackingNumber(QString trackingNumber);
  QCoro::Task<Order::Ptr> createOrder(CreateOrderRequest request);
  // Voids the current order; true when the store server took the void. A void that fails is
  // logged and answers false. The lock is released whatever the answer.
  QCoro::Task<bool> deleteOrder(QString voidReason);
  // Leaving the order: releases the lock and resets the selection, seat, multi-select and
  // customer holders; the customer's screens go back to their main page. The state keeps the
  // last order. The holders are reset even when the release fails; that failure then reaches
  // the caller.
  QCoro::Task<> clearData();
  QCoro::Task<bool> holdOrder();
  // Needs a signed-in staff member (throws otherwise). True when the store server answered
  // with an order; the state stays.
  QCoro::Task<bool> combineOrder(QList<QString> orderIds);
  QCoro::Task<std::optional<OrderInvalidResponse>> isValidOrder();
  QCoro::Task<Order::Ptr> setTip(double tip);
  // Asks the store to number the locked order (an order it had not numbered yet); its answer
  // becomes the state. Null (state kept) when it gave no order.
  QCoro::Task<Order::Ptr> getSeqNumber();
  // Puts the guest's name on the order, its customer, phone and address kept as they are. The
  // store's answer becomes the state; null (state kept) when it gave no order.
  QCoro::Task<Order::Ptr> setCustomerName(QString name);
  QCoro::Task<bool> assignStaff(QString staff);
  QCoro::Task<std::optional<qint64>> getPrepTime();

  // --- lists (state untouched) --------------------------------------------------------
  QCoro::Task<QList<SimpleOrder>> getSimpleOrders(DateTime start, DateTime end) const;
  QCoro::Task<QList<SimpleOrder>> getSimpleScheduledOrders(DateTime start, DateTime end) const;
  QCoro::Task<QList<Order::Ptr>> getOrdersByDate(QString start, QString end, std::optional<QString> search) const;
  // The orders from the last close-out to `end`, as the store server lists them. A failed
  // close-out time or order list fails the call.
  QCoro::Task<QList<SimpleOrder>> getOrdersSinceLastCloseout(DateTime end) const;
  // The open bar tabs: the open "bar" orders from the last close-out to `now` that hold a card
  // authorisation (an authorised amount above 0), in the store server's order. A failed
  // close-out time or order list fails the call.
  QCoro::Task<QList<SimpleOrder>> getOpenBarTabs(DateTime now) const;

  // --- the customer's screens ---------------------------------------------------------
  void showOrderInSecondaryScreen();
  void showSecondaryScreenMainPage();

  // The lines of the seat at index `seatNumber` of the order's seats; none when there is no
  // such seat.
  static QList<OrderDetail::Ptr> seatLines(const Order& order, qint64 seatNumber);

 private:
  void _store(const Order::Ptr& order);
  // Releases this terminal's lock; a failure is logged and answers false.
  static QCoro::Task<bool> _unlock(const char* after);

  Order::Ptr _state;
};

// Stateless operations on orders; each makes its own OrderApi.
class OrderService2 {
 public:
  // A non-empty id: that order; otherwise the order this terminal holds locked.
  static QCoro::Task<Order::Ptr> getOrder(QString orderId);
  // Locks the order for this terminal.
  static QCoro::Task<Order::Ptr> subscribeToOrder(QString orderId);
  // Releases the order this terminal holds locked.
  static QCoro::Task<bool> unsubscribeFromOrder();
  // Voided by and authorized by `staff`, printed.
  static QCoro::Task<bool> voidOrder(QString orderId, QString staff, QString voidReason);
  static QCoro::Task<bool> updateDueTime(DateTime dueTime, qint64 prepMinutes);
  // Tells the store's pickup screen that the order is ready.
  static QCoro::Task<bool> markPickupReady(QString orderId);
  // A customer's past orders; empty on any failure.
  static QCoro::Task<QList<OrderHistory>> getOrderHistoryByCustomerId(QString customerId);
};
