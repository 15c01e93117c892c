#include "ui/front_ends/handheld/pages/card_payment_page/credit_card_payment.h"

#include <exception>

#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/taking_order.h"
#include "services/http/log/log_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/credit_card_service.h"
#include "services/store/payment/payment_service.h"
#include "ui/front_ends/handheld/dialogs/credit_card_receipt_page.h"
#include "ui/runtime/failure_text.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/translations.h"
#include "utils/async/clock.h"
#include "utils/log_categories.h"

namespace handpos {

QCoro::Task<int> CreditCardPayment::sendKeptApprovals() {
  // The payments of the hand-held work on the order service's order: it is the order on screen,
  // so that sending an approval of another order gives the lock back to this one.
  try {
    const Order::Ptr onScreen = TakingOrder::read()->state();
    const std::shared_ptr<OrderService> orders = OrderService::read();
    const Order::Ptr held = orders->state();
    if (onScreen && (!held || held->id != onScreen->id)) orders->setState(onScreen);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held card: no order service:" << e.what();
  }
  int resent = 0;
  try {
    resent = co_await PaymentService::read()->sendUnrecordedApprovals();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held card: unrecorded approvals not sent:" << e.what();
  }
  if (resent > 0) {
    try {
      co_await TakingOrder::read()->getOrderFromVesk();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "hand-held card: the order was not read again:" << e.what();
    }
  }
  co_return resent;
}

QCoro::Task<ActionAnswer> CreditCardPayment::charge(qint64 typedCents, std::optional<qint64> tipCents,
                                                    std::shared_ptr<Approved> approved) {
  LogService::info(QStringLiteral("Credit Card Payment -- send request"));
  // An approval still waiting for the store server goes first; when it is recorded now the
  // balance is not the one the page showed, so no new sale starts from this tap.
  if (co_await sendKeptApprovals() > 0) co_return ActionAnswer::refused(kEarlierRecorded);
  const std::shared_ptr<TakingOrder> taking = TakingOrder::read();
  const Order::Ptr order = taking->state();
  if (!order) co_return ActionAnswer::dropped();

  // The card sale reads the order again (refusing one another terminal paid meanwhile), works
  // out the charge, keeps its intent on disk, asks the terminal and records the approval.
  CardSale::Ask ask;
  ask.orderId = order->id;
  if (typedCents > 0) ask.typedCents = typedCents;
  ask.tipCents = tipCents;
  const std::shared_ptr<PaymentService> payments = PaymentService::read();
  const quint64 ticket = taking->startCall();
  const CardSale::Result result = co_await payments->charge(ask);
  switch (result.outcome) {
    case CardSale::Outcome::approvedRecorded:
      break;
    case CardSale::Outcome::approvedNotRecorded:
      co_return ActionAnswer::refused(payments->approvalKept() ? i18n(result.reasonKey) : kNotKept);
    case CardSale::Outcome::notStarted:
      // The order as the store holds it now shows why (paid elsewhere, nothing left to pay).
      if (result.order && result.order->id == order->id) taking->updateState(result.order, false, ticket);
      co_return ActionAnswer::refused(i18n(result.reasonKey));
    case CardSale::Outcome::declined:
    case CardSale::Outcome::unconfirmed:
      co_return ActionAnswer::refused(i18n(result.reasonKey));
  }
  if (result.order) taking->updateState(result.order, false, ticket);
  try {
    co_await taking->getOrderFromVesk();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held card: the paid order was not read again:" << e.what();
  }
  if (approved) {
    const std::optional<CreditCardTransaction>& recorded = payments->creditCardTransaction();
    approved->totalAmount = recorded ? recorded->totalAmount : CardSale::dollarsOf(result.charged.amountCents());
  }
  co_return ActionAnswer::accepted();
}

QCoro::Task<> CreditCardPayment::afterApproval(QPointer<QWidget> context, std::shared_ptr<Approved> approved) {
  LoadingWidget::dismiss();
  co_await Clock::instance().sleep(kTransactionsDelayMs);
  QList<CcTransactionResponse> transactions;
  try {
    transactions = co_await CreditCardService::getOrderCreditCardTransactions();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held card: the order's card transactions were not read:" << e.what();
  }
  QList<CcTransactionResponse> last;
  if (!transactions.isEmpty()) last.append(transactions.last());
  if (approved) approved->transactions = last;
  try {
    AppWideProviders::holder<IsNoReceipt>(AppWideProviders::isNoReceipt)->setIsNoReceipt(true);
  } catch (const std::exception&) {
  }
  Navigator* nav = context ? Navigator::of(context) : nullptr;
  if (!nav) co_return;
  auto* sheet = new CreditCardReceiptPage(approved ? approved->totalAmount : 0, last);
  Route* route = nav->pushWidget(sheet, RouteSettings::named(QStringLiteral("CreditCardReceiptPage")));
  if (route) co_await route->result();
}

}  // namespace handpos
