/*
 * Prints sales receipts and card slips by two routes and reduces each outcome to a bool. The
 * dispatch route awaits the print service and reads its report; the pool route picks a printer
 * from the terminal's settings, builds the receipt and hands it to the shared PrinterPool. An
 * installed printer takes precedence over the pool route, which keeps no state of its own, so the
 * settings are read afresh for each print.
 */
#include "services/store/payment/payment_printer.h"

#include <optional>

#include "local_storage/local_storage.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/credit_receipt_builder.h"
#include "receipt_generator/receipts/sales_receipt_builder.h"
#include "services/print_service/print_service.h"

namespace {

// The terminal's first sales printer with an address.
std::optional<PosTerminalLocalPrinterSettingOption> salesPrinter() {
  const std::optional<PosTerminalSetting> setting = LocalStorage::posTerminalSetting();
  if (!setting) return std::nullopt;
  for (const PosTerminalLocalPrinterSettingOption& option : setting->localPrinterSetting.salesPrinters) {
    // Entries with a blank address are skipped: for the addresses "", "A" and "B" the second entry
    // is chosen.
    if (!option.ip.isEmpty()) return option;
  }
  return std::nullopt;
}

std::shared_ptr<PaymentPrinter>& _installedPrinter() {
  static std::shared_ptr<PaymentPrinter> printer;
  return printer;
}

}  // namespace

std::shared_ptr<PaymentPrinter> PaymentPrinter::installed() {
  if (_installedPrinter()) return _installedPrinter();
  return std::make_shared<PoolPaymentPrinter>();
}

void PaymentPrinter::install(std::shared_ptr<PaymentPrinter> printer) { _installedPrinter() = std::move(printer); }

QCoro::Task<bool> DispatchPaymentPrinter::printOrder(Order::Ptr order) {
  if (!order) co_return false;
  const Order copy = *order;
  // The tablet starts its prints without waiting; here the payment needs to know the outcome.
  if (LocalStorage::posMode() == QLatin1String("tablet_order")) {
    const PrintReport waited = co_await PrintService::printOrderAndWait(copy);
    co_return waited.ok();
  }
  const PrintReport report = co_await PrintService::printOrder(copy);
  co_return report.ok();
}

QCoro::Task<bool> DispatchPaymentPrinter::printCreditCardTransaction(CcTransactionResponse transaction) {
  // Both amounts are read before the transaction is moved into the call below. A missing tax
  // counts as zero, so a sale of 20.00 without one gives 20.00 and 0.0.
  const double subtotal = transaction.saleAmount;
  const double tax = transaction.taxAmount.value_or(0.0);
  const PrintReport report =
      co_await PrintService::printCreditCardTransaction(std::move(transaction), false, false, subtotal, tax);
  co_return report.ok();
}

QCoro::Task<bool> PoolPaymentPrinter::printOrder(Order::Ptr order) {
  const std::optional<PosTerminalLocalPrinterSettingOption> option = salesPrinter();
  // The USB key in the address field marks a printer this route does not use for sales receipts,
  // so the answer is false and nothing is printed; card slips have a USB branch below.
  if (!order || !option || option->ip == PrinterPool::usbKey) co_return false;
  const ReceiptOutcome outcome =
      SalesReceiptBuilder::printSalesReceipt(*option, *order, std::nullopt, false, false, PrinterPool::instance());
  co_return outcome.printed();
}

QCoro::Task<bool> PoolPaymentPrinter::printCreditCardTransaction(CcTransactionResponse transaction) {
  const std::optional<PosTerminalLocalPrinterSettingOption> option = salesPrinter();
  // Having no printer with an address is answered as not printed rather than thrown.
  if (!option) co_return false;
  const double subtotal = transaction.saleAmount;
  const double tax = transaction.taxAmount.value_or(0.0);
  const ReceiptOutcome outcome =
      option->ip == PrinterPool::usbKey
          ? CreditReceiptBuilder::printTransactionUSB(*option, transaction, false, false, subtotal, tax,
                                                      PrinterPool::instance())
          : CreditReceiptBuilder::printTransaction(*option, transaction, false, false, false, subtotal, tax,
                                                   PrinterPool::instance());
  co_return outcome.printed();
}
