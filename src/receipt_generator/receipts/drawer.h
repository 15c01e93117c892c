#pragma once

#include "models/pos_terminal_setting.h"
#include "receipt_generator/receipts/receipt_frame.h"

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class PrinterPool;

// Opens the cash drawer hung on a receipt printer.
class CashDrawer {
 public:
  using PrinterNameLookup = ::PrinterNameLookup;

  // The drawer kick of a system printer, sent through the queue as raw data.
  static QByteArray usbDrawerKick();

  // Opens the drawer of the configured printer (`printerId`, `address`): through the
  // queue for "USB", over a direct connection for an IP address. Gives "" for USB,
  // the connection's message for a network printer, or "No Printer IP".
  static QCoro::Task<QString> openDrawer(QString printerId, QString address, PrinterPool& pool,
                                         PrinterNameLookup printerName,
                                         std::chrono::milliseconds connectTimeout = std::chrono::seconds(5));

  // The same for a configured printer option ("id" and "ip"); the name of a system
  // printer comes from the printer cache unless a lookup is given.
  static QCoro::Task<QString> openDrawer(PosTerminalLocalPrinterSettingOption option, PrinterPool& pool,
                                         PrinterNameLookup printerName = {});
};
