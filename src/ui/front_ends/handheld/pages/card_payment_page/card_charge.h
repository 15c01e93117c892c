#pragma once

#include <QString>

#include <optional>

#include "models/order/order.h"
#include "models/payment/credit_card_transaction.h"
#include "models/setting/tips_setting.h"
#include "models/store/payment/payment_response.h"

namespace handpos {

// What one card sale of the hand-held asks of the terminal, all in cents.
struct HandheldCardCharge {
  qint64 baseCents = 0;       // the typed amount, or the balance less the tips still due
  qint64 chargeCents = 0;     // the base, at most what the order still owes (its deposit on an open order)
  qint64 tipCents = 0;        // the tip that goes with the sale
  qint64 surchargeCents = 0;  // the card surcharge, on the amount charged
  qint64 amountCents = 0;     // the charge with its surcharge: what the terminal is asked for
  bool operator==(const HandheldCardCharge&) const = default;
};

// The sums of the hand-held card tender. Money is worked out in cents, so 0.10 + 0.20 is 0.30.
class CardChargeRules {
 public:
  static qint64 cents(double dollars);
  static double dollars(qint64 cents) { return double(cents) / 100.0; }

  // The card surcharge of an amount: none when the store adjusts payments otherwise or only
  // shows the surcharge; a fixed amount, or a percentage cut (not rounded) to the cent.
  static qint64 surchargeCents(qint64 amountCents, const std::optional<TipsSetting>& tips);
  // The tips of the order that no payment carries yet, never below zero.
  static qint64 tipsRemainingCents(const Order& order);
  // The sale: the base is the typed amount (when above zero) or the balance less the tips still
  // due; the charge is at most what the order owes; the tip is the one chosen (when not zero)
  // or else the tips still due, at most the charge. The surcharge is taken on the amount
  // actually charged, after that cap, so a typed amount above the balance pays no surcharge on
  // money that is never charged.
  static HandheldCardCharge saleCharge(const Order& order, qint64 typedCents, std::optional<qint64> tipCents,
                                       const std::optional<TipsSetting>& tips);
  // The amount the tip page shows as its total: the card amount (typed, or the balance less the
  // order's tips), at most what the order owes, with its surcharge.
  static qint64 tipPageTotalCents(const Order& order, qint64 typedCents, const std::optional<TipsSetting>& tips);
  // The sale's invoice number: the order's sequence number, "-" and its split group number when
  // it has one, and "-" and the count of card payments it holds already when there are some
  // ("27", "27-1"; "27-3", "27-3-1" in group 3). An order without a sequence number starts with
  // its id.
  static QString invoiceNumber(const Order& order);
  // Whether an earlier payment of the order carries a tip (then no tip page is shown).
  static bool aPaymentCarriesATip(const Order& order);

  // The terminal as the store server keeps it with the transaction, by its type: the hand-held's
  // PAX reader is the device itself, booked as "pax-autobatch" at this device's address on PAX's
  // port 10009; any other type books as itself at its own address (the one it answered from,
  // else the one in the settings) and port, never at this device's.
  struct RecordedTerminal {
    QString type;
    QString address;
    QString port;
    bool operator==(const RecordedTerminal&) const = default;
  };
  static RecordedTerminal recordedTerminal(const QString& terminalType, const QString& deviceAddress,
                                           const std::optional<QString>& settingAddress, const PaymentResponse& response);
  static void applyRecordedTerminal(CreditCardTransaction& transaction, const RecordedTerminal& terminal);
};

}  // namespace handpos
