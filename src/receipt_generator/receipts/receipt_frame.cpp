#include "receipt_generator/receipts/receipt_frame.h"

#include "local_storage/local_storage.h"
#include "print_util/builder/esc_receipt_builder.h"
#include "print_util/builder/image_receipt_builder.h"
#include "print_util/print_log.h"
#include "receipt_generator/printer_pool.h"

namespace ReceiptFrame {

bool escPosTextForThisTerminal() {
  const QString mode = LocalStorage::posMode();
  if (mode == QLatin1String("pos")) {
    const auto setting = LocalStorage::posTerminalSetting();
    return setting && !setting->localPrinterSetting.isBOPrinterFormat;
  }
  if (mode == QLatin1String("tablet_order")) {
    const auto device = LocalStorage::tabletOrderDeviceSetting();
    if (!device || !device->is_object()) return false;
    const auto it = device->find("isBOPrinterFormat");
    const bool imageFormat = it != device->end() && it->is_boolean() && it->get<bool>();
    return !imageFormat;
  }
  return false;
}

std::unique_ptr<IReceiptBuilder> makeRenderer(bool escPosText) {
  const CapabilityProfile& profile = CapabilityProfile::load();
  if (escPosText) return std::make_unique<EscReceiptBuilder>(profile);
  return std::make_unique<ImageReceiptBuilder>(ImageReceiptBuilder::defaultReceiptHeight, profile);
}

QueuedPrint queueNetworkJob(PrinterPool& pool, const QString& logTag, const QString& address,
                            const ReceiptBuffer& buffer, int beep, const QString& documentWord) {
  QueuedPrint result;
  result.jobId = pool.addPrintJob(address, buffer, beep);
  const QString prefix = QLatin1Char('[') + logTag + QLatin1String("] ") + documentWord;
  result.logLine = result.queued()
                       ? prefix + QLatin1String(" Print job created: ") + result.jobId
                       : prefix + QLatin1String(" Print job refused: \"") + address +
                             QLatin1String("\" is not a network printer address");
  PrintLog::info(result.logLine);
  return result;
}

QList<QueuedPrint> queueUsbParts(PrinterPool& pool, const QList<QByteArray>& parts,
                                 const std::function<std::optional<QString>()>& printerName,
                                 const std::function<QString(const QString& name)>& logTag,
                                 const QString& documentWord) {
  QList<QueuedPrint> queued;
  for (const QByteArray& part : parts) {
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
