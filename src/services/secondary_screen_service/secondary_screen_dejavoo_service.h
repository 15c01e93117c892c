#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <utility>

#include "models/dto/payment_result/payment_result_model.h"
#include "models/customer_screens/secondary_screen_service/secondary_screen_payment_data.h"
#include "models/store/payment/payment_terminal_request.h"

// A card sale on the Dejavoo terminal that the presentation display's route data names: XML
// texts, percent-encoded in the query parameter "TerminalTransaction" of an HTTP POST to
// port 8443 of `terminalIp`. Before the sale the terminal is asked whether it already holds
// a transaction under the reference; one it holds is answered as a duplicate (statusID 0) and
// no sale is sent. Holds nothing; a time limit that passes raises HttpError (timeout).
class SecondaryScreenDejavooService {
 public:
  static constexpr int kPort = 8443;
  static constexpr qint64 kStatusLimitS = 30;
  static constexpr qint64 kSaleLimitS = 120;
  static constexpr qint64 kSaleDelayMs = 400;  // between the status answer and the sale

  static QCoro::Task<PaymentResult> pay(SecondaryScreenPaymentData data, PaymentTerminalRequest request);
  static QCoro::Task<PaymentResult> getTransaction(SecondaryScreenPaymentData data, QString reference);
  // (answered with 200, the body or the error text)
  static QCoro::Task<std::pair<bool, QString>> _post(SecondaryScreenPaymentData data, QString xml, qint64 limitS);
};
