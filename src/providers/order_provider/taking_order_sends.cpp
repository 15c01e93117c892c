// The kitchen's side of the order on screen: the lines each send takes, the tickets of a demo
// send, delayed sends, the sequence number, and the snapshot of the lines before an edit. The
// sends themselves are KitchenSend's.
#include "providers/order_provider/taking_order.h"

#include <QLoggingCategory>
#include <QPointer>

#include <exception>

#include "models/store/order_detail_history/order_detail_history.h"
#include "services/http/api_service/api_service.h"
#include "services/kitchen_ticket_printer/kitchen_ticket_printer.h"
#include "utils/alert_sink.h"

Q_DECLARE_LOGGING_CATEGORY(lcTakingOrder)

namespace {

// Throws when the holder went away while a send was in flight.
void _checkSendHolder(const QPointer<TakingOrder>& self) {
  if (!self) throw TakingOrderError("The order state is gone");
}

}  // namespace

// --- kitchen sends -------------------------------------------------------------------------

QList<OrderDetail::Ptr> TakingOrder::newLines(const Order& order) {
  // A "modified" line is taken whether or not it has a send time, but a "new" one only without. A
  // "new" line timed for later is therefore left out here, while unsentLines still returns it.
  QList<OrderDetail::Ptr> out;
  for (const OrderDetail::Ptr& line : order.getDetails()) {
    const QString status = line->sendStatus.value_or(QString());
    if (status == QLatin1String("modified") || (status == QLatin1String("new") && !line->sendTime)) out.append(line);
  }
  return out;
}

QList<OrderDetail::Ptr> TakingOrder::unsentLines(const Order& order) {
  QList<OrderDetail::Ptr> out;
  for (const OrderDetail::Ptr& line : order.getDetails()) {
    // Everything but "sent" counts, including "no print" lines and lines without a status, which
    // value_or turns into an empty text.
    if (line->sendStatus.value_or(QString()) != QLatin1String("sent")) out.append(line);
  }
  return out;
}

// Prints the runner tickets, then the packer tickets, one after the other. Failures of the history
// call or of either print are caught, so the exceptions this method itself raises for the caller
// come from the holder checks.
QCoro::Task<> TakingOrder::_printTickets(Order::Ptr base, QList<OrderDetail::Ptr> lines, bool withHistory) {
  QPointer<TakingOrder> self(this);
  const QString orderId = base->id;
  QList<OrderDetailHistory> history;
  if (withHistory) {
    const DetailHistoryApi historyApi = _api->detailHistory();
    try {
      history = co_await historyApi.getHistory(orderId);
    } catch (const std::exception& e) {
      qCWarning(lcTakingOrder).noquote() << "No line history; the tickets go without it:" << e.what();
    }
  }
  // Needed before _printer is read, because the history call may have suspended. The shared_ptr
  // below then keeps the printer alive through both prints.
  _checkSendHolder(self);
  std::shared_ptr<KitchenTicketPrinter> printer = _printer ? _printer : KitchenTicketPrinter::installed();
  // A ticket that cannot be printed never holds back the send: it is reported and the order
  // still goes to the kitchen.
  try {
    // Each print gets an Order object of its own, so a change to that object's fields reaches
    // neither base nor the other print.
    const Order::Ptr runnerCopy = std::make_shared<Order>(*base);
    co_await printer->printRunner(runnerCopy, lines, history);
  } catch (const std::exception& e) {
    AlertSink::failed(QStringLiteral("The runner tickets could not be printed: %1").arg(QString::fromUtf8(e.what())));
  }
  try {
    const Order::Ptr packerCopy = std::make_shared<Order>(*base);
    co_await printer->printPacker(packerCopy, lines, history, false);
  } catch (const std::exception& e) {
    AlertSink::failed(QStringLiteral("The packer tickets could not be printed: %1").arg(QString::fromUtf8(e.what())));
  }
  // Between the two prints only locals are used, so the holder is checked again only here, before
  // the caller goes on with it.
  _checkSendHolder(self);
}

QCoro::Task<Order::Ptr> TakingOrder::delaySend(QList<DelaySendReq> requests) {
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderDetailApi api = _api->orderDetail();
  Order::Ptr answer = co_await api.delaySend(requests);
  _checkSendHolder(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::getSeqNumber() {
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  Order::Ptr answer = co_await api.getSeqNumber();
  _checkSendHolder(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

// Without ids the snapshot is replaced by the lines that have an id and are neither "new" nor "no
// print". With ids it is merged: from a snapshot of a and b, the ids b and c refresh b, add c and
// keep a. An empty list changes nothing, and an id the order does not have is skipped.
void TakingOrder::takeSnapshotOfOrderDetails(std::optional<QList<QString>> ids) {
  if (!_state) return;
  QHash<QString, OrderDetail::Ptr>& snapshot = orderDetailsSnapshot();
  if (!ids) {
    QHash<QString, OrderDetail::Ptr> full;
    for (const OrderDetail::Ptr& line : _state->getDetails()) {
      const QString status = line->sendStatus.value_or(QString());
      if (status == QLatin1String("new") || status == QLatin1String("no print") || !line->id) continue;
      // The line pointer is stored, not a copy of the line, so a change made in place to that line
      // shows in the snapshot too.
      full.insert(*line->id, line);
    }
    snapshot = std::move(full);
    return;
  }
  for (const QString& id : *ids) {
    const OrderDetail::Ptr line = _state->getDetail(id);
    if (line) snapshot.insert(id, line);
  }
}

OrderDetail::Ptr TakingOrder::getOrderDetailFromSnapshot(const QString& id) const {
  // An id that is not in the snapshot gives a null pointer.
  return orderDetailsSnapshot().value(id);
}
