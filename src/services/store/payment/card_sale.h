#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

#include "models/dto/payment_result/payment_result_model.h"
#include "models/order/order.h"
#include "models/setting/tips_setting.h"

// What one card payment of an order asks of the terminal, in cents: the sale (part of the
// order's balance, without its tip), the tip the card carries and the card surcharge.
struct CardCharge {
  qint64 baseCents = 0;
  qint64 tipCents = 0;
  qint64 surchargeCents = 0;
  // The whole amount on the card.
  qint64 amountCents() const { return baseCents + tipCents + surchargeCents; }
  // The sale part the terminal is asked for beside the tip (base and surcharge).
  qint64 saleCents() const { return baseCents + surchargeCents; }
  bool operator==(const CardCharge&) const = default;
};

// The one card sale of every front end: what the card pays (chargeOf) and how a sale ends
// (PaymentService::charge runs it).
class CardSale {
 public:
  // How a sale ended. Before the terminal is asked: notStarted, with its reason. Once it is
  // asked: approvedRecorded (the store server holds the payment); approvedNotRecorded (the
  // journal keeps the approval and sends it again: the page never charges again, voids or
  // offers cash); declined (the card was not charged, with the driver's decline kind); or
  // unconfirmed (a time-out, a dropped link or a driver exception after the request left: the
  // card may have been charged, so it is never told as a decline nor followed by cash, and the
  // order takes no tender until the store server shows the sale or a manager resolves it).
  enum class Outcome { notStarted, approvedRecorded, approvedNotRecorded, declined, unconfirmed };

  struct Ask {
    QString orderId;
    // A sale; the capture of a pre-authorisation the order holds (the bar tab's hold); or an EBT
    // sale of the typed amount from the `ebtType` benefits ("food" or "cash"), with no tip and
    // no surcharge.
    enum class Kind { sale, capture, ebt } kind = Kind::sale;
    QString ebtType;
    std::optional<qint64> typedCents;  // none: the balance
    std::optional<qint64> tipCents;    // none: the tips still due
    // False when a later step of the page (its signature) records the approval: an approval
    // then ends as approvedNotRecorded with no reason.
    bool recordNow = true;
    // Who takes the sale. A staff device lets the terminal ask for a tip and a signature on an
    // order that is not dine-in, where its settings ask for them; a self-order device never
    // does (its pages ask the guest), and its paid order goes to the kitchen once the approval
    // is recorded, whoever records it. The customer's own screen beside a staff terminal (the
    // customer window) asks the guest for the tip and the signature itself, so the terminal
    // asks for neither; the staff terminal completes the order.
    enum class Device { staff, selfOrder, customerScreen } device = Device::staff;
    // A staff terminal set up with no card terminal ("none") takes the card on a machine of its
    // own and records the sale as an offline card payment, with no surcharge; elsewhere such a
    // terminal takes no card sale.
    bool offlineWithoutTerminal = false;
  };

  struct Result {
    Outcome outcome = Outcome::notStarted;
    // The text key to tell it by; empty for approvedRecorded and for an approval the page
    // records itself.
    QString reasonKey;
    PaymentResult::DeclineKind decline = PaymentResult::DeclineKind::declined;
    // The terminal's own words on a decline, for the pages whose reader acts on them (a MagTek
    // reader not ready is asked again, a disconnected one is connected again); never shown.
    QString terminalMessage;
    CardCharge charged;
    // The order as the store server gave it last (the reread, or the recorded order).
    Order::Ptr order;
    // The sale's local reference in the card journal.
    QString saleKey;
    bool approved() const { return outcome == Outcome::approvedRecorded || outcome == Outcome::approvedNotRecorded; }
  };

  // The text keys of the outcomes and refusals.
  static inline const QString kUnconfirmedKey = QStringLiteral("cardSale.unconfirmed");
  static inline const QString kUnconfirmedTitleKey = QStringLiteral("cardSale.unconfirmedTitle");
  static inline const QString kNotRecordedKey = QStringLiteral("cardSale.approvedNotRecorded");
  static inline const QString kDeclinedKey = QStringLiteral("cardSale.declined");
  static inline const QString kInsufficientFundsKey = QStringLiteral("ccProcessing.notEnoughMoney");
  static inline const QString kTerminalNotReachedKey = QStringLiteral("cardSale.terminalNotReached");
  static inline const QString kOrderPaidKey = QStringLiteral("cardSale.orderPaid");
  static inline const QString kNothingDueKey = QStringLiteral("cardSale.nothingDue");
  static inline const QString kOrderNotReadKey = QStringLiteral("cardSale.orderNotRead");
  static inline const QString kJournalUnavailableKey = QStringLiteral("cardSale.journalUnavailable");
  static inline const QString kNotSetUpKey = QStringLiteral("ccProcessing.notSetUp");
  static inline const QString kNoPreAuthKey = QStringLiteral("cardSale.noPreAuth");
  // The decline's key for a decline kind.
  static QString declineKey(PaymentResult::DeclineKind kind);

  // What a card pays of an order. The balance is the order's charge amount as the store server
  // gives it (discounts and earlier payments taken off; the tips still due and the gratuity in
  // it). A typed amount pays at most that balance; without one the card pays the balance.
  //
  // The tip is the page's tip when it gives one, else the order's tips still due (those the
  // earlier payments did not carry), which then come out of the paid part of the balance: the
  // order's whole tip is never charged again.
  //
  // The surcharge: none without a tips setting, in a store that gives a cash discount instead,
  // or when the store only shows it (ccSurchargeDisplayOnly); else the flat amount, or the
  // percentage of the sale less the gratuity still due, rounded once to the cent. Nothing is
  // charged on a sale of 0.
  static CardCharge chargeOf(const Order& order, std::optional<qint64> typedCents, std::optional<qint64> tipCents,
                             const std::optional<TipsSetting>& tips);
  // The same formula on a balance given in cents (a card order's, which carries its own tips
  // still due and no gratuity).
  static CardCharge chargeOfBalance(qint64 balanceCents, qint64 tipsDueCents, qint64 gratuityDueCents,
                                    std::optional<qint64> typedCents, std::optional<qint64> tipCents,
                                    const std::optional<TipsSetting>& tips);

  // How the terminal's answer to a sale that was not approved is told: unconfirmed (the card may
  // have been charged) or declined with its decline kind, each with its text key.
  static Result notApproved(const PaymentResult& answer);

  // The sale's invoice number: the order's sequence number, "-" and its split group number when
  // it has one, and "-" and the count of card payments it holds already when there are some
  // ("27", "27-1"; "27-3", "27-3-1" in group 3). An order without a sequence number starts with
  // its id.
  static QString invoiceNumberOf(const Order& order);

  // The reference a new hold goes to the terminal under: the time in microseconds since the
  // epoch in lower-case hexadecimal without its first digit.
  static QString holdReference(qint64 microsSinceEpoch);

  // Dollars as whole cents, rounded to the nearest.
  static qint64 centsOf(double dollars);
  static double dollarsOf(qint64 cents) { return double(cents) / 100.0; }
};
