#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <utility>

#include "models/dto/payment_result/payment_result_model.h"
#include "models/customer_screens/secondary_screen_service/secondary_screen_payment_data.h"
#include "models/store/payment/payment_terminal_request.h"

// A card sale on the PAX terminal that the presentation display's route data names: one
// POSLink frame, Base64, in the query of an HTTPS GET to port 10009 of `terminalIp`. The
// terminal's self-signed certificate is pinned per address on first use. Holds nothing; a
// terminal that does not answer within 120 s raises HttpError (timeout) to the caller.
class SecondaryScreenPaxService {
 public:
  static constexpr int kPort = 10009;
  static constexpr qint64 kSaleLimitS = 120;

  static QCoro::Task<PaymentResult> pay(SecondaryScreenPaymentData data, PaymentTerminalRequest request);
  static QCoro::Task<PaymentResult> _externalTerminal(SecondaryScreenPaymentData data, PaymentTerminalRequest request,
                                                      QString terminalAddress);
  // (answered with 200, the body or the error text)
  static QCoro::Task<std::pair<bool, QString>> _get(SecondaryScreenPaymentData data, QString frame);

  // An error line through the display's log service.
  static void logError(const SecondaryScreenPaymentData& data, const QString& text);

  // "[<terminal> - <reference>] Payment requested: <amount> & <tip or null>"
  static QString requestLine(const SecondaryScreenPaymentData& data, const PaymentTerminalRequest& request);
};
