#pragma once

#include <QString>

// The names of payment types; a code outside the table is shown as it stands.
class PaymentTypeUtils {
 public:
  static QString getPaymentType(const QString& code);
};
