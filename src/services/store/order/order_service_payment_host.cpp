/*
 * Connects the payment code to the order, lock and party services, and chooses per call which of
 * two hosts answers. OrderServicePaymentHost keeps no copy of the order: it finds the order
 * service through _orders each time and reads or replaces the state there. PosModePaymentHost only
 * forwards, through _host, to one of the two hosts it was built with.
 */
#include "services/store/order/order_service_payment_host.h"

#include "services/store/party/party_service.h"

#include "local_storage/local_storage.h"
#include "providers/order_provider/taking_order_payment_host.h"
#include "services/http/api_service/party_api/party_api.h"
#include "services/store/lock/lock_service.h"
#include "services/store/order/order_service.h"

OrderServicePaymentHost::OrderServicePaymentHost(std::shared_ptr<OrderService> orders)
    : _orderService(std::move(orders)) {}

// A service given at construction always wins; otherwise the provider is asked at each call.
std::shared_ptr<OrderService> OrderServicePaymentHost::_orders() const {
  return _orderService ? _orderService : OrderService::read();
}

Order::Ptr OrderServicePaymentHost::currentOrder() const {
  const Order::Ptr& order = _orders()->state();
  return order->id.isEmpty() ? Order::Ptr() : order;
}

void OrderServicePaymentHost::setCurrentOrder(Order::Ptr order) {
  if (order) _orders()->setState(std::move(order));
}

QCoro::Task<bool> OrderServicePaymentHost::holdOrder() {
  // The local pointer lives in the coroutine frame and so keeps the service alive until the
  // awaited call ends.
  const std::shared_ptr<OrderService> orders = _orders();
  co_return co_await orders->holdOrder();
}

QCoro::Task<Order::Ptr> OrderServicePaymentHost::getOrderById(QString orderId) {
  const std::shared_ptr<OrderService> orders = _orders();
  co_return co_await orders->getOrderById(orderId, true);
}

QCoro::Task<bool> OrderServicePaymentHost::unlockOrder() {
  const LockService lock;
  co_return co_await lock.unlockOrder();
}

QCoro::Task<> OrderServicePaymentHost::clearTableOfOrder(QString orderId) {
  // The party service clears the table of the order service's order (nothing for an order
  // not at a table; the bar form for a bar order).
  const PartyService parties;
  const std::optional<Party> party = co_await parties.getPartyByOrderId(orderId);
  // An order without a party, or a party without an id, ends the work here with no clear sent.
  if (!party || !party->id) co_return;
  const QString partyId = *party->id;
  co_await parties.clearTable(partyId);
}

// --- PosModePaymentHost ------------------------------------------------------------------

PosModePaymentHost::PosModePaymentHost(std::shared_ptr<PaymentOrderHost> landscape,
                                       std::shared_ptr<PaymentOrderHost> others)
    : _landscape(std::move(landscape)), _others(std::move(others)) {}

PosModePaymentHost::PosModePaymentHost()
    : PosModePaymentHost(std::make_shared<TakingOrderPaymentHost>(), std::make_shared<OrderServicePaymentHost>()) {}

// The result refers to a member, so it must not outlive this object. Any stored mode other than
// "pos", an empty one included, picks _others.
const std::shared_ptr<PaymentOrderHost>& PosModePaymentHost::_host() const {
  return LocalStorage::posMode() == QLatin1String("pos") ? _landscape : _others;
}
