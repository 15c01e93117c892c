#pragma once

#include "models/pos_terminal_setting.h"
#include "print_util/builder/receipt_builder.h"
#include "receipt_generator/receipts/receipt_frame.h"

#include <QString>
#include <QStringList>

class PrinterPool;

// What the counter slip prints: the number the guest shows at the counter.
struct CounterSlip {
  QString orderNumber;
};

// The slip a self-order guest takes to the counter when the card was approved but the store
// server has not recorded the payment yet: the order number in large print and, for the staff,
// that the card was charged and must not be charged again. It uses no store layout.
class CounterSlipBuilder {
 public:
  static constexpr const char* documentWord = "Counter Slip";

  // The words for the staff, a line each (short enough for the narrowest receipt paper).
  static QStringList staffWords();

  // Network printer (`option.ip` an IP address), with the renderer flag. Logs
  // "[" + address + "] Counter Slip Print job created: " + id.
  static QueuedPrint printCounterSlip(const PosTerminalLocalPrinterSettingOption& option, const CounterSlip& slip,
                                      bool escPosText, PrinterPool& pool);
  // The slip as one picture for a printer the system prints to by name: the Base64 text of its PNG.
  static QString counterSlipPng(const CounterSlip& slip);

  // The content, written into any renderer.
  static void getCounterSlipImage(IReceiptBuilder& builder, const CounterSlip& slip);
};
