#include "providers/order_provider/order_session.h"

#include <QPointer>

#include <exception>

#include "local_storage/local_storage.h"
#include "providers/order_provider/taking_order.h"
#include "services/http/api_service/party_api/party_api.h"
#include "services/store/order/order_service.h"
#include "services/http/api_service/order_api/order_api.h"
#include "services/http/api_service/refused_answer.h"
#include "services/http/http_client.h"
#include "services/store/payment/payment_service.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

OrderNotHeld::OrderNotHeld(const QString& id, const QString& why, bool wasLost, QString words)
    : std::runtime_error(QStringLiteral("The order %1 is not held by this terminal: %2").arg(id, why).toStdString()),
      orderId(id),
      lost(wasLost),
      storeWords(std::move(words)) {}

void OrderSession::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<OrderSession>(); });
}

std::shared_ptr<OrderSession> OrderSession::read() {
  if (!Providers::exists(providerName)) defineProvider();
  return Providers::read<OrderSession>(providerName);
}

namespace {

// Lets go whatever this terminal holds after a lock whose outcome is not known.
QCoro::Task<> _releaseAfterLostLock(QString orderId) {
  try {
    if (!co_await OrderApi().unlockOrder())
      qCWarning(lcProviders).noquote() << "The order" << orderId << "may still be held after its lost lock";
  } catch (const std::exception& e) {
    qCWarning(lcProviders).noquote() << "The order" << orderId << "may still be held after its lost lock:" << e.what();
  }
}

}  // namespace

QCoro::Task<Order::Ptr> OrderSession::open(QString orderId) {
  Order::Ptr order;
  QString why;
  QString words;
  bool lost = false;
  try {
    order = co_await OrderApi().lockOrderById(orderId);
  } catch (const HttpError& e) {
    // A refused status: the store changed nothing. Anything else: the lock may have landed.
    why = e.message();
    lost = e.kind() != HttpError::Kind::status;
    if (const HttpResponse* answer = e.response()) words = RefusedAnswer::serverText(*answer).value_or(QString());
  } catch (const std::exception& e) {
    why = QString::fromUtf8(e.what());
    lost = true;
  }
  if (why.isEmpty() && (!order || order->id != orderId)) {
    why = QStringLiteral("the lock answered another order");
    lost = true;
  }
  if (!why.isEmpty()) {
    qCWarning(lcProviders).noquote() << "The order" << orderId << "was not locked:" << why;
    if (lost) {
      // Whatever it held before is let go with it.
      _holding.clear();
      co_await _releaseAfterLostLock(orderId);
    }
    throw OrderNotHeld(orderId, why, lost, words);
  }
  _holding = orderId;
  if (_elsewhere == orderId) _elsewhere.clear();
  co_return order;
}

void OrderSession::heldElsewhere(const QString& orderId) {
  if (orderId.isEmpty()) return;
  letGo(orderId);
  _elsewhere = orderId;
}

// --- the lease -------------------------------------------------------------------------------

struct OrderLease::Shared {
  QString orderId;
  Order::Ptr order;
  QPointer<OrderSession> session;
  bool left = false;
  bool takenOff = false;
  ~Shared() {
    // The last copy went without leaving: the page that held it is gone by some other road.
    if (left || takenOff || !session) return;
    spawn(session->_release(orderId, Road::destroyed), session.data());
  }
};

const QString& OrderLease::orderId() const {
  static const QString none;
  return _shared ? _shared->orderId : none;
}

Order::Ptr OrderLease::order() const { return _shared ? _shared->order : Order::Ptr(); }

bool OrderLease::holds() const { return _shared && !_shared->left && !_shared->takenOff; }

void OrderLease::takenOff() {
  if (_shared) _shared->takenOff = true;
}

void OrderLease::handOver() {
  if (_shared) _shared->left = true;
}

QCoro::Task<Left> OrderLease::leave(Road road) {
  if (!holds() || !_shared->session) co_return Left::kept;
  // Left at once: a second leave, or the last copy going meanwhile, releases nothing more.
  _shared->left = true;
  const QPointer<OrderSession> session = _shared->session;
  const QString orderId = _shared->orderId;
  co_return co_await session->_release(orderId, road);
}

OrderLease OrderSession::_leaseFor(const Order::Ptr& order) {
  if (const std::shared_ptr<OrderLease::Shared> live = _lease.lock();
      live && live->orderId == order->id && !live->left && !live->takenOff) {
    live->order = order;
    return OrderLease(live);
  }
  auto shared = std::make_shared<OrderLease::Shared>();
  shared->orderId = order->id;
  shared->order = order;
  shared->session = this;
  _lease = shared;
  return OrderLease(std::move(shared));
}

QCoro::Task<OrderLease> OrderSession::openLease(QString orderId) {
  const Order::Ptr order = co_await open(orderId);
  co_return _leaseFor(order);
}

OrderLease OrderSession::adopt(const Order::Ptr& order) {
  // An order another terminal holds is not this terminal's to hold, nor to release.
  if (!order || order->id.isEmpty() || readOnly(order->id)) return OrderLease();
  _holding = order->id;
  return _leaseFor(order);
}

QCoro::Task<Left> OrderSession::leaveShown(Road road, bool force) {
  std::shared_ptr<TakingOrder> taking;
  if (Providers::exists(TakingOrder::providerName)) taking = TakingOrder::read();
  const Order::Ptr shown = taking ? taking->state() : Order::Ptr();
  if (shown && !shown->id.isEmpty()) {
    OrderLease lease = adopt(shown);
    co_return co_await lease.leave(road);
  }
  if (!force || !taking) co_return Left::kept;
  bool released = false;
  try {
    released = co_await taking->leaveOrder(true);
  } catch (const std::exception& e) {
    qCWarning(lcProviders).noquote() << "No order was released on road" << int(road) << ":" << e.what();
  }
  co_return released ? Left::released : Left::kept;
}

QCoro::Task<Left> OrderSession::leaveOrder(Order::Ptr order, Road road) {
  // Shown read-only: another terminal holds it, and this one has nothing of it to release.
  if (order && readOnly(order->id)) co_return Left::kept;
  if (order && !order->id.isEmpty()) {
    OrderLease lease = adopt(order);
    co_return co_await lease.leave(road);
  }
  QPointer<OrderSession> self(this);
  bool released = false;
  try {
    const OrderApi api;
    released = co_await api.unlockOrder();
  } catch (const std::exception& e) {
    qCWarning(lcProviders).noquote() << "No order was released on road" << int(road) << ":" << e.what();
  }
  if (self && released) _holding.clear();
  co_return released ? Left::released : Left::kept;
}

QCoro::Task<Left> OrderSession::_release(QString orderId, Road road) {
  QPointer<OrderSession> self(this);
  try {
    // A card sale records on the order this terminal holds: the release waits for its end (the
    // card journal says; the order itself is not read again for it).
    while ((co_await _journalMoney(orderId)).tenderRunning) {
      if (!self) co_return Left::kept;
      co_await Clock::instance().sleep(kTenderPollMs);
      if (!self) co_return Left::kept;
    }
    if (!self || !holds(orderId)) co_return Left::kept;  // another order was opened since
    // The order was opened again meanwhile, and a page holds it by a lease of its own: that
    // page's road out releases it.
    if (const std::shared_ptr<OrderLease::Shared> live = _lease.lock();
        live && live->orderId == orderId && !live->left && !live->takenOff)
      co_return Left::kept;
    // The order on screen, when it is this one, leaves the screen with its release; when it
    // is another, that one keeps the lock.
    std::shared_ptr<TakingOrder> onScreen;
    if (Providers::exists(TakingOrder::providerName)) onScreen = TakingOrder::read();
    const Order::Ptr shown = onScreen ? onScreen->state() : Order::Ptr();
    if (shown && shown->id != orderId) co_return Left::kept;
    bool released = false;
    if (shown) {
      released = co_await onScreen->leaveOrder(true);
    } else {
      released = co_await OrderApi().unlockOrder();
    }
    if (!self) co_return released ? Left::released : Left::kept;
    if (released && _holding == orderId) _holding.clear();
    if (!released)
      qCWarning(lcProviders).noquote() << "The store did not release order" << orderId << "on road" << int(road);
    co_return released ? Left::released : Left::kept;
  } catch (const std::exception& e) {
    qCWarning(lcProviders).noquote() << "The order" << orderId << "was not released on road" << int(road) << ":"
                                     << e.what();
  }
  co_return Left::kept;
}

namespace {

bool _holdsMoney(const Order* order) {
  if (!order) return false;
  if (order->paidAmount > 0) return true;
  for (const PaymentDetail& payment : order->paymentList)
    if (payment.paidAmount > 0) return true;
  return false;
}

QString _text(const Json& entry, const char* key) {
  const auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

}  // namespace

bool OrderSession::tenderRunning() const { return PaymentService::saleUnderWay(); }

QCoro::Task<MoneyInFlight> OrderSession::moneyInFlight(QString orderId, Order::Ptr known) const {
  MoneyInFlight money;
  if (!orderId.isEmpty()) {
    try {
      money.order = co_await OrderApi().getOrderById(orderId);
    } catch (const std::exception& e) {
      money.unread = true;
      qCWarning(lcProviders).noquote() << "The order" << orderId << "was not read again for its money:" << e.what();
    }
  }
  money.paidSome = _holdsMoney(money.order ? money.order.get() : known.get());
  if (orderId.isEmpty()) co_return money;
  const MoneyInFlight journaled = co_await _journalMoney(orderId);
  money.tenderRunning = journaled.tenderRunning;
  money.approvalUnrecorded = journaled.approvalUnrecorded;
  money.saleUnconfirmed = journaled.saleUnconfirmed;
  co_return money;
}

QCoro::Task<MoneyInFlight> OrderSession::_journalMoney(QString orderId) const {
  MoneyInFlight money;
  try {
    // The payment holder's journal when it runs (its reads queue behind its writes), else the
    // same file read here.
    QList<Json> entries;
    if (Providers::exists(PaymentService::providerName)) {
      entries = co_await PaymentService::read()->inFlightFor(orderId);
    } else {
      entries = CardApprovalJournal().inFlightFor(orderId);
    }
    for (const Json& entry : entries) {
      if (!entry.is_object()) continue;
      if (!entry.contains("stage")) {
        money.approvalUnrecorded = true;
      } else if (PaymentService::saleUnderWay(_text(entry, "key"))) {
        money.tenderRunning = true;
      } else {
        money.saleUnconfirmed = true;
      }
    }
  } catch (const std::exception& e) {
    money.approvalUnrecorded = true;
    qCWarning(lcProviders).noquote() << "The card journal was not read for order" << orderId << ":" << e.what();
  }
  co_return money;
}

// --- the end of a paid order ----------------------------------------------------------------

KitchenSend::Lines OrderSession::completionLines(const QString& posMode) {
  return posMode == QLatin1String("kiosk") || posMode == QLatin1String("pos") ? KitchenSend::Lines::unsent
                                                                              : KitchenSend::Lines::newLines;
}

QCoro::Task<KitchenSend::Result> OrderSession::completePaid(OrderLease& lease) {
  co_return co_await completePaid(lease, completionLines(LocalStorage::posMode()));
}

QCoro::Task<KitchenSend::Result> OrderSession::completePaid(OrderLease& lease, KitchenSend::Lines lines) {
  QPointer<OrderSession> self(this);
  const QString orderId = lease.orderId();
  const KitchenSend::Result sent = co_await KitchenSend::read()->send(lease, lines);
  if (!self) co_return sent;
  if (!sent.whole()) {
    qCWarning(lcProviders).noquote() << "The paid order" << orderId << "did not reach the kitchen whole";
  } else if (LocalStorage::posMode() == QLatin1String("tablet_order") &&
             LocalStorage::tabletOrderSetting().mode == QLatin1String("staffOrder")) {
    try {
      const std::optional<Party> party = co_await PartyApi().getPartyByOrderId(orderId);
      if (party && party->id) co_await PartyApi().clearTable(*party->id);
    } catch (const std::exception& e) {
      qCWarning(lcProviders).noquote() << "The table of the paid order" << orderId << "was not cleared:" << e.what();
    }
    if (!self) co_return sent;
  }
  co_await lease.leave(Road::completed);
  co_return sent;
}

QCoro::Task<KitchenSend::Result> OrderSession::completePaidOrder(Order::Ptr order) {
  OrderLease lease = adopt(order);
  co_return co_await completePaid(lease);
}

QCoro::Task<OrderSession::PaidCardSale> OrderSession::completeCardSale(std::optional<QString> signature,
                                                                        QString drawn) {
  QPointer<OrderSession> self(this);
  PaidCardSale sale;
  const std::shared_ptr<PaymentService> payments = PaymentService::read();
  // The steps that follow the record are kept under the approval's key.
  const QString key = payments->saleKey();
  if (!drawn.isEmpty()) {
    co_await payments->keepSignature(drawn);
    if (!self) co_return sale;
  }
  sale.paid = co_await payments->completeCreditCardPayment(std::move(signature));
  if (!self || !sale.paid) co_return sale;
  Order::Ptr order = payments->lastRecordedOrder();
  if (Providers::exists(OrderService::providerName)) {
    const Order::Ptr shown = OrderService::read()->state();
    if (shown && order && shown->id == order->id) order = shown;
  }
  sale.kitchen = co_await completePaidOrder(order);
  if (!self) co_return sale;
  // A send the store did not take stays a step for the replay to send again.
  if (sale.kitchen.whole()) co_await payments->followUpDone(key, CardApprovalJournal::kStepKitchen);
  if (!drawn.isEmpty()) spawn(payments->uploadKeptSignature(key), payments.get());
  co_return sale;
}

QCoro::Task<bool> OrderSession::sendPaidAfterReplay(Order::Ptr order) {
  if (!order || order->id.isEmpty()) co_return false;
  // A lease of the replay's lock that releases nothing: the replay gives the lock back.
  auto shared = std::make_shared<OrderLease::Shared>();
  shared->orderId = order->id;
  shared->order = order;
  const OrderLease lease(std::move(shared));
  const std::shared_ptr<KitchenSend> kitchen = KitchenSend::read();
  const KitchenSend::Lines lines = completionLines(LocalStorage::posMode());
  const KitchenSend::Result sent = co_await kitchen->send(lease, lines);
  co_return sent.whole();
}

QCoro::Task<PaymentService::CounterCash> OrderSession::counterCash(bool directSend, QString orderId) {
  // Another terminal holds the order: nothing is sent, held or let go for it here.
  if (readOnly(orderId)) co_return PaymentService::CounterCash{};
  const PaymentService::KitchenSendStep send = []() -> QCoro::Task<bool> {
    // The guest's order goes whole to the kitchen, or the guest is told and checks out again.
    const KitchenSend::Result sent = co_await KitchenSend::read()->sendShown(KitchenSend::Lines::unsent);
    co_return sent.whole();
  };
  co_return co_await PaymentService::read()->makeCounterCashPayment(directSend, std::move(orderId), send);
}
