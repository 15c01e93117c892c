#pragma once

#include <QPushButton>

#include <functional>

#include "ui/runtime/guarded_action.h"


namespace handpos {

// The gift-card tender of the hand-held payment page: given the amount typed in the page's
// amount field (cents) and the page's completion. A tap checks the staff member's right to take
// gift cards, asks the card number, and pays as much of the typed amount as the card's balance
// on the customer cloud allows, inside one guarded run that holds the order's tender gate (no
// cash, card or invoice switch of the order meanwhile) and reads the order again first (one
// another terminal paid is refused); the loading mask stays up until the store has answered.
// A card that paid on the order before is asked about first: "Replace Previous" replaces that
// payment, "Add to previous" adds to it. A balance below the amount pays the balance, and says
// so once it is paid.
class PaymentPageBottomGiftCardButton : public QPushButton {
  Q_OBJECT
 public:
  static constexpr qint64 kGiftCardPaymentType = 5;
  static inline const QString kFailed = QStringLiteral("Payment failed.");
  static inline const QString kNotFound = QStringLiteral("Gift card not found");
  static inline const QString kNoFunds = QStringLiteral("Insufficient funds.");
  static inline const QString kOrderPaid = QStringLiteral("Order has been paid!");
  // "Insufficient funds, Account Balance $20.00 is Paid."
  static QString partlyPaid(qint64 balanceCents);

  PaymentPageBottomGiftCardButton(std::function<qint64()> typedCents, std::function<void()> onComplete,
                                  QWidget* parent = nullptr);

  GuardedAction* payAction() const { return _pay; }
  // Its font again (a scale change).
  void restyle();
  QCoro::Task<> onClick();

 private:
  QCoro::Task<ActionAnswer> _makeGiftCardPayment(QString cardNumber, qint64 amountCents);

  std::function<qint64()> _typedCents;
  std::function<void()> _onComplete;
  GuardedAction* _pay = nullptr;
  QString _cardNumber;
  qint64 _amountCents = 0;
  bool _clicking = false;
};

}  // namespace handpos
