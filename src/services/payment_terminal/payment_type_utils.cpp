/*
 * Looks up the name of a payment-type code exactly, case included: "credit" gives "Credit Card",
 * while "Credit" misses the table and comes back unchanged, because the code is passed as its own
 * default.
 */
#include "services/payment_terminal/payment_type_utils.h"

#include <QHash>

QString PaymentTypeUtils::getPaymentType(const QString& code) {
  static const QHash<QString, QString> kNames = {
      {QStringLiteral("cash"), QStringLiteral("Cash")},
      {QStringLiteral("credit"), QStringLiteral("Credit Card")},
      {QStringLiteral("gift card"), QStringLiteral("Gift Card")},
      {QStringLiteral("coupon"), QStringLiteral("Coupon")},
      {QStringLiteral("house comp"), QStringLiteral("Comp")},
      {QStringLiteral("voucher"), QStringLiteral("Voucher")},
      {QStringLiteral("certificate"), QStringLiteral("Gift Certificate")},
  };
  return kNames.value(code, code);
}
