/*
 * Gives the payment services their order through a TakingOrder: _holder() picks that object anew
 * for each call, and the call is then passed on to it. Answers reach the order on screen inside
 * TakingOrder, so nothing is cached here. The two coroutines keep the holder in a local
 * shared_ptr, which keeps it alive across their co_await.
 */
#include "providers/order_provider/taking_order_payment_host.h"

#include <QLoggingCategory>

#include <exception>

#include "providers/order_provider/taking_order.h"
#include "services/http/api_service/api_service.h"

Q_DECLARE_LOGGING_CATEGORY(lcTakingOrder)

TakingOrderPaymentHost::TakingOrderPaymentHost(std::shared_ptr<TakingOrder> order) : _order(std::move(order)) {}

std::shared_ptr<TakingOrder> TakingOrderPaymentHost::_holder() const { return _order ? _order : TakingOrder::read(); }

Order::Ptr TakingOrderPaymentHost::currentOrder() const { return _holder()->state(); }

// The true is updateState's allowNull, so a null order is let through here, unlike an empty answer
// in TakingOrder::_store. No call number goes with it.
void TakingOrderPaymentHost::setCurrentOrder(Order::Ptr order) {
  // The payment hands over the order the store server answered; it is the newest one.
  _holder()->updateState(std::move(order), true);
}

// A failed open is logged and comes back as a null order, so callers must test the result and need
// no handler for std::exception.
QCoro::Task<Order::Ptr> TakingOrderPaymentHost::getOrderById(QString orderId) {
  const std::shared_ptr<TakingOrder> holder = _holder();
  try {
    Order::Ptr order = co_await holder->subscribeToOrder(orderId);
    co_return order;
  } catch (const std::exception& e) {
    qCWarning(lcTakingOrder).noquote() << "The order was not opened for the payment:" << e.what();
  }
  co_return Order::Ptr();
}

QCoro::Task<Order::Ptr> TakingOrderPaymentHost::storeHold(PaymentResponse response) {
  const std::shared_ptr<TakingOrder> holder = _holder();
  co_return co_await holder->setAuth(std::move(response));
}
