#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <utility>

#include "models/dto/codepay/codepay_request.h"
#include "models/dto/payment_result/payment_result_model.h"
#include "models/store/payment/payment_terminal_request.h"
#include "utils/json.h"

// Voids, tip adjustments and batch closes of CodePay transactions, sent to CodePay's cloud
// payment service over HTTPS ("https://" + the cloud host + "/api/payments/" + operation), each
// signed with the program's RSA key. Every request has a total deadline (30 s, a setting). All
// outcomes are PaymentResults: a refusal, a transport failure, a time-out or an unusable
// signing key give a failed result with its text; a success whose "data" is not JSON raises
// std::invalid_argument.
class CodepayApi {
 public:
  static inline const QString kDeadlineKey = QStringLiteral("codepayCloudDeadlineMs");
  static constexpr qint64 kDefaultDeadlineMs = 30000;

  // "cancel" of the transaction `transactionNum`, under a fresh merchant order number.
  QCoro::Task<PaymentResult> voidTransaction(PaymentTerminalRequest request) const;
  // "tip-adjustment" of `transactionNum` to `tip` dollars.
  QCoro::Task<PaymentResult> tipAdjust(PaymentTerminalRequest request) const;
  // "batch-close" of the merchant named in a transaction's additional information
  // ("merchantNo=" + number).
  QCoro::Task<PaymentResult> batchClose(QString additionalInfo) const;

  // The request's JSON with "sign" set from the sorted key=value text of its numbers and
  // non-empty texts. Raises CodepayKeyError when the key cannot be used.
  static Json _buildRequestBody(CodepayRequest request);

 private:
  // (true, the reply text) on HTTP 200; (false, the reason) otherwise.
  static QCoro::Task<std::pair<bool, QString>> _post(QString path, CodepayRequest request);
};
