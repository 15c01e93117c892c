/*
 * Works out in whole cents what a card sale asks of the terminal, along with the invoice number
 * and the terminal details that go with it. The functions keep no state: they work from the order,
 * the tip settings and the terminal's answer passed in. Dollar amounts go through cents() before
 * they are compared or added, so saleCharge and tipPageTotalCents cap integers and hand the capped
 * sum to surchargeCents.
 */
#include "ui/front_ends/handheld/pages/card_payment_page/card_charge.h"

#include <algorithm>
#include <cmath>

namespace handpos {

// llround takes halves away from zero, and the small term, signed like the amount, rescues a half
// that binary holds just short: 1.005 * 100 is 100.49999999999999 and gives 101, not 100.
qint64 CardChargeRules::cents(double dollars) {
  return qint64(std::llround(dollars * 100.0 + (dollars < 0 ? -1e-7 : 1e-7)));
}

qint64 CardChargeRules::surchargeCents(qint64 amountCents, const std::optional<TipsSetting>& tips) {
  if (!tips || tips->paymentAdjustmentType != 0 || tips->ccSurchargeDisplayOnly) return 0;
  // A fixed surcharge does not depend on amountCents: a value of 0.50 gives 50 cents.
  if (tips->ccSurchargeFlag != 0) return std::max<qint64>(cents(tips->ccSurchargeValue), 0);
  // Cut, not rounded: 3.5 % of 10.99 is 0.38465 and gives 0.38. The small term keeps a product
  // that is a whole number of cents in binary from falling one short.
  const double raw = double(amountCents) * tips->ccSurchargeValue / 100.0;
  return std::max<qint64>(qint64(std::floor(raw + 1e-6)), 0);
}

qint64 CardChargeRules::tipsRemainingCents(const Order& order) {
  return std::max<qint64>(cents(order.getTipsRemaining()), 0);
}

HandheldCardCharge CardChargeRules::saleCharge(const Order& order, qint64 typedCents, std::optional<qint64> tipCents,
                                               const std::optional<TipsSetting>& tips) {
  // With a balance of 23.00, 3.00 of tips still due, 20.00 chargeable, nothing typed and 3.5 %:
  // base 2000, charge 2000, tip 300, surcharge 70, amount 2070. The tip stays apart and is not in
  // amountCents.
  HandheldCardCharge c;
  const qint64 remainingTips = tipsRemainingCents(order);
  c.baseCents = typedCents > 0 ? typedCents : cents(order.balanceAmount) - remainingTips;
  c.chargeCents = std::min(c.baseCents, cents(order.getChargeAmount()));
  if (tipCents && *tipCents != 0) {
    c.tipCents = *tipCents;
  } else {
    c.tipCents = std::max<qint64>(std::min(c.chargeCents, remainingTips), 0);
  }
  // The charge falls below zero when the tips due exceed the balance; a percentage is then taken
  // of zero.
  c.surchargeCents = surchargeCents(std::max<qint64>(c.chargeCents, 0), tips);
  c.amountCents = c.chargeCents + c.surchargeCents;
  return c;
}

qint64 CardChargeRules::tipPageTotalCents(const Order& order, qint64 typedCents, const std::optional<TipsSetting>& tips) {
  const qint64 card = typedCents > 0 ? typedCents : cents(order.balanceAmount) - cents(order.tipsAmount);
  const qint64 charged = std::min(card, cents(order.getChargeAmount()));
  return charged + surchargeCents(std::max<qint64>(charged, 0), tips);
}

QString CardChargeRules::invoiceNumber(const Order& order) {
  QString number = order.sequenceNumber ? QString::number(*order.sequenceNumber) : order.id;
  if (order.orderGroupSequenceNumber) number += u'-' + QString::number(*order.orderGroupSequenceNumber);
  const auto cardPayments = std::count_if(order.paymentList.begin(), order.paymentList.end(),
                                          [](const PaymentDetail& p) { return p.paymentType == QLatin1String("credit"); });
  if (cardPayments > 0) number += u'-' + QString::number(cardPayments);
  return number;
}

bool CardChargeRules::aPaymentCarriesATip(const Order& order) {
  return std::any_of(order.paymentList.begin(), order.paymentList.end(),
                     [](const PaymentDetail& p) { return cents(p.tipsAmount) > 0; });
}

CardChargeRules::RecordedTerminal CardChargeRules::recordedTerminal(const QString& terminalType,
                                                                    const QString& deviceAddress,
                                                                    const std::optional<QString>& settingAddress,
                                                                    const PaymentResponse& response) {
  RecordedTerminal t;
  const bool pax = terminalType == QLatin1String("pax");
  t.type = pax ? QStringLiteral("pax-autobatch") : terminalType;
  const QString answered = response.terminalIP.value_or(QString());
  if (pax) t.address = deviceAddress;
  // For "pax" this runs only when the device address is empty. A missing value and an empty text
  // count the same, and the last fallback keeps the address from ever being empty.
  if (t.address.isEmpty()) t.address = !answered.isEmpty() ? answered : settingAddress.value_or(QString());
  if (t.address.isEmpty()) t.address = QStringLiteral("0.0.0.0");
  const QString port = response.terminalPort.value_or(QString());
  t.port = pax ? QStringLiteral("10009") : (port.isEmpty() ? QStringLiteral("0") : port);
  return t;
}

void CardChargeRules::applyRecordedTerminal(CreditCardTransaction& transaction, const RecordedTerminal& terminal) {
  transaction.creditTerminalType = terminal.type;
  transaction.terminalIP = terminal.address;
  transaction.terminalPort = terminal.port;
}

}  // namespace handpos
