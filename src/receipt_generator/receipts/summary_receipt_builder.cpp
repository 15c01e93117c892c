/*
 * Lays out the orders summary through the IReceiptBuilder interface, so that one layout serves a
 * network printer and a system printer alike. getSummaryImage writes the date, the title and the
 * caption rows first, then one table for all the rows or one table per server. The print methods
 * each create a renderer, let getSummaryImage fill it, and only then take its output and hand it
 * to the queue through ReceiptFrame.
 */
#include "receipt_generator/receipts/summary_receipt_builder.h"

#include "extensions/date_time_extension.h"
#include "print_util/builder/image_receipt_builder.h"
#include "print_util/escpos/capability_profile.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/report_rows.h"
#include "utils/async/clock.h"

using namespace ReportRows;

namespace {

// Caption on the left, value at offset 0.4 over the rest of the line.
void labelRow(IReceiptBuilder& b, const QString& caption, const QString& value) {
  b.write2(cell(caption), cell(value).setOffset(0.4).setWidth(0.6));
}

// Right-aligned cell one eighth of the line wide. The offsets passed in rise in steps of 0.125, so
// each cell ends where the next begins: the total at 0.625 ends at 0.75, where the payment starts.
ReceiptLine column(const QString& text, double offset) {
  return right(cell(text)).setOffset(offset).setWidth(0.125);
}

// The heading and the order rows both go through here, which keeps the captions above their
// numbers. A changed offset moves both.
void tableRow(IReceiptBuilder& b, const QString& number, const QString& sub, const QString& tax, const QString& tip,
              const QString& discount, const QString& total, const QString& payment) {
  b.write7(cell(number), column(sub, 0.125), column(tax, 0.25), column(tip, 0.375), column(discount, 0.5),
           column(total, 0.625), cell(payment).setOffset(0.75).setAlignment(Alignment::center));
}

}  // namespace

void SummaryReceiptBuilder::drawTable(IReceiptBuilder& b, const QList<summary_slip::OrderSummaryDetail>& rows) {
  // Without this return an empty list would still print the heading row.
  if (rows.isEmpty()) return;
  tableRow(b, QStringLiteral("#"), QStringLiteral("Sub"), QStringLiteral("Tax"), QStringLiteral("Tip"),
           QStringLiteral("Disc"), QStringLiteral("Total"), QStringLiteral("Payment"));
  for (const summary_slip::OrderSummaryDetail& row : rows) {
    // Absent amounts print as zero and an absent order number as an empty cell, so the row keeps
    // all its columns.
    tableRow(b, row.orderNumber.value_or(QString()), plainNumber(row.subtotal.value_or(0)),
             plainNumber(row.tax.value_or(0)), plainNumber(row.tips.value_or(0)),
             plainNumber(row.discount.value_or(0)), plainNumber(row.total.value_or(0)), row.payment);
  }
}

void SummaryReceiptBuilder::getSummaryImage(IReceiptBuilder& b, const PrintOrderSummaryReq& request) {
  // The time is that of the drawing, taken from the clock and not from the request.
  line(b, DateTimeExtension::format(Clock::instance().now(), QStringLiteral("MM-dd-yyyy hh:mm a")));
  b.moveY(20);
  line(b, QStringLiteral("Orders Summary"), 8, true);
  if (!request.server.isEmpty()) labelRow(b, QStringLiteral("Staff:"), request.server);

  labelRow(b, QStringLiteral("Count:"), QString::number(request.count));
  labelRow(b, QStringLiteral("Total:"), plainNumber(request.total));
  labelRow(b, QStringLiteral("Paid:"), plainNumber(request.paid));
  labelRow(b, QStringLiteral("Unpaid:"), plainNumber(request.unpaid));
  labelRow(b, QStringLiteral("Void:"), plainNumber(request.printOrderSummaryReqVoid));
  labelRow(b, QStringLiteral("Surcharge:"), plainNumber(request.surcharge));
  labelRow(b, QStringLiteral("Tip:"), plainNumber(request.tips));
  labelRow(b, QStringLiteral("Cash Paid:"), plainNumber(request.cash));
  labelRow(b, QStringLiteral("Credit Card Paid:"), plainNumber(request.credit));
  b.moveY(10);

  // An empty `server` means no grouping: the rows go into one table in the order of the request.
  if (request.server.isEmpty()) {
    drawTable(b, request.details);
    return;
  }
  // Two parallel lists: groups[i] holds the rows of servers[i], so both must grow together.
  // Servers keep the order of their first row: rows of A, B, A give the servers A, B with groups
  // of two rows and one.
  QList<QString> servers;
  QList<QList<summary_slip::OrderSummaryDetail>> groups;
  for (const summary_slip::OrderSummaryDetail& row : request.details) {
    // Rows without a server share one group under the empty name.
    const QString server = row.server.value_or(QString());
    qsizetype i = servers.indexOf(server);
    if (i < 0) {
      servers.append(server);
      groups.append(QList<summary_slip::OrderSummaryDetail>());
      i = servers.size() - 1;
    }
    groups[i].append(row);
  }
  for (qsizetype i = 0; i < servers.size(); ++i) {
    line(b, servers[i], 10, true);
    drawTable(b, groups[i]);
    b.moveY(10);
  }
}

QueuedPrint SummaryReceiptBuilder::printSummary(const QString& address, const PrintOrderSummaryReq& request,
                                                bool escPosText, PrinterPool& pool) {
  const std::unique_ptr<IReceiptBuilder> builder = ReceiptFrame::makeRenderer(escPosText);
  getSummaryImage(*builder, request);
  return ReceiptFrame::queueNetworkJob(pool, address, address, builder->build(), 0, QLatin1String(documentWord));
}

QList<QueuedPrint> SummaryReceiptBuilder::printSummaryUSB(const PosTerminalLocalPrinterSettingOption& option,
                                                          const PrintOrderSummaryReq& request, PrinterPool& pool,
                                                          const PrinterNameLookup& printerName) {
  // An option for any other kind of printer gives an empty list, before anything is drawn or
  // queued.
  if (option.ip != PrinterPool::usbKey) return {};
  const PrinterNameLookup names = printerName ? printerName : ReceiptFrame::cachedPrinterNames();
  // The table grows with the number of orders, so no fixed height is set.
  ImageReceiptBuilder builder(ImageReceiptBuilder::unboundedHeight, CapabilityProfile::load());
  getSummaryImage(builder, request);
  // The lambda holds `names` and `option` by reference, so it may be called only while this
  // function runs.
  return ReceiptFrame::queueUsbParts(
      pool, builder.getRawReceiptParts(), [&] { return names(option.id); }, ReceiptFrame::usbTag,
      QLatin1String(documentWord));
}
