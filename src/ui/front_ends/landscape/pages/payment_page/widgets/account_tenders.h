#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace landscape {

// The payment steps of the payment page's right pane that need no card terminal: cash, gift
// card, house comp, a custom payment type, membership balance, house account and the Citcon
// wallet. Each asks the cashier for what its tender needs, checks a stored balance where it
// draws on one, records the payment through the order on screen and answers true when a
// payment was recorded (false when the cashier cancelled or a check failed). Dialogs open on
// the navigator of the context widget.
class AccountTenders {
 public:

  explicit AccountTenders(QWidget* context) : _context(context) {}

  // What an account payment sends, in cents: the charge capped at the available credit
  // (the remaining balance the alert names), plus an earlier payment of the same account
  // when the cashier adds to it.
  static qint64 accountChargeCents(qint64 amountCents, qint64 availableCents, std::optional<qint64> previousCents,
                                   bool addToPrevious);
  // "Insufficient funds, Remaining balance of $30.00 is Paid."
  static QString remainingBalanceText(qint64 availableCents);
  // "Insufficient funds, Account Balance 12.5 is Paid." (the amount as a plain number text).
  static QString giftCardShortText(double paidAmount);
  // The question when the order already has a payment of that account.
  static QString existingPaymentQuestion(bool membership, qint64 amountCents);

  QCoro::Task<bool> _doCashPayment(double amount);
  QCoro::Task<bool> _doGiftCardPayment(double amount);
  QCoro::Task<bool> _doHouseCompPayment(double amount);
  QCoro::Task<bool> _doCustomPayment(double amount);
  QCoro::Task<bool> _doMembershipPayment(double amount);
  QCoro::Task<bool> _doHouseAccountPayment(double amount);
  QCoro::Task<bool> _doCitconPayment(double amount);

 private:
  // The account search text from a text entry dialog; none when cancelled or empty.
  QCoro::Task<std::optional<QString>> _askText(QString titleKey, QString messageKey, bool dismissible, QString name);
  // The shared part of the account payments once the account's credit is known.
  QCoro::Task<std::optional<qint64>> _accountCharge(bool membership, qint64 amountCents, qint64 availableCents,
                                                    QString customerId);

  QPointer<QWidget> _context;
};

}  // namespace landscape
