/*
 * Prints the receipt of a card order from the printer's sales layout, whose switches and sizes
 * decide which parts appear. Both print methods find the layout, ask missingStoreData whether the
 * receipt can be made, render through getSalesReceiptImage and report the result in a
 * ReceiptOutcome. The content runs from header and customer through order lines and payments to
 * the card block and footer. The order's type, a lower-case string, picks the title, the line
 * labels and the way balances are worked out, so a new type needs a branch in each of those
 * places.
 */
#include "receipt_generator/receipts/card_sales_receipt_builder.h"

#include "extensions/date_time_extension.h"
#include "print_util/builder/image_receipt_builder.h"
#include "print_util/print_log.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/receipt_cells.h"

#include <algorithm>

using namespace ReceiptCells;

namespace {

// An order is void when voidBy holds text; absent and empty both mean it is not.
bool isVoid(const CardOrder& o) { return !o.voidBy.value_or(QString()).isEmpty(); }

// Matches the type exactly, case included; anything else falls through to otherTitle.
QString titleOf(const QString& type) {
  if (type == QLatin1String("certificate")) return QStringLiteral("Certificate");
  if (type == QLatin1String("gift card")) return QStringLiteral("Gift Card");
  if (type == QLatin1String("membership")) return QStringLiteral("Membership");
  if (type == QLatin1String("house account")) return QStringLiteral("House Account");
  return CardSalesReceiptBuilder::otherTitle;
}

// Gift cards and certificates are labelled with their card number, the other types with a fixed
// text. "Protection Fee" is the fallback for every type not named above it.
QString lineLabel(const CardOrder& o, const CardOrderDetail& d) {
  if (o.cardOrderType == QLatin1String("gift card") || o.cardOrderType == QLatin1String("certificate")) {
    return d.displayedCardNumber;
  }
  if (o.cardOrderType == QLatin1String("membership")) return QStringLiteral("Membership Reload");
  if (o.cardOrderType == QLatin1String("house account")) return QStringLiteral("House Account Pay-off");
  return QStringLiteral("Protection Fee");
}

// Right-aligned within the first 0.65 of the line, so the labels end at a common edge and the
// amounts have the rest.
ReceiptLine labelCell(const QString& label, qint64 size) { return right(label, size).setWidth(0.65); }

// Reads the branch through branchOrEmpty and tests `created` before use, so a caller that skipped
// missingStoreData gets blank text where these are absent.
void writeHeader(IReceiptBuilder& b, const SalesReceipt& l, const CardOrder& o, const ReceiptStoreData& store) {
  b.moveY(int(l.headerSpace));
  if (l.showLogo && !store.logo.isEmpty()) {
    b.drawImage(store.logo, Alignment::center, 0.5);
    b.moveY(10);
  }
  // This switch governs the title of the order type; no order number is printed here.
  if (l.showOrderNumber) b.write1(centred(titleOf(o.cardOrderType), l.orderNumberSize).setFontWeight());
  if (l.showStoreInfo) {
    const Branch& branch = store.branchOrEmpty();
    b.write1(centred(branch.name.value_or(QString()), l.storeInfoSize));
    b.write1(centred(branch.street.value_or(QString()), l.storeInfoSize));
    b.write1(centred(branch.city.value_or(QString()) + QLatin1Char(' ') + branch.state.value_or(QString()) +
                         QLatin1Char(' ') + branch.zip.value_or(QString()),
                     l.storeInfoSize));
    b.write1(centred(branch.phone.value_or(QString()), l.storeInfoSize));
  }
  b.write1(centred(l.headerText, 10));
  if (isVoid(o)) {
    b.moveY(10);
    b.write1(centred(QStringLiteral("———Void Order———"), 12).setFontWeight());
    b.write1(bold(QStringLiteral("Void Reason: ") + o.voidReason.value_or(QString()), 10));
  }
  b.moveY(30);
  // The time shares this row, so showOrderTime has no effect while showCashierInfo is off. With
  // the time switched off or absent, an empty first cell keeps the terminal and server cells in
  // their places.
  if (l.showCashierInfo) {
    const QString time = l.showOrderTime && o.created
                             ? DateTimeExtension::format(o.created->toLocal(), QStringLiteral("M/d/yy hh:mm a"))
                             : QString();
    b.write3(text(time, l.orderTimeSize), centred(QStringLiteral("T: ") + o.terminal, l.cashierInfoSize),
             right(QStringLiteral("Server: ") + o.createdBy, l.cashierInfoSize));
  }
  b.drawSolidLine();
}

// Writes the totals, then what was paid, the status line, the signature request and the new
// balances. The last two depend on the order's type as well as on a setting or flag.
void writePayments(IReceiptBuilder& b, const SalesReceipt& l, const CardOrder& o, bool printBalance,
                   const PrinterSetting& printing) {
  b.write2(labelCell(QStringLiteral("Subtotal"), l.subtotalSize), right(money(o.subtotalAmount), l.subtotalSize));
  b.write2(labelCell(QStringLiteral("Total"), l.totalAmtSize).setFontWeight(),
           right(money(o.totalAmount), l.totalAmtSize).setFontWeight());
  b.drawSolidLine();
  // A void order stops after its totals: no payments, change, signature request or balances. The
  // rule drawn just above already closes the block.
  if (isVoid(o)) {
    if (l.showPaymentType) b.write1(centred(QStringLiteral("Void"), l.paymentTypeSize).setFontWeight());
    return;
  }
  const qint64 status = l.paymentStatusSize;
  if (l.showPaymentStatus) {
    for (const PaymentDetail& p : o.paymentList) {
      b.write2(labelCell(p.getPaymentName(), status), right(money(p.paidAmount), status));
    }
    // The sum row starts at two payments; a single payment's own row stands for it.
    if (o.paymentList.size() > 1) {
      b.write2(labelCell(QStringLiteral("Total Paid"), status).setFontWeight(),
               right(money(o.paidAmount), status).setFontWeight());
    }
    b.write2(labelCell(QStringLiteral("Change"), status).setFontWeight(),
             right(money(o.changeAmount), status).setFontWeight());
  }
  b.moveY(10);
  if (l.showPaymentType) {
    QString state = statusWord(o.orderStatus);
    // Two or more payments give a common suffix, exactly one gives its type, and none leaves the
    // status word alone. first() is reached with one entry present, as it must not be called on an
    // empty list.
    if (o.paymentList.size() > 1) {
      state += QStringLiteral(" - Multi-payment");
    } else if (o.paymentList.size() == 1) {
      state += QStringLiteral(" - ") + o.paymentList.first().getCapitalizedPaymentType();
    }
    b.write1(centred(state, l.paymentTypeSize).setFontWeight());
  }
  b.moveY(30);
  // The signature request needs both the store's setting and a gift card order.
  if (printing.reqGiftCardSignature && o.cardOrderType == QLatin1String("gift card")) {
    b.write1(centred(QStringLiteral("I AGREE TO PAY THE ABOVE TOTAL AMOUNT"), 9));
    b.moveY(40);
    b.drawSolidLine();
    b.write1(centred(QStringLiteral("Signature"), 9));
    b.moveY(6);
  }
  // Certificates get no balance row. A type outside the three handled below is dropped by the
  // `continue`.
  if (printBalance && o.cardOrderType != QLatin1String("certificate")) {
    for (const CardOrderDetail::Ptr& d : o.detailsList) {
      if (!d) continue;
      QString label;
      double balance = 0;
      if (o.cardOrderType == QLatin1String("gift card")) {
        label = d->displayedCardNumber + QStringLiteral(" Balance");
        // The order's amount is added to the balance the detail carries: 20 held and 50 bought
        // print 70. Memberships work the same way.
        balance = d->cardBalance + d->subtotalAmount;
      } else if (o.cardOrderType == QLatin1String("membership")) {
        label = QStringLiteral("Member Balance");
        balance = d->accountBalance + d->subtotalAmount;
      } else if (o.cardOrderType == QLatin1String("house account")) {
        label = QStringLiteral("House Account Balance");
        // A pay-off lowers the balance, and max keeps it from printing below zero: a balance of 80
        // and a payment of 100 give 0, not -20.
        balance = std::max(0.0, d->accountBalance - d->subtotalAmount);
      } else {
        continue;
      }
      b.write2(labelCell(label, l.totalAmtSize).setFontWeight(), right(money(balance), l.totalAmtSize).setFontWeight());
    }
  }
  b.drawSolidLine();
}

// Writes the card details, then the part that sets the two copies apart: the customer's copy is
// marked as such, the other one gets the signature block.
void writeCardBlock(IReceiptBuilder& b, const CcTransactionResponse& t, bool customerCopy) {
  // The common shape of this block's rows. rightLabel, used for the amount, moves the label over
  // toward its value.
  const auto row = [&](const QString& label, const QString& value, bool rightLabel = false) {
    ReceiptLine left = bold(label, 9);
    if (rightLabel) left.setAlignment(Alignment::right);
    b.write2(left, right(value, 9).setFontWeight());
  };
  b.drawSolidLine();
  row(QStringLiteral("Name"), t.nameOnCard);
  row(QStringLiteral("Account"), maskedAccount(t.cardNum));
  row(QStringLiteral("Card Type"), t.cardType);
  row(QStringLiteral("Auth Code"), t.authCode);
  row(QStringLiteral("Transaction Type"), t.status);
  b.drawSolidLine();
  row(QStringLiteral("Amount"), money(t.saleAmount), true);
  if (customerCopy) {
    b.write1(centred(QStringLiteral("(Customer Copy)"), 9));
  } else {
    ReceiptCells::writeSignatureBlock(b, t.signature, 40);
  }
  b.moveY(6);
}

}  // namespace

// Returns the first reason found, or an empty string when printing can go ahead. The printer
// setting is needed for every receipt; the time and the branch are needed when the header is
// shown, even if the header's own switches hide them.
QString CardSalesReceiptBuilder::missingStoreData(const SalesReceipt& layout, const CardOrder& cardOrder,
                                                  const ReceiptStoreData& store) {
  if (!store.printerSetting) return QStringLiteral("No printer setting in the store data");
  if (layout.showHeader && !cardOrder.created) return QStringLiteral("The card order has no time");
  if (layout.showHeader && !store.branch) return QStringLiteral("No branch stored");
  return {};
}

void CardSalesReceiptBuilder::getSalesReceiptImage(IReceiptBuilder& b, const SalesReceipt& l, const CardOrder& o,
                                                   bool printBalance,
                                                   const std::optional<CcTransactionResponse>& cc, bool isCustomerCC,
                                                   const ReceiptStoreData& store) {
  // Both the payment part and the card block depend on these settings, which is why
  // missingStoreData insists on them.
  const PrinterSetting& printing = store.printing();
  if (l.showHeader) writeHeader(b, l, o, store);
  // The phone is nested under the name: an order with a phone but no name prints neither.
  if (!o.customerName.value_or(QString()).isEmpty()) {
    b.write1(text(QStringLiteral("Name: ") + *o.customerName, l.orderItemSize));
    if (!o.customerPhone.value_or(QString()).isEmpty()) {
      b.write1(text(QStringLiteral("Phone: ") + *o.customerPhone, l.orderItemSize));
    }
    b.drawSolidLine();
  }
  if (l.showOrder) {
    // Indexed because the divider below needs to know whether another entry follows. Null entries
    // are skipped.
    for (qsizetype i = 0; i < o.detailsList.size(); ++i) {
      if (!o.detailsList[i]) continue;
      const CardOrderDetail& d = *o.detailsList[i];
      // A quantity of 1 is left blank unless the layout asks for it; any other number, 0 included,
      // is printed.
      const bool showQuantity = d.quantity != 1 || l.showOneQty;
      // The label starts at 0.1 and spans 0.6, so it ends at 0.7, with the quantity before it and
      // the amount after it.
      b.write3(text(showQuantity ? QString::number(d.quantity) : QString(), l.orderItemSize),
               bold(lineLabel(o, d), l.orderItemSize).setWidth(0.6).setOffset(0.1),
               right(money(d.subtotalAmount), l.orderItemSize));
      if (l.dividedLine && i + 1 < o.detailsList.size()) b.drawSolidLine(4, 2);
    }
    b.drawSolidLine();
  }
  if (l.showPaymentInfo) writePayments(b, l, o, printBalance, printing);
  // The card block needs the store's setting and a transaction; either one alone prints nothing.
  if (printing.ccInSalesReceipt && cc) writeCardBlock(b, *cc, isCustomerCC);
  b.write1(centred(l.footerText, l.footerTextSize));
  b.moveY(int(l.footerSpace));
}

// Goes from layout to store data to rendering and returns at the first step that fails, so nothing
// is rendered for a receipt that cannot be queued.
ReceiptOutcome CardSalesReceiptBuilder::printSalesReceipt(const PosTerminalLocalPrinterSettingOption& option,
                                                          const CardOrder& cardOrder, bool printBalance,
                                                          bool escPosText, PrinterPool& pool,
                                                          const std::optional<CcTransactionResponse>& ccTransaction,
                                                          bool isCustomerCC, const ReceiptStoreData& store) {
  ReceiptOutcome outcome;
  const LayoutLookup<SalesReceipt> lookup = ReceiptFrame::salesReceiptFor(ReceiptFrame::cachedPrinter(option.id));
  if (!lookup.found()) {
    // The status alone tells of a missing layout; the text stays empty, unlike for missing store
    // data.
    outcome.status = ReceiptOutcome::fromLayoutMiss(lookup.miss);
    return outcome;
  }
  const QString name = lookup.printerName();
  const QString missing = missingStoreData(*lookup.layout, cardOrder, store);
  if (!missing.isEmpty()) {
    outcome.status = ReceiptOutcome::Status::missingStoreData;
    outcome.text = QStringLiteral("[CardOrderReceipt - ") + name + QStringLiteral("] ") + missing;
    PrintLog::info(outcome.text);
    return outcome;
  }
  const std::unique_ptr<IReceiptBuilder> builder = ReceiptFrame::makeRenderer(escPosText);
  getSalesReceiptImage(*builder, *lookup.layout, cardOrder, printBalance, ccTransaction, isCustomerCC, store);
  outcome.jobs = {ReceiptFrame::queueNetworkJob(pool, ReceiptFrame::printerTag(name, option.ip), option.ip,
                                                builder->build(), int(option.beep), QLatin1String(documentWord))};
  outcome.status = ReceiptOutcome::fromJobs(outcome.jobs);
  // jobs was given exactly one entry just above, so first() is valid here. A caller finds the
  // reason for a job that did not print in `text`.
  if (!outcome.printed()) outcome.text = outcome.jobs.first().logLine;
  return outcome;
}

ReceiptOutcome CardSalesReceiptBuilder::printSalesReceiptUSB(const PosTerminalLocalPrinterSettingOption& option,
                                                             const CardOrder& cardOrder, bool printBalance,
                                                             PrinterPool& pool,
                                                             const std::optional<CcTransactionResponse>& ccTransaction,
                                                             bool isCustomerCC, const ReceiptStoreData& store,
                                                             const PrinterNameLookup& printerName) {
  ReceiptOutcome outcome;
  const LayoutLookup<SalesReceipt> lookup = usbSalesReceiptLayout(option, outcome);
  // The layout call was handed the outcome, so without a layout it is returned as that call left
  // it.
  if (!lookup.found()) return outcome;
  const QString missing = missingStoreData(*lookup.layout, cardOrder, store);
  if (!missing.isEmpty()) {
    outcome.status = ReceiptOutcome::Status::missingStoreData;
    outcome.text = QStringLiteral("[CardOrderReceipt - ") + lookup.printerName() + QStringLiteral("] ") + missing;
    PrintLog::info(outcome.text);
    return outcome;
  }
  // A lookup passed by the caller replaces the cached names; an empty one selects them.
  const PrinterNameLookup names = printerName ? printerName : ReceiptFrame::cachedPrinterNames();
  ImageReceiptBuilder builder(ImageReceiptBuilder::unboundedHeight);
  getSalesReceiptImage(builder, *lookup.layout, cardOrder, printBalance, ccTransaction, isCustomerCC, store);
  // The tag is built from the printer name passed to the second lambda, where the network method
  // takes the name from the layout lookup. Both lambdas refer to locals and parameters, so they
  // must be run before this method returns.
  outcome.jobs = ReceiptFrame::queueUsbParts(
      pool, builder.getRawReceiptParts(), [&] { return names(option.id); },
      [&](const QString& name) { return ReceiptFrame::printerTag(name, option.ip); }, QLatin1String(documentWord));
  // An empty job list becomes noPrinter here, so fromJobs is not asked about a list without
  // entries.
  outcome.status = outcome.jobs.isEmpty() ? ReceiptOutcome::Status::noPrinter : ReceiptOutcome::fromJobs(outcome.jobs);
  return outcome;
}
