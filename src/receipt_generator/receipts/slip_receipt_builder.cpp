#include "receipt_generator/receipts/slip_receipt_builder.h"

#include "constants/order_constants.h"
#include "extensions/date_time_extension.h"
#include "print_util/builder/image_receipt_builder.h"
#include "receipt_generator/printer_pool.h"
#include "utils/async/clock.h"

void SlipReceiptBuilder::getNumberSlipImage(IReceiptBuilder& b, const NumberSlip& slip) {
  b.write1(ReceiptLine(QLatin1Char('#') + slip.orderNumber).setFontSize(36).setFontWeight().setAlignment(Alignment::center));
  b.write1(ReceiptLine(OrderConstants::translateOrderType(slip.orderType, slip.isTableOrder))
               .setFontSize(12)
               .setFontWeight()
               .setAlignment(Alignment::center));
  b.moveY(30);
  // The time of printing, not the order's.
  const QString now = DateTimeExtension::format(Clock::instance().now(), QStringLiteral("M/d/yy hh:mm a"));
  b.write2(ReceiptLine(now).setFontSize(10),
           ReceiptLine(QStringLiteral("Server: ") + slip.serverName).setFontSize(10).setAlignment(Alignment::right));
}

QueuedPrint SlipReceiptBuilder::printNumberSlip(const PosTerminalLocalPrinterSettingOption& option,
                                                const NumberSlip& slip, bool escPosText, PrinterPool& pool) {
  const std::unique_ptr<IReceiptBuilder> builder = ReceiptFrame::makeRenderer(escPosText);
  getNumberSlipImage(*builder, slip);
  return ReceiptFrame::queueNetworkJob(pool, option.ip, option.ip, builder->build(), int(option.beep),
                                       QLatin1String(documentWord));
}

QList<QueuedPrint> SlipReceiptBuilder::printNumberSlipUSB(const PosTerminalLocalPrinterSettingOption& option,
                                                          const NumberSlip& slip,
                                                          const PrinterNameLookup& printerName, PrinterPool& pool) {
  if (option.ip != PrinterPool::usbKey) return {};
  ImageReceiptBuilder builder(ImageReceiptBuilder::unboundedHeight);
  getNumberSlipImage(builder, slip);
  return ReceiptFrame::queueUsbParts(
      pool, builder.getRawReceiptParts(),
      [&] { return printerName ? printerName(option.id) : std::nullopt; },
      [](const QString& name) { return QLatin1Char('(') + name + QLatin1Char(')'); }, QLatin1String(documentWord));
}
