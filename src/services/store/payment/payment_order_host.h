#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

#include "models/order/order.h"
#include "models/store/payment/payment_response.h"

// What the payment services need of the order this terminal is taking and of the lock and
// party services around it (the kitchen send of a paid order is the caller's, by the one send
// road above this layer). Start-up installs the real order, lock and party services behind it;
// the default (ApiPaymentOrderHost) keeps the current order itself and calls the store server's
// order and party resources directly.
class PaymentOrderHost {
 public:
  virtual ~PaymentOrderHost() = default;

  // The current order (the order service's state); null when none.
  virtual Order::Ptr currentOrder() const = 0;
  virtual void setCurrentOrder(Order::Ptr order) = 0;

  virtual QCoro::Task<bool> holdOrder() = 0;
  // The order by id, which becomes the current order and is locked again; null when none.
  virtual QCoro::Task<Order::Ptr> getOrderById(QString orderId) = 0;
  virtual QCoro::Task<bool> unlockOrder() = 0;
  // Clears the table of the party the order belongs to, when it belongs to one.
  virtual QCoro::Task<> clearTableOfOrder(QString orderId) = 0;
  // Keeps a hold the card terminal gave (a bar tab's pre-authorisation or its raise) on the
  // current order, which becomes the order the store server answered with. Null, or a throw,
  // when the store server did not keep it. By default straight to the store server's order
  // resource.
  virtual QCoro::Task<Order::Ptr> storeHold(PaymentResponse response);

  // The host a PaymentService made without one takes: the one start-up installed, else a new
  // ApiPaymentOrderHost of its own. Installing null restores that default.
  static std::shared_ptr<PaymentOrderHost> installed();
  static void install(std::shared_ptr<PaymentOrderHost> host);
};

class ApiPaymentOrderHost : public PaymentOrderHost {
 public:
  Order::Ptr currentOrder() const override { return _order; }
  void setCurrentOrder(Order::Ptr order) override { _order = std::move(order); }
  QCoro::Task<bool> holdOrder() override;
  QCoro::Task<Order::Ptr> getOrderById(QString orderId) override;
  QCoro::Task<bool> unlockOrder() override;
  QCoro::Task<> clearTableOfOrder(QString orderId) override;

 private:
  Order::Ptr _order;
};
