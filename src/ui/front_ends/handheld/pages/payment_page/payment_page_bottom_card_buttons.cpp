// The card and gift-card buttons of the payment page's method row: the card terminal with its
// tip page, and the gift-card lookup. Each runs its charge in a guarded run of its own (the
// loading mask takes every tap meanwhile) on the amount typed in the panel's field (the
// balance when nothing is typed), and a payment they record ends in the panel's completion flow.
#include "ui/front_ends/handheld/pages/payment_page/payment_page_bottom.h"

#include "ui/front_ends/handheld/pages/card_payment_page/payment_page_bottom_credit_card_button.h"
#include "ui/front_ends/handheld/pages/gift_card_payment/payment_page_bottom_gift_card_button.h"
#include "utils/async/spawn.h"

namespace handpos {

QList<QWidget*> PaymentPageBottom::_cardButtons(QWidget* parent) {
  QPointer<PaymentPageBottom> self(this);
  const auto typedCents = [self]() -> qint64 { return self ? self->amountCents() : 0; };
  const auto completed = [self] {
    if (self) spawn(self->onCompletePayment(), self.data());
  };
  return {new PaymentPageBottomCreditCardButton(typedCents, completed, parent),
          new PaymentPageBottomGiftCardButton(typedCents, completed, parent)};
}

}  // namespace handpos
