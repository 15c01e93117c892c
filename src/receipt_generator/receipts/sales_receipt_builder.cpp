/*
 * Produces the guest's sales receipt, either as a job queued on a network printer or as one PNG
 * for a printer the system drives by name. Both routes look up the printer's sales layout first
 * and then share the same content writer, which runs header, order lines, totals and tail against
 * whichever renderer it was given. Without a layout, neither route renders anything.
 */
#include "receipt_generator/receipts/sales_receipt_builder.h"

#include "print_util/builder/image_receipt_builder.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/kitchen_ticket_text.h"
#include "receipt_generator/receipts/sales_receipt_parts.h"


void SalesReceiptBuilder::getSalesReceiptImage(IReceiptBuilder& builder, const Printer& printer,
                                               const SalesReceipt& layout, const Order& order,
                                               const std::optional<CcTransactionResponse>& ccTransaction,
                                               bool isCustomerCC, const ReceiptStoreData& store) {
  const KitchenTicketText::NameScope names;  // the receipt names the same few modifiers on many lines
  const SalesReceiptParts::Context c{builder, printer, layout, order, ccTransaction, isCustomerCC, store};
  SalesReceiptParts::writeHeader(c);
  // The order lines must be written before the totals, both for their place on the paper and
  // because the count they return is an input of the totals.
  const int items = SalesReceiptParts::writeOrderLines(c);
  SalesReceiptParts::writeTotals(c, items);
  SalesReceiptParts::writeTail(c);
}

ReceiptOutcome SalesReceiptBuilder::printSalesReceipt(const PosTerminalLocalPrinterSettingOption& option,
                                                      const Order& order,
                                                      const std::optional<CcTransactionResponse>& ccTransaction,
                                                      bool isCustomerCC, bool escPosText, PrinterPool& pool,
                                                      const ReceiptStoreData& store) {
  ReceiptOutcome outcome;
  const LayoutLookup<SalesReceipt> lookup = ReceiptFrame::salesReceiptFor(ReceiptFrame::cachedPrinter(option.id));
  if (!lookup.found()) {
    // The lookup can miss because the printer is not cached, so its pointer may be null here;
    // printerName() copes with that, and the pointer is dereferenced only after this branch.
    outcome.status = ReceiptOutcome::fromLayoutMiss(lookup.miss);
    outcome.text = ReceiptFrame::reportNoFormat(TemplatedDocument::salesReceipt, lookup.miss, lookup.printerName()).result;
    return outcome;
  }
  const std::unique_ptr<IReceiptBuilder> builder = ReceiptFrame::makeRenderer(escPosText);
  getSalesReceiptImage(*builder, *lookup.printer, *lookup.layout, order, ccTransaction, isCustomerCC, store);
  const QueuedPrint job =
      ReceiptFrame::queueNetworkJob(pool, ReceiptFrame::printerTag(lookup.printerName(), option.ip), option.ip,
                                    builder->build(), int(option.beep), QLatin1String(documentWord));
  outcome.jobs = {job};
  outcome.status = ReceiptOutcome::fromJobs(outcome.jobs);
  // The text stays empty on success, so callers see the job's log line only when the queue refused
  // it.
  if (!outcome.printed()) outcome.text = job.logLine;
  return outcome;
}

std::optional<QString> SalesReceiptBuilder::getSalesReceiptImageForWinKiosk(
    const Order& order, const std::optional<CcTransactionResponse>& ccTransaction, std::shared_ptr<Printer> printer,
    const ReceiptStoreData& store) {
  if (!printer) {
    // Null entries are skipped and an unset selfOrderPrinter counts as false. The first match in
    // list order wins.
    for (const std::shared_ptr<Printer>& candidate : store.printers) {
      if (candidate && candidate->selfOrderPrinter.value_or(false)) {
        printer = candidate;
        break;
      }
    }
  }
  if (!printer) return std::nullopt;
  const LayoutLookup<SalesReceipt> lookup = ReceiptFrame::salesReceiptFor(printer);
  if (!lookup.found()) return std::nullopt;

  // Unbounded height keeps the receipt in a single image instead of cutting it into parts.
  ImageReceiptBuilder builder(ImageReceiptBuilder::unboundedHeight);
  getSalesReceiptImage(builder, *printer, *lookup.layout, order, ccTransaction, false, store);
  return builder.receiptPartsAsBase64Png();
}

QList<bool> SalesReceiptBuilder::cardCopies(const PrinterSetting& setting) {
  QList<bool> copies;
  // 0 prints both copies, customer first (true, false); 1 gives only the customer copy and 2 only
  // the merchant copy. Any other value gives an empty list, meaning no copy.
  if (setting.ccReceiptPrintAction == 0 || setting.ccReceiptPrintAction == 1) copies.append(true);
  if (setting.ccReceiptPrintAction == 0 || setting.ccReceiptPrintAction == 2) copies.append(false);
  return copies;
}
