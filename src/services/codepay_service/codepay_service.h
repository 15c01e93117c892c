#pragma once

#include <QCoro/QCoroTask>

#include "models/dto/payment_result/payment_result_model.h"
#include "models/store/payment/payment_terminal_request.h"
#include "utils/json.h"

class ECRHubWsClient;

// Sales and refunds on the CodePay terminal whose address the stored terminal settings name
// (payment section, "ipAddress"), through the process's one ECRHubWsClient. Voids, tip
// adjustments and batch closes go to the CodePay cloud (CodepayApi). Every failure is a failed
// PaymentResult with its text.
class CodepayService {
 public:
  static inline const QString kNoAddress = QStringLiteral("IP address is required for Codepay");

  QCoro::Task<PaymentResult> pay(PaymentTerminalRequest request) const;
  QCoro::Task<PaymentResult> refund(PaymentTerminalRequest request) const;

  // The normalised reply as a PaymentResponse: approved ("000") or with the failure message.
  // An approval without amounts records the amounts that were asked for.
  static PaymentResponse::Ptr _parsePaymentResponse(const Json& normalized, double requestedTotal = 0,
                                                    double requestedTip = 0);

  // The process's client, made on first use (not connected).
  static ECRHubWsClient& _wsClient();
  // Tests: closes and forgets the client.
  static void resetForTesting();
};
