#pragma once

#include <QWidget>

#include <functional>

#include "models/general/order/order.h"

class MoneyTextController;

namespace landscape {

// The right pane of the payment page: the view of the chosen tender over the row of tender
// buttons. It reads and writes the page's tendered amount and runs the page's completion
// action once a payment leaves the order paid.
class PaymentPageRight : public QWidget {
  Q_OBJECT
 public:
  PaymentPageRight(const Order& order, std::function<void()> onCompleted, MoneyTextController* tendered,
                   QWidget* parent = nullptr);

 private:
  std::function<void()> _onCompleted;
  MoneyTextController* _tendered = nullptr;
};

}  // namespace landscape
