#pragma once

#include "models/card_order/card_order.h"
#include "models/order/order.h"
#include "models/printer/printer.h"
#include "models/store/batch_summary/batch_summary_detail.h"
#include "models/store/cc_transaction/cc_transaction_response.h"
#include "services/store/printer/printer_service.h"
#include "utils/date_time.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <QCoro/QCoroTask>

// The one entry through which every front end prints a finished order's receipt, the
// hand-held kitchen ticket, a card order's receipt and a card batch summary. It picks the
// print path from the stored "posMode" (and, on a hand-held, the device brand and the
// printer type): the store-printer driver, a system printer by name, the built-in printer
// of a Sunmi or PAX device, or the store server's print relay. Stateless.
class PrintService {
 public:
  // Prints the sales receipt on the path of this terminal, waited for, then has the store
  // server count the print, only when it was made. The report lists what did not print: the
  // printers of the store-printer driver that failed, the relay that refused it, the device
  // printer that failed, a kiosk or tablet without a printer that takes it.
  static QCoro::Task<PrintReport> printOrder(
      Order order, bool cashDrawer = false,
      std::optional<QList<CcTransactionResponse>> creditCardTransactions = std::nullopt);
  // The tablet's receipt of an order passed to the counter, waited for so that the caller
  // knows whether it came out (printOrder only starts it on the tablet); then counted at the
  // store server.
  static QCoro::Task<PrintReport> printOrderAndWait(Order order);
  // The kiosk's counter slip for a card approved but not recorded yet: the order's number and
  // the words for the staff (CounterSlipBuilder), on the kiosk's receipt printer (the system
  // printer of its name, else its network address), waited for.
  static QCoro::Task<PrintReport> printCounterSlip(QString orderNumber);
  // The hand-held kitchen ticket of the lines that are new or modified, on the first
  // printer the items send to that the terminals print to themselves.
  static QCoro::Task<> printKitchenReceipt(Order order);
  static QCoro::Task<PrintReport> printCardOrder(CardOrder cardOrder, bool cashDrawer = false,
                                                 bool includeCCTransactions = false, bool printBalance = false);
  // Returns at once; the summary prints on the report printers (not on a kiosk or hand-held).
  static void printCreditCardTransactionSummary(const QList<BatchSummaryDetail>& details, const DateTime& start,
                                                bool isBatch, const QString& staffName, const DateTime& end);

  // The documents of the store-printer driver, for callers that print only through this
  // service (kitchen sends, voids, card payments, the drawer).
  static QCoro::Task<PrintReport> printRunner(Order order, QList<OrderDetail::Ptr> details,
                                              QList<OrderDetailHistory> histories) {
    return PrinterService::printRunner(std::move(order), std::move(details), std::move(histories));
  }
  static QCoro::Task<PrintReport> printVoid(Order order, QList<OrderDetail::Ptr> details, QString reason) {
    return PrinterService::printVoid(std::move(order), std::move(details), std::move(reason));
  }
  static QCoro::Task<PrintReport> printPacker(Order order, QList<OrderDetail::Ptr> details,
                                              QList<OrderDetailHistory> history = {}, bool ignoreChangeCheck = false) {
    return PrinterService::printPacker(std::move(order), std::move(details), std::move(history), ignoreChangeCheck);
  }
  static QCoro::Task<PrintReport> printSlip(Order order) { return PrinterService::printSlip(std::move(order)); }
  static QCoro::Task<PrintReport> openCashDrawer() { return PrinterService::openCashDrawer(); }
  static QCoro::Task<PrintReport> printCreditCardTransaction(CcTransactionResponse transaction,
                                                             bool forcePrintCustomer = false,
                                                             bool forcePrintMerchant = false, double subtotal = 0,
                                                             double tax = 0) {
    return PrinterService::printCreditCardTransaction(std::move(transaction), forcePrintCustomer, forcePrintMerchant,
                                                      subtotal, tax);
  }

  // The paths.
  static QCoro::Task<PrintReport> _printToServer(Order order, bool cashDrawer,
                                                 QList<CcTransactionResponse> transactions);
  static QCoro::Task<> _printImageFromServer(Order order,
                                             std::optional<CcTransactionResponse> creditCardTransaction = std::nullopt,
                                             std::shared_ptr<Printer> printer = nullptr);
  static void _printToPrinter(const QString& image, const std::optional<QString>& printerName);
  // Prints the Base64 PNG as one PDF page on the system printer of that name, or of the
  // stored "printerName" without one. Failures go to the console only.
  static QCoro::Task<> _printToWindowPrinter(QString image, std::optional<QString> printerName);
  // The kiosk's receipt on the store printer chosen in its settings: the system printer of its
  // name when one is installed, else the printer's network address.
  static QCoro::Task<PrintReport> _kioskPrint(Order order, QList<CcTransactionResponse> transactions);
  // A system printer's outcome, waited for: false when it did not take the page.
  static QCoro::Task<bool> _printOnSystemPrinter(QString image, QString printerName);
  // The network address of a store printer: this terminal's printer lists, then the store
  // server's printer mapping; none when neither gives one.
  static QCoro::Task<std::optional<PosTerminalLocalPrinterSettingOption>> _networkPrinter(QString printerId);

  // The order with its creation and due times in the terminal's local time.
  static Order localTimeCopy(const Order& order);
  // The transactions of all rows, oldest first (transactions without a time first).
  static QList<CcTransactionResponse> joinedTransactions(const QList<BatchSummaryDetail>& details);
};
