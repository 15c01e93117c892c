#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/order/order.h"
#include "models/payment/credit_card_transaction.h"
#include "models/setting/tips_setting.h"
#include "services/store/payment/card_sale.h"

namespace landscape {

// The card steps of the payment page's right pane: the card sale (tender 3), the capture of a
// held bar-tab pre-authorisation (tender 98, "Authorized CC") and the EBT sale. Each is given the
// amount to charge and answers true when a card payment was recorded on the order.
//
// All three run on the one card sale of the payment layer (PaymentService::charge): the order is
// read again first, the charge worked out by its one formula, the intent is on disk before the
// terminal is asked, the approval journaled before the store server is asked to record it, and
// one of the outcomes comes back, told in the same words as on every other front end.
//
// The pane hands in its retry trigger: set when the MagTek reader answers that it is not ready,
// so that the pane runs the sale again a moment later.
class CardTender {
 public:
  struct RetryTrigger {
    std::function<bool()> isSet;
    std::function<void()> set;
  };

  static inline const QString kUnknownError = QStringLiteral("Unknown Error");
  static inline const QString kCanceled = QStringLiteral("Payment Canceled");
  static inline const QString kReaderNotReady = QStringLiteral("Card reader not initial");
  static inline const QString kDisconnected = QStringLiteral("disconnected");
  static inline const QString kCancelRefused =
      QStringLiteral("Cancellation is not allowed because Payment is in progress. Please void the order if needed");
  // The terminal approved but the store server did not take the payment: it waits in the
  // journal and goes again (the customer window's word for it).
  static inline const QString kNotRecorded = QStringLiteral(
      "The card was charged, but the payment is not on the order yet. It is kept on this terminal and sent again; "
      "no new card sale starts on this order until it is recorded.");
  // The same when the terminal could not even keep it: the staff write its details down.
  static inline const QString kNotKept = QStringLiteral(
      "The card was charged, but the payment is not on the order, and this terminal could not keep it (its record "
      "of card payments cannot be written). Write these details down and record the payment by hand:");
  // The text shown for an approval that is not recorded: the card sale's words when the journal
  // keeps it, else kNotKept with the approval's details (amount, card's last four, authorisation
  // and references).
  static QString notRecordedText(const CreditCardTransaction& transaction, bool kept);
  // An approval of this order that the store server had not recorded went again before a sale,
  // and it is on the order now: the sale does not start, the cashier looks at the new balance
  // first. (Another order's approval recorded meanwhile changes nothing here.)
  static inline const QString kEarlierRecorded = QStringLiteral(
      "A card payment approved earlier is now recorded on the order. Check the balance before charging again.");
  // The payment was to go to the customer's window, which is not open.
  static inline const QString kNoCustomerWindow =
      QStringLiteral("The customer screen is not open, so the card payment could not be handed to it.");

  explicit CardTender(QWidget* context, RetryTrigger retry = {});

  // Shows a view over the page (the payment-in-progress views), or with null clears it.
  static void showOverlay(QWidget* view);

  // Whether the card sale goes to the customer's window: it is asked to take signatures,
  // takes the tip there, the order has no tip yet and the charge is the whole order.
  static bool handsOverToCustomerWindow(qint64 amountCents, const Order& order);

  // The order's unrecorded approvals are sent first (with every other kept one); the number of
  // this order's that the store server holds now. When there are some, the order on screen is
  // read again.
  static QCoro::Task<int> sendKeptApprovalsOf(QString orderId);
  // The text of an outcome that took no payment onto the order, in the card sale's words (empty
  // for an approval that was recorded).
  static QString outcomeText(const CardSale::Result& result);
  // The order the sale left takes the screen when it is still the order on screen.
  static void takeOrder(const CardSale::Result& result, quint64 ticket);
  // The MagTek reader answered that it is disconnected: it is connected again where one is
  // stored, and the cashier is told whether it is.
  static QCoro::Task<> reconnectReader(QPointer<QWidget> context);

  QCoro::Task<bool> _doCreditPayment(double amount);
  QCoro::Task<bool> _doAuthPayment(double amount);
  // An EBT sale of the kind ("food" or "cash") and amount at the card terminal, journaled and
  // recorded on the order like a card approval. True when the payment is on the order.
  QCoro::Task<bool> _doEbtPayment(QString ebtType, double amount);

 private:
  // Tells a sale's outcome and, for an approval, takes its order. True when it is recorded.
  QCoro::Task<bool> _tell(CardSale::Result result, quint64 ticket);

  QPointer<QWidget> _context;
  RetryTrigger _retry;
};

}  // namespace landscape
