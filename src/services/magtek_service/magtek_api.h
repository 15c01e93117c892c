#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <utility>

#include "models/dto/payment_result/payment_result_model.h"
#include "services/magtek_service/model/magtek_records.h"
#include "utils/json.h"

// The MagTek gateway through the Corvane back-end: "https://" + the back-end's host (chosen by
// the build flavour) + "/payments/magensa/v1/" + the operation's path, with the stored branch's
// id in the "branchID" header. Every request has a total deadline (120 s for a sale, 30 s for
// the others; settings). Refusals, transport failures and time-outs come back as a failed
// PaymentResult with the gateway's or the transport's text, except a sale whose deadline runs
// out: that answers PaymentResult::notConfirmed, never a decline. A reply that is not a JSON
// object raises std::invalid_argument.
class MagtekApi {
 public:
  static inline const QString kSaleDeadlineKey = QStringLiteral("magtekSaleDeadlineMs");
  static inline const QString kDeadlineKey = QStringLiteral("magtekDeadlineMs");
  static constexpr qint64 kDefaultSaleDeadlineMs = 120000;
  static constexpr qint64 kDefaultDeadlineMs = 30000;

  // "<Corvane base>/payments/magensa/v1/".
  static QString gatewayUrl();

  QCoro::Task<PaymentResult> pay(MagtekTransactionRequest request) const;
  QCoro::Task<PaymentResult> voidTransaction(MagtekReferenceTransactionRequest request) const;
  QCoro::Task<PaymentResult> refund(MagtekReferenceTransactionRequest request) const;
  QCoro::Task<PaymentResult> tipAdjust(MagtekReferenceTransactionRequest request) const;
  QCoro::Task<PaymentResult> capture(MagtekReferenceTransactionRequest request) const;
  QCoro::Task<PaymentResult> incrementalAuth(MagtekReferenceTransactionRequest request) const;

 private:
  // (true, the reply text) on HTTP 200; (false, the reason) otherwise.
  // A sale passes `unconfirmed`: a deadline that runs out sets it (the gateway may still approve).
  static QCoro::Task<std::pair<bool, QString>> _post(QString path, Json body, qint64 deadlineMs,
                                                     bool* unconfirmed = nullptr);
  static QCoro::Task<PaymentResult> _run(QString path, Json body, qint64 deadlineMs, QString responseLog,
                                         bool sale = false);
};
