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

namespace landscape {

// What one card charge asks of the terminal, in cents: the sale amount (the charge with its
// surcharge, less the tip part), the tip part and the surcharge.
struct CardCharge {
  qint64 amountCents = 0;
  qint64 tipCents = 0;
  qint64 surchargeCents = 0;
  bool operator==(const CardCharge&) const = default;
};

// The two card steps of the payment page's right pane: the card sale (tender 3) and the
// capture of a held bar-tab pre-authorisation (tender 98, "Authorized CC"). Each is given the
// amount to charge, already limited to the order's balance, and answers true when a card
// payment was recorded on the order.
//
// Every approval goes to the card-approval journal the moment the terminal answers, before the
// store server is asked to record it; one the store server does not record stays there and is
// sent again (before the next sale, and at start-up).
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
  // journal and goes again.
  static inline const QString kNotRecorded = QStringLiteral(
      "The card was charged, but the payment is not on the order yet. It is kept on this terminal and sent again; "
      "no new card sale starts on this order until it is recorded.");
  // The same when the terminal could not even keep it: the staff write its details down.
  static inline const QString kNotKept = QStringLiteral(
      "The card was charged, but the payment is not on the order, and this terminal could not keep it (its record "
      "of card payments cannot be written). Write these details down and record the payment by hand:");
  // The text shown for an approval that is not recorded: kNotRecorded, or kNotKept with the
  // approval's details (amount, card's last four, authorisation and references) when the
  // journal did not take it.
  static QString notRecordedText(const CreditCardTransaction& transaction, bool kept);
  // An approval the store server had not recorded went again before a sale, and it is on the
  // order now: the sale does not start, the cashier looks at the new balance first.
  static inline const QString kEarlierRecorded = QStringLiteral(
      "A card payment approved earlier is now recorded on the order. Check the balance before charging again.");
  // Nothing to charge (a total of zero), or a sale part below zero (the balance is below the tip
  // still open): such a sale is never sent, since a terminal may take it for a refund.
  static inline const QString kNothingToCharge =
      QStringLiteral("There is nothing to charge on the card. Check the balance and the tip before charging.");
  // The payment was to go to the customer's window, which is not open.
  static inline const QString kNoCustomerWindow =
      QStringLiteral("The customer screen is not open, so the card payment could not be handed to it.");
  static inline const QString kNoPreAuth = QStringLiteral("The order holds no card authorization to capture.");

  explicit CardTender(QWidget* context, RetryTrigger retry = {});

  // Shows a view over the page (the payment-in-progress views), or with null clears it.
  static void showOverlay(QWidget* view);

  // The charge of a card sale of `amountCents`: the tip part is the smaller of the amount and
  // the tips still due; the surcharge (card surcharge only, not when the store shows it
  // without charging it) is fixed or a percentage, cut to cents, of what is charged beside
  // the tip and the gratuity still due. Never below zero.
  static CardCharge saleCharge(qint64 amountCents, const Order& order, const std::optional<TipsSetting>& tips);
  // The same for the capture of a pre-authorisation; a percentage surcharge is rounded to cents.
  static CardCharge captureCharge(qint64 amountCents, const Order& order, const std::optional<TipsSetting>& tips);
  // Whether a charge may go to a terminal: its sale part is not below zero and, with the tip,
  // it charges something. A balance of tip alone is charged (sale part zero, the tip as tip).
  static bool chargeable(qint64 saleCents, qint64 tipCents);
  // Whether the card sale goes to the customer's window: it is asked to take signatures,
  // takes the tip there, the order has no tip yet and the charge is the whole order.
  static bool handsOverToCustomerWindow(qint64 amountCents, const Order& order);
  // The reference of a charge: the time in microseconds in lower-case hexadecimal, without
  // its first digit, 12 characters.
  static QString chargeReference(qint64 microsSinceEpoch);

  QCoro::Task<bool> _doCreditPayment(double amount);
  // The sale's approval and the local reference the journal keeps it under.
  struct Approval {
    std::optional<CreditCardTransaction> transaction;
    QString localReference;
  };
  QCoro::Task<Approval> _getCCPayment(double amount);
  QCoro::Task<bool> _doAuthPayment(double amount);
  // An EBT sale of the kind ("food" or "cash") and amount at the card terminal, journaled and
  // recorded on the order like a card approval. True when the payment is on the order.
  QCoro::Task<bool> _doEbtPayment(QString ebtType, double amount);

 private:
  QPointer<QWidget> _context;
  RetryTrigger _retry;
};

}  // namespace landscape
