#pragma once

#include "models/pos_terminal_setting.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/receipt_frame.h"

#include <QList>
#include <QString>

// What a receipt entry did, for the print dispatch. `printed()` holds only when every
// job the entry meant to queue was taken by the queue.
struct ReceiptOutcome {
  enum class Status {
    queued,          // every copy was queued
    nothingToPrint,  // the store's rules asked for no copy
    noPrinter,       // the printer is not in the printer cache, or a system printer has no name
    noLayout,        // the printer has no layout of the document
    refused,         // the queue refused a job (an address that is not a printer's)
    notThisEntry,    // a system-printer entry called for a network printer
    missingStoreData,
  };

  Status status = Status::noPrinter;
  QString text;              // the entry's result text, as its callers log it
  QList<QueuedPrint> jobs;   // every job handed to the queue, in order

  bool printed() const { return status == Status::queued; }

  // The status from the jobs handed to the queue: refused when one was refused or none
  // was taken.
  static Status fromJobs(const QList<QueuedPrint>& jobs) {
    if (jobs.isEmpty()) return Status::refused;
    for (const QueuedPrint& job : jobs) {
      if (!job.queued()) return Status::refused;
    }
    return Status::queued;
  }
  static Status fromLayoutMiss(LayoutMiss miss) {
    return miss == LayoutMiss::noPrinter ? Status::noPrinter : Status::noLayout;
  }
};

// The sales-receipt layout of the printer a system-printer entry was called for. When there is
// none (a network printer's option, no layout) the lookup is not found and `outcome` says why.
inline LayoutLookup<SalesReceipt> usbSalesReceiptLayout(const PosTerminalLocalPrinterSettingOption& option,
                                                        ReceiptOutcome& outcome) {
  if (option.ip != PrinterPool::usbKey) {
    outcome.status = ReceiptOutcome::Status::notThisEntry;
    return {};
  }
  LayoutLookup<SalesReceipt> lookup = ReceiptFrame::salesReceiptFor(ReceiptFrame::cachedPrinter(option.id));
  if (!lookup.found()) outcome.status = ReceiptOutcome::fromLayoutMiss(lookup.miss);
  return lookup;
}

