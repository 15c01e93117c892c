#pragma once

#include <QList>
#include <QString>

#include <memory>

#include "models/pos_terminal_setting.h"

struct Data;

// Demo mode: the packaged demo store read and applied like a fetched payload, so the
// terminal runs without a store server.
class DemoStoreLoader {
 public:
  // The demo file: the payload under "data" and, under "printerAddresses", the address of each
  // store printer in the shape of the terminal's printer options (loopback addresses, where
  // local fake printers can listen).
  struct File {
    std::shared_ptr<Data> data;
    QList<PosTerminalLocalPrinterSettingOption> printerAddresses;
  };

  // True when POS_DEMO_MODE is "1".
  static bool isDemoMode();

  // Reads the demo asset (or `path`); throws with the reason when the file is missing or does
  // not read. A file without "printerAddresses" has none.
  static File readFile(const QString& path = QString());
  // The payload under "data" of readFile.
  static std::shared_ptr<Data> read(const QString& path = QString());

  // Reads the demo payload and applies it through the data service's apply, as a fetched
  // payload is: the payload in use, the caches, the printers, the receipt layouts, and the
  // demo branch stored as "branch", "branchId" and "companyId"; a terminal without printers of
  // its own takes the demo store's (adoptPrinters). Throws as read does, or when the payload
  // does not apply; either way nothing changes.
  static std::shared_ptr<const Data> load(const QString& path = QString());

  // The terminal's printer lists as the demo store's printers make them: each store printer
  // with an address goes to the lists its receipt layout names (a sales layout: sales and
  // report printers; a kitchen layout: runner printers; a packer layout: packer printers).
  static PosTerminalLocalPrinterSetting printerSetting(const Data& data,
                                                       const QList<PosTerminalLocalPrinterSettingOption>& addresses);
  // Gives a terminal that has no printer address of its own (a new terminal) the demo store's
  // printers, so that its tickets and receipts reach them; a terminal with printers set keeps
  // them. True when the printers were stored.
  static bool adoptPrinters(const Data& data, const QList<PosTerminalLocalPrinterSettingOption>& addresses);
};
