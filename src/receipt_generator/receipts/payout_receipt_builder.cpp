/*
 * Prints the record of one pay-out, on a network printer or through USB. Both print methods first
 * settle the branch and check the required times, then have getPayoutImage lay out the receipt on
 * a builder, and finally pass the result to ReceiptFrame for queueing. Because the checks come
 * first, a PayoutReceiptError means that nothing was drawn or queued. The layout itself is the
 * same for both routes; only the builder and the queueing differ.
 */
#include "receipt_generator/receipts/payout_receipt_builder.h"

#include "extensions/date_time_extension.h"
#include "local_storage/local_storage.h"
#include "print_util/builder/image_receipt_builder.h"
#include "print_util/escpos/capability_profile.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/report_rows.h"

using namespace ReportRows;

namespace {

const QString kPattern = QStringLiteral("M/d/yy hh:mm a");

// A missing value becomes an empty string, so an absent field prints as blank and counts as empty
// in the tests below.
QString text(const std::optional<QString>& value) { return value.value_or(QString()); }

// Everything the receipt needs is checked before anything is laid out.
Branch requireInputs(const Payout& payout, const std::optional<Branch>& given) {
  // A branch passed by the caller wins; local storage is read only when none is given.
  const std::optional<Branch> branch = given ? given : LocalStorage::branch();
  if (!branch) throw PayoutReceiptError("payout receipt: no branch is stored");
  if (!payout.payoutTime) throw PayoutReceiptError("payout receipt: the pay-out has no time");
  // An empty modifiedBy counts as unmodified, the same test getPayoutImage uses to decide whether
  // to print the modification lines.
  if (!text(payout.modifiedBy).isEmpty() && !payout.lastModified)
    throw PayoutReceiptError("payout receipt: a modified pay-out has no modification time");
  return *branch;
}

}  // namespace

// Checks nothing itself and works with any builder; a missing optional field leaves its line blank
// after the caption.
void PayoutReceiptBuilder::getPayoutImage(IReceiptBuilder& b, const Payout& payout, const Branch& branch) {
  auto centred = [&](const QString& t) { b.write1(cell(t, 10).setAlignment(Alignment::center)); };
  centred(text(branch.name));
  centred(text(branch.street));
  centred(text(branch.city) + QLatin1Char(' ') + text(branch.state) + QLatin1Char(' ') + text(branch.zip));
  centred(text(branch.phone));
  b.drawSolidLine();
  b.write1(ReceiptLine(QStringLiteral("Pay Out Record")));
  if (payout.isDeleted) {
    b.write1(ReceiptLine(QStringLiteral("——————Void——————")).setAlignment(Alignment::center).setFontWeight());
  }
  b.moveY(20);
  // The print methods have already refused a pay-out without a time; the empty fallback serves
  // direct callers of this public method.
  const QString time = payout.payoutTime ? DateTimeExtension::format(payout.payoutTime->toLocal(), kPattern) : QString();
  b.write1(ReceiptLine(QLatin1String("Time: ") + time));
  b.write1(ReceiptLine(QLatin1String("Category: ") + text(payout.payoutCategory)));
  b.write1(ReceiptLine(QLatin1String("Payment: ") + text(payout.paymentType)));
  // A missing amount prints as zero.
  b.write1(ReceiptLine(QLatin1String("Amount: ") + money(payout.amount.value_or(0))));
  b.write1(ReceiptLine(QLatin1String("To: ") + text(payout.payoutTo)));
  b.write1(ReceiptLine(QLatin1String("By: ") + text(payout.payoutBy)));
  if (!text(payout.modifiedBy).isEmpty()) {
    b.moveY(10);
    const QString modified =
        payout.lastModified ? DateTimeExtension::format(payout.lastModified->toLocal(), kPattern) : QString();
    // For a deleted pay-out the last modification is presented as the voiding, so the same two
    // fields print as "Void On" and "Void By".
    line(b, (payout.isDeleted ? QLatin1String("Void On") : QLatin1String("Last Modified")) + QLatin1String(": ") +
                modified);
    line(b, (payout.isDeleted ? QLatin1String("Void") : QLatin1String("Modified")) + QLatin1String(" By: ") +
                text(payout.modifiedBy));
  }
  // Leaves blank paper above the line for the signature.
  b.moveY(50);
  b.drawSolidLine();
  b.write1(ReceiptLine(QStringLiteral("Signature")).setAlignment(Alignment::center));
}

QueuedPrint PayoutReceiptBuilder::printPayout(const QString& address, const Payout& payout, bool escPosText,
                                              PrinterPool& pool, const std::optional<Branch>& branch) {
  const Branch store = requireInputs(payout, branch);
  // The USB key always gets the image renderer, even when the caller asks for ESC/POS text.
  const std::unique_ptr<IReceiptBuilder> builder =
      ReceiptFrame::makeRenderer(escPosText && address != PrinterPool::usbKey);
  getPayoutImage(*builder, payout, store);
  return ReceiptFrame::queueNetworkJob(pool, QLatin1Char('(') + address + QLatin1Char(')'), address, builder->build(),
                                       0, QLatin1String(documentWord));
}

QList<QueuedPrint> PayoutReceiptBuilder::printPayoutUSB(const PosTerminalLocalPrinterSettingOption& option,
                                                        const Payout& payout, PrinterPool& pool,
                                                        const PrinterNameLookup& printerName,
                                                        const std::optional<Branch>& branch) {
  // An option for another kind of printer yields an empty list before the inputs are checked, so
  // it cannot raise an error.
  if (option.ip != PrinterPool::usbKey) return {};
  const Branch store = requireInputs(payout, branch);
  const PrinterNameLookup names = printerName ? printerName : ReceiptFrame::cachedPrinterNames();
  // The image height is unbounded here, and the finished receipt is fetched as raw parts, each of
  // which becomes its own USB job.
  ImageReceiptBuilder builder(ImageReceiptBuilder::unboundedHeight, CapabilityProfile::load());
  getPayoutImage(builder, payout, store);
  // The lambda captures locals by reference, which holds because queueUsbParts calls it before
  // returning.
  return ReceiptFrame::queueUsbParts(
      pool, builder.getRawReceiptParts(), [&] { return names(option.id); }, ReceiptFrame::usbTag,
      QLatin1String(documentWord));
}
