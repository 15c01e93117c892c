/*
 * Forwards order, lock and table requests to the store server's API and tracks which order is
 * current. One process-wide slot holds the installed host; while it is empty, each installed()
 * call builds a separate host with its own order. A successful getOrderById sets the order that
 * currentOrder later returns, and storeHold needs one set beforehand.
 */
#include "services/store/payment/payment_order_host.h"

#include "services/http/api_service/api_service.h"

namespace {

std::shared_ptr<PaymentOrderHost>& _installedHost() {
  static std::shared_ptr<PaymentOrderHost> host;
  return host;
}

}  // namespace

std::shared_ptr<PaymentOrderHost> PaymentOrderHost::installed() {
  if (_installedHost()) return _installedHost();
  return std::make_shared<ApiPaymentOrderHost>();
}

void PaymentOrderHost::install(std::shared_ptr<PaymentOrderHost> host) { _installedHost() = std::move(host); }

QCoro::Task<bool> ApiPaymentOrderHost::holdOrder() { co_return co_await OrderApi().holdOrder(); }

QCoro::Task<Order::Ptr> ApiPaymentOrderHost::getOrderById(QString orderId) {
  const Order::Ptr order = co_await OrderApi().getOrderById(orderId);
  if (!order) co_return Order::Ptr();
  // Set before the lock is awaited, so a lock call that throws still leaves this order current.
  _order = order;
  co_await OrderApi().lockOrderById(orderId);
  co_return order;
}

QCoro::Task<bool> ApiPaymentOrderHost::unlockOrder() { co_return co_await OrderApi().unlockOrder(); }

QCoro::Task<> ApiPaymentOrderHost::clearTableOfOrder(QString orderId) {
  const std::optional<Party> party = co_await PartyApi().getPartyByOrderId(orderId);
  if (!party || !party->id) co_return;
  const QString partyId = *party->id;
  co_await PartyApi().clearTable(partyId);
}

QCoro::Task<Order::Ptr> PaymentOrderHost::storeHold(PaymentResponse response) {
  const Order::Ptr current = currentOrder();
  if (!current) co_return Order::Ptr();
  const OrderAuthRequest request = OrderAuthRequest::forOrder(*current, std::move(response));
  const Order::Ptr stored = co_await OrderApi().setAuth(request);
  // A null answer leaves the previous order current.
  if (stored) setCurrentOrder(stored);
  co_return stored;
}
