#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

#include "models/payment/credit_card_transaction.h"
#include "services/store/payment/card_sale.h"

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
  // charge that is not recorded yet is the card journal's to send again: the steps go on and
  // never charge it again.
  std::optional<CreditCardTransaction> transaction;
  bool recorded = false;
  bool hasUnrecordedApproval() const { return transaction.has_value() && !recorded; }

  // The card sale of the steps, on the payment layer's one card sale: the balance (or this part
  // payment of it) with the tip in cents the guest chose now, the order's tips still due with it.
  // The sale runs to its end whatever becomes of the steps meanwhile: its intent is on disk
  // before the terminal is asked, and an approval that comes after the steps closed is journaled
  // and recorded all the same. The order the sale left takes the screen while it is still the
  // order on screen; the flow, while it lasts, keeps the approval.
  static QCoro::Task<CardSale::Result> chargeCard(QPointer<CustomerFacingFlow> flow, qint64 tipCents);

  std::optional<QString> receiptKind;
  std::optional<QString> sentTo;

  // The sale the tip step hands to the processing step (the tip in dollars), under a reference
  // of its own.
  std::optional<QString> pendingReference;
  std::optional<double> pendingTip;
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
