/*
 * Forwards the print queue's calls to a SystemPrinter and returns its result, logging lastError()
 * at debug level when a job fails.
 */
#include "print_util/system_printer/platform_printer_port.h"

#include "platform/system_printer.h"

#include <QDebug>
#include "utils/log_categories.h"

PlatformPrinterPort::PlatformPrinterPort(std::shared_ptr<SystemPrinter> printer) : _own(std::move(printer)) {}

SystemPrinter& PlatformPrinterPort::_printer() const { return _own ? *_own : SystemPrinter::instance(); }

QStringList PlatformPrinterPort::printerNames() { return _printer().printerNames(); }

bool PlatformPrinterPort::printPdf(const QString& printerName, const QByteArray& pdf) {
  // One reference serves both the job and lastError(), so the logged error comes from the printer
  // that did the work.
  SystemPrinter& printer = _printer();
  const bool ok = printer.printPdf(printerName, pdf);
  if (!ok) qCDebug(lcPrinting) << "PlatformPrinterPort: PDF for" << printerName << "failed:" << printer.lastError();
  return ok;
}

bool PlatformPrinterPort::sendRaw(const QString& printerName, const QByteArray& data) {
  SystemPrinter& printer = _printer();
  const bool ok = printer.sendRaw(printerName, data);
  if (!ok) qCDebug(lcPrinting) << "PlatformPrinterPort: raw bytes for" << printerName << "failed:" << printer.lastError();
  return ok;
}

PlatformPrinterPort& PlatformPrinterPort::instance() {
  // Default-constructed, so _own stays null and every call goes to SystemPrinter::instance().
  static PlatformPrinterPort port;
  return port;
}
