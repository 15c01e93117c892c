// The kitchen sends of the order on screen: new, unsent, chosen and delayed lines with their
// tickets, the sequence number, and the snapshot of the lines before an edit.
#include "providers/order_provider/taking_order.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <functional>

#include "models/store/data/data.h"
#include "models/store/order_detail_history/order_detail_history.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/http/api_service/api_service.h"
#include "local_storage/local_storage.h"
#include "services/kitchen_ticket_printer/kitchen_ticket_printer.h"
#include "services/print_service/print_service.h"
#include "utils/async/spawn.h"
#include "services/store/data/data_service.h"
#include "utils/alert_sink.h"

Q_DECLARE_LOGGING_CATEGORY(lcTakingOrder)

namespace {

// Throws when the holder went away while a send was in flight.
void _checkSendHolder(const QPointer<TakingOrder>& self) {
  if (!self) throw TakingOrderError("The order state is gone");
}

bool _printerNumSlip() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  return data && data->printerSetting && data->printerSetting->printerNumSlip;
}

// The number slip of a to-go order the kitchen took, when the store prints one; a slip that
// cannot be printed is reported and never undoes the send.
QCoro::Task<> _printNumberSlip(std::shared_ptr<KitchenTicketPrinter> printer, Order::Ptr sent) {
  if (!_printerNumSlip() || !sent || sent->orderType != QLatin1String("to go")) co_return;
  if (!printer) printer = KitchenTicketPrinter::installed();
  try {
    co_await printer->printSlip(sent);
  } catch (const std::exception& e) {
    AlertSink::failed(QStringLiteral("The number slip could not be printed: %1").arg(QString::fromUtf8(e.what())));
  }
}

}  // namespace

// --- kitchen sends -------------------------------------------------------------------------

QList<OrderDetail::Ptr> TakingOrder::newLines(const Order& order) {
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
    if (line->sendStatus.value_or(QString()) != QLatin1String("sent")) out.append(line);
  }
  return out;
}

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
  _checkSendHolder(self);
  std::shared_ptr<KitchenTicketPrinter> printer = _printer ? _printer : KitchenTicketPrinter::installed();
  // A ticket that cannot be printed never holds back the send: it is reported and the order
  // still goes to the kitchen.
  try {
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
  _checkSendHolder(self);
}

QCoro::Task<Order::Ptr> TakingOrder::_send(SendKind kind) {
  QPointer<TakingOrder> self(this);
  const Order::Ptr current = requireOrder();
  QList<OrderDetail::Ptr> lines;
  if (kind == SendKind::newLines) lines = newLines(*current);
  if (kind == SendKind::unsent) lines = unsentLines(*current);

  Order::Ptr base = current;
  if (current->orderNumber.isEmpty()) {
    const OrderApi api = _api->order();
    base = co_await api.getSeqNumber();
    _checkSendHolder(self);
  }

  Order::Ptr result;
  quint64 number = 0;
  if (base) {
    // A send tried again after a failure prints only the lines whose tickets did not go out.
    const QString ticketKey = base->id;
    const QList<OrderDetail::Ptr> toPrint = _ticketed.notYet(ticketKey, lines);
    if (!toPrint.isEmpty()) co_await _printTickets(base, toPrint);
    _checkSendHolder(self);
    _ticketed.remember(ticketKey, toPrint);
    number = startCall();
    const OrderDetailApi api = _api->orderDetail();
    if (kind == SendKind::unsent) {
      result = co_await api.sendUnsent();
    } else {
      const Order::Ptr sent = co_await api.sendNew();
      result = sent ? sent : base;
      _checkSendHolder(self);
      const std::shared_ptr<KitchenTicketPrinter> slipPrinter = _printer;
      co_await _printNumberSlip(slipPrinter, result);
    }
    _checkSendHolder(self);
    _ticketed.forget(ticketKey);
  }
  updateState(result, false, number);
  takeSnapshotOfOrderDetails();
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::sendNew() { return _send(SendKind::newLines); }
QCoro::Task<Order::Ptr> TakingOrder::sendNewAccepted() { return _sendAccepted(std::nullopt); }

QCoro::Task<Order::Ptr> TakingOrder::sendSelected(QList<SelectedOrderItem::Ptr> items) {
  QList<QString> ids;
  for (const SelectedOrderItem::Ptr& item : items) {
    if (item) ids.append(item->rowId);
  }
  return _sendAccepted(std::move(ids));
}

QCoro::Task<Order::Ptr> TakingOrder::_sendAccepted(std::optional<QList<QString>> selectedIds) {
  QPointer<TakingOrder> self(this);
  const Order::Ptr current = requireOrder();
  // The new lines, or the selected ones whatever their state, in the order's own order.
  QList<OrderDetail::Ptr> asked;
  if (selectedIds) {
    for (const OrderDetail::Ptr& line : current->getDetails())
      if (line->id && selectedIds->contains(*line->id)) asked.append(line);
  } else {
    asked = newLines(*current);
  }
  // The tickets are laid out from the order as it was sent, with its number.
  Order::Ptr base = current;
  if (current->orderNumber.isEmpty()) {
    const OrderApi api = _api->order();
    base = co_await api.getSeqNumber();
    _checkSendHolder(self);
    if (!base) throw TakingOrderRefused("The store server gave the order no number");
  }
  const quint64 number = startCall();
  const OrderDetailApi api = _api->orderDetail();
  Order::Ptr sent;
  // A refusal, whether an answer without an order or a failed request, leaves on screen the
  // number the store gave the order, though the kitchen heard nothing.
  const auto keepNumber = [&] {
    if (self && base != current) updateState(base, false, number);
  };
  try {
    if (selectedIds) {
      QList<QString> ids;
      for (const OrderDetail::Ptr& line : asked) ids.append(line->id.value_or(QString()));
      sent = co_await api.sendSelected(ids);
    } else {
      sent = co_await api.sendNew();
    }
  } catch (...) {
    keepNumber();
    throw;
  }
  _checkSendHolder(self);
  if (!sent) {
    keepNumber();
    throw TakingOrderRefused("The store server did not take the order for the kitchen");
  }
  // A line the answer still holds as new (or does not hold) was not taken: it gets no ticket.
  const QList<OrderDetail::Ptr> stillNew = newLines(*sent);
  QList<OrderDetail::Ptr> accepted;
  for (const OrderDetail::Ptr& line : asked) {
    if (!line->id) continue;
    const OrderDetail::Ptr now = sent->getDetail(*line->id);
    if (!now || now->isDeleted()) continue;
    const bool pending = std::any_of(stillNew.begin(), stillNew.end(), [&](const OrderDetail::Ptr& l) { return l->id == now->id; });
    // The ticket shows the line as it was sent (the kitchen reads what changed).
    if (!pending) accepted.append(line);
  }
  updateState(sent, false, number);
  if (selectedIds) takeSnapshotOfOrderDetails(*selectedIds);
  else takeSnapshotOfOrderDetails();
  if (!accepted.isEmpty()) {
    // The hand-held's own kitchen copy of the lines taken, as they were sent; not waited for.
    if (LocalStorage::posMode() == QLatin1String("handpos")) {
      Order copy = *base;
      QList<OrderSeat::Ptr> seats;
      for (const OrderSeat::Ptr& seat : base->seatList) {
        if (!seat) continue;
        auto kept = std::make_shared<OrderSeat>(*seat);
        kept->detailsList.clear();
        for (const OrderDetail::Ptr& line : seat->detailsList)
          if (std::any_of(accepted.begin(), accepted.end(), [&](const OrderDetail::Ptr& a) { return a->id == line->id; }))
            kept->detailsList.append(line);
        if (!kept->detailsList.isEmpty()) seats.append(kept);
      }
      copy.seatList = seats;
      spawn(PrintService::printKitchenReceipt(std::move(copy)), nullptr);
    }
    co_await _printTickets(base, accepted);
    _checkSendHolder(self);
    const Order::Ptr taken = requireOrder();
    const std::shared_ptr<KitchenTicketPrinter> slipPrinter = _printer;
    co_await _printNumberSlip(slipPrinter, taken);
  }
  _checkSendHolder(self);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::sendUnsent() { return _send(SendKind::unsent); }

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

void TakingOrder::takeSnapshotOfOrderDetails(std::optional<QList<QString>> ids) {
  if (!_state) return;
  QHash<QString, OrderDetail::Ptr>& snapshot = orderDetailsSnapshot();
  if (!ids) {
    QHash<QString, OrderDetail::Ptr> full;
    for (const OrderDetail::Ptr& line : _state->getDetails()) {
      const QString status = line->sendStatus.value_or(QString());
      if (status == QLatin1String("new") || status == QLatin1String("no print") || !line->id) continue;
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
  return orderDetailsSnapshot().value(id);
}
