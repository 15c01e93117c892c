/*
 * Draws a small fixed slip through the abstract renderer, so that a network job and a Base64
 * picture carry the same content. Both entry points create a renderer, hand it to
 * getCounterSlipImage and then collect the result. The staff words come from one list whose order
 * also decides their emphasis.
 */
#include "receipt_generator/receipts/counter_slip_builder.h"


#include "extensions/date_time_extension.h"
#include "print_util/builder/image_receipt_builder.h"
#include "receipt_generator/printer_pool.h"
#include "utils/async/clock.h"

QStringList CounterSlipBuilder::staffWords() {
  return {QStringLiteral("CARD APPROVED"), QStringLiteral("NOT YET RECORDED"), QStringLiteral("Do not charge the guest again."),
          QStringLiteral("The kiosk records this card"), QStringLiteral("payment when the store server"),
          QStringLiteral("answers again.")};
}

void CounterSlipBuilder::getCounterSlipImage(IReceiptBuilder& b, const CounterSlip& slip) {
  const QStringList words = staffWords();
  b.write1(ReceiptLine(QLatin1Char('#') + slip.orderNumber).setFontSize(36).setFontWeight().setAlignment(Alignment::center));
  b.moveY(10);
  // The position in staffWords decides the style: entries 0 and 1 print bold at size 14, entries 2
  // to 5 plain at size 10. A line added at the front would push "NOT YET RECORDED" into the small
  // print.
  for (qsizetype i = 0; i < words.size(); ++i) {
    // The first two lines are what the staff must see at a glance.
    ReceiptLine line(words.at(i));
    line.setFontSize(i < 2 ? 14 : 10).setAlignment(Alignment::center);
    if (i < 2) line.setFontWeight();
    b.write1(line);
  }
  b.moveY(20);
  // The time of printing.
  b.write1(ReceiptLine(DateTimeExtension::format(Clock::instance().now(), QStringLiteral("M/d/yy hh:mm a"))).setFontSize(10));
}

QueuedPrint CounterSlipBuilder::printCounterSlip(const PosTerminalLocalPrinterSettingOption& option, const CounterSlip& slip,
                                                 bool escPosText, PrinterPool& pool) {
  const std::unique_ptr<IReceiptBuilder> builder = ReceiptFrame::makeRenderer(escPosText);
  getCounterSlipImage(*builder, slip);
  // The address doubles as the log tag, because no printer name is looked up on this path.
  return ReceiptFrame::queueNetworkJob(pool, option.ip, option.ip, builder->build(), int(option.beep), QLatin1String(documentWord));
}

QString CounterSlipBuilder::counterSlipPng(const CounterSlip& slip) {
  ImageReceiptBuilder builder(ImageReceiptBuilder::unboundedHeight);
  getCounterSlipImage(builder, slip);
  return builder.receiptPartsAsBase64Png();
}
