/*
 * Prints a small slip with the order number, order type, print time and server. An order is first
 * reduced to a NumberSlip, and one drawing method lays it out for both network and USB printing.
 * The two routes differ only in the renderer they use and in how the result is queued on the
 * printer pool.
 */
#include "receipt_generator/receipts/slip_receipt_builder.h"

#include "constants/order_constants.h"
#include "extensions/date_time_extension.h"
#include "print_util/builder/image_receipt_builder.h"
#include "receipt_generator/printer_pool.h"
#include "utils/async/clock.h"

// Copies out just the fields the slip shows, so a slip can also be filled and printed without an
// order. The designated initialisers must keep the order in which the members are declared.
NumberSlip NumberSlip::fromOrder(const Order& order) {
  return NumberSlip{.orderNumber = order.getOrderNumber(),
                    .orderType = order.orderType,
                    .isTableOrder = order.isTableOrder(),
                    .serverName = order.serverName};
}

// Draws onto whichever builder it is given and doesn't finish it; the callers collect the output
// afterwards.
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

QueuedPrint SlipReceiptBuilder::printNumberSlip(const PosTerminalLocalPrinterSettingOption& option, const Order& order,
                                                bool escPosText, PrinterPool& pool) {
  return printNumberSlip(option, NumberSlip::fromOrder(order), escPosText, pool);
}

QueuedPrint SlipReceiptBuilder::printNumberSlip(const PosTerminalLocalPrinterSettingOption& option,
                                                const NumberSlip& slip, bool escPosText, PrinterPool& pool) {
  // The flag picks the renderer, and the drawing code is the same for either. Drawing has to be
  // complete before build() is called in the queueing step.
  const std::unique_ptr<IReceiptBuilder> builder = ReceiptFrame::makeRenderer(escPosText);
  getNumberSlipImage(*builder, slip);
  return ReceiptFrame::queueNetworkJob(pool, option.ip, option.ip, builder->build(), int(option.beep),
                                       QLatin1String(documentWord));
}

QList<QueuedPrint> SlipReceiptBuilder::printNumberSlipUSB(const PosTerminalLocalPrinterSettingOption& option,
                                                          const Order& order, PrinterPool& pool) {
  return printNumberSlipUSB(option, NumberSlip::fromOrder(order), pool);
}

QList<QueuedPrint> SlipReceiptBuilder::printNumberSlipUSB(const PosTerminalLocalPrinterSettingOption& option,
                                                          const NumberSlip& slip, PrinterPool& pool,
                                                          const PrinterNameLookup& printerName) {
  // An option that isn't for the USB printer queues nothing and gives an empty list.
  if (option.ip != PrinterPool::usbKey) return {};
  // A caller may pass its own name lookup; an empty one falls back to the cached names.
  const PrinterNameLookup names = printerName ? printerName : ReceiptFrame::cachedPrinterNames();
  ImageReceiptBuilder builder(ImageReceiptBuilder::unboundedHeight);
  getNumberSlipImage(builder, slip);
  // The lookup is wrapped in a lambda that captures locals by reference, so it must not be kept
  // and called after this method returns.
  return ReceiptFrame::queueUsbParts(
      pool, builder.getRawReceiptParts(), [&] { return names(option.id); }, ReceiptFrame::usbTag,
      QLatin1String(documentWord));
}
