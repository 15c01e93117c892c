/*
 * Prints the summary of a set of card transactions: the period and who asked, overall totals, one
 * row per card type, then the single transactions grouped by type. The network and system printer
 * methods differ in renderer and queueing and share getBatchImage for the content. The totals at
 * the top and in the card type table come from totalsOf, which sorts transactions by status; the
 * detail tables add up their own columns as they print.
 */
#include "receipt_generator/receipts/batch_receipt_builder.h"

#include "extensions/date_time_extension.h"
#include "print_util/builder/image_receipt_builder.h"
#include "print_util/escpos/capability_profile.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/receipt_cells.h"
#include "receipt_generator/receipts/report_rows.h"
#include "utils/async/clock.h"

using namespace ReportRows;

namespace {

// Statuses are matched exactly, case included. A status found neither here nor in refunded() adds
// nothing in totalsOf.
bool counted(const CcTransactionResponse& t) {
  return t.status == QLatin1String("Approved") || t.status == QLatin1String("Tip Adjust") ||
         t.status == QLatin1String("Pending Adjust");
}

bool refunded(const CcTransactionResponse& t) {
  return t.status == QLatin1String("Refund") || t.status == QLatin1String("Return");
}

double fee(const CcTransactionResponse& t) { return t.creditCardSurchargeCharge.value_or(0.0); }

// Refunds are held as a sum of their own and taken off in total(): sales 100, tips 15, fees 3 and
// refunds 20 give 98.
struct Totals {
  double sales = 0;
  double tips = 0;
  double fees = 0;
  double refunds = 0;
  double total() const { return sales + tips + fees - refunds; }
};

// Works for the whole report and for one card type's list. A refund puts its whole totalAmount
// into refunds and leaves sales, tips and fees alone.
template <typename Range>
Totals totalsOf(const Range& transactions) {
  Totals totals;
  for (const CcTransactionResponse& t : transactions) {
    if (counted(t)) {
      totals.sales += t.saleAmount;
      totals.tips += t.tipAmount;
      totals.fees += fee(t);
    } else if (refunded(t)) {
      totals.refunds += t.totalAmount;
    }
  }
  return totals;
}

// With no offset set, the width acts as the column's right edge. That is why it grows across a row
// (0.48, 0.66, 0.82) instead of the widths adding up to one line.
ReceiptLine rightAt(const QString& text, double width, int size = 8) { return right(cell(text, size)).setWidth(width); }

}  // namespace

void BatchReceiptBuilder::getBatchImage(IReceiptBuilder& b, const BatchReport& report) {
  const QString word = report.isBatch ? QStringLiteral("Batch") : QStringLiteral("Print");
  // All three parts are compared, so the same day number in another month does not match. A period
  // within one day prints just the time for its end; a longer one adds month and day.
  const bool sameDay = report.from.year() == report.to.year() && report.from.month() == report.to.month() &&
                       report.from.day() == report.to.day();
  line(b, QLatin1String("From ") + DateTimeExtension::format(report.from, QStringLiteral("MM-dd-yyyy hh:mm a")) +
              QLatin1String(" to ") +
              DateTimeExtension::format(report.to, sameDay ? QStringLiteral("h:mm a") : QStringLiteral("MM-dd h:mm a")),
       10);
  line(b, word + QLatin1String(" Time: ") +
              DateTimeExtension::format(Clock::instance().now(), QStringLiteral("MM-dd-yyyy hh:mm a")),
       10);
  line(b, word + QLatin1String(" By: ") + report.byName, 10);
  b.moveY(30);
  b.write1(bold(cell(report.isBatch ? QStringLiteral("Batch Summary") : QStringLiteral("Credit Summary"), 14))
               .setAlignment(Alignment::center));
  b.moveY(30);

  const Totals all = totalsOf(report.transactions);
  pair(b, QStringLiteral("Total Transactions"), QString::number(report.transactions.size()), 12, true);
  pair(b, QStringLiteral("Total Sales"), money(all.sales), 12, true);
  pair(b, QStringLiteral("Total Tips"), money(all.tips), 12, true);
  pair(b, QStringLiteral("Total Refunds"), money(all.refunds), 12, true);
  pair(b, QStringLiteral("Total Fees"), money(all.fees), 12, true);
  pair(b, QStringLiteral("Total"), money(all.total()), 14, true);

  // Card types in order of first appearance, each with its transactions.
  QList<QString> types;
  // Runs parallel to `types`: byType[i] holds the transactions of types[i], so the two lists must
  // grow together.
  QList<QList<CcTransactionResponse>> byType;
  for (const CcTransactionResponse& t : report.transactions) {
    // The search compares case, so two spellings of a card type form two groups even though both
    // print in capitals.
    qsizetype i = types.indexOf(t.cardType);
    if (i < 0) {
      types.append(t.cardType);
      byType.append(QList<CcTransactionResponse>());
      // The new group is the last one: with two types already known, the third gets index 2.
      i = types.size() - 1;
    }
    byType[i].append(t);
  }

  b.moveY(40);
  b.write5(cell(QStringLiteral("Card Type")), rightAt(QStringLiteral("Sale"), 0.48), rightAt(QStringLiteral("Tips"), 0.66),
           rightAt(QStringLiteral("Fees"), 0.82), right(cell(QStringLiteral("Total"))));
  b.drawSolidLine(4, 2);
  for (qsizetype i = 0; i < types.size(); ++i) {
    const Totals t = totalsOf(byType[i]);
    // Refunds come off the sale column here, so the row adds up: sales 100, refunds 20, tips 15
    // and fees 3 print as 80, 15, 3 and 98.
    b.write5(cell(types[i].toUpper()), rightAt(money(t.sales - t.refunds), 0.48), rightAt(money(t.tips), 0.66),
             rightAt(money(t.fees), 0.82), right(cell(money(t.total()))));
  }
  b.drawSolidLine();
  b.moveY(30);
  b.write1(bold(cell(QStringLiteral("Transaction Details"), 14)).setAlignment(Alignment::center));
  b.moveY(30);

  for (qsizetype i = 0; i < types.size(); ++i) {
    line(b, types[i].toUpper() + QLatin1Char('(') + QString::number(byType[i].size()) + QLatin1Char(')'), 14, true);
    b.moveY(30);
    b.write5(cell(QStringLiteral("Account")), rightAt(QStringLiteral("Sale"), 0.4), rightAt(QStringLiteral("Tips"), 0.6),
             rightAt(QStringLiteral("Fees"), 0.75), right(cell(QStringLiteral("Total"))));
    b.drawSolidLine(4, 2);
    double sales = 0, tips = 0, fees = 0;
    for (const CcTransactionResponse& t : byType[i]) {
      // Turns a refund's sale amount around, in the row and in the column sum. The total column
      // instead prints totalAmount unchanged behind a "-".
      const double sign = refunded(t) ? -1.0 : 1.0;
      b.write5(cell(ReceiptCells::lastCharacters(t.cardNum, 4)), rightAt(money(t.saleAmount * sign), 0.4), rightAt(money(t.tipAmount), 0.6),
               rightAt(money(fee(t)), 0.75),
               right(cell((refunded(t) ? QStringLiteral("-") : QString()) + QLatin1Char(' ') + money(t.totalAmount))));
      sales += t.saleAmount * sign;
      tips += t.tipAmount;
      fees += fee(t);
    }
    b.drawSolidLine(4, 2);
    // The closing total is built from the three column sums, not from the transactions'
    // totalAmount.
    b.write5(bold(cell(QStringLiteral("Total"), 10)), bold(rightAt(money(sales), 0.4, 10)),
             bold(rightAt(money(tips), 0.6, 10)), bold(rightAt(money(fees), 0.75, 10)),
             bold(right(cell(money(sales + tips + fees), 10))));
    b.drawDashedLine();
  }
}

QueuedPrint BatchReceiptBuilder::printBatch(const QString& address, const BatchReport& report, bool escPosText,
                                            PrinterPool& pool) {
  const std::unique_ptr<IReceiptBuilder> builder = ReceiptFrame::makeRenderer(escPosText);
  getBatchImage(*builder, report);
  // The address in parentheses is the log tag, the bare one is where the job goes. The 0 is the
  // beep count.
  return ReceiptFrame::queueNetworkJob(pool, QLatin1Char('(') + address + QLatin1Char(')'), address, builder->build(),
                                       0, QLatin1String(documentWord));
}

QList<QueuedPrint> BatchReceiptBuilder::printBatchUSB(const PosTerminalLocalPrinterSettingOption& option,
                                                      const BatchReport& report, PrinterPool& pool,
                                                      const PrinterNameLookup& printerName) {
  // An option that is not for the system printer yields an empty list, and nothing is rendered.
  if (option.ip != PrinterPool::usbKey) return {};
  const PrinterNameLookup names = printerName ? printerName : ReceiptFrame::cachedPrinterNames();
  ImageReceiptBuilder builder(ImageReceiptBuilder::unboundedHeight, CapabilityProfile::load());
  getBatchImage(builder, report);
  return ReceiptFrame::queueUsbParts(
      pool, builder.getRawReceiptParts(), [&] { return names(option.id); }, ReceiptFrame::usbTag,
      QLatin1String(documentWord));
}
