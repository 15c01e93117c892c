#include "services/store/payment/card_sale.h"

#include <algorithm>
#include <cmath>

qint64 CardSale::centsOf(double dollars) {
  if (!std::isfinite(dollars)) return 0;
  return std::llround(dollars * 100.0);
}

CardCharge CardSale::chargeOf(const Order& order, std::optional<qint64> typedCents, std::optional<qint64> tipCents,
                              const std::optional<TipsSetting>& tips) {
  return chargeOfBalance(centsOf(order.getChargeAmount()), centsOf(order.getTipsRemaining()),
                         centsOf(order.getGratuityRemaining()), typedCents, tipCents, tips);
}

CardCharge CardSale::chargeOfBalance(qint64 balanceCents, qint64 tipsDueCents, qint64 gratuityDueCents,
                                     std::optional<qint64> typedCents, std::optional<qint64> tipCents,
                                     const std::optional<TipsSetting>& tips) {
  const qint64 balance = std::max<qint64>(0, balanceCents);
  const qint64 paid = typedCents ? std::clamp<qint64>(*typedCents, 0, balance) : balance;
  // The order's own tips still due are in its balance; they ride as the card's tip unless the
  // page gives one.
  const qint64 tipsDue = std::clamp<qint64>(tipsDueCents, 0, paid);
  CardCharge charge;
  charge.baseCents = paid - tipsDue;
  charge.tipCents = tipCents ? std::max<qint64>(0, *tipCents) : tipsDue;
  if (!tips || charge.baseCents <= 0) return charge;
  const TipsSetting& setting = *tips;
  if (setting.paymentAdjustmentType != 0 || setting.ccSurchargeDisplayOnly) return charge;
  if (setting.ccSurchargeFlag != 0) {
    charge.surchargeCents = std::max<qint64>(0, centsOf(setting.ccSurchargeValue));
    return charge;
  }
  const qint64 gratuityDue = std::clamp<qint64>(gratuityDueCents, 0, charge.baseCents);
  const qint64 surcharged = charge.baseCents - gratuityDue;
  // The rate in hundredths of a percent, so the one rounding is of an exact product.
  const qint64 rate = std::max<qint64>(0, std::llround(setting.ccSurchargeValue * 100.0));
  charge.surchargeCents = (surcharged * rate + 5000) / 10000;
  return charge;
}

QString CardSale::invoiceNumberOf(const Order& order) {
  QString number = order.sequenceNumber ? QString::number(*order.sequenceNumber) : order.id;
  if (order.orderGroupSequenceNumber) number += u'-' + QString::number(*order.orderGroupSequenceNumber);
  const auto cardPayments = std::count_if(order.paymentList.begin(), order.paymentList.end(),
                                          [](const PaymentDetail& p) { return p.paymentType == QLatin1String("credit"); });
  if (cardPayments > 0) number += u'-' + QString::number(cardPayments);
  return number;
}

QString CardSale::holdReference(qint64 microsSinceEpoch) { return QString::number(microsSinceEpoch, 16).mid(1); }

QString CardSale::declineKey(PaymentResult::DeclineKind kind) {
  switch (kind) {
    case PaymentResult::DeclineKind::insufficientFunds:
      return kInsufficientFundsKey;
    case PaymentResult::DeclineKind::notReached:
      return kTerminalNotReachedKey;
    case PaymentResult::DeclineKind::declined:
      break;
  }
  return kDeclinedKey;
}

CardSale::Result CardSale::notApproved(const PaymentResult& answer) {
  Result result;
  if (answer.unconfirmed) {
    result.outcome = Outcome::unconfirmed;
    result.reasonKey = kUnconfirmedKey;
    return result;
  }
  // An answer that is no approval (a duplicate) is told as a decline.
  result.outcome = Outcome::declined;
  result.decline = answer.isSuccess ? PaymentResult::DeclineKind::declined : answer.declineKind;
  result.reasonKey = declineKey(result.decline);
  result.terminalMessage = answer.isSuccess ? QString() : answer.message;
  return result;
}
