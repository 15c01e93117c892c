#pragma once

#include "print_util/system_printer/system_printer_port.h"

#include <memory>

class SystemPrinter;

// The print queue's view of the platform's printers. Without a printer of its own it
// follows SystemPrinter::instance() at every call, so an installed replacement (a
// folder printer on a machine without printers) is picked up.
class PlatformPrinterPort : public SystemPrinterPort {
 public:
  PlatformPrinterPort() = default;
  explicit PlatformPrinterPort(std::shared_ptr<SystemPrinter> printer);

  QStringList printerNames() override;
  bool printPdf(const QString& printerName, const QByteArray& pdf) override;
  bool sendRaw(const QString& printerName, const QByteArray& data) override;

  // The program's port, over the platform's current printer.
  static PlatformPrinterPort& instance();

 private:
  SystemPrinter& _printer() const;
  std::shared_ptr<SystemPrinter> _own;
};
