#pragma once

#include "models/pos_terminal_setting.h"
#include "models/store/cc_transaction/cc_transaction_response.h"
#include "print_util/builder/receipt_builder.h"
#include "receipt_generator/receipts/receipt_frame.h"
#include "utils/date_time.h"

#include <QList>
#include <QString>

class PrinterPool;

// What the batch or credit summary prints: the transactions of the period, who asked,
// and whether it follows a batch close.
struct BatchReport {
  QList<CcTransactionResponse> transactions;
  QString byName;
  bool isBatch = false;  // true after a batch close: "Batch Summary"
  DateTime from;
  DateTime to;
};

// The summary of a set of card transactions, by card type and transaction by
// transaction. Uses no store layout; never beeps.
class BatchReceiptBuilder {
 public:
  static constexpr const char* documentWord = "Credit Card Batch";

  // Network printer. Logs "[(" + address + ")] Credit Card Batch Print job created: " + id.
  static QueuedPrint printBatch(const QString& address, const BatchReport& report, bool escPosText, PrinterPool& pool);
  // System printer (`option.ip` "USB"), under the cached printer's name (or `printerName`'s).
  static QList<QueuedPrint> printBatchUSB(const PosTerminalLocalPrinterSettingOption& option, const BatchReport& report,
                                          PrinterPool& pool, const PrinterNameLookup& printerName = {});

  static void getBatchImage(IReceiptBuilder& b, const BatchReport& report);
};
