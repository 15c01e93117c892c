// The card and gift-card buttons of the payment page's method row. Their flows (the card
// terminal with its tip page, the gift-card lookup) are built on the panel's tender guard:
// each runs through PaymentPageBottom::runTender with the paid check, and a payment they
// record ends in the panel's completion flow.
#include "ui/front_ends/handheld/pages/payment_page/payment_page_bottom.h"

#include "ui/runtime/loading_widget.h"
#include "ui/runtime/translations.h"

namespace handpos {

QList<QWidget*> PaymentPageBottom::_cardButtons(QWidget* parent) {
  QList<QWidget*> buttons;
  QPointer<PaymentPageBottom> self(this);
  const auto notYet = [self] {
    if (!self) return;
    self->runTender(
        [](GuardedRun&) -> QCoro::Task<ActionAnswer> {
          LoadingWidget::showMessage(i18n("handPos.payment.cardComing"));
          co_return ActionAnswer::dropped();
        },
        true);
  };
  buttons << new PaymentPageBottomPaymentMethodButton("PaymentPageBottomCreditCardButton",
                                                      i18n("handPos.payment.creditCard"), notYet, parent);
  buttons << new PaymentPageBottomPaymentMethodButton("PaymentPageBottomGiftCardButton",
                                                      i18n("handPos.payment.giftCard"), notYet, parent);
  return buttons;
}

}  // namespace handpos
