#pragma once

#include <QCoro/QCoroTask>

#include "models/general/order/order.h"
#include "models/vesk/cc_transaction/cc_transaction_response.h"

// The receipts the payment services print: the sales receipt of a paid order and the slip of
// one card transaction (a void). Start-up installs the print dispatch behind it; the default
// (PoolPaymentPrinter) builds them with the receipt builders for the first sales printer of
// the terminal's settings and queues them on the process's PrinterPool.
class PaymentPrinter {
 public:
  virtual ~PaymentPrinter() = default;
  virtual QCoro::Task<bool> printOrder(Order::Ptr order) = 0;
  virtual QCoro::Task<bool> printCreditCardTransaction(CcTransactionResponse transaction) = 0;
};

class PoolPaymentPrinter : public PaymentPrinter {
 public:
  QCoro::Task<bool> printOrder(Order::Ptr order) override;
  QCoro::Task<bool> printCreditCardTransaction(CcTransactionResponse transaction) override;
};
