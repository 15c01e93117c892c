#include "ui/front_ends/handheld/pages/gift_card_payment/payment_page_bottom_gift_card_button.h"

#include <algorithm>
#include <variant>

#include "providers/order_provider/taking_order.h"
#include "services/cloud_service/gift_card_balance.h"
#include "services/staff_service/staff_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/tender_gate.h"
#include "ui/front_ends/handheld/dialogs/enter_gift_card.h"
#include "services/store/payment/card_sale.h"
#include "ui/front_ends/handheld/pages/payment_page/payment_page_bottom.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/unconfirmed_sale_dialog.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace handpos {

QString PaymentPageBottomGiftCardButton::partlyPaid(qint64 balanceCents) {
  return QStringLiteral("Insufficient funds, Account Balance ") +
         MathUtils::currencyFormat(CardSale::dollarsOf(balanceCents)) + QStringLiteral(" is Paid.");
}

PaymentPageBottomGiftCardButton::PaymentPageBottomGiftCardButton(std::function<qint64()> typedCents,
                                                                 std::function<void()> onComplete, QWidget* parent)
    : QPushButton(QStringLiteral("Gift Card"), parent), _typedCents(std::move(typedCents)), _onComplete(std::move(onComplete)) {
  setObjectName("PaymentPageBottomGiftCardButton");
  restyle();
  setFocusPolicy(Qt::NoFocus);
  // The look of the row it sits in, beside Cash.
  PaymentPageBottomPaymentMethodButton::applyLook(this);
  QPointer<PaymentPageBottomGiftCardButton> self(this);
  _pay = new GuardedAction(this, {.name = "GiftCardPayment",
                                  .work = [self](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                    if (!self) co_return ActionAnswer::dropped();
                                    co_return co_await self->_makeGiftCardPayment(self->_cardNumber, self->_amountCents);
                                  },
                                  .onAccepted = [self]() -> QCoro::Task<> {
                                    if (self && self->_onComplete) self->_onComplete();
                                    co_return;
                                  },
                                  .loadingText = i18n("pleaseWait")});
  connect(this, &QPushButton::clicked, this, [this] { spawn(onClick(), this); });
}

void PaymentPageBottomGiftCardButton::restyle() { PaymentPageBottomPaymentMethodButton::applyLengths(this); }

QCoro::Task<> PaymentPageBottomGiftCardButton::onClick() {
  if (_clicking || _pay->isRunning()) co_return;
  QPointer<PaymentPageBottomGiftCardButton> self(this);
  const Order::Ptr order = TakingOrder::read()->state();
  if (!order) co_return;
  if (order->orderStatus == QLatin1String("paid") || CardSale::centsOf(order->balanceAmount) <= 0) {
    LoadingWidget::showMessage(QStringLiteral("This order is paid."));
    co_return;
  }
  _clicking = true;
  // Read again first, as every tender of the panel: another terminal may have just paid it (the
  // payment's own run reads it once more before the store records it).
  const bool paidElsewhere = co_await PaymentPageBottom::paidElsewhere(order->id);
  if (!self) co_return;
  if (paidElsewhere) {
    _clicking = false;
    LoadingWidget::showMessage(PaymentPageBottom::kPaidElsewhere);
    co_return;
  }
  bool allowed = false;
  try {
    allowed = co_await StaffService::read()->isAllowDoPayment(kGiftCardPaymentType, this);
  } catch (const std::exception&) {
  }
  if (!self) co_return;
  if (!allowed) {
    _clicking = false;
    co_return;
  }
  Navigator* nav = Navigator::of(this);
  QVariant answer;
  if (nav) answer = co_await nav->showDialog(new EnterGiftCard, DialogOptions{}.named(QStringLiteral("EnterGiftCard")));
  if (!self) co_return;
  _clicking = false;
  const QString number = answer.toString();
  if (number.isEmpty()) co_return;
  const Order::Ptr now = TakingOrder::read()->state();
  if (!now) co_return;
  // Nothing typed is nothing to pay (unlike cash and card, not the whole balance).
  _cardNumber = number;
  _amountCents = std::min(_typedCents ? _typedCents() : 0, CardSale::centsOf(now->balanceAmount));
  _pay->trigger();
}

QCoro::Task<ActionAnswer> PaymentPageBottomGiftCardButton::_makeGiftCardPayment(QString cardNumber, qint64 amountCents) {
  QPointer<PaymentPageBottomGiftCardButton> self(this);
  const Order::Ptr shown = TakingOrder::read()->state();
  if (!shown) co_return ActionAnswer::dropped();
  // One tender of the order at a time: a cash tap, a card or an invoice switch waits until the
  // gift card's payment has answered. A card sale the terminal did not confirm is shown to
  // settle first.
  auto entering = UnconfirmedSaleDialog::enterSettlingFirst(this, shown->id, TenderGate::Tender::giftCard);
  std::variant<TenderGate::Pass, QString> entered = co_await std::move(entering);
  if (!self) co_return ActionAnswer::dropped();
  if (const QString* refusal = std::get_if<QString>(&entered)) {
    if (refusal->isEmpty()) co_return ActionAnswer::dropped();
    co_return ActionAnswer::refused(i18n(*refusal));
  }
  const TenderGate::Pass pass = std::move(std::get<TenderGate::Pass>(entered));
  // Read again: another terminal may have just paid the order.
  bool paidElsewhere = false;
  try {
    paidElsewhere = co_await OrderService::read()->isOrderPaid(shown->id);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held gift card: the order was not read again:" << e.what();
    co_return ActionAnswer::refused(kFailed);
  }
  if (!self) co_return ActionAnswer::dropped();
  if (paidElsewhere) co_return ActionAnswer::refused(kOrderPaid);
  const GiftCardBalance balance = co_await GiftCardBalance::lookUp(cardNumber);
  if (!self) co_return ActionAnswer::dropped();
  if (balance.outcome == GiftCardBalance::Outcome::notFound) co_return ActionAnswer::refused(kNotFound);
  if (balance.outcome == GiftCardBalance::Outcome::failed) co_return ActionAnswer::refused(kFailed);
  if (balance.cents <= 0) co_return ActionAnswer::refused(kNoFunds);
  const bool partly = balance.cents < amountCents;
  const qint64 pay = std::min(amountCents, balance.cents);
  if (pay <= 0) co_return ActionAnswer::dropped();
  LoadingWidget::dismiss();

  bool addToPrevious = false;
  const Order::Ptr order = TakingOrder::read()->state();
  if (!order || order->id != shown->id) co_return ActionAnswer::refused(kFailed);
  const bool paidBefore = std::any_of(order->paymentList.begin(), order->paymentList.end(), [&](const PaymentDetail& p) {
    return p.paymentType == QLatin1String("gift card") && p.giftCardNumber == cardNumber;
  });
  if (paidBefore) {
    Navigator* nav = Navigator::of(this);
    if (!nav) co_return ActionAnswer::dropped();
    const QVariant answer = co_await nav->showDialog(
        new GiftCardRepeatNotice(MathUtils::currencyFormat(CardSale::dollarsOf(amountCents))),
        DialogOptions{}.named(QStringLiteral("GiftCardRepeatNotice")).dismissible(false));
    if (!self) co_return ActionAnswer::dropped();
    addToPrevious = answer.toBool();
  }
  // The mask stays up while the store records the payment.
  LoadingWidget::showLoading(i18n("pleaseWait"));
  Order::Ptr paid;
  try {
    paid = co_await TakingOrder::read()->payGiftCard(cardNumber, CardSale::dollarsOf(pay), addToPrevious);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held gift card: the payment was not recorded:" << e.what();
  }
  // This mask is the payment's own, not the run's (that one went before the question): it goes
  // with the store's answer, or it would stay over the complete dialog.
  LoadingWidget::dismiss();
  if (!paid) co_return ActionAnswer::refused(kFailed);
  // Told once the balance is paid, never before.
  if (partly) LoadingWidget::showMessage(partlyPaid(balance.cents), 4000);
  co_return ActionAnswer::accepted();
}

}  // namespace handpos
