#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_facing_flow.h"

#include <QPointer>

#include "providers/order_provider/taking_order.h"
#include "services/store/payment/payment_service.h"
#include "ui/front_ends/landscape/pages/payment_page/widgets/card_tender.h"
#include "ui/runtime/status_alert.h"

namespace landscape {

CustomerFacingFlow::CustomerFacingFlow(double amount, bool partial, QObject* parent)
    : QObject(parent), paymentAmount(amount), partialPayment(partial) {}

void CustomerFacingFlow::jump(int step) {
  _step = step;
  emit stepChanged(false);
}

void CustomerFacingFlow::slide(int step) {
  _step = step;
  emit stepChanged(true);
}

QCoro::Task<bool> CustomerFacingFlow::recordTransaction(QWidget* context) {
  QPointer<CustomerFacingFlow> self(this);
  const QPointer<QWidget> where(context);
  const std::shared_ptr<TakingOrder> taking = TakingOrder::read();
  const Order::Ptr order = taking->state();
  if (!order || !transaction) co_return false;
  const CreditCardTransaction approved = *transaction;
  const quint64 ticket = taking->startCall();
  const Order::Ptr answered = co_await PaymentService::read()->recordApproval(*order, approved);
  if (!answered) {
    if (where) co_await FailedAlert::show(where, CardTender::kNotRecorded);
    co_return false;
  }
  taking->updateState(answered, false, ticket);
  if (self) self->recorded = true;
  co_return true;
}

}  // namespace landscape
