#pragma once

#include "models/order/order.h"
#include "models/pos_terminal_setting.h"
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

  static NumberSlip fromOrder(const Order& order);
};

// The small ticket with the order number in large print, for to-go orders sent to
// the kitchen. It uses no store layout and no printer languages.
class SlipReceiptBuilder {
 public:
  static constexpr const char* documentWord = "Slip";

  // Network printer (`option.ip` an IP address), with the renderer flag. Logs
  // "[" + address + "] Slip Print job created: " + id.
  static QueuedPrint printNumberSlip(const PosTerminalLocalPrinterSettingOption& option, const Order& order,
                                     bool escPosText, PrinterPool& pool);
  static QueuedPrint printNumberSlip(const PosTerminalLocalPrinterSettingOption& option, const NumberSlip& slip,
                                     bool escPosText, PrinterPool& pool);

  // System printer (`option.ip` "USB"): one image, queued under the name of the
  // option's printer in the printer cache, or of `printerName` when given. Logs
  // "[(" + name + ")] Slip Print job created: " + id per part.
  static QList<QueuedPrint> printNumberSlipUSB(const PosTerminalLocalPrinterSettingOption& option, const Order& order,
                                               PrinterPool& pool);
  static QList<QueuedPrint> printNumberSlipUSB(const PosTerminalLocalPrinterSettingOption& option,
                                               const NumberSlip& slip, PrinterPool& pool,
                                               const PrinterNameLookup& printerName = {});

  // The content, written into any renderer.
  static void getNumberSlipImage(IReceiptBuilder& builder, const NumberSlip& slip);
};
