#pragma once

#include <QList>
#include <QtGlobal>

#include <optional>

#include "services/store/payment/card_sale.h"

// What a card pays of an order, as the store server gives the order (its total takes the
// discounts off and holds the tips set on it; its balance takes the earlier payments off).
// Amounts are cents.
struct CardSaleOrder {
  qint64 subtotal = 0;
  qint64 tax = 0;
  qint64 total = 0;
  qint64 paid = 0;
  qint64 balance = 0;
  qint64 tips = 0;         // the order's tips (in its total)
  qint64 tipsCarried = 0;  // the tips its earlier payments carried
  qint64 gratuity = 0;
};

// The store's card surcharge.
struct CardSaleSurcharge {
  enum class Kind { none, flat, percent, displayOnly, cashDiscountStore } kind = Kind::none;
  double value = 0;  // dollars for flat, percent otherwise
};

struct CardSaleCase {
  const char* name;
  CardSaleOrder order;
  std::optional<qint64> typed;    // none: the balance
  std::optional<qint64> pageTip;  // none: the tips still due
  CardSaleSurcharge surcharge;
  qint64 base, tip, surchargeCents;
};

using SurchargeKind = CardSaleSurcharge::Kind;

// An order of $50.00 with a $5.00 order discount and 10 % tax on what is left: $49.50.
inline constexpr CardSaleOrder kDiscounted{.subtotal = 5000, .tax = 450, .total = 4950, .balance = 4950};
// The same order with $20.00 paid in cash.
inline constexpr CardSaleOrder kPartPaid{.subtotal = 5000, .tax = 450, .total = 4950, .paid = 2000, .balance = 2950};
// The same order with a $6.00 tip set on it (the store's total holds it).
inline constexpr CardSaleOrder kTipsDue{.subtotal = 5000, .tax = 450, .total = 5550, .balance = 5550, .tips = 600};
// ... of which an earlier card of $18.00 carried $2.00.
inline constexpr CardSaleOrder kTipsPartCarried{
    .subtotal = 5000, .tax = 450, .total = 5550, .paid = 2000, .balance = 3550, .tips = 600, .tipsCarried = 200};
// The discounted order with a $6.00 gratuity and a $6.00 tip.
inline constexpr CardSaleOrder kGratuityAndTips{
    .subtotal = 5000, .tax = 450, .total = 6150, .balance = 6150, .tips = 600, .gratuity = 600};
inline constexpr CardSaleOrder kPaid{.subtotal = 5000, .tax = 450, .total = 4950, .paid = 4950, .balance = 0};

inline const QList<CardSaleCase> kCardSaleCases = {
    {"an order discount: the balance, not the gross subtotal and tax", kDiscounted, {}, {}, {}, 4950, 0, 0},
    {"part paid: what is left", kPartPaid, {}, {}, {}, 2950, 0, 0},
    {"tips due ride as the tip, out of the balance", kTipsDue, {}, {}, {}, 4950, 600, 0},
    {"only the tips still due, never the whole tip", kTipsPartCarried, {}, {}, {}, 3150, 400, 0},
    {"the page's tip beside the balance", kDiscounted, {}, 300, {}, 4950, 300, 0},
    {"the page's tip replaces the tips due", kTipsDue, {}, 300, {}, 4950, 300, 0},
    {"flat surcharge", kDiscounted, {}, {}, {SurchargeKind::flat, 1.00}, 4950, 0, 100},
    {"percentage surcharge, one rounding (148.5)", kDiscounted, {}, {}, {SurchargeKind::percent, 3}, 4950, 0, 149},
    {"percentage of what is left of a part-paid order", kPartPaid, {}, {}, {SurchargeKind::percent, 3}, 2950, 0, 89},
    {"percentage less tip less gratuity due", kGratuityAndTips, {}, {}, {SurchargeKind::percent, 3}, 5550, 600, 149},
    {"percentage leaves the page's tip out", kDiscounted, {}, 500, {SurchargeKind::percent, 4.5}, 4950, 500, 223},
    {"display-only surcharge is not charged", kDiscounted, {}, {}, {SurchargeKind::displayOnly, 3}, 4950, 0, 0},
    {"a cash-discount store charges no surcharge", kDiscounted, {}, {}, {SurchargeKind::cashDiscountStore, 3}, 4950, 0,
     0},
    {"typed more than the balance: the balance", kPartPaid, 10000, {}, {}, 2950, 0, 0},
    {"typed less than the balance", kDiscounted, 1000, {}, {SurchargeKind::percent, 3}, 1000, 0, 30},
    {"typed more than the balance with tips due", kTipsDue, 9000, {}, {}, 4950, 600, 0},
    {"a paid order: nothing, not even a flat surcharge", kPaid, {}, {}, {SurchargeKind::flat, 1.00}, 0, 0, 0},
};

// A card sale from the tap to the store server's record, on an order the terminal made at the
// local store server (two items, $15.46) and holds, with the fake PAX terminal: what happened to
// the order before the tap, what is asked, the terminal's answer and the store's answer to the
// recording. Expected: the outcome and its text key, the cents asked of the terminal (-1: it was
// not asked), the journal after (approvals pending, sales open), the payments the store holds,
// and what a second tap on the same order then gets, with the terminal's sales in all.
struct CardSaleRoadCase {
  const char* name;
  enum class Before { nothing, orderDiscount, partPaid, tipsDue, paidMeanwhile } before = Before::nothing;
  std::optional<qint64> typed, pageTip;
  CardSaleSurcharge surcharge;
  enum class Terminal { approves, declines, noMoney, dropsTheLink, driverThrows } terminal = Terminal::approves;
  enum class Recording { taken, refused, lost } recording = Recording::taken;
  CardSale::Outcome outcome;
  const char* reasonKey;
  qint64 sale, tip;
  int pending, open, storePayments;
  CardSale::Outcome again;
  const char* againKey;
  int terminalSales;
};

namespace card_sale_road {
using Before = CardSaleRoadCase::Before;
using Terminal = CardSaleRoadCase::Terminal;
using Recording = CardSaleRoadCase::Recording;
using Outcome = CardSale::Outcome;
inline const char* const kPaidKey = "cardSale.orderPaid";
inline const char* const kInFlightKey = "tender.cardInFlight";
}  // namespace card_sale_road

inline const QList<CardSaleRoadCase> kCardSaleRoadCases = [] {
  using namespace card_sale_road;
  return QList<CardSaleRoadCase>{
      {"approved and recorded", Before::nothing, {}, {}, {}, Terminal::approves, Recording::taken,
       Outcome::approvedRecorded, "", 1546, 0, 0, 0, 1, Outcome::notStarted, kPaidKey, 1},
      {"an order discount: the discounted balance", Before::orderDiscount, {}, {}, {}, Terminal::approves,
       Recording::taken, Outcome::approvedRecorded, "", 1002, 0, 0, 0, 1, Outcome::notStarted, kPaidKey, 1},
      {"part paid in cash: what is left", Before::partPaid, {}, {}, {}, Terminal::approves, Recording::taken,
       Outcome::approvedRecorded, "", 1046, 0, 0, 0, 2, Outcome::notStarted, kPaidKey, 1},
      {"the order's tip rides as the tip", Before::tipsDue, {}, {}, {}, Terminal::approves, Recording::taken,
       Outcome::approvedRecorded, "", 1546, 200, 0, 0, 1, Outcome::notStarted, kPaidKey, 1},
      {"the page's tip beside the balance", Before::nothing, {}, 300, {}, Terminal::approves, Recording::taken,
       Outcome::approvedRecorded, "", 1546, 300, 0, 0, 1, Outcome::notStarted, kPaidKey, 1},
      {"a display-only surcharge is not charged", Before::nothing, {}, {}, {SurchargeKind::displayOnly, 3},
       Terminal::approves, Recording::taken, Outcome::approvedRecorded, "", 1546, 0, 0, 0, 1, Outcome::notStarted,
       kPaidKey, 1},
      {"typed more than the balance: the balance", Before::partPaid, 5000, {}, {}, Terminal::approves,
       Recording::taken, Outcome::approvedRecorded, "", 1046, 0, 0, 0, 2, Outcome::notStarted, kPaidKey, 1},
      {"typed less: the rest is charged by the next tap", Before::nothing, 1000, {}, {}, Terminal::approves,
       Recording::taken, Outcome::approvedRecorded, "", 1000, 0, 0, 0, 1, Outcome::approvedRecorded, "", 2},
      {"paid elsewhere between the tap and the charge", Before::paidMeanwhile, {}, {}, {}, Terminal::approves,
       Recording::taken, Outcome::notStarted, kPaidKey, -1, -1, 0, 0, 1, Outcome::notStarted, kPaidKey, 0},
      {"declined: a new sale may start", Before::nothing, {}, {}, {}, Terminal::declines, Recording::taken,
       Outcome::declined, "cardSale.declined", 1546, 0, 0, 0, 0, Outcome::declined, "cardSale.declined", 2},
      {"declined for want of money", Before::nothing, {}, {}, {}, Terminal::noMoney, Recording::taken,
       Outcome::declined, "ccProcessing.notEnoughMoney", 1546, 0, 0, 0, 0, Outcome::declined,
       "ccProcessing.notEnoughMoney", 2},
      {"the link drops after the request: unconfirmed, no second sale", Before::nothing, {}, {}, {},
       Terminal::dropsTheLink, Recording::taken, Outcome::unconfirmed, "cardSale.unconfirmed", 1546, 0, 0, 1, 0,
       Outcome::notStarted, kInFlightKey, 1},
      {"a driver exception: unconfirmed, no second sale", Before::nothing, {}, {}, {}, Terminal::driverThrows,
       Recording::taken, Outcome::unconfirmed, "cardSale.unconfirmed", 1546, 0, 0, 1, 0, Outcome::notStarted,
       kInFlightKey, 1},
      {"the store refuses the record: kept, sent by the next tap, never charged again", Before::nothing, {}, {}, {},
       Terminal::approves, Recording::refused, Outcome::approvedNotRecorded, "cardSale.approvedNotRecorded", 1546, 0,
       1, 0, 0, Outcome::notStarted, kPaidKey, 1},
      {"the record's answer is lost: found held by the next tap, never charged again", Before::nothing, {}, {}, {},
       Terminal::approves, Recording::lost, Outcome::approvedNotRecorded, "cardSale.approvedNotRecorded", 1546, 0, 1,
       0, 1, Outcome::notStarted, kPaidKey, 1},
  };
}();
