#pragma once

#include "models/printer/printer.h"
#include "print_util/buffer/receipt_buffer.h"
#include "print_util/builder/receipt_builder.h"
#include "receipt_generator/model/receipt_templates.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class PrinterPool;

// The store printer's name for a printer id, when the printer is known.
using PrinterNameLookup = std::function<std::optional<QString>(const QString& printerId)>;

// What a print entry did with one job: its id (empty when the queue refused it)
// and the line it logged.
struct QueuedPrint {
  QString jobId;
  QString logLine;
  bool queued() const { return !jobId.isEmpty(); }
};

// Why a printer has no layout for a document.
enum class LayoutMiss {
  none,
  noPrinter,         // the printer is not in the printer cache
  noVirtualReceipt,  // no binding, or it names no virtual receipt
  noTemplate,        // the virtual receipt names no layout of the document's kind
  notLocalPrinter,   // kitchen tickets: the printer is not printed to by the terminals
};

// A printer's layout of one document, or why it has none.
template <typename Layout>
struct LayoutLookup {
  std::shared_ptr<Printer> printer;  // null when not cached
  std::optional<VirtualReceipt> virtualReceipt;
  std::optional<Layout> layout;
  LayoutMiss miss = LayoutMiss::noPrinter;

  bool found() const { return layout.has_value(); }
  QString printerName() const { return printer ? printer->name.value_or(QString()) : QString(); }
};

// The documents laid out by a store layout, for their no-format outcome.
enum class TemplatedDocument { salesReceipt, cardOrderReceipt, creditTransaction, kitchenReceipt, packerReceipt, closeOut };
enum class PrintEntry { network, usb };

// What an entry does when its printer has no layout: the line it logged (empty when
// it logs nothing) and the text a network entry gives back.
struct NoFormat {
  QString logLine;
  QString result;
};

// The shape every receipt builder shares: choosing the renderer, queueing the built
// receipt, and the log line of each job.
namespace ReceiptFrame {

// The store printer of this id from the printer cache; null when it is not there.
std::shared_ptr<Printer> cachedPrinter(const QString& printerId);
// Printer names from the printer cache (none for a printer that is not cached).
PrinterNameLookup cachedPrinterNames();

// The first virtual receipt whose id is the printer's virtualReceiptID, then the first
// layout of the document's list whose id is the matching id of that virtual receipt.
LayoutLookup<SalesReceipt> salesReceiptFor(std::shared_ptr<Printer> printer,
                                           std::shared_ptr<const ReceiptTemplates> templates = ReceiptTemplates::current());
// Kitchen tickets are printed only on printers marked printToLocal.
LayoutLookup<KitchenReceipt> kitchenReceiptFor(std::shared_ptr<Printer> printer,
                                               std::shared_ptr<const ReceiptTemplates> templates = ReceiptTemplates::current());
LayoutLookup<PackerReceipt> packerReceiptFor(std::shared_ptr<Printer> printer,
                                             std::shared_ptr<const ReceiptTemplates> templates = ReceiptTemplates::current());
LayoutLookup<CloseOutReportSetting> closeOutReportFor(
    std::shared_ptr<Printer> printer, std::shared_ptr<const ReceiptTemplates> templates = ReceiptTemplates::current());

// Logs the no-format line of the document (for `miss`) and gives it with the entry's
// result. USB entries log only the packer ticket's line and give no text.
NoFormat reportNoFormat(TemplatedDocument document, LayoutMiss miss, const QString& printerName,
                        PrintEntry entry = PrintEntry::network);

// Bracket texts of the log lines: "name(address)" and "(name)".
QString printerTag(const QString& printerName, const QString& address);
QString usbTag(const QString& printerName);

// The renderer flag of this terminal: true (ESC/POS text) for posMode "pos" whose
// terminal setting has isBOPrinterFormat false, and for posMode "tablet_order" whose
// stored device setting has isBOPrinterFormat false; otherwise false (bitmap).
bool escPosTextForThisTerminal();

// EscReceiptBuilder for true, else ImageReceiptBuilder with its default part height.
std::unique_ptr<IReceiptBuilder> makeRenderer(bool escPosText);

// Queues a built receipt on a network printer and logs
// "[" + tag + "] " + word + " Print job created: " + id, or, when the address is not
// an IP address, "[" + tag + "] " + word + " Print job refused: ..." instead.
QueuedPrint queueNetworkJob(PrinterPool& pool, const QString& logTag, const QString& address,
                            const ReceiptBuffer& buffer, int beep, const QString& documentWord);

// Queues every part for the named system printer, looking the name up again for
// each part; a part whose printer is unknown or has no name is skipped silently.
// `logTag` makes the bracket text of the log line from the printer's name.
QList<QueuedPrint> queueUsbParts(PrinterPool& pool, const QList<QByteArray>& parts,
                                 const std::function<std::optional<QString>()>& printerName,
                                 const std::function<QString(const QString& name)>& logTag,
                                 const QString& documentWord);

}  // namespace ReceiptFrame
