#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "models/payment/credit_card_transaction.h"

class QWidget;

namespace landscape {

// The state the steps of the customer-facing payment share, made with the page and discarded
// with it: the step on the pager, whether this card payment covers only part of the balance,
// the card transaction of the approved charge (and whether it is recorded on the order), the
// receipt kind and the address a receipt went to, and the charge the tip step hands to the
// processing step.
class CustomerFacingFlow : public QObject {
  Q_OBJECT
 public:
  enum Step { tipStep = 0, processingStep = 1, signatureStep = 2, receiptStep = 3, contactStep = 4, thankYouStep = 5 };

  CustomerFacingFlow(double paymentAmount, bool partialPayment, QObject* parent = nullptr);

  const double paymentAmount;
  const bool partialPayment;

  int step() const { return _step; }
  // An immediate move, or the slide of the contact step's moves.
  void jump(int step);
  void slide(int step);

  // The approved charge; `recorded` once the store server holds it on the order. An approved
  // charge that is not recorded yet is recorded again before anything else, never charged
  // again.
  std::optional<CreditCardTransaction> transaction;
  bool recorded = false;
  bool hasUnrecordedApproval() const { return transaction.has_value() && !recorded; }
  // Records `transaction` on the order through the card-approval journal (kept there until the
  // store server has it); on success the order on screen is the store server's answer. A
  // failure says so at `context`. True when the payment is on the order.
  QCoro::Task<bool> recordTransaction(QWidget* context);

  std::optional<QString> receiptKind;
  std::optional<QString> sentTo;

  std::optional<QString> pendingReference;
  std::optional<double> pendingAmount;
  std::optional<double> pendingTip;
  std::optional<double> pendingSurcharge;
  // The reference the processing step last charged (it charges each reference once).
  std::optional<QString> chargedReference;

  // Closes the route with its answer (once); set by the page.
  std::function<void(bool)> close;

 signals:
  void stepChanged(bool slide);

 private:
  int _step = tipStep;
};

}  // namespace landscape
