/*
 * Lists the payment record's fields and sums up a list of payments as a short text, a type check
 * or a tips total.
 */
#include "models/general/payment/payment_detail.h"

#include "constants/payment_constants.h"

POS_RECORD_FIELDS(PaymentDetail,
  POS_FIELD(paymentTime),
  POS_FIELD(paymentType),
  POS_FIELD(paymentTypeNote),
  POS_FIELD(note),
  POS_FIELD(posReferenceNumber),
  POS_FIELD(cardNumber),
  POS_FIELD(orderAmount),
  POS_FIELD(eBTType),
  POS_FIELD(paidAmount),
  POS_FIELD(taxAmount),
  POS_FIELD(tipsAmount),
  POS_FIELD(gratuityAmount),
  POS_FIELD(serviceChargeAmount),
  POS_FIELD(isDeposit),
  POS_FIELD(membershipBalanceSnapshot),
  POS_FIELD(customerID),
  POS_FIELD(giftCardNumber),
  POS_FIELD(giftCardBalance),
  POS_FIELD(usedCreditSnapshot),
  POS_FIELD(remainingCreditSnapshot),
  POS_FIELD(rate),
  POS_FIELD(couponType))

QString PaymentDetail::paymentSummary(const QString& orderStatus, const QList<PaymentDetail>& payments) {
  // An open order gives an empty text before its payments are looked at, even if it already has
  // some.
  if (orderStatus == QStringLiteral("open")) return QString();
  if (payments.size() > 1) return QStringLiteral("Multi-Payment");
  // This test must stand before the first() below, which needs a list that is not empty.
  if (payments.isEmpty()) return QStringLiteral("Free");
  return PaymentConstants::getPaymentString(payments.first().paymentType);
}

bool PaymentDetail::anyOfType(const QList<PaymentDetail>& payments, const QString& paymentType) {
  for (const PaymentDetail& payment : payments) {
    // The comparison is exact, including upper and lower case.
    if (payment.paymentType == paymentType) return true;
  }
  return false;
}

double PaymentDetail::tipsCarried(const QList<PaymentDetail>& payments) {
  // Starting from zero makes an empty list give 0.
  double sum = 0.0;
  for (const PaymentDetail& payment : payments) sum += payment.tipsAmount;
  return sum;
}
