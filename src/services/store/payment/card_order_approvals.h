#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include "models/card_order/card_order.h"
#include "models/dto/payment_result/payment_result_model.h"
#include "models/store/payment/payment_response.h"
#include "services/store/payment/card_approval_journal.h"

// The card sales of card orders (gift cards, certificates, house accounts, memberships) in the
// card-approval journal, as the order's card sales are: the intent is on disk before the
// terminal is asked, the approval is written the moment the terminal gives it, and it stays in
// the journal until the store server answered with the card order that holds it. A recording
// that may have reached the store server before (its answer was lost) is looked for among the
// card order's payments first and never posted twice.
//
// Entries of card orders carry "cardOrderPayment" and the card order's id as their "invoiceId";
// the order's resend leaves them alone, and a card order with an approval not recorded or a
// sale the terminal did not confirm takes no new card sale.
class CardOrderApprovals {
 public:
  static inline const QString kCardOrderMark = QStringLiteral("cardOrderPayment");
  // A tender is refused while the card order has an approval the store server did not record.
  static inline const QString kRecordFirst = QStringLiteral(
      "This card order has a card payment that was approved but is not recorded yet. Press the card tender to record "
      "it before taking another payment.");
  static inline const QString kNotRecorded = QStringLiteral(
      "The card payment was approved but not recorded. It is kept on this terminal: press the card tender to record "
      "it, the card is not charged again.");
  static inline const QString kNotKept = QStringLiteral(
      "The card payment was approved but not recorded, and this terminal could not keep it. Write down the approval "
      "and record it by hand:");

  // Every step takes the journal by value, so a step goes on safely after its caller is gone.
  // Callers that await a step pass a named journal (no temporary in an awaited call).
  using Journal = CardApprovalJournal;

  // A card sale opened in the journal: its local reference, or why it may not start.
  struct Sale {
    QString localReference;
    QString cardOrderId;
    QString refusal;
    bool started() const { return refusal.isEmpty(); }
  };
  static QCoro::Task<Sale> open(QString cardOrderId, QString terminalReference, double amount, double tip,
                                QString terminalType, Journal journal);
  // The terminal's answer when it is not an approval: a decline settles the sale, an answer
  // that is not known keeps it open with the stage "unknown".
  static QCoro::Task<> close(Sale sale, PaymentResult result, Journal journal);

  struct Recorded {
    CardOrder::Ptr order;  // the card order the store server answered, or null
    bool kept = true;      // false: the journal could not take the approval
  };
  // Journals the approval of the sale, then records it on the card order this terminal holds.
  static QCoro::Task<Recorded> record(QString cardOrderId, PaymentResponse response, QString localReference,
                                      Journal journal);
  // Records the card order's approvals the store server has not recorded yet (the card order
  // this terminal holds). The card order as last answered, or null when none was recorded.
  static QCoro::Task<CardOrder::Ptr> resend(QString cardOrderId, Journal journal);
  // Every card order's approvals not recorded: each card order is locked for its recording and
  // the lock given back. How many were recorded.
  static QCoro::Task<int> resendAll(Journal journal);

  // What the card order still has in the journal: approvals not recorded, open sales.
  static QCoro::Task<QList<CardApprovalJournal::Pending>> pendingFor(QString cardOrderId, Journal journal);
  static QCoro::Task<QList<Json>> openFor(QString cardOrderId, Journal journal);

  static bool isCardOrderEntry(const Json& body);
  // The journal's body of an approval of a card order.
  static Json bodyOf(const QString& cardOrderId, const PaymentResponse& response);
  // Whether the card order holds this approval among its payments (its POS reference).
  static bool holds(const CardOrder& cardOrder, const Json& body);
  // The text for staff when an approval was not kept: the approval's details.
  static QString notKeptText(const PaymentResponse& response);

 private:
  // Posts one journaled approval; checks the card order first when an earlier post may have
  // reached the store server. Throws what the store server's client throws.
  static QCoro::Task<CardOrder::Ptr> _post(QString key, Json body, bool checkFirst, Journal journal);
};
