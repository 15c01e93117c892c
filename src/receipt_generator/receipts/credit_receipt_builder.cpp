/*
 * Turns one card transaction into zero, one or two printed copies. copiesToPrint settles which
 * copies are due, copyOrder turns that into a list of flags, and getTransactionImage draws one
 * copy per flag. The network path queues a copy as soon as it is drawn, while the USB path draws
 * them all first and then queues their parts. Both need a sales layout before anything is drawn,
 * and both report through a ReceiptOutcome.
 */
#include "receipt_generator/receipts/credit_receipt_builder.h"

#include "extensions/date_time_extension.h"
#include "print_util/builder/image_receipt_builder.h"
#include "print_util/print_log.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/receipt_cells.h"
#include "receipt_generator/receipts/tip_suggestion.h"

#include <vector>

using namespace ReceiptCells;

namespace {

void labelRow(IReceiptBuilder& b, const QString& label, const QString& value) {
  b.write2(bold(label, 9), right(value, 9).setFontWeight());
}

// One flag per copy, true for the merchant's and false for the customer's, in print order. The
// list is empty when neither copy is wanted, which the callers report as nothingToPrint.
QList<bool> copyOrder(const CreditReceiptBuilder::Copies& copies) {
  QList<bool> merchantFlags;
  if (copies.merchant) merchantFlags.append(true);
  if (copies.customer) merchantFlags.append(false);
  return merchantFlags;
}

}  // namespace

CreditReceiptBuilder::Copies CreditReceiptBuilder::copiesToPrint(qint64 action, bool forcePrintMerchant,
                                                                 bool forcePrintCustomer) {
  // Action 0 passes both tests, 1 gives the customer copy alone, 2 the merchant copy alone, and 3
  // fails both. A force flag can add a copy but not remove one: action 1 with forcePrintMerchant
  // prints both.
  return Copies{.merchant = forcePrintMerchant || action % 2 == 0, .customer = forcePrintCustomer || action < 2};
}

void CreditReceiptBuilder::getTransactionImage(IReceiptBuilder& b, const SalesReceipt& l,
                                               const CcTransactionResponse& t, double subtotal, double tax,
                                               bool merchantCopy, const ReceiptStoreData& store) {
  if (l.showLogo && !store.logo.isEmpty()) {
    b.drawImage(store.logo, Alignment::center, 0.5);
    b.moveY(10);
  }
  if (l.showOrderNumber && !t.invoiceNumber.isEmpty()) {
    b.write1(centred(QLatin1Char('#') + t.invoiceNumber, l.orderNumberSize).setFontWeight());
  }
  if (l.showStoreInfo) {
    // Missing branch fields become empty text, and their rows are still written.
    const Branch& branch = store.branchOrEmpty();
    b.write1(centred(branch.name.value_or(QString()), l.storeInfoSize));
    b.write1(centred(branch.street.value_or(QString()), l.storeInfoSize));
    b.write1(centred(branch.city.value_or(QString()) + QLatin1Char(' ') + branch.state.value_or(QString()) +
                         QLatin1Char(' ') + branch.zip.value_or(QString()),
                     l.storeInfoSize));
    b.write1(centred(branch.phone.value_or(QString()), l.storeInfoSize));
  }
  if (!l.headerText.isEmpty()) b.write1(centred(l.headerText, l.storeInfoSize));
  b.moveY(30);
  // The test for empty text also covers an unset table name, which makes the dereference below
  // valid.
  if (!t.tableName.value_or(QString()).isEmpty()) {
    b.write2(text(QStringLiteral("Table: ") + *t.tableName, l.cashierInfoSize),
             right(QStringLiteral("Guests: ") + QString::number(t.numOfGuest.value_or(0)), l.cashierInfoSize));
  }
  if (l.showCashierInfo) {
    // With the time switched off or unknown the left cell is empty, and the server's name keeps
    // its place on the right.
    const QString time = l.showOrderTime && t.transactionTime
                             ? DateTimeExtension::format(t.transactionTime->toLocal(), QStringLiteral("M/d/yy hh:mm a"))
                             : QString();
    b.write2(text(time, l.orderTimeSize),
             right(QStringLiteral("Server: ") + t.serverName.value_or(QString()), l.cashierInfoSize));
  }
  b.drawSolidLine();
  if (!t.invoiceNumber.isEmpty()) labelRow(b, QStringLiteral("Order #"), t.invoiceNumber);
  labelRow(b, QStringLiteral("Name"), t.nameOnCard);
  labelRow(b, QStringLiteral("Account"), maskedAccount(t.cardNum));
  labelRow(b, QStringLiteral("Card Type"), t.cardType);
  labelRow(b, QStringLiteral("Auth Code"), t.authCode);
  labelRow(b, QStringLiteral("Ref ID"), t.posReferenceNumber);
  labelRow(b, QStringLiteral("Transaction Type"), t.status);
  b.drawSolidLine();
  if (t.gratuityAmount > 0) labelRow(b, QStringLiteral("Gratuity"), money(t.gratuityAmount));
  // The tip is left out of this figure: a total of 23.50 with a tip of 3.50 shows 20.00. The
  // gratuity printed above is not subtracted.
  labelRow(b, QStringLiteral("Amount"), money(t.totalAmount - t.tipAmount));

  const bool ebt = t.transactionType.value_or(QString()) == QLatin1String("ebt");
  const bool refund = t.status == CcTransactionStatus::kRefund || t.status == CcTransactionStatus::kReturn;
  const bool voided = t.status == CcTransactionStatus::kVoid;
  const bool tipped = t.tipAmount > 0;
  if (ebt) {
    b.drawSolidLine();
    // The balance matching the card type prints even at zero, while the other one needs a positive
    // amount. A "food" card that also has a cash balance therefore shows both rows.
    if (t.cardType == QLatin1String("food") || t.ebtFoodBalance > 0) {
      b.write1(text(QStringLiteral("EBT Food Stamp Balance: ") + money(t.ebtFoodBalance), 9));
    }
    if (t.cardType == QLatin1String("cash") || t.ebtCashBalance > 0) {
      b.write1(text(QStringLiteral("EBT Cash Balance: ") + money(t.ebtCashBalance), 9));
    }
  } else if (!refund && (!l.showTips || tipped)) {
    // These rows appear when a tip was taken or the layout shows no tips. An untipped sale on a
    // layout with tips skips them and goes to TipSuggestion::write below. The wider gap gives
    // space for handwriting when no tip is recorded.
    const int gap = tipped || voided ? 10 : 28;
    // A recorded tip, a void or a closed batch settles the figures, so they are printed; otherwise
    // underscores leave them to be filled in. An untipped sale in a closed batch prints a tip of
    // zero.
    const bool filled = tipped || voided || t.isBatchClosed;
    const auto tipRow = [&](const QString& label, const QString& value) {
      b.write2(bold(label, 9).setAlignment(Alignment::right).setWidth(0.5), right(value, 9).setFontWeight());
    };
    b.moveY(gap);
    tipRow(QStringLiteral("Tip"), filled ? money(t.tipAmount) : underscores);
    b.moveY(gap);
    tipRow(QStringLiteral("Total"), filled ? money(t.totalAmount) : underscores);
  }
  // EBT sales pass through here too, since their early return comes after this block.
  if (!refund && !voided) {
    b.moveY(12);
    if (l.showTips) {
      TipSuggestion::write(b, store.tips(), QStringLiteral("Card Order"), !tipped, subtotal, tax,
                           t.totalAmount - t.tipAmount);
    }
  }
  // An EBT receipt ends without signature block or caption. As merchantCopy is read only below
  // this point, its two copies have the same content.
  if (ebt) return;
  if (merchantCopy) {
    b.moveY(20);
    ReceiptCells::writeSignatureBlock(b, t.signature, 50);
  } else {
    b.moveY(8);
    b.write1(centred(QStringLiteral("(Customer Copy)"), 9));
  }
}

ReceiptOutcome CreditReceiptBuilder::printTransaction(const PosTerminalLocalPrinterSettingOption& option,
                                                      const CcTransactionResponse& transaction,
                                                      bool forcePrintMerchant, bool forcePrintCustomer,
                                                      bool escPosText, double subtotal, double tax, PrinterPool& pool,
                                                      const ReceiptStoreData& store) {
  ReceiptOutcome outcome;
  const LayoutLookup<SalesReceipt> lookup = ReceiptFrame::salesReceiptFor(ReceiptFrame::cachedPrinter(option.id));
  const QString name = lookup.printerName();
  // Without a layout nothing is drawn or queued; the kind of miss supplies both the status and the
  // text.
  if (!lookup.found()) {
    outcome.status = ReceiptOutcome::fromLayoutMiss(lookup.miss);
    outcome.text = ReceiptFrame::reportNoFormat(TemplatedDocument::creditTransaction, lookup.miss, name).result;
    return outcome;
  }
  const Copies copies =
      copiesToPrint(store.printing().ccReceiptPrintAction, forcePrintMerchant, forcePrintCustomer);
  for (const bool merchant : copyOrder(copies)) {
    // A fresh renderer per copy keeps the first copy's content out of the second copy's job.
    const std::unique_ptr<IReceiptBuilder> builder = ReceiptFrame::makeRenderer(escPosText);
    getTransactionImage(*builder, *lookup.layout, transaction, subtotal, tax, merchant, store);
    outcome.jobs.append(ReceiptFrame::queueNetworkJob(pool, ReceiptFrame::printerTag(name, option.ip), option.ip,
                                                      builder->build(), int(option.beep),
                                                      QLatin1String(documentWord)));
  }
  // Each copy that is due appends one entry, even if the queue refuses it, so an empty list here
  // means that no copy was asked for.
  outcome.status =
      outcome.jobs.isEmpty() ? ReceiptOutcome::Status::nothingToPrint : ReceiptOutcome::fromJobs(outcome.jobs);
  // A refused copy is not reported as printed.
  outcome.text = outcome.status == ReceiptOutcome::Status::refused ? QStringLiteral("false") : QStringLiteral("true");
  PrintLog::info(QStringLiteral("[CreditReceipt - ") + name + QStringLiteral("] ") + outcome.text);
  return outcome;
}

ReceiptOutcome CreditReceiptBuilder::printTransactionUSB(const PosTerminalLocalPrinterSettingOption& option,
                                                         const CcTransactionResponse& transaction,
                                                         bool forcePrintMerchant, bool forcePrintCustomer,
                                                         double subtotal, double tax, PrinterPool& pool,
                                                         const ReceiptStoreData& store,
                                                         const PrinterNameLookup& printerName) {
  ReceiptOutcome outcome;
  // The outcome is handed along so that a miss can be recorded in it; the next line returns it as
  // it stands.
  const LayoutLookup<SalesReceipt> lookup = usbSalesReceiptLayout(option, outcome);
  if (!lookup.found()) return outcome;
  const PrinterNameLookup names = printerName ? printerName : ReceiptFrame::cachedPrinterNames();
  const QList<bool> order = copyOrder(copiesToPrint(store.printing().ccReceiptPrintAction, forcePrintMerchant,
                                                    forcePrintCustomer));
  // This case has to leave early, because an empty job list at the end of the method is reported
  // as noPrinter.
  if (order.isEmpty()) {
    outcome.status = ReceiptOutcome::Status::nothingToPrint;
    return outcome;
  }
  // All copies are drawn before the first part is queued. If drawing the customer copy throws, the
  // merchant copy has not been sent either.
  std::vector<std::unique_ptr<ImageReceiptBuilder>> builders;
  for (const bool merchant : order) {
    builders.push_back(std::make_unique<ImageReceiptBuilder>(ImageReceiptBuilder::defaultReceiptHeight));
    getTransactionImage(*builders.back(), *lookup.layout, transaction, subtotal, tax, merchant, store);
  }
  for (const auto& builder : builders) {
    // One copy can yield several parts, so its jobs are added as a list. The lambdas capture
    // locals by reference and must not be kept beyond this call.
    outcome.jobs += ReceiptFrame::queueUsbParts(
        pool, builder->getRawReceiptParts(), [&] { return names(option.id); },
        [&](const QString& name) { return ReceiptFrame::printerTag(name, option.ip); }, QLatin1String(documentWord));
  }
  outcome.status = outcome.jobs.isEmpty() ? ReceiptOutcome::Status::noPrinter : ReceiptOutcome::fromJobs(outcome.jobs);
  return outcome;
}
