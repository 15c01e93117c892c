/*
 * Lists the stored fields of a payment and derives the texts and sums that orders show for their
 * payments. `paymentSummary`, `anyOfType` and `tipsCarried` work over a whole list, while the two
 * name methods describe a single payment from its type, note, card and coupon data. Types are
 * compared as exact lower-case codes, and unknown ones end in a fallback label.
 */
#include "models/payment/payment_detail.h"

#include "constants/payment_constants.h"
#include "extensions/double_extension.h"
#include "extensions/string_extension.h"
#include "utils/math_utils.h"
#include "utils/number_text.h"
#include "utils/record_kit.h"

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
  // Tested first, so an open order gives an empty text even when it already has payments.
  if (orderStatus == QStringLiteral("open")) return QString();
  if (payments.size() > 1) return QStringLiteral("Multi-Payment");
  // Must stay ahead of the last line, because `first()` needs a non-empty list.
  if (payments.isEmpty()) return QStringLiteral("Free");
  return PaymentConstants::getPaymentString(payments.first().paymentType);
}

// Stops at the first match; an empty list gives false.
bool PaymentDetail::anyOfType(const QList<PaymentDetail>& payments, const QString& paymentType) {
  for (const PaymentDetail& payment : payments) {
    if (payment.paymentType == paymentType) return true;
  }
  return false;
}

// Adds `tipsAmount` alone, leaving gratuity and service charge out; an empty list gives 0.
double PaymentDetail::tipsCarried(const QList<PaymentDetail>& payments) {
  double sum = 0.0;
  for (const PaymentDetail& payment : payments) sum += payment.tipsAmount;
  return sum;
}

QString PaymentDetail::getCapitalizedPaymentType() const {
  static const std::pair<const char*, const char*> names[] = {
      {"cash", "Cash"},           {"credit", "Credit Card"},   {"gift card", "Gift Card"},
      {"coupon", "Coupon"},       {"house comp", "House Comp"}, {"membership", "Membership"},
      {"citcon", "Citcon"},       {"voucher", "Voucher"},       {"certificate", "Certificate"},
      {"house account", "House Account"}};
  // The note stands in for the name here, even when it is empty, so this type has no entry in the
  // table.
  if (paymentType == QStringLiteral("third party account")) return paymentTypeNote;
  for (const auto& [code, name] : names) {
    if (paymentType == QLatin1String(code)) return QString::fromLatin1(name);
  }
  return QStringLiteral("Payment");
}

QString PaymentDetail::getPaymentName() const {
  const QString label = PaymentConstants::getPaymentString(paymentType);
  // Adds the note after a dash only when there is one, so no label ends in a dangling " - ".
  const auto labelWithNote = [&] {
    return paymentTypeNote.isEmpty() ? label : label + QStringLiteral(" - ") + paymentTypeNote;
  };

  if (paymentType == QStringLiteral("credit")) {
    QString text = paymentTypeNote;
    // These two notes tell where the order came from, not which card was used, so they are dropped
    // before the card number is added.
    if (text == QStringLiteral("Online Order") || text == QStringLiteral("QR Order")) text.clear();
    // Note "VISA" and card number "1234" give "VISA 1234"; either one alone stands without a
    // space.
    if (!cardNumber.isEmpty()) text = text.isEmpty() ? cardNumber : text + QLatin1Char(' ') + cardNumber;
    // With an EBT type set, the text goes out without the "Credit Card" prefix.
    if (eBTType && !eBTType->isEmpty()) return text;
    return text.isEmpty() ? QStringLiteral("Credit Card") : QStringLiteral("Credit Card - ") + text;
  }
  if (paymentType == QStringLiteral("gift card")) {
    if (giftCardNumber.isEmpty()) return QStringLiteral("Gift Card");
    // Shows only the end of the gift card number, four characters at most.
    return QStringLiteral("Gift Card - ") + StringExtension::last(giftCardNumber, 4);
  }
  if (paymentType == QStringLiteral("coupon")) {
    // Written as a negation so that NaN is turned away along with zero and negative rates.
    if (!(rate > 0) || !couponType || couponType->isEmpty()) return QStringLiteral("Coupon");
    // A percent rate is a fraction: 0.1 becomes 10 and reads "Coupon - 10.0%". Rounding removes
    // binary noise such as 0.07 * 100 = 7.000000000000001. Other coupon types format the rate as
    // money.
    const QString value = *couponType == QStringLiteral("percent")
                              ? NumberText::shortest(DoubleExtension::roundToPrecision(rate * 100)) + QLatin1Char('%')
                              : MathUtils::currencyFormat(rate);
    return QStringLiteral("Coupon - ") + value;
  }
  if (paymentType == QStringLiteral("house comp") || paymentType == QStringLiteral("citcon") ||
      paymentType == QStringLiteral("membership") || paymentType == QStringLiteral("house account")) {
    return labelWithNote();
  }
  // For these types the note replaces the label instead of following it.
  if (paymentType == QStringLiteral("third party account") || paymentType == QStringLiteral("certificate") ||
      paymentType == QStringLiteral("voucher")) {
    return paymentTypeNote.isEmpty() ? label : paymentTypeNote;
  }
  return label;
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<PaymentDetail>);
