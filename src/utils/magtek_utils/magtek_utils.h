#pragma once

#include <QString>

#include "models/store/payment/payment_response.h"

// Reading the MagTek gateway's replies.
class MagtekUtils {
 public:
  // The text of a decline that carries neither "transactionMessage" nor "message".
  static inline const QString kDeclinedWithoutText = QStringLiteral("The payment was declined");

  // An approved reply ("isTransactionApproved" true) gives an approved PaymentResponse with an
  // empty message; anything else a response whose message says why (never empty). Raises
  // std::invalid_argument when the text is not a JSON object.
  static PaymentResponse::Ptr parsePaymentResponse(const QString& replyText);

  // The present local time as "yyyy-MM-dd HH:mm:ss.zzzzzz".
  static QString localTimeText();
};
