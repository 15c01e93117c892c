#pragma once

#include <QCoro/QCoroTask>

#include "models/dto/payment_result/payment_result_model.h"
#include "models/store/payment/payment_terminal_request.h"

// Card operations on the device's built-in terminal (terminal type "local" on devices of the
// brand "sunmi", and transactions recorded as "sunmi"). A reply other than "00" answers a failed
// result with the terminal's "msg"; a reply that is not a JSON object, or a failing channel
// call, raises an error (std::invalid_argument, DeviceChannelError).
class SunmiSierraService {
 public:
  // "purchase" of amount and tip (whole cents) under the request's ecrRefNum.
  QCoro::Task<PaymentResult> pay(PaymentTerminalRequest request) const;
  // "voidTransaction" of the terminal order ecrRefNum, under a fresh reference.
  QCoro::Task<PaymentResult> voidTransaction(PaymentTerminalRequest request) const;
  // "tipAdjustment" of the terminal order ecrRefNum to the request's tip.
  QCoro::Task<PaymentResult> tipAdjust(PaymentTerminalRequest request) const;
  QCoro::Task<PaymentResult> batchClose() const;

  // Dollars as whole cents, rounded to the nearest cent.
  static qint64 cents(double dollars);
};
