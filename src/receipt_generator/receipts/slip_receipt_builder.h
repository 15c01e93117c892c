#pragma once

#include "models/general/pos_terminal_setting.h"
#include "print_util/builder/receipt_builder.h"
#include "receipt_generator/receipts/receipt_frame.h"

#include <QString>

class PrinterPool;

// What the number slip prints of an order.
struct NumberSlip {
  QString orderNumber;  // as the order gives it (a grouped order: parent " - " sequence)
  QString orderType;    // "delivery", "pickup", "to go", "bar", "stay" or "sale"
  bool isTableOrder = false;
  QString serverName;
};

// The small ticket with the order number in large print, for to-go orders sent to
// the kitchen.
class SlipReceiptBuilder {
 public:
  static constexpr const char* documentWord = "Slip";

  // Network printer (`option.ip` an IP address), with the renderer flag.
  static QueuedPrint printNumberSlip(const PosTerminalLocalPrinterSettingOption& option, const NumberSlip& slip,
                                     bool escPosText, PrinterPool& pool);

  // System printer (`option.ip` "USB"): one image, queued under the printer's name.
  static QList<QueuedPrint> printNumberSlipUSB(const PosTerminalLocalPrinterSettingOption& option,
                                               const NumberSlip& slip, const PrinterNameLookup& printerName,
                                               PrinterPool& pool);

  // The content, written into any renderer.
  static void getNumberSlipImage(IReceiptBuilder& builder, const NumberSlip& slip);
};
