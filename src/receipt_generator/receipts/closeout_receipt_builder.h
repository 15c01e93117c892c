#pragma once

#include "models/pos_terminal_setting.h"
#include "models/printer/printer.h"
#include "models/receipt/close_out_report_setting.h"
#include "models/report/closeout.h"
#include "print_util/builder/receipt_builder.h"
#include "receipt_generator/model/receipt_templates.h"
#include "receipt_generator/receipts/receipt_frame.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class PrinterPool;

// What the network entry of the close-out report did: the job it queued, or the
// "No Report Printer" text when the printer has no close-out layout.
struct CloseoutPrint {
  QString message;  // empty when the report was queued or refused by the queue
  QueuedPrint job;
  bool queued() const { return job.queued(); }
};

// The end-of-day report (or one staff member's shift report), laid out by the store's
// close-out layout. Keeps no state: every call makes and drops its own renderer.
class CloseoutReceiptBuilder {
 public:
  static constexpr const char* documentWord = "Close Out";

  // The on-screen preview: the report as PNG parts, laid out by the store's first
  // close-out layout; no parts when the store has none.
  static QList<QByteArray> getCloseoutImage(const Closeout& report,
                                            std::shared_ptr<const ReceiptTemplates> templates = {});

  // Network printer at `address` with the layout bound to `printer`; never beeps. Logs
  // "[" + name + "(" + address + ")] Close Out Print job created: " + id.
  static CloseoutPrint printCloseout(const QString& address, std::shared_ptr<Printer> printer, const Closeout& report,
                                     bool escPosText, PrinterPool& pool,
                                     std::shared_ptr<const ReceiptTemplates> templates = {});

  // System printer (`option.ip` "USB"): the cached printer of `option.id`, one image part
  // per job. Anything missing ends the call silently.
  static QList<QueuedPrint> printCloseoutUSB(const PosTerminalLocalPrinterSettingOption& option,
                                             const Closeout& report, PrinterPool& pool,
                                             std::shared_ptr<const ReceiptTemplates> templates = {});

  // The whole report, on any renderer.
  static void getCloseoutReport(IReceiptBuilder& b, const CloseOutReportSetting& layout, const Closeout& report);

  // The sections, in the order the report writes them.
  static void getHeader(IReceiptBuilder& b, const CloseOutReportSetting& layout, const Closeout& report);
  static void getSummary(IReceiptBuilder& b, const CloseOutReportSetting& layout, const Closeout& report);
  static void getPayment(IReceiptBuilder& b, const CloseOutReportSetting& layout, const Closeout& report);
  static void getPrepaid(IReceiptBuilder& b, const CloseOutReportSetting& layout, const Closeout& report);
  static void getFoodSales(IReceiptBuilder& b, const CloseOutReportSetting& layout, const Closeout& report);
  static void getOrderSummary(IReceiptBuilder& b, const CloseOutReportSetting& layout, const Closeout& report);
  static void getOtherSummary(IReceiptBuilder& b, const CloseOutReportSetting& layout, const Closeout& report);
  static void getSignOff(IReceiptBuilder& b, const CloseOutReportSetting& layout);
};
