/*
 * Sets up the right pane by keeping the completion action and a plain pointer to the
 * tendered-amount controller, which the page creates and owns.
 */
#include "ui/general/landscape_pos/pages/payment_page/payment_page_right.h"

#include "ui/shared_widgets/money_text_controller.h"

namespace landscape {

PaymentPageRight::PaymentPageRight(const Order& order, std::function<void()> onCompleted, MoneyTextController* tendered,
                                   QWidget* parent)
    : QWidget(parent), _onCompleted(std::move(onCompleted)), _tendered(tendered) {
  Q_UNUSED(order);
  setObjectName("PaymentPageRight");
}

}  // namespace landscape
