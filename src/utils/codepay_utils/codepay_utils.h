#pragma once

#include <QString>

#include "models/store/payment/payment_response.h"

// The CodePay settings, the signing routine and the reader of the CodePay cloud's replies.
class CodepayUtils {
 public:
  // The CodePay cloud's host (host[:port]); requests go to "https://" + host + "/api/payments/".
  static inline const QString kCloudHostKey = QStringLiteral("codepayCloudHost");
  static inline const QString kDefaultCloudHost = QStringLiteral("api.codepay.example.com");
  // The program's CodePay application id ("app_id" of the terminal and the cloud).
  static inline const QString kAppIdKey = QStringLiteral("codepayAppId");

  static QString cloudHost();
  static QString appId();

  // The Base64 RSA-SHA256 (PKCS #1 v1.5) signature of the UTF-8 text, made with the key of the
  // file the setting "codepayPrivateKeyFile" names, read anew for every signature. Raises
  // CodepayKeyError when the key cannot be used.
  static QString rsaSign(const QString& text);

  // The text shown for a refusal that carries no "msg".
  static inline const QString kRefusedWithoutText = QStringLiteral("The CodePay service refused the request");

  // "code" "0" (a text): an approved response read from the JSON text in "data"; anything else
  // a response whose message is "msg" (never empty). Raises std::invalid_argument when the reply,
  // or the "data" of a success, is not JSON.
  static PaymentResponse::Ptr parsePaymentResponse(const QString& replyText);

  // The present local time as "yyyy-MM-dd HH:mm:ss.zzzzzz".
  static QString localTimeText();
};
