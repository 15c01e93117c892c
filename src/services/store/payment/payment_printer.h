#pragma once

#include <QCoro/QCoroTask>
#include <memory>

#include "models/order/order.h"
#include "models/store/cc_transaction/cc_transaction_response.h"

// The receipts the payment services print: the sales receipt of a paid order and the slip of
// one card transaction (a void). Start-up installs the print dispatch behind it; the default
// (PoolPaymentPrinter) builds them with the receipt builders for the first sales printer of
// the terminal's settings and queues them on the process's PrinterPool.
class PaymentPrinter {
 public:
  virtual ~PaymentPrinter() = default;
  virtual QCoro::Task<bool> printOrder(Order::Ptr order) = 0;
  virtual QCoro::Task<bool> printCreditCardTransaction(CcTransactionResponse transaction) = 0;

  // The printer a PaymentService made without one takes: the one start-up installed, else a
  // new PoolPaymentPrinter. Installing null restores that default.
  static std::shared_ptr<PaymentPrinter> installed();
  static void install(std::shared_ptr<PaymentPrinter> printer);
};

// Through the print dispatch: the sales receipt on this terminal's print path (the printers
// of the "posMode", their copies and the store server's print count), the card slip with the
// copies the store asks for. True when no printer failed; on the tablet the receipt is waited
// for, so a dead printer answers false.
class DispatchPaymentPrinter : public PaymentPrinter {
 public:
  QCoro::Task<bool> printOrder(Order::Ptr order) override;
  QCoro::Task<bool> printCreditCardTransaction(CcTransactionResponse transaction) override;
};

class PoolPaymentPrinter : public PaymentPrinter {
 public:
  QCoro::Task<bool> printOrder(Order::Ptr order) override;
  QCoro::Task<bool> printCreditCardTransaction(CcTransactionResponse transaction) override;
};
