#pragma once

#include "models/pos_terminal_setting.h"
#include "models/store/summary/print_order_summary_req.h"
#include "print_util/builder/receipt_builder.h"
#include "receipt_generator/receipts/receipt_frame.h"

#include <QList>
#include <QString>

class PrinterPool;

// The orders summary of the manager's summary page: its counts and totals and a table
// of the listed orders, grouped by server when the page filters by servers.
class SummaryReceiptBuilder {
 public:
  static constexpr const char* documentWord = "Summary";

  // Network printer. Logs "[" + address + "] Summary Print job created: " + id.
  static QueuedPrint printSummary(const QString& address, const PrintOrderSummaryReq& request, bool escPosText,
                                  PrinterPool& pool);
  // System printer (`option.ip` "USB"), under the cached printer's name (or `printerName`'s).
  static QList<QueuedPrint> printSummaryUSB(const PosTerminalLocalPrinterSettingOption& option,
                                            const PrintOrderSummaryReq& request, PrinterPool& pool,
                                            const PrinterNameLookup& printerName = {});

  static void getSummaryImage(IReceiptBuilder& b, const PrintOrderSummaryReq& request);
  // One table of rows; nothing for no rows.
  static void drawTable(IReceiptBuilder& b, const QList<summary_slip::OrderSummaryDetail>& rows);
};
