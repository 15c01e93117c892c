#include "providers/order_provider/kitchen_send.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <exception>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "models/store/order_detail_history/order_detail_history.h"
#include "platform/firebase_analytics_utils.h"
#include "providers/order_provider/order_session.h"
#include "providers/order_provider/taking_order.h"
#include "services/http/api_service/api_service.h"
#include "services/http/api_service/refused_answer.h"
#include "services/http/http_client.h"
#include "services/kitchen_ticket_printer/kitchen_ticket_printer.h"
#include "services/print_service/print_service.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "utils/alert_sink.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace {

const QString kSendFailed = QStringLiteral("Send to Kitchen Failed - orderId: ");

void _report(const QString& orderId, const QString& why) {
  qCWarning(lcProviders).noquote() << "The kitchen send of order" << orderId << "did not go through:" << why;
  spawn(FirebaseCrashlyticsUtils::recordError(kSendFailed + orderId), nullptr);
}

bool _printerNumSlip() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  return data && data->printerSetting && data->printerSetting->printerNumSlip;
}

bool _isSent(const OrderDetail& line) { return line.sendStatus.value_or(QString()) == QLatin1String("sent"); }

// The order with only the lines named in `lines` on its seats (the hand-held's kitchen copy).
Order _onlyLines(const Order& order, const QList<OrderDetail::Ptr>& lines) {
  Order copy = order;
  QList<OrderSeat::Ptr> seats;
  for (const OrderSeat::Ptr& seat : order.seatList) {
    if (!seat) continue;
    auto kept = std::make_shared<OrderSeat>(*seat);
    kept->detailsList.clear();
    for (const OrderDetail::Ptr& line : seat->detailsList)
      if (line && std::any_of(lines.begin(), lines.end(), [&](const OrderDetail::Ptr& l) { return l->id == line->id; }))
        kept->detailsList.append(line);
    if (!kept->detailsList.isEmpty()) seats.append(kept);
  }
  copy.seatList = seats;
  return copy;
}

}  // namespace

// The holder that shows the order being sent, and the call number its answer goes in under.
struct KitchenSend::Holder {
  std::shared_ptr<TakingOrder> taking;
  std::shared_ptr<OrderService> service;
  Order::Ptr order;  // as shown when the send began
  quint64 call = 0;

  void startCall() {
    if (taking) call = taking->startCall();
  }
  // The store's order replaces the one shown, when the holder still shows this order.
  void put(const Order::Ptr& answer) {
    if (!answer || !order || answer->id != order->id) return;
    if (taking) {
      if (taking->state() && taking->state()->id == answer->id) taking->updateState(answer, false, call);
    } else if (service) {
      if (service->state() && service->state()->id == answer->id) service->setState(answer);
    }
  }
  Order::Ptr shown() const {
    if (taking && taking->state() && order && taking->state()->id == order->id) return taking->state();
    if (service && service->state() && order && service->state()->id == order->id) return service->state();
    return order;
  }

  // The holder showing `orderId` (any order when empty): the order-taking state first, then the
  // guest front ends' order service.
  static std::shared_ptr<Holder> of(const QString& orderId) {
    auto holder = std::make_shared<Holder>();
    const auto matches = [&](const Order::Ptr& o) {
      return o && !o->id.isEmpty() && (orderId.isEmpty() || o->id == orderId);
    };
    if (Providers::exists(TakingOrder::providerName)) {
      const std::shared_ptr<TakingOrder> taking = TakingOrder::read();
      if (matches(taking->state())) {
        holder->taking = taking;
        holder->order = taking->state();
        return holder;
      }
    }
    if (Providers::exists(OrderService::providerName)) {
      const std::shared_ptr<OrderService> service = OrderService::read();
      if (matches(service->state())) {
        holder->service = service;
        holder->order = service->state();
      }
    }
    return holder;
  }
};

void KitchenSend::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<KitchenSend>(); });
}

std::shared_ptr<KitchenSend> KitchenSend::read() {
  if (!Providers::exists(providerName)) defineProvider();
  return Providers::read<KitchenSend>(providerName);
}

KitchenSend::Printer KitchenSend::printerFor(const QString& posMode) {
  return posMode == QLatin1String("pos") ? Printer::terminal : Printer::storeServer;
}

KitchenSend::Printer KitchenSend::printer() { return printerFor(LocalStorage::posMode()); }

KitchenSend::KitchenSend(std::shared_ptr<KitchenTicketPrinter> printer, QObject* parent)
    : KitchenSend(std::move(printer), TicketedLines::keptIn(ticketsFile), parent) {}

KitchenSend::KitchenSend(std::shared_ptr<KitchenTicketPrinter> printer, TicketedLines marks, QObject* parent)
    : QObject(parent), _printer(std::move(printer)), _marks(std::move(marks)) {}

KitchenSend::~KitchenSend() = default;

QList<OrderDetail::Ptr> KitchenSend::newLines(const Order& order) { return TakingOrder::newLines(order); }
QList<OrderDetail::Ptr> KitchenSend::unsentLines(const Order& order) { return TakingOrder::unsentLines(order); }

QCoro::Task<KitchenSend::Result> KitchenSend::send(const OrderLease& lease, Lines lines, QList<QString> selectedIds) {
  if (!lease.holds()) {
    qCWarning(lcProviders).noquote() << "A kitchen send on order" << lease.orderId() << "that this terminal no longer holds";
    Result none;
    none.kind = Result::Kind::refused;
    none.order = lease.order();
    co_return none;
  }
  std::shared_ptr<Holder> holder = Holder::of(lease.orderId());
  if (!holder->order) holder->order = lease.order();
  co_return co_await _send(std::move(holder), lines, std::move(selectedIds));
}

QCoro::Task<KitchenSend::Result> KitchenSend::sendShown(Lines lines, QList<QString> selectedIds) {
  co_return co_await _send(Holder::of(QString()), lines, std::move(selectedIds));
}

QCoro::Task<KitchenSend::Result> KitchenSend::_send(std::shared_ptr<Holder> holder, Lines lines,
                                                    QList<QString> selectedIds) {
  QPointer<KitchenSend> self(this);
  Result result;
  const Order::Ptr current = holder->order;
  if (!current) {
    result.kind = Result::Kind::refused;
    co_return result;
  }
  if (OrderSession::read()->readOnly(current->id)) {
    // Another terminal holds the order: the store is not asked, and nothing prints.
    qCWarning(lcProviders).noquote() << "A kitchen send on order" << current->id << "that another terminal holds";
    result.kind = Result::Kind::refused;
    result.order = current;
    co_return result;
  }

  // The lines asked for, in the order's own order, as they stand now.
  QList<OrderDetail::Ptr> asked;
  if (lines == Lines::selected) {
    for (const OrderDetail::Ptr& line : current->getDetails())
      if (line->id && selectedIds.contains(*line->id)) asked.append(line);
  } else if (lines == Lines::unsent) {
    asked = unsentLines(*current);
  } else {
    asked = newLines(*current);
  }

  // Until the store's answer says otherwise, every line asked for is left.
  for (const OrderDetail::Ptr& line : asked) result.leftLineIds.append(line->id.value_or(QString()));

  if (LocalStorage::isDemoMode() && holder->taking) {
    // A demo order is sent here, by the order state itself.
    co_await holder->taking->demoSend();
    result.order = holder->shown();
    for (const OrderDetail::Ptr& line : asked) result.sentLineIds.append(line->id.value_or(QString()));
    result.kind = asked.isEmpty() ? Result::Kind::nothingToSend : Result::Kind::sent;
    result.leftLineIds.clear();
    co_return result;
  }

  // The tickets are laid out from the order as it is sent, with its number.
  Order::Ptr base = current;
  if (current->orderNumber.isEmpty()) {
    holder->startCall();
    try {
      base = co_await OrderApi().getSeqNumber();
    } catch (const HttpError& e) {
      base = nullptr;
      if (const HttpResponse* answer = e.response()) result.reason = RefusedAnswer::serverText(*answer).value_or(QString());
      _report(current->id, e.message());
    } catch (const std::exception& e) {
      base = nullptr;
      _report(current->id, QString::fromUtf8(e.what()));
    }
    if (!base || base->id != current->id) {
      // Nothing went to the kitchen: the order has no number to send under.
      result.kind = Result::Kind::refused;
      result.order = holder->shown();
      co_return result;
    }
    // The number the store gave stays on the order, whatever the send does.
    holder->put(base);
  }

  holder->startCall();
  const OrderDetailApi api;
  Order::Ptr answer;
  bool lost = false;
  try {
    if (lines == Lines::selected) {
      QList<QString> ids;
      for (const OrderDetail::Ptr& line : asked) ids.append(line->id.value_or(QString()));
      answer = co_await api.sendSelected(ids);
    } else if (lines == Lines::unsent) {
      answer = co_await api.sendUnsent();
    } else {
      answer = co_await api.sendNew();
    }
  } catch (const HttpError& e) {
    const HttpResponse* refusal = e.response();
    if (refusal) result.reason = RefusedAnswer::serverText(*refusal).value_or(QString());
    _report(current->id, e.message());
    if (refusal && RefusedAnswer::isRefusal(*refusal)) {
      // The store said no: it changed nothing, and the kitchen gets nothing.
      result.kind = Result::Kind::refused;
      result.order = holder->shown();
      co_return result;
    }
    lost = true;
  } catch (const std::exception& e) {
    _report(current->id, QString::fromUtf8(e.what()));
    lost = true;
  }
  if (!self) co_return result;
  if (!answer) lost = true;

  if (lost) {
    // The store may have sent the lines: what it holds now says which.
    try {
      answer = co_await OrderApi().getOrderById(current->id);
    } catch (const std::exception& e) {
      answer = nullptr;
      qCWarning(lcProviders).noquote() << "The order" << current->id << "was not read again after its send:" << e.what();
    }
    if (!self) co_return result;
    if (!answer || answer->id != current->id) {
      result.kind = Result::Kind::unknown;
      result.order = holder->shown();
      co_return result;
    }
  }

  // A line the store holds as sent was taken; one it still holds as new, or holds no more, was not.
  QList<OrderDetail::Ptr> taken;
  for (const OrderDetail::Ptr& line : asked) {
    if (!line->id) continue;
    const OrderDetail::Ptr now = answer->getDetail(*line->id);
    if (now && !now->isDeleted() && _isSent(*now)) taken.append(line);
  }
  holder->put(answer);
  if (holder->taking) {
    if (lines == Lines::selected) holder->taking->takeSnapshotOfOrderDetails(selectedIds);
    else holder->taking->takeSnapshotOfOrderDetails();
  }

  // A line whose ticket went out after an earlier lost answer gets none again.
  const QString key = current->id;
  const QList<OrderDetail::Ptr> toPrint = _marks.notYet(key, taken);
  if (!toPrint.isEmpty()) co_await _print(base, toPrint, lines);
  if (!self) co_return result;
  if (lost) _marks.remember(key, toPrint);
  else _marks.forget(key);

  result.order = holder->shown();
  for (const OrderDetail::Ptr& line : taken) result.sentLineIds.append(*line->id);
  // Left are the lines the store still holds unsent; one it holds no more (deleted meanwhile, on
  // this screen or another) is nothing the kitchen can miss.
  result.leftLineIds.clear();
  for (const OrderDetail::Ptr& line : asked) {
    if (taken.contains(line)) continue;
    const OrderDetail::Ptr now = line->id ? answer->getDetail(*line->id) : nullptr;
    if (!line->id || (now && !now->isDeleted())) result.leftLineIds.append(line->id.value_or(QString()));
  }
  // Nothing asked is nothing to send (the store was still asked: it holds the order); lines
  // asked and none taken is a send the store did not make.
  if (asked.isEmpty()) result.kind = Result::Kind::nothingToSend;
  else result.kind = taken.isEmpty() ? Result::Kind::refused : Result::Kind::sent;
  if (!asked.isEmpty() && taken.isEmpty()) qCWarning(lcProviders).noquote() << "The store sent none of the lines of order" << key;
  co_return result;
}

QCoro::Task<> KitchenSend::_print(Order::Ptr base, QList<OrderDetail::Ptr> lines, Lines kind) {
  QPointer<KitchenSend> self(this);
  const std::shared_ptr<KitchenTicketPrinter> printer = _printer ? _printer : KitchenTicketPrinter::installed();
  const Printer who = KitchenSend::printer();
  const QString orderId = base->id;
  // The hand-held's own kitchen copy of the lines taken, as they were sent; not waited for.
  if (LocalStorage::posMode() == QLatin1String("handpos")) spawn(PrintService::printKitchenReceipt(_onlyLines(*base, lines)), nullptr);
  // The whole rest of a guest's order (the kiosk's paid order) goes to the store's printers
  // alone: no packing list and no number slip here.
  const bool packingList = who == Printer::terminal || kind != Lines::unsent;
  QList<OrderDetailHistory> history;
  if (packingList) {
    try {
      const DetailHistoryApi historyApi = ApiService().detailHistory();
      history = co_await historyApi.getHistory(orderId);
    } catch (const std::exception& e) {
      qCWarning(lcProviders).noquote() << "No line history; the tickets go without it:" << e.what();
    }
    if (!self) co_return;
  }
  // A ticket that cannot be printed never undoes the send: it is reported, and the others go.
  if (who == Printer::terminal) {
    try {
      co_await printer->printRunner(std::make_shared<Order>(*base), lines, history);
    } catch (const std::exception& e) {
      AlertSink::failed(QStringLiteral("The runner tickets could not be printed: %1").arg(QString::fromUtf8(e.what())));
    }
  }
  if (packingList) {
    try {
      co_await printer->printPacker(std::make_shared<Order>(*base), lines, history, false);
    } catch (const std::exception& e) {
      AlertSink::failed(QStringLiteral("The packer tickets could not be printed: %1").arg(QString::fromUtf8(e.what())));
    }
  }
  if (packingList && _printerNumSlip() && base->orderType == QLatin1String("to go")) {
    try {
      co_await printer->printSlip(std::make_shared<Order>(*base));
    } catch (const std::exception& e) {
      AlertSink::failed(QStringLiteral("The number slip could not be printed: %1").arg(QString::fromUtf8(e.what())));
    }
  }
}
