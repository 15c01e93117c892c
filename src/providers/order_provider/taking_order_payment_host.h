#pragma once

#include <memory>

#include "services/store/payment/payment_order_host.h"

class TakingOrder;

// The payment services' view of the order on screen: the current order is the order state's,
// an order the payment recorded replaces it through the state's update rule, and the kitchen
// sends are the order state's own (its tickets, its answer on screen). The lock, hold and
// party calls go to the store server as the default host's do. Start-up installs it.
class TakingOrderPaymentHost : public ApiPaymentOrderHost {
 public:
  // The given order state, or the program's when none is given.
  explicit TakingOrderPaymentHost(std::shared_ptr<TakingOrder> order = {});

  Order::Ptr currentOrder() const override;
  void setCurrentOrder(Order::Ptr order) override;
  QCoro::Task<Order::Ptr> getOrderById(QString orderId) override;
  // Through the order state, as its other changes go.
  QCoro::Task<Order::Ptr> storeHold(PaymentResponse response) override;

 private:
  std::shared_ptr<TakingOrder> _holder() const;

  std::shared_ptr<TakingOrder> _order;
};
