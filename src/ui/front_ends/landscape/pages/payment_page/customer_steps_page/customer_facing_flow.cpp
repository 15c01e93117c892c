/*
 * Keeps the current step of the customer's payment and runs its card charge. jump and slide differ
 * just in the flag sent with stepChanged, which tells the listener whether to animate. chargeCard
 * is static and holds the flow through a QPointer, so its code after the wait can finish when the
 * flow has been deleted meanwhile.
 */
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_facing_flow.h"

#include <QPointer>

#include <algorithm>

#include "providers/order_provider/taking_order.h"
#include "services/store/payment/payment_service.h"
#include "ui/front_ends/landscape/pages/payment_page/widgets/card_tender.h"

namespace landscape {

CustomerFacingFlow::CustomerFacingFlow(double amount, bool partial, QObject* parent)
    : QObject(parent), paymentAmount(amount), partialPayment(partial) {}

// The signal goes out even when the step is unchanged, so a listener that rebuilds on it makes the
// same step afresh.
void CustomerFacingFlow::jump(int step) {
  _step = step;
  emit stepChanged(false);
}

void CustomerFacingFlow::slide(int step) {
  _step = step;
  emit stepChanged(true);
}

QCoro::Task<CardSale::Result> CustomerFacingFlow::chargeCard(QPointer<CustomerFacingFlow> flow, qint64 tipCents) {
  const std::shared_ptr<TakingOrder> taking = TakingOrder::read();
  const Order::Ptr order = taking->state();
  CardSale::Result result;
  result.reasonKey = CardSale::kOrderNotReadKey;
  // Nothing has been charged yet; the result carries the "order not read" reason set above.
  if (!flow || !order) co_return result;
  CardSale::Ask ask;
  ask.orderId = order->id;
  // The order's tips still due ride with the guest's tip, never beyond what the card pays; a
  // part payment pays its amount beside them.
  const qint64 balance = std::max<qint64>(0, CardSale::centsOf(order->getChargeAmount()));
  // The balance was raised to at least 0 above because std::clamp needs a lower bound no greater
  // than the upper one.
  const qint64 tipsDue = std::clamp<qint64>(CardSale::centsOf(order->getTipsRemaining()), 0, balance);
  if (flow->partialPayment) ask.typedCents = CardSale::centsOf(flow->paymentAmount) + tipsDue;
  const qint64 paid = std::min(ask.typedCents.value_or(balance), balance);
  // With a balance of 5000, tips due of 300, a part payment of 2000 and a guest tip of 400,
  // typedCents and paid are both 2300 and tipCents is 700. A negative guest tip counts as 0.
  ask.tipCents = std::min(tipsDue, paid) + std::max<qint64>(0, tipCents);
  const std::shared_ptr<PaymentService> payments = PaymentService::read();
  const quint64 ticket = taking->startCall();
  result = co_await payments->charge(ask);
  CardTender::takeOrder(result, ticket);
  // The flow is checked again because it may have been deleted during the wait. takeOrder runs
  // before this check, so the order is handed on either way.
  if (flow && result.approved() && payments->cardResponse()) {
    flow->transaction =
        CreditCardTransaction::fromPaymentResponse(*payments->cardResponse(), CardSale::dollarsOf(result.charged.surchargeCents));
    flow->recorded = result.outcome == CardSale::Outcome::approvedRecorded;
  }
  co_return result;
}

}  // namespace landscape
