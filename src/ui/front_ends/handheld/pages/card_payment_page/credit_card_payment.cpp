#include "ui/front_ends/handheld/pages/card_payment_page/credit_card_payment.h"

#include <exception>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/taking_order.h"
#include "services/http/log/log_service.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/credit_card_service.h"
#include "services/store/payment/payment_service.h"
#include "ui/front_ends/handheld/dialogs/credit_card_receipt_page.h"
#include "ui/front_ends/handheld/pages/card_payment_page/card_charge.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "utils/async/clock.h"
#include "utils/log_categories.h"
#include "utils/uuid_utils.h"

namespace handpos {

namespace {

std::optional<TipsSetting> _storeTips() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  return data ? data->tipsSetting : std::nullopt;
}

}  // namespace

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
  // balance is not the one the server saw, so no new sale starts.
  if (co_await sendKeptApprovals() > 0) co_return ActionAnswer::refused(kEarlierRecorded);
  const std::shared_ptr<TakingOrder> taking = TakingOrder::read();
  const Order::Ptr order = taking->state();
  if (!order) co_return ActionAnswer::dropped();

  const HandheldCardCharge c = CardChargeRules::saleCharge(*order, typedCents, tipCents, _storeTips());
  // A sale of nothing, or of less than nothing, is never sent: a terminal may take it for a refund.
  if (c.chargeCents < 0 || c.tipCents < 0 || c.amountCents + c.tipCents <= 0)
    co_return ActionAnswer::refused(kNothingToCharge);

  const PosTerminalSetting setting = LocalStorage::posTerminalSetting().value_or(PosTerminalSetting{});
  const QString type = setting.paymentSetting.terminalType;
  const QString reference = UuidUtils::genUuid();
  const double amount = CardChargeRules::dollars(c.amountCents);
  const double tip = CardChargeRules::dollars(c.tipCents);
  const std::shared_ptr<PaymentService> payments = PaymentService::read();
  // The intent is on disk before the terminal is asked anything.
  const PaymentService::CardSale sale = co_await payments->openCardSale(*order, reference, amount, tip, type);
  if (!sale.started()) co_return ActionAnswer::refused(sale.refusal);

  PaymentResult result;
  try {
    result = co_await PaymentTerminalService::payCC(reference, amount, tip, order->getOrderType() != QLatin1String("dinein"),
                                                    CardChargeRules::invoiceNumber(*order));
  } catch (const std::exception& e) {
    result = PaymentResult::failure(QString::fromUtf8(e.what()));
  }
  if (!result.isSuccess || !result.response) {
    co_await payments->closeCardSale(sale, result);
    co_return ActionAnswer::refused(!result.isSuccess && !result.message.isEmpty() ? result.message : kFailed);
  }

  // Approved: journaled first (recordApproval writes it before it asks the store server).
  CreditCardTransaction transaction = CreditCardTransaction::fromPaymentResponse(
      *result.response, CardChargeRules::dollars(c.surchargeCents));
  CardChargeRules::applyRecordedTerminal(
      transaction, CardChargeRules::recordedTerminal(type, LocalStorage::deviceIP(), setting.paymentSetting.ipAddress, *result.response));
  const quint64 ticket = taking->startCall();
  const Order::Ptr recorded = co_await payments->recordApproval(*order, transaction, sale.localReference);
  if (!recorded) co_return ActionAnswer::refused(payments->approvalKept() ? kNotRecorded : kNotKept);
  taking->updateState(recorded, false, ticket);
  try {
    co_await taking->getOrderFromVesk();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held card: the paid order was not read again:" << e.what();
  }
  if (approved) approved->totalAmount = transaction.totalAmount;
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
