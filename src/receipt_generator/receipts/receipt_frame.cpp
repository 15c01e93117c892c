/*
 * Holds the steps that receipt builders share around their own layout work. A printer is first
 * resolved to its layout, and a failed lookup keeps the reason, which reportNoFormat turns into a
 * result and a log line. makeRenderer then supplies a text or image builder, and the queue
 * functions hand the finished bytes to the PrinterPool and log each job. Printers, terminal
 * settings and the mode come from LocalStorage; the templates come from the caller or from the
 * current set.
 */
#include "receipt_generator/receipts/receipt_frame.h"

#include "local_storage/local_storage.h"
#include "models/printer/printer_binding.h"
#include "print_util/builder/esc_receipt_builder.h"
#include "print_util/builder/image_receipt_builder.h"
#include "print_util/print_log.h"
#include "receipt_generator/printer_pool.h"

namespace {

// The binding's two steps (PrinterBinding), with the step that found nothing.
template <typename Layout, typename Find>
LayoutLookup<Layout> findLayout(std::shared_ptr<Printer> printer, const ReceiptTemplates& templates, Find find) {
  // The lookup is filled step by step, so after a miss it still carries what was found, such as
  // the printer whose name the message needs.
  LayoutLookup<Layout> lookup;
  lookup.printer = std::move(printer);
  if (!lookup.printer) {
    lookup.miss = LayoutMiss::noPrinter;
    return lookup;
  }
  lookup.virtualReceipt = PrinterBinding::virtualReceiptOf(*lookup.printer, templates.virtualReceipts);
  if (!lookup.virtualReceipt) {
    lookup.miss = LayoutMiss::noVirtualReceipt;
    return lookup;
  }
  // The finder runs only once printer and virtual receipt are both known, so it can take the
  // printer by reference.
  lookup.layout = find(*lookup.printer);
  lookup.miss = lookup.layout ? LayoutMiss::none : LayoutMiss::noTemplate;
  return lookup;
}

// A null set means the caller has no preference and gets the current one.
std::shared_ptr<const ReceiptTemplates> orCurrent(std::shared_ptr<const ReceiptTemplates> templates) {
  return templates ? std::move(templates) : ReceiptTemplates::current();
}

}  // namespace

namespace ReceiptFrame {

std::shared_ptr<Printer> cachedPrinter(const QString& printerId) { return LocalStorage::getPrinter(printerId); }

// An unknown printer gives nullopt and a nameless one an empty string; queueUsbParts skips the
// part in both cases. The cache is read at each call, not when the lookup is created.
PrinterNameLookup cachedPrinterNames() {
  return [](const QString& printerId) -> std::optional<QString> {
    const std::shared_ptr<Printer> printer = cachedPrinter(printerId);
    if (!printer) return std::nullopt;
    return printer->name.value_or(QString());
  };
}

LayoutLookup<SalesReceipt> salesReceiptFor(std::shared_ptr<Printer> printer,
                                           std::shared_ptr<const ReceiptTemplates> templates) {
  // The local shared pointer keeps one template set alive for the whole lookup, so both steps read
  // the same set. The finder's reference to it is valid because findLayout runs it before
  // returning.
  templates = orCurrent(std::move(templates));
  return findLayout<SalesReceipt>(std::move(printer), *templates, [&](const Printer& p) {
    return PrinterBinding::salesReceiptOf(p, templates->virtualReceipts, templates->salesReceipt);
  });
}

LayoutLookup<KitchenReceipt> kitchenReceiptFor(std::shared_ptr<Printer> printer,
                                               std::shared_ptr<const ReceiptTemplates> templates) {
  // A printer not set to print locally is turned away before any template is read. A null printer
  // passes this test on purpose, so that findLayout reports it as noPrinter.
  if (printer && !printer->printToLocal) {
    LayoutLookup<KitchenReceipt> lookup;
    lookup.printer = std::move(printer);
    lookup.miss = LayoutMiss::notLocalPrinter;
    return lookup;
  }
  templates = orCurrent(std::move(templates));
  return findLayout<KitchenReceipt>(std::move(printer), *templates, [&](const Printer& p) {
    return PrinterBinding::kitchenReceiptOf(p, templates->virtualReceipts, templates->kitchenReceipt);
  });
}

LayoutLookup<PackerReceipt> packerReceiptFor(std::shared_ptr<Printer> printer,
                                             std::shared_ptr<const ReceiptTemplates> templates) {
  templates = orCurrent(std::move(templates));
  return findLayout<PackerReceipt>(std::move(printer), *templates, [&](const Printer& p) {
    return PrinterBinding::packerReceiptOf(p, templates->virtualReceipts, templates->packerReceipt);
  });
}

LayoutLookup<CloseOutReportSetting> closeOutReportFor(std::shared_ptr<Printer> printer,
                                                      std::shared_ptr<const ReceiptTemplates> templates) {
  templates = orCurrent(std::move(templates));
  return findLayout<CloseOutReportSetting>(std::move(printer), *templates, [&](const Printer& p) {
    return PrinterBinding::closeOutReportOf(p, templates->virtualReceipts, templates->closeOutReportSetting);
  });
}

// Chooses the wording for a failed lookup, adjusts it to the entry point, and logs what remains.
// The miss reason changes the text for kitchen receipts only.
NoFormat reportNoFormat(TemplatedDocument document, LayoutMiss miss, const QString& printerName, PrintEntry entry) {
  auto bracket = [&](const char* tag) { return QLatin1Char('[') + QLatin1String(tag) + QLatin1String(" - ") + printerName + QLatin1String("] "); };
  NoFormat outcome;
  switch (document) {
    case TemplatedDocument::salesReceipt:
      outcome.result = QStringLiteral("No Sales Printer Format");
      outcome.logLine = bracket("SalesReceipt") + outcome.result;
      break;
    case TemplatedDocument::cardOrderReceipt:
      // Both texts stay empty, so the log call below is skipped as well.
      break;  // nothing printed, nothing said
    case TemplatedDocument::creditTransaction:
      outcome.logLine = bracket("CreditReceipt") + QLatin1String("No Sales Printer");
      outcome.result = outcome.logLine;
      break;
    case TemplatedDocument::kitchenReceipt:
      // A missing printer and a missing virtual receipt share the last text; only the other two
      // reasons have their own.
      outcome.result = miss == LayoutMiss::notLocalPrinter ? QStringLiteral("This is not a local kitchen printer")
                       : miss == LayoutMiss::noTemplate    ? QStringLiteral("Not a kitchen printer")
                                                           : QStringLiteral("No receipt format found");
      outcome.logLine = bracket("KitchenReceipt") + outcome.result;
      break;
    case TemplatedDocument::packerReceipt:
      outcome.result = QStringLiteral("No Packer Printer Format");
      outcome.logLine = bracket("PackerReceipt") + outcome.result;
      break;
    case TemplatedDocument::closeOut:
      outcome.logLine = bracket("CloseoutReceipt") + QLatin1String("No Report Printer");
      outcome.result = outcome.logLine;
      break;
  }
  // USB callers get no result text, and only the packer receipt keeps its log line. This must come
  // before the logging below, or the cleared lines would still be written.
  if (entry == PrintEntry::usb) {
    outcome.result.clear();
    if (document != TemplatedDocument::packerReceipt) outcome.logLine.clear();
  }
  if (!outcome.logLine.isEmpty()) PrintLog::info(outcome.logLine);
  return outcome;
}

QString printerTag(const QString& printerName, const QString& address) {
  return printerName + QLatin1Char('(') + address + QLatin1Char(')');
}

QString usbTag(const QString& printerName) { return QLatin1Char('(') + printerName + QLatin1Char(')'); }

// True means the terminal may print ESC/POS text, false that receipts go out as images. Only the
// modes "pos" and "tablet_order" consult a stored setting; any other mode, a missing setting or
// one that throws gives false.
bool escPosTextForThisTerminal() {
  const QString mode = LocalStorage::posMode();
  if (mode == QLatin1String("pos")) {
    try {
      const auto setting = LocalStorage::posTerminalSetting();
      // The flag is inverted: isBOPrinterFormat set means image printing.
      return setting && !setting->localPrinterSetting.isBOPrinterFormat;
    } catch (const std::exception& e) {
      // The receipt still prints, as a picture, whatever the stored setting holds.
      PrintLog::info(QStringLiteral("Terminal setting cannot be read, printing as image: ") +
                     QString::fromUtf8(e.what()));
      return false;
    }
  }
  if (mode == QLatin1String("tablet_order")) {
    try {
      const std::optional<DeviceSetting> device = LocalStorage::tabletOrderDeviceSetting();
      return device && !device->isBOPrinterFormat;
    } catch (const std::exception&) {
      return false;  // a stored setting that does not read counts as none
    }
  }
  return false;
}

// The caller owns the builder. The image variant starts with the default receipt height, unlike
// the USB pay-out, which builds its own with unbounded height.
std::unique_ptr<IReceiptBuilder> makeRenderer(bool escPosText) {
  const CapabilityProfile& profile = CapabilityProfile::load();
  if (escPosText) return std::make_unique<EscReceiptBuilder>(profile);
  return std::make_unique<ImageReceiptBuilder>(ImageReceiptBuilder::defaultReceiptHeight, profile);
}

QueuedPrint queueNetworkJob(PrinterPool& pool, const QString& logTag, const QString& address,
                            const ReceiptBuffer& buffer, int beep, const QString& documentWord) {
  QueuedPrint result;
  // The pool's answer decides the log wording: without a queued job the line says the address was
  // refused. The result goes back to the caller either way, so check queued() before relying on
  // jobId.
  result.jobId = pool.addPrintJob(address, buffer, beep);
  const QString prefix = QLatin1Char('[') + logTag + QLatin1String("] ") + documentWord;
  result.logLine = result.queued()
                       ? prefix + QLatin1String(" Print job created: ") + result.jobId
                       : prefix + QLatin1String(" Print job refused: \"") + address +
                             QLatin1String("\" is not a network printer address");
  PrintLog::info(result.logLine);
  return result;
}

// Queues each part as a separate job, in order, and returns only those handed to the pool. The
// list can therefore be shorter than the parts, and is empty when no printer name is found.
QList<QueuedPrint> queueUsbParts(PrinterPool& pool, const QList<QByteArray>& parts,
                                 const std::function<std::optional<QString>()>& printerName,
                                 const std::function<QString(const QString& name)>& logTag,
                                 const QString& documentWord) {
  QList<QueuedPrint> queued;
  for (const QByteArray& part : parts) {
    // The name is asked for again for each part, so a printer renamed or removed between parts
    // affects the remaining ones. An empty callback counts as no name.
    const std::optional<QString> name = printerName ? printerName() : std::nullopt;
    if (!name || name->isEmpty()) continue;
    QueuedPrint result;
    result.jobId = pool.addUSBPrintJob(*name, part);
    result.logLine = QLatin1Char('[') + logTag(*name) + QLatin1String("] ") + documentWord +
                     QLatin1String(" Print job created: ") + result.jobId;
    PrintLog::info(result.logLine);
    queued.append(result);
  }
  return queued;
}

}  // namespace ReceiptFrame
