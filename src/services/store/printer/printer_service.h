#pragma once

#include "models/card_order/card_order.h"
#include "models/order/order.h"
#include "models/pos_terminal_setting.h"
#include "models/report/closeout.h"
#include "models/store/cc_transaction/cc_transaction_response.h"
#include "models/store/order_detail_history/order_detail_history.h"
#include "models/store/payout/payout.h"
#include "models/store/shift/shift_response.h"
#include "models/store/summary/print_order_summary_req.h"
#include "utils/date_time.h"
#include "utils/json.h"

#include <QImage>
#include <QList>
#include <QString>

#include <optional>
#include <QCoro/QCoroTask>

class PrinterPool;

// One printer that could not take its document: the printer's id and address and why.
struct PrinterFailure {
  QString printerId;
  QString ip;
  QString message;
};

// What one print call did across its printers. A printer that fails is logged and
// listed here; the other printers are still served.
struct PrintReport {
  QList<PrinterFailure> failures;

  bool ok() const { return failures.isEmpty(); }
  QStringList failedPrinterIds() const;
  void add(const PrintReport& other) { failures.append(other.failures); }
};

// The printers this terminal reaches itself: network receipt printers through the print
// queue and printers of the operating system named "USB" in the terminal settings. For
// every document it picks the printers of the document's role, keeps the store's known
// printers, sends network addresses to the document's builder and "USB" printers to its
// system-printer variant, and for card payments picks the copies the store asks for.
// Stateless; every member reads the settings afresh.
class PrinterService {
 public:
  using Option = PosTerminalLocalPrinterSettingOption;

  // --- printer rules ---------------------------------------------------------
  // The sales printers of the current "posMode".
  static QList<Option> getSalesPrinters();
  // The runner printers: the tablet's runner printer, the terminal's runner list on the
  // landscape POS, none elsewhere.
  static QList<Option> getRunnerPrinters();
  // Whether a kitchen ticket of the runner printer `printerId` carries the line: its item is
  // routed to the printer, or one of its combo parts' items is (the combo's drink goes to the
  // bar with the combo's name; the ticket shows only the parts routed to it).
  static bool routesTo(const OrderDetail& line, const QString& printerId);
  // The stored lists of the terminal settings (empty without settings).
  static QList<Option> storedSalesPrinters();
  static QList<Option> storedPackerPrinters();
  static QList<Option> storedReportPrinters();
  // True when network printers get ESC/POS text, false for raster images.
  static bool _getUseEscPosBuilder();
  // Card copies of one transaction, in order: true the customer copy, false the merchant
  // copy. A customer copy below 2, a merchant copy for even values.
  static QList<bool> cardCopies(qint64 ccReceiptPrintAction);
  static qint64 ccReceiptPrintAction();

  // --- sales receipts and the drawer ------------------------------------------
  static QCoro::Task<PrintReport> printOrder(Order order, bool cashDrawer = false,
                                             std::optional<QList<CcTransactionResponse>> ccTransactions = std::nullopt);
  static QCoro::Task<PrintReport> _printSalesReceipt(Option option, Order order,
                                                     std::optional<CcTransactionResponse> ccTransaction = std::nullopt,
                                                     bool isCustomerCC = false);
  static QCoro::Task<PrintReport> openCashDrawer();

  // --- kitchen tickets --------------------------------------------------------
  // One runner ticket per runner printer with lines routed to it that are new or whose
  // quantity rose since `histories`.
  static QCoro::Task<PrintReport> printRunner(Order order, QList<OrderDetail::Ptr> details,
                                              QList<OrderDetailHistory> histories);
  // The void of lines the kitchen had, at the runner printers their items route to (by the same
  // rules as the runner ticket), one ticket per printer with the reason. `order` still holds
  // the lines.
  static QCoro::Task<PrintReport> printVoid(Order order, QList<OrderDetail::Ptr> details, QString reason);
  // The same tickets for the runner printers given, laid out as ESC/POS text or images and put
  // in `queue`, at once: what printRunner and printVoid do with this terminal's runner printers,
  // and what the store server does with its own for the terminals that do not print their
  // kitchen tickets themselves.
  static PrintReport queueRunnerTickets(const QList<Option>& printers, const Order& order,
                                        const QList<OrderDetail::Ptr>& details,
                                        const QList<OrderDetailHistory>& histories, bool escPos, PrinterPool& queue);
  static PrintReport queueVoidTickets(const QList<Option>& printers, const Order& order,
                                      const QList<OrderDetail::Ptr>& details, const QString& reason, bool escPos,
                                      PrinterPool& queue);
  static QCoro::Task<PrintReport> printPacker(Order order, QList<OrderDetail::Ptr> details,
                                              QList<OrderDetailHistory> history = {}, bool ignoreChangeCheck = false);
  static QCoro::Task<PrintReport> printSlip(Order order);

  // --- card documents and reports ---------------------------------------------
  static QCoro::Task<PrintReport> printCardOrder(bool cashDrawer, QList<CcTransactionResponse> ccTransactions,
                                                 CardOrder cardOrder, bool printBalance);
  static QCoro::Task<PrintReport> printCreditCardTransaction(CcTransactionResponse transaction,
                                                             bool forcePrintCustomer = false,
                                                             bool forcePrintMerchant = false, double subtotal = 0,
                                                             double tax = 0);
  static QCoro::Task<PrintReport> printCreditCardTransactionSummary(DateTime start, bool isBatch, QString staffName,
                                                                    DateTime end,
                                                                    QList<CcTransactionResponse> transactions);
  static QCoro::Task<PrintReport> printAttendance(ShiftResponse shiftResponse);
  static QCoro::Task<PrintReport> printPayout(Payout payout);
  static QCoro::Task<PrintReport> printSummary(PrintOrderSummaryReq request);
  static QCoro::Task<PrintReport> printCloseOut(Json closeOut);
  static QList<QImage> getCloseoutImage(const Closeout& closeout);

  // --- the queue ---------------------------------------------------------------
  // The print queue in use: the program's queue unless another is set (null restores it).
  static PrinterPool& pool();
  static void setPool(PrinterPool* pool);

  // The log text of a document: its JSON with the card data masked.
  static QString logText(const Json& document);
};
