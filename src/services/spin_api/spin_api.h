#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include "models/dto/payment_result/payment_result_model.h"
#include "models/store/payment/payment_terminal_request.h"
#include "utils/json.h"

// The client of card terminals that speak SPIn. Every request goes over HTTPS to the SPIn
// service of the Corvane back-end (host chosen by the build flavour), which forwards it to the
// terminal named by its TPN and answers with the terminal's reply.
//
// Each operation answers a PaymentResult: approved, declined (the back-end's text) or refused
// (an answered status other than 200: the reply text or a fixed text). An unreachable back-end,
// a 5xx status, a reply that does not read or a deadline that runs out raises ApiError; only a
// sale whose deadline runs out answers PaymentResult::notConfirmed (the terminal may still
// approve it).
class SPinApi {
 public:
  // Total deadlines (milliseconds) of a sale and of every other request; settings.
  static inline const QString kSaleDeadlineKey = QStringLiteral("spinSaleDeadlineMs");
  static inline const QString kDeadlineKey = QStringLiteral("spinDeadlineMs");
  static constexpr qint64 kDefaultSaleDeadlineMs = 120000;
  static constexpr qint64 kDefaultDeadlineMs = 30000;

  static inline const QString kMissingTpn = QStringLiteral("Missing TPN");
  static inline const QString kPaymentFallback = QStringLiteral("Error Processing Payment. Please try again.");
  static inline const QString kVoidFallback = QStringLiteral("Error Processing Void. Please try again.");

  // The back-end's SPIn root: the Corvane base address followed by "/spin/v1/".
  static QString apiUrl();

  // Sale: "amount" is amount + tip, "tip" the tip, both as cents text.
  QCoro::Task<PaymentResult> pay(PaymentTerminalRequest request) const;
  // Void of the transaction whose total is `amount`.
  QCoro::Task<PaymentResult> voidTransaction(PaymentTerminalRequest request) const;
  // Return of `amount`.
  QCoro::Task<PaymentResult> refund(PaymentTerminalRequest request) const;
  // Tip adjustment: "amount" is the total (not total + tip), "tip" the new tip.
  QCoro::Task<PaymentResult> adjust(PaymentTerminalRequest request) const;
  // Settle (batch close) of the terminal with this TPN.
  QCoro::Task<PaymentResult> batch(QString tpn) const;

 private:
  static QCoro::Task<PaymentResult> _post(QString operation, Json body, QString tpn, QString fallback,
                                          qint64 deadlineMs);
};
