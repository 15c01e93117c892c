/*
 * Opens a cash drawer along one of two routes picked by the address: the print queue for the USB
 * key, a short direct connection for an IP address. Any other address is logged and answered with
 * a message. The overload that takes a printer option fills in the name lookup and delegates.
 */
#include "receipt_generator/receipts/drawer.h"

#include "print_util/network_printer/network_printer.h"
#include "extensions/string_extension.h"
#include "print_util/print_log.h"
#include "receipt_generator/printer_pool.h"

// The explicit length is needed because the third byte is zero; without it the array would end
// after two bytes.
QByteArray CashDrawer::usbDrawerKick() { return QByteArray("\x1B\x70\x00\x30\x30", 5); }

// Text arguments are taken by value, so they survive a suspension of the coroutine. The pool is a
// reference and must outlive the task.
QCoro::Task<QString> CashDrawer::openDrawer(QString printerId, QString address, PrinterPool& pool,
                                            PrinterNameLookup printerName,
                                            std::chrono::milliseconds connectTimeout) {
  if (address == PrinterPool::usbKey) {
    const QString name = printerName ? printerName(printerId).value_or(QString()) : QString();
    const QString jobId = pool.addUSBPrintJob(name, usbDrawerKick());
    const QString prefix = QLatin1Char('[') + name + QLatin1Char('(') + address + QLatin1String(")] ");
    // An empty id means that the queue refused the job. The log alone tells, since both cases
    // return an empty string.
    if (jobId.isEmpty()) {
      PrintLog::info(prefix + QLatin1String("Open Drawer refused: the printer has no name"));
    } else {
      PrintLog::info(prefix + QLatin1String("Open Drawer: ") + jobId);
    }
    co_return QString();
  }
  const QString prefix = QLatin1String("[CashDrawer - ") + address + QLatin1String("] ");
  if (StringExtension::isIpAddress(address)) {
    NetworkPrinter printer(CapabilityProfile::load());
    const PosPrintResult result = co_await printer.connect(address, connectTimeout);
    if (result == PosPrintResult::success()) {
      printer.drawer();
      printer.disconnect();
    }
    PrintLog::info(prefix + result.msg());
    co_return result.msg();
  }
  PrintLog::info(prefix + QLatin1String("No Printer IP"));
  co_return QStringLiteral("No Printer IP");
}

QCoro::Task<QString> CashDrawer::openDrawer(PosTerminalLocalPrinterSettingOption option, PrinterPool& pool,
                                            PrinterNameLookup printerName) {
  // The other overload turns a missing lookup into an empty printer name, so the cache is filled
  // in first.
  if (!printerName) printerName = ReceiptFrame::cachedPrinterNames();
  co_return co_await openDrawer(option.id, option.ip, pool, std::move(printerName));
}
