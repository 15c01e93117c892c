#pragma once

#include "print_util/buffer/receipt_buffer.h"
#include "print_util/builder/receipt_builder.h"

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

// The shape every receipt builder shares: choosing the renderer, queueing the built
// receipt, and the log line of each job.
namespace ReceiptFrame {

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
