#include "services/store/kitchen/kitchen_service.h"

#include <QPointer>

#include <exception>
#include <stdexcept>

#include "local_storage/local_storage.h"
#include "platform/firebase_analytics_utils.h"
#include "services/http/api_service/api_service.h"
#include "services/kitchen_ticket_printer/kitchen_ticket_printer.h"
#include "services/print_service/print_service.h"
#include "services/store/lock/lock_service.h"
#include "services/store/order/order_service.h"
#include "utils/alert_sink.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace {

void _reportFailure(const QString& text, const QString& orderId) {
  spawn(FirebaseCrashlyticsUtils::recordError(text + orderId), nullptr);
}

void _ticketFailed(const char* tickets, const QString& orderId, const std::exception& e) {
  const QString why = QString::fromUtf8(e.what());
  qCWarning(lcProviders).noquote() << "The" << tickets << "tickets of order" << orderId
                                        << "could not be printed; the send goes on:" << why;
  AlertSink::failed(QStringLiteral("The %1 tickets could not be printed: %2").arg(QString::fromLatin1(tickets), why));
}

// The runner tickets run on their own: nothing waits for them, and their failure is only
// logged and alerted.
QCoro::Task<> _printRunner(std::shared_ptr<KitchenTicketPrinter> printer, Order::Ptr order,
                           QList<OrderDetail::Ptr> lines) {
  const QString orderId = order->id;
  const QList<OrderDetailHistory> noHistory;
  try {
    co_await printer->printRunner(order, lines, noHistory);
  } catch (const std::exception& e) {
    _ticketFailed("runner", orderId, e);
  }
}

// The packer tickets; their failure never stops the send.
QCoro::Task<> _printPacker(std::shared_ptr<KitchenTicketPrinter> printer, Order::Ptr order,
                           QList<OrderDetail::Ptr> lines, QList<OrderDetailHistory> history) {
  const QString orderId = order->id;
  try {
    co_await printer->printPacker(order, lines, history, false);
  } catch (const std::exception& e) {
    _ticketFailed("packer", orderId, e);
  }
}

bool _onHandHeld() { return LocalStorage::posMode() == QLatin1String("handpos"); }

bool _hasOrder(const Order::Ptr& order) { return order && !order->id.isEmpty(); }

QString _runnerKey(const QString& orderId) { return QStringLiteral("runner ") + orderId; }
QString _packerKey(const QString& orderId) { return QStringLiteral("packer ") + orderId; }

}  // namespace

void KitchenService::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<KitchenService>(); });
}

std::shared_ptr<KitchenService> KitchenService::read() { return Providers::read<KitchenService>(providerName); }

KitchenService::KitchenService(std::shared_ptr<OrderService> orders, std::shared_ptr<KitchenTicketPrinter> printer,
                               KitchenCopy kitchenCopy, QObject* parent)
    : StateHolder(parent),
      _orderService(std::move(orders)),
      _ticketed(TicketedLines::keptIn(QStringLiteral("kitchen_tickets.json"))),
      _ticketPrinter(std::move(printer)),
      _kitchenCopy(std::move(kitchenCopy)) {}

std::shared_ptr<OrderService> KitchenService::_orders() const {
  return _orderService ? _orderService : OrderService::read();
}

std::shared_ptr<KitchenTicketPrinter> KitchenService::_printer() const {
  return _ticketPrinter ? _ticketPrinter : KitchenTicketPrinter::installed();
}

void KitchenService::_startKitchenCopy(const KitchenCopy& kitchenCopy, const Order& order) {
  if (kitchenCopy) {
    spawn(kitchenCopy(order), nullptr);
  } else {
    spawn(PrintService::printKitchenReceipt(order), nullptr);
  }
}

QList<OrderDetail::Ptr> KitchenService::linesToSend(const Order& order) {
  QList<OrderDetail::Ptr> out;
  for (const OrderDetail::Ptr& line : order.getDetails()) {
    if (!line) continue;
    const QString status = line->sendStatus.value_or(QString());
    if (status == QLatin1String("modified") || (status == QLatin1String("new") && !line->sendTime)) out.append(line);
  }
  return out;
}

QCoro::Task<Order::Ptr> KitchenService::_numbered(Order::Ptr order) {
  if (!order->orderNumber.isEmpty()) co_return order;
  const Order::Ptr numbered = co_await OrderApi().getSeqNumber();
  if (!numbered) throw std::runtime_error("the store server gave the order no number");
  co_return numbered;
}

QCoro::Task<> KitchenService::_unlockAfter(QString report, QString orderId) {
  try {
    const LockService lock;
    const bool released = co_await lock.unlockOrder();
    if (!released) qCWarning(lcProviders).noquote() << "The store server did not release order" << orderId;
  } catch (const std::exception& e) {
    qCWarning(lcProviders).noquote() << "Order" << orderId << "was sent but not released:" << e.what();
    _reportFailure(report, orderId);
  }
}

// --- sendNew ---------------------------------------------------------------------------

QCoro::Task<bool> KitchenService::sendNew(bool unlockOrder) {
  const Order::Ptr order = _orders()->state();
  if (!_hasOrder(order)) co_return false;
  const QString orderId = order->id;
  if (order->areItemsSent()) {
    if (unlockOrder) {
      const LockService lock;
      co_await lock.unlockOrder();
    }
    co_return true;
  }
  bool sent = false;
  try {
    sent = co_await _sendNew(order);
  } catch (const std::exception& e) {
    qCWarning(lcProviders).noquote() << "The new lines of order" << orderId << "were not sent:" << e.what();
  }
  if (!sent) _reportFailure(kSendNewFailed, orderId);
  // A terminal that gave up on the send lets the order go as well when it was asked to.
  if (unlockOrder) co_await _unlockAfter(kSendNewFailed, orderId);
  co_return sent;
}

QCoro::Task<bool> KitchenService::_sendNew(Order::Ptr order) {
  const std::shared_ptr<OrderService> orders = _orders();
  const KitchenCopy kitchenCopy = _kitchenCopy;
  const std::shared_ptr<KitchenTicketPrinter> printer = _printer();
  const Order::Ptr base = co_await _numbered(order);
  const QString orderId = base->id;
  // A send tried again prints only the lines whose tickets did not go out before.
  const QList<OrderDetail::Ptr> toSend = linesToSend(*base);
  const QList<OrderDetail::Ptr> runnerLines = _ticketed.notYet(_runnerKey(orderId), toSend);
  const QList<OrderDetail::Ptr> packerLines = _ticketed.notYet(_packerKey(orderId), toSend);
  QPointer<KitchenService> self(this);

  spawn(_printRunner(printer, std::make_shared<Order>(*base), runnerLines), nullptr);
  _ticketed.remember(_runnerKey(orderId), runnerLines);
  if (!packerLines.isEmpty()) {
    const DetailHistoryApi historyApi = ApiService().detailHistory();
    const QList<OrderDetailHistory> history = co_await historyApi.getHistory(orderId);
    co_await _printPacker(printer, base, packerLines, history);
    if (self) self->_ticketed.remember(_packerKey(orderId), packerLines);
  }
  const Order::Ptr sent = co_await OrderDetailApi().sendNew();
  if (_onHandHeld()) _startKitchenCopy(kitchenCopy, *base);
  if (!sent) throw std::runtime_error("the store server answered the send with no order");
  if (self) {
    self->_ticketed.forget(_runnerKey(orderId));
    self->_ticketed.forget(_packerKey(orderId));
  }
  orders->setState(sent);
  co_return true;
}

// --- sendAll ---------------------------------------------------------------------------

QCoro::Task<bool> KitchenService::sendAll() {
  const Order::Ptr order = _orders()->state();
  if (!_hasOrder(order)) co_return false;
  const QString orderId = order->id;
  if (order->areItemsSent()) {
    const LockService lock;
    co_await lock.unlockOrder();
    co_return true;
  }
  bool sent = false;
  try {
    sent = co_await _sendAll(order);
  } catch (const std::exception& e) {
    qCWarning(lcProviders).noquote() << "The unsent lines of order" << orderId << "were not sent:" << e.what();
  }
  if (!sent) _reportFailure(kSendAllFailed, orderId);
  co_await _unlockAfter(kSendAllFailed, orderId);
  co_return sent;
}

QCoro::Task<bool> KitchenService::_sendAll(Order::Ptr order) {
  const std::shared_ptr<OrderService> orders = _orders();
  const KitchenCopy kitchenCopy = _kitchenCopy;
  const Order::Ptr sent = co_await OrderDetailApi().sendUnsent();
  if (_onHandHeld()) _startKitchenCopy(kitchenCopy, *order);
  if (!sent) throw std::runtime_error("the store server answered the send with no order");
  orders->setState(sent);
  co_return true;
}

// --- sendUnsent ------------------------------------------------------------------------

QCoro::Task<bool> KitchenService::sendUnsent() {
  const Order::Ptr order = _orders()->state();
  if (!_hasOrder(order)) co_return false;
  const QString orderId = order->id;
  bool sent = false;
  try {
    sent = co_await _sendUnsent(order);
  } catch (const std::exception& e) {
    qCWarning(lcProviders).noquote() << "The unsent lines of order" << orderId << "were not sent:" << e.what();
  }
  if (!sent) _reportFailure(kSendUnsentFailed, orderId);
  co_return sent;
}

QCoro::Task<bool> KitchenService::_sendUnsent(Order::Ptr order) {
  const std::shared_ptr<OrderService> orders = _orders();
  const std::shared_ptr<KitchenTicketPrinter> printer = _printer();
  const Order::Ptr base = co_await _numbered(order);
  const QList<OrderDetail::Ptr> lines = base->detailList();
  const QList<OrderDetailHistory> noHistory;
  co_await _printPacker(printer, base, lines, noHistory);
  const Order::Ptr sent = co_await OrderDetailApi().sendUnsent();
  if (!sent) throw std::runtime_error("the store server answered the send with no order");
  orders->setState(sent);
  co_return true;
}
