#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "models/order/order.h"
#include "services/store/kitchen/ticketed_lines.h"
#include "utils/async/state_holder.h"

class KitchenTicketPrinter;
class OrderService;

// Sends the lines of the order held by the order service to the kitchen (provider
// "kitchenServiceProvider", kept for the run; no state of its own). Before a send it gives the
// order its number when it has none, and prints the packer tickets itself; the runner tickets
// are started and left to finish on their own, and the hand-held ("posMode" "handpos") also
// starts a kitchen copy. The store server marks the lines sent and answers with the order,
// which becomes the order service's state.
//
// Tickets are handed to the print queue before the store server is asked, so the kitchen gets
// them even when the answer is lost; the lines whose tickets were handed over are remembered
// for the order (by the line as it stood), so a send tried again after a failure (a 409, a
// lost answer) prints no ticket twice. A line changed since gets its ticket again; the memory
// of an order goes when one of its sends went through.
//
// A ticket that cannot be printed never holds back a send: it is logged and alerted, and the
// send goes on. A send that fails is reported to the crash reports ("Send New to Kitchen
// Failed - orderId: <id>" …) and answers false. sendNew (when asked) and sendAll release this
// terminal's lock on every path, failed sends included; sendUnsent keeps it. UI thread only.
class KitchenService : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("kitchenServiceProvider");
  static inline const QString kSendNewFailed = QStringLiteral("Send New to Kitchen Failed - orderId: ");
  static inline const QString kSendAllFailed = QStringLiteral("Send All to Kitchen Failed - orderId: ");
  static inline const QString kSendUnsentFailed = QStringLiteral("Send Unsent to Kitchen Failed - orderId: ");

  // The hand-held's kitchen copy of an order.
  using KitchenCopy = std::function<QCoro::Task<>(Order order)>;

  static void defineProvider();
  static std::shared_ptr<KitchenService> read();

  // The order service, ticket printer and kitchen copy default to the program's (the
  // provider's order service, the installed ticket printer, the print dispatch's copy).
  explicit KitchenService(std::shared_ptr<OrderService> orders = {}, std::shared_ptr<KitchenTicketPrinter> printer = {},
                          KitchenCopy kitchenCopy = {}, QObject* parent = nullptr);

  // Numbers the order, prints the tickets of the lines to be sent and sends the new lines.
  // True when sent, or when nothing was to be sent.
  QCoro::Task<bool> sendNew(bool unlockOrder = true);
  // Sends every unsent line, without runner or packer tickets, then releases the lock.
  QCoro::Task<bool> sendAll();
  // Numbers the order, prints packer tickets of all its lines and sends the unsent lines; the
  // lock stays taken.
  QCoro::Task<bool> sendUnsent();

  // The lines to be sent, seat by seat: "modified", or "new" without a send time.
  static QList<OrderDetail::Ptr> linesToSend(const Order& order);

 private:
  std::shared_ptr<OrderService> _orders() const;
  std::shared_ptr<KitchenTicketPrinter> _printer() const;
  static void _startKitchenCopy(const KitchenCopy& kitchenCopy, const Order& order);
  // The order with its number: itself, or the store server's numbered order.
  static QCoro::Task<Order::Ptr> _numbered(Order::Ptr order);
  QCoro::Task<bool> _sendNew(Order::Ptr order);
  QCoro::Task<bool> _sendAll(Order::Ptr order);
  QCoro::Task<bool> _sendUnsent(Order::Ptr order);
  // Releases the lock after a send; a failure is logged and reported, never raised.
  static QCoro::Task<> _unlockAfter(QString report, QString orderId);

  std::shared_ptr<OrderService> _orderService;
  TicketedLines _ticketed;  // by "runner <order id>" and "packer <order id>"
  std::shared_ptr<KitchenTicketPrinter> _ticketPrinter;
  KitchenCopy _kitchenCopy;
};
