/*
 * Prints order receipts, card-order receipts, counter slips and card batch summaries on a path
 * chosen from the stored mode and device settings. printOrder is the main dispatcher: its branches
 * fill a PrintReport, and that report then decides whether the print is counted or the guest is
 * told. Failures of the device printer and the relay become report entries through _notPrinted
 * instead of leaving as exceptions, so this last step is still reached. Nothing is kept here
 * between calls: settings are read from LocalStorage each time, and the printer pool used is
 * PrinterService's.
 */
#include "services/print_service/print_service.h"

#include "local_storage/local_storage.h"
#include "models/menu/menu_item.h"
#include "platform/device_print_channel.h"
#include "print_util/canvas/print_utils.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/counter_slip_builder.h"
#include "receipt_generator/receipts/sales_receipt_builder.h"
#include "services/http/api_service/cc_transaction_api/cc_transaction_api.h"
#include "services/http/api_service/order_api/order_api.h"
#include "services/http/api_service/printer_api/printer_api.h"
#include "services/http/log/log_service.h"
#include "services/store/data/data_service.h"
#include "services/store/printer/print_checks.h"
#include "utils/alert_sink.h"
#include "utils/async/spawn.h"
#include "extensions/string_extension.h"
#include "platform/system_printer.h"

#include <QDebug>
#include <QImage>

#include <algorithm>
#include <exception>
#include "utils/log_categories.h"

namespace {

// Values of the stored mode, compared exactly. A mode that matches none of the four falls to the
// last branch of printOrder, the store-printer driver.
const QString kKiosk = QStringLiteral("kiosk");
const QString kTablet = QStringLiteral("tablet_order");
const QString kHandPos = QStringLiteral("handpos");
const QString kPos = QStringLiteral("pos");
const QString kLocalPrinter = QStringLiteral("localPrinter");
const QString kSunmiHandPos = QStringLiteral("sunmiHandPos");

// The hand-held drawings read the store data applied last.
CanvasContext _canvas() {
  CanvasContext context;
  context.data = DataService::storeData();
  return context;
}

// The built-in-printer and kiosk receipts take a single card transaction, so with several cards
// only the first is passed on; an empty list gives nullopt, a receipt without card details.
std::optional<CcTransactionResponse> _first(const QList<CcTransactionResponse>& transactions) {
  if (transactions.isEmpty()) return std::nullopt;
  return transactions.first();
}

// The built-in printer of a Sunmi counter device: its first sales printer reads "local".
bool _sunmiCounterPrinter(const QList<PosTerminalLocalPrinterSettingOption>& salesPrinters) {
  // Brand, model and first printer must all match. The emptiness test has to stand before first(),
  // which must not be called on an empty list.
  return LocalStorage::deviceBrand() == QStringLiteral("sunmi") &&
         LocalStorage::deviceModel() == QStringLiteral("p3_mix_std") && !salesPrinters.isEmpty() &&
         salesPrinters.first().ip.toLower().contains(QStringLiteral("local"));
}

// A receipt that did not come out, for the report: the printer it was meant for and why (for
// the log; the screens say it in their own words).
void _notPrinted(PrintReport& report, const QString& printerId, const QString& why) {
  // An entry here is what makes the caller skip the print count. An empty id is allowed and is
  // logged as "this terminal".
  report.failures.append(PrinterFailure{printerId, QString(), why});
  LogService::error(QStringLiteral("[PrintService] receipt not printed on ") +
                    (printerId.isEmpty() ? QStringLiteral("this terminal") : printerId) + QStringLiteral(": ") + why);
}

// The guest at a kiosk or a tablet is told that the receipt did not come out (no screen of
// theirs waits for it); the other front ends show the outcome on the screen that printed.
void _tellGuest(const QString& mode) {
  if (mode == kKiosk || mode == kTablet)
    AlertSink::failed(QStringLiteral("Your receipt did not print. Please ask our staff for it."));
}

// The built-in printer of a hand-held, waited for; a failure goes into the report.
QCoro::Task<> _printOnDevice(PrintReport& report, bool pax, QString image) {
  // A throw from the device printer ends here as a report entry, so printOrder goes on to its
  // closing step instead of being left halfway.
  try {
    if (pax) co_await Paxpay::print(image);
    else co_await Sunmi::print(image);
  } catch (const std::exception& e) {
    _notPrinted(report, QStringLiteral("local"), QString::fromUtf8(e.what()));
  }
}

QCoro::Task<> _sendPrintCount(QString orderId) {
  // A demo order lives on this terminal alone: there is no store server to count its prints.
  if (LocalStorage::isDemoMode()) co_return;
  // An exception must not leave this function: it would make a receipt that is already on paper
  // look like a failed print to the caller.
  try {
    co_await OrderApi().incrementPrintCount(orderId);
  } catch (const std::exception& e) {
    // The receipt is out; only the count did not reach the store server.
    LogService::error(QStringLiteral("[PrintService] print count of order ") + orderId + QStringLiteral(": ") +
                      QString::fromUtf8(e.what()));
  }
}

}  // namespace

Order PrintService::localTimeCopy(const Order& order) {
  // Works on a copy so that the caller's order keeps its times as they were; a missing time stays
  // missing. The driver, system-printer and kiosk paths convert just before handing the order
  // over, while the built-in-printer drawing and the relay get the order as it was passed in.
  Order copy = order;
  if (copy.created) copy.created = copy.created->toLocal();
  if (copy.timeDue) copy.timeDue = copy.timeDue->toLocal();
  return copy;
}

QList<CcTransactionResponse> PrintService::joinedTransactions(const QList<BatchSummaryDetail>& details) {
  QList<CcTransactionResponse> all;
  for (const BatchSummaryDetail& detail : details) all.append(detail.transactions);
  // Times 30, none, 10 come out as none, 10, 30. Two entries without a time compare as equal (the
  // first test answers false both ways), which keeps the ordering valid for the sort, and the
  // stable sort leaves them in row order.
  std::stable_sort(all.begin(), all.end(), [](const CcTransactionResponse& a, const CcTransactionResponse& b) {
    if (!b.transactionTime) return false;
    if (!a.transactionTime) return true;
    return a.transactionTime->epochMicros() < b.transactionTime->epochMicros();
  });
  return all;
}

QCoro::Task<PrintReport> PrintService::printOrder(Order order, bool cashDrawer,
                                                  std::optional<QList<CcTransactionResponse>> creditCardTransactions) {
  PrintReport report;
  // No list and an empty list mean the same from here on: a receipt without card transactions.
  const QList<CcTransactionResponse> transactions =
      creditCardTransactions.value_or(QList<CcTransactionResponse>());
  const std::optional<CcTransactionResponse> first = _first(transactions);
  const QString mode = LocalStorage::posMode();

  if (mode == kKiosk) {
    report = co_await _kioskPrint(order, transactions);
  } else if (mode == kTablet) {
    // Waited for: the receipt is counted only once it was handed to its printer.
    if (PrinterService::getSalesPrinters().isEmpty()) _notPrinted(report, QString(), QStringLiteral("no receipt printer is set"));
    else report = co_await _printToServer(order, cashDrawer, transactions);
  } else if (mode == kHandPos) {
    // A hand-held set to its local printer draws the receipt itself and picks the device printer
    // by brand; with any other printer type the store server's relay does the printing.
    if (LocalStorage::printerType() == kLocalPrinter) {
      const QString brand = LocalStorage::deviceBrand();
      if (brand == QStringLiteral("pax")) {
        const CanvasContext canvas = _canvas();
        const QString image = co_await PrintUtils::generateSunmiReceipt(order, first, canvas);
        co_await _printOnDevice(report, true, image);
        if (!report.ok()) {
          // The sink is null when no front end has installed one; the failure then stays in the
          // report alone.
          if (AlertSink* sink = AlertSink::installed()) sink->showToast(report.failures.first().message);
        }
      } else if (brand == QStringLiteral("sunmi")) {
        // Written only when the stored size differs. A write that fails is logged and does not
        // stop the receipt.
        if (LocalStorage::receiptPaperSize() != kSunmiHandPos && !LocalStorage::setReceiptPaperSize(kSunmiHandPos))
          LocalStorage::logNotStored(LocalStorage::Keys::receiptPaperSize);
        const CanvasContext canvas = _canvas();
        const QString image = co_await PrintUtils::generateSunmiReceipt(order, first, canvas);
        co_await _printOnDevice(report, false, image);
      } else {
        _notPrinted(report, QStringLiteral("local"), QStringLiteral("this hand-held has no printer of its own"));
      }
    } else {
      // The store server's relay prints it on the store printer and answers once it was taken.
      const QString printerId = LocalStorage::printerId();
      // This optional is set even when there are no cards, so the relay call receives an empty
      // list, not an absent one.
      const std::optional<QList<CcTransactionResponse>> relayed = transactions;
      try {
        // The relay can fail in two ways, by answering false or by throwing, and both end as one
        // entry for this printer.
        if (!co_await PrinterApi().orderCC(printerId, order, cashDrawer, relayed))
          _notPrinted(report, printerId, QStringLiteral("the store server's print relay did not print it"));
      } catch (const std::exception& e) {
        _notPrinted(report, printerId, QString::fromUtf8(e.what()));
      }
    }
  } else if (mode == kPos) {
    const QList<PosTerminalLocalPrinterSettingOption> sales = PrinterService::storedSalesPrinters();
    if (_sunmiCounterPrinter(sales)) {
      const CanvasContext canvas = _canvas();
      const QString image = co_await PrintUtils::generateSunmiReceipt(order, first, canvas);
      co_await _printOnDevice(report, false, image);
    } else {
      for (const PosTerminalLocalPrinterSettingOption& option : sales) {
        // Only the USB entries that carry a printer id are drawn in this loop. An id that
        // LocalStorage does not know is passed over, and the loop moves on to the next printer.
        if (option.ip != PrinterPool::usbKey || option.id.isEmpty()) continue;
        const std::shared_ptr<Printer> printer = LocalStorage::getPrinter(option.id);
        if (!printer) continue;
        if (transactions.isEmpty()) {
          co_await _printImageFromServer(order, std::nullopt, printer);
        } else {
          // One picture for each card transaction: an order paid with two cards gives two on each
          // USB printer, while an order without cards gives one.
          for (const CcTransactionResponse& transaction : transactions) {
            const std::optional<CcTransactionResponse> card = transaction;
            co_await _printImageFromServer(order, card, printer);
          }
        }
      }
      // Runs after the USB loop whether or not it printed anything. The report, and with it the
      // print count, comes from this call.
      report = co_await _printToServer(order, cashDrawer, transactions);
    }
  } else {
    report = co_await _printToServer(order, cashDrawer, transactions);
  }

  // Counted once it was made; a receipt that did not come out is not a print.
  if (report.ok()) co_await _sendPrintCount(order.id);
  else _tellGuest(mode);
  co_return report;
}

QCoro::Task<PrintReport> PrintService::printOrderAndWait(Order order) {
  // Goes straight to the store-printer driver whatever the mode, with the drawer shut and no card
  // transactions. The mode is read only to decide whether a guest must be told of a failure.
  const PrintReport report = co_await _printToServer(order, false, {});
  if (report.ok()) co_await _sendPrintCount(order.id);
  else _tellGuest(LocalStorage::posMode());
  co_return report;
}

QCoro::Task<PrintReport> PrintService::_printToServer(Order order, bool cashDrawer,
                                                      QList<CcTransactionResponse> transactions) {
  // Wrapped because the driver takes an optional list; it is set here even when the list is empty.
  const std::optional<QList<CcTransactionResponse>> cards = transactions;
  const PrintReport report = co_await PrinterService::printOrder(localTimeCopy(order), cashDrawer, cards);
  co_return report;
}

QCoro::Task<> PrintService::_printImageFromServer(Order order, std::optional<CcTransactionResponse> creditCardTransaction,
                                                  std::shared_ptr<Printer> printer) {
  // Draws the receipt for this one printer, with at most one card transaction. When no picture
  // results, nothing is sent.
  const std::optional<QString> image =
      SalesReceiptBuilder::getSalesReceiptImageForWinKiosk(localTimeCopy(order), creditCardTransaction, printer);
  if (!image) co_return;
  const std::optional<QString> name = printer ? printer->name : std::nullopt;
  _printToPrinter(*image, name);
}

QCoro::Task<PrintReport> PrintService::_kioskPrint(Order order, QList<CcTransactionResponse> transactions) {
  LogService::info(QStringLiteral("kiosk printImageFromServer order: ") + order.id);
  PrintReport report;
  const std::optional<CcTransactionResponse> first = _first(transactions);
  // The store printer chosen in the kiosk's settings: on the system printer of its name when
  // this machine has one, else at the printer's own network address.
  const QString printerId = LocalStorage::printerId();
  // The lookup is made only with an id, so printer may be null from here on; the name then falls
  // back to the stored printer name.
  const std::shared_ptr<Printer> printer = printerId.isEmpty() ? nullptr : LocalStorage::getPrinter(printerId);
  const QString name = printer && printer->name ? *printer->name : LocalStorage::printerName();
  // The name must equal that of an installed system printer. Once this branch is taken its outcome
  // is final: a page that was refused is reported, and the network address is not tried as well,
  // so one call cannot print on both.
  if (!name.isEmpty() && SystemPrinter::instance().printerNames().contains(name)) {
    const std::optional<QString> image =
        SalesReceiptBuilder::getSalesReceiptImageForWinKiosk(localTimeCopy(order), first, printer);
    if (!image) {
      _notPrinted(report, printerId, QStringLiteral("the receipt could not be drawn"));
    } else if (!co_await _printOnSystemPrinter(*image, name)) {
      _notPrinted(report, printerId, QStringLiteral("the system printer ") + name + QStringLiteral(" did not take it"));
    }
    co_return report;
  }
  const std::optional<PosTerminalLocalPrinterSettingOption> option = co_await _networkPrinter(printerId);
  if (!option) {
    _notPrinted(report, printerId, QStringLiteral("no system printer named ") + name + QStringLiteral(" and no address"));
    co_return report;
  }
  // The driver's report for this one printer is merged into the kiosk's own, so its failures reach
  // printOrder's check.
  const PrintReport one = co_await PrinterService::_printSalesReceipt(*option, localTimeCopy(order), first, true);
  report.add(one);
  co_return report;
}

QCoro::Task<PrintReport> PrintService::printCounterSlip(QString orderNumber) {
  PrintReport report;
  const CounterSlip slip{.orderNumber = orderNumber};
  const QString printerId = LocalStorage::printerId();
  // Chooses the printer as _kioskPrint does, so the slip comes out where the guest's receipt
  // would; a change to one choice belongs in the other too. The slip is not added to an order's
  // print count.
  const std::shared_ptr<Printer> printer = printerId.isEmpty() ? nullptr : LocalStorage::getPrinter(printerId);
  const QString name = printer && printer->name ? *printer->name : LocalStorage::printerName();
  if (!name.isEmpty() && SystemPrinter::instance().printerNames().contains(name)) {
    const QString picture = CounterSlipBuilder::counterSlipPng(slip);
    if (!co_await _printOnSystemPrinter(picture, name))
      _notPrinted(report, printerId, QStringLiteral("the system printer ") + name + QStringLiteral(" did not take the counter slip"));
    co_return report;
  }
  const std::optional<PosTerminalLocalPrinterSettingOption> option = co_await _networkPrinter(printerId);
  if (!option) {
    _notPrinted(report, printerId, QStringLiteral("no system printer named ") + name + QStringLiteral(" and no address"));
    co_return report;
  }
  // The slip goes through the driver's own pool, and the queued job is then passed with the report
  // to print_checks, the only step on this path that can enter a failure for it.
  const QueuedPrint job = CounterSlipBuilder::printCounterSlip(*option, slip, true, PrinterService::pool());
  print_checks::checkJobs(report, *option, {job}, CounterSlipBuilder::documentWord);
  co_return report;
}

QCoro::Task<std::optional<PosTerminalLocalPrinterSettingOption>> PrintService::_networkPrinter(QString printerId) {
  if (printerId.isEmpty()) co_return std::nullopt;
  // The terminal's own printer lists first, then the store's mapping of its printers.
  for (const PosTerminalLocalPrinterSettingOption& option : PrinterService::storedSalesPrinters())
    if (option.id == printerId && StringExtension::isIpAddress(option.ip)) co_return option;
  try {
    // Asked only when the terminal's own lists give no address, so a printer listed there is found
    // without the store server.
    const QList<PrinterMapper> mapping = co_await PrinterApi().getPrintersMapping();
    for (const PrinterMapper& entry : mapping) {
      // Both the id and a usable IP address are needed. An entry for the right printer without
      // such an address is skipped, and the search goes on to later entries.
      if (entry.printerId != printerId || !StringExtension::isIpAddress(entry.printerIp)) continue;
      PosTerminalLocalPrinterSettingOption option;
      option.id = entry.printerId;
      option.ip = entry.printerIp;
      co_return option;
    }
  } catch (const std::exception& e) {
    LogService::error(QStringLiteral("[PrintService] the store's printer mapping was not read: ") +
                      QString::fromUtf8(e.what()));
  }
  // Reached when no entry fits and also when the mapping could not be read: both callers then
  // report that there is no address, and no exception reaches them from the mapping request.
  co_return std::nullopt;
}

QCoro::Task<PrintReport> PrintService::printCardOrder(CardOrder cardOrder, bool cashDrawer, bool includeCCTransactions,
                                                      bool printBalance) {
  QList<CcTransactionResponse> transactions;
  // Fetched before printing starts, so an exception from this request goes to the caller with
  // nothing printed. Without the flag the driver gets an empty list.
  if (includeCCTransactions) transactions = co_await CcTransactionApi().getCurrentCardOrderCreditCardTransactions();
  const PrintReport report = co_await PrinterService::printCardOrder(cashDrawer, transactions, cardOrder, printBalance);
  co_return report;
}

void PrintService::printCreditCardTransactionSummary(const QList<BatchSummaryDetail>& details, const DateTime& start,
                                                     bool isBatch, const QString& staffName, const DateTime& end) {
  if (details.isEmpty()) return;
  // The rows are joined into one list so that a single summary covers them all. Rows that hold no
  // transactions still lead to a summary; only an empty list of rows stops it.
  const QList<CcTransactionResponse> transactions = joinedTransactions(details);
  const QString mode = LocalStorage::posMode();
  if (mode == kKiosk || mode == kHandPos) return;
  // Started and not awaited, so its report does not come back to the caller.
  spawn(PrinterService::printCreditCardTransactionSummary(start, isBatch, staffName, end, transactions), nullptr);
}
