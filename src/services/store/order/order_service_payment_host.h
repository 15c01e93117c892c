#pragma once

#include <memory>

#include "services/store/payment/payment_order_host.h"

class OrderService;

// The payment services' view of the order of the hand-held, kiosk and tablet: the current
// order is the order service's, the lock is the lock service's, and a paid table order clears
// its party's table through the store server's party resource.
class OrderServicePaymentHost : public PaymentOrderHost {
 public:
  // The given order service, or the program's provider when none is given.
  explicit OrderServicePaymentHost(std::shared_ptr<OrderService> orders = {});

  // Null while the order service holds no order (its initial, empty order).
  Order::Ptr currentOrder() const override;
  // An empty answer leaves the order as it was.
  void setCurrentOrder(Order::Ptr order) override;
  QCoro::Task<bool> holdOrder() override;
  // The order becomes the order service's state and is locked again.
  QCoro::Task<Order::Ptr> getOrderById(QString orderId) override;
  QCoro::Task<bool> unlockOrder() override;
  // The party of the order, when it has one, has its table cleared: nothing for an order
  // that is not at a table, the bar's clear for a bar order, the dining room's otherwise.
  QCoro::Task<> clearTableOfOrder(QString orderId) override;

 private:
  std::shared_ptr<OrderService> _orders() const;

  std::shared_ptr<OrderService> _orderService;
};

// The host the program installs: at each call it follows the stored "posMode". The landscape
// POS ("pos") pays the order state's order (TakingOrderPaymentHost); the hand-held, kiosk and
// tablet pay the order service's (OrderServicePaymentHost).
class PosModePaymentHost : public PaymentOrderHost {
 public:
  PosModePaymentHost(std::shared_ptr<PaymentOrderHost> landscape, std::shared_ptr<PaymentOrderHost> others);
  // The program's: a TakingOrderPaymentHost and an OrderServicePaymentHost on the providers.
  PosModePaymentHost();

  Order::Ptr currentOrder() const override { return _host()->currentOrder(); }
  void setCurrentOrder(Order::Ptr order) override { _host()->setCurrentOrder(std::move(order)); }
  QCoro::Task<bool> holdOrder() override { return _host()->holdOrder(); }
  QCoro::Task<Order::Ptr> getOrderById(QString orderId) override { return _host()->getOrderById(std::move(orderId)); }
  QCoro::Task<bool> unlockOrder() override { return _host()->unlockOrder(); }
  QCoro::Task<> clearTableOfOrder(QString orderId) override { return _host()->clearTableOfOrder(std::move(orderId)); }
  QCoro::Task<Order::Ptr> storeHold(PaymentResponse response) override { return _host()->storeHold(std::move(response)); }

  // The host the stored "posMode" picks now.
  const std::shared_ptr<PaymentOrderHost>& _host() const;

 private:
  std::shared_ptr<PaymentOrderHost> _landscape;
  std::shared_ptr<PaymentOrderHost> _others;
};
