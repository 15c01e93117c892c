#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "models/store/cc_transaction/cc_transaction_response.h"
#include "models/payment/credit_card_transaction.h"
#include "ui/runtime/guarded_action.h"

namespace handpos {

// The hand-held's card sale and what follows an approval: the receipt choice over the payment
// page. The sale itself is the payment service's (CardSale): the order read again first, one
// charge formula, the intent on disk before the terminal is asked, and four outcomes; a driver's
// exception after the request left is "not confirmed", never a decline, and the order then takes
// no new sale until it is settled. Runs inside the guarded action of the button or tip page that
// started it, so a second tap charges nothing.
class CreditCardPayment {
 public:
  static inline const QString kNotKept = QStringLiteral(
      "The card was charged, but the payment is not on the order, and this terminal could not keep it. Write the "
      "amount and the card's last four digits down and record the payment by hand.");
  static inline const QString kEarlierRecorded = QStringLiteral(
      "A card payment approved earlier is now recorded on the order. Check the balance before charging again.");
  // The wait between reloading the order and asking for its card transactions.
  static constexpr qint64 kTransactionsDelayMs = 100;

  // What an approved sale leaves for the receipt choice.
  struct Approved {
    double totalAmount = 0;
    QList<CcTransactionResponse> transactions;
  };

  // The sale of the typed amount (0: the balance) with the tip chosen on the tip page (none: the
  // tips the order still holds). Accepted once the approval is recorded on the order, which is
  // then the order on screen; refused with the outcome's text in the store's words (declined,
  // not confirmed, charged but not recorded, or why nothing was charged). `approved` receives
  // the approval's total.
  static QCoro::Task<ActionAnswer> charge(qint64 typedCents, std::optional<qint64> tipCents,
                                          std::shared_ptr<Approved> approved);
  // After the approval: the order's card transactions, the payment-complete dialog told not to
  // print, and the receipt choice shown over `context`'s navigator until it closes.
  static QCoro::Task<> afterApproval(QPointer<QWidget> context, std::shared_ptr<Approved> approved);
  // Sends the approvals the journal still holds (a page opened after a sale whose recording
  // failed); the order on screen is read again when one of them was recorded.
  static QCoro::Task<int> sendKeptApprovals();
};

}  // namespace handpos
