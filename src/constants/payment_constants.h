#pragma once

#include <QString>
#include <QtGlobal>

class PaymentConstants {
 public:
  // English display name of a payment type text ("credit" -> "Credit Card");
  // other texts come back unchanged.
  static QString getPaymentString(const QString& paymentType);

  // Translated name of a payment type id of the store data (1 cash … 12 EBT);
  // any other id gives the cash label.
  static QString getTranslate(qint64 paymentTypeId);
};
