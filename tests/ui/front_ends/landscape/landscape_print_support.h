#pragma once

#include <QString>

#include <memory>

#include "models/pos_terminal_setting.h"
#include "receipt_generator/printer_pool.h"
#include "services/store/printer/printer_service.h"

// The printer pool of a landscape test that prints: jobs go out at once and a printer that does
// not answer is given up after half a second. The print service prints through it until
// `endTestPrinterPool`, which comes after the window is gone.
inline std::unique_ptr<PrinterPool> startTestPrinterPool() {
  PrinterPoolOptions options;
  options.printDelayMs = [] { return 0; };
  options.connectTimeoutMs = 500;
  auto pool = std::make_unique<PrinterPool>(options);
  PrinterService::setPool(pool.get());
  return pool;
}

inline void endTestPrinterPool(std::unique_ptr<PrinterPool>& pool) {
  PrinterService::setPool(nullptr);
  pool.reset();
}

// A printer of the terminal's settings by its id and address.
inline PosTerminalLocalPrinterSettingOption testPrinterAt(const QString& id, const QString& ip) {
  PosTerminalLocalPrinterSettingOption option;
  option.id = id;
  option.ip = ip;
  return option;
}
