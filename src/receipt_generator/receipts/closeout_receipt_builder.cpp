/*
 * Prints a close-out report from a Closeout whose figures are already worked out; the code here
 * picks, labels and lays them out. getCloseoutReport calls the section methods in a fixed order,
 * and they write one after another into the same renderer. A switch in the layout can turn a
 * section off, and many blocks also need a figure above zero or a list with rows. The entry points
 * differ in where the layout comes from and in what becomes of the result: raw image parts, a
 * network job or system printer jobs.
 */
#include "receipt_generator/receipts/closeout_receipt_builder.h"

#include "extensions/date_time_extension.h"
#include "extensions/string_extension.h"
#include "print_util/builder/image_receipt_builder.h"
#include "print_util/escpos/capability_profile.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/report_rows.h"
#include "utils/async/clock.h"
#include "utils/record_kit.h"

using namespace ReportRows;

namespace {

const QString kTimePattern = QStringLiteral("MM/dd/yyyy hh:mm a");

// Templates handed in by the caller win; a null pointer selects the current ones. All three entry
// points go through here, so null is a valid argument for each of them.
std::shared_ptr<const ReceiptTemplates> orCurrent(std::shared_ptr<const ReceiptTemplates> templates) {
  return templates ? std::move(templates) : ReceiptTemplates::current();
}

QString count(qint64 n) { return QString::number(n); }

// Gives "Total (3)" for 3, the label shared by the closing lines of many blocks.
QString totalWithCount(qint64 n) { return QLatin1String("Total (") + count(n) + QLatin1Char(')'); }

// The bold name-and-count line over a five-column value row.
template <typename Row>
void nameLine(IReceiptBuilder& b, const Row& row) {
  // The name and count need a line of their own because the five columns that follow are all taken
  // by figures.
  line(b, withCount(row.name, row.count), 8, true);
}

// The account and other-payment blocks share one shape.
void accountBlock(IReceiptBuilder& b, const QString& title, const OrderSummary& summary) {
  heading(b, title);
  // The fourth column is the delivery fee here, where the sales breakdown in getSummary has the
  // service charge.
  fiveColumns(b, QStringLiteral("Sub"), QStringLiteral("Tax"), QStringLiteral("Tips"), QStringLiteral("Delivery"),
              QStringLiteral("Total"));
  solidRule(b);
  // The first four figures go through plainNumber and the total through money; the closing row
  // keeps the same pattern.
  for (const closeout::OrderSummaryDetail& row : summary.details) {
    nameLine(b, row);
    fiveColumns(b, plainNumber(row.subtotal), plainNumber(row.tax), plainNumber(row.tips),
                plainNumber(row.deliveryFee), money(row.total));
  }
  // Without rows the rule under the captions is enough; a second one would be drawn right below
  // it.
  if (!summary.details.isEmpty()) solidRule(b);
  line(b, totalWithCount(summary.count), 8, true);
  fiveColumns(b, plainNumber(summary.subtotal), plainNumber(summary.tax), plainNumber(summary.tips),
              plainNumber(summary.deliveryFee), money(summary.total));
}

// Shared by gift cards, certificates and memberships. The voided count and sum follow the total on
// a line of their own and are not subtracted here.
void prepaidBlock(IReceiptBuilder& b, const QString& title, const CardOrderSummary& summary) {
  heading(b, title);
  for (const TotalSummary& row : summary.details) pair(b, withCount(row.name, row.count), money(row.total));
  solidRule(b);
  b.write2(bold(cell(totalWithCount(summary.count))), right(cell(money(summary.total))));
  pair(b, QLatin1String("Voided (") + count(summary.voidedCount) + QLatin1Char(')'), money(summary.voidedTotal));
}

// Shared by the food sales and the sales category blocks. The last row is labelled with the bare
// count, such as "12", across from the net sum.
void categoryBlock(IReceiptBuilder& b, const QString& title, const FoodSales& sales) {
  heading(b, title);
  pair(b, QStringLiteral("Categories"), QStringLiteral("Net"));
  solidRule(b);
  for (const FoodSaleDetail& row : sales.details) pair(b, withCount(row.name, row.count), money(row.subtotal));
  solidRule(b);
  pair(b, count(sales.count), money(sales.subtotal));
}

// Where the cell sits on the line; none leaves the renderer's default.
struct Place {
  // Offset and width are fractions of the line: an offset of 0.2 starts the cell a fifth of the
  // way in.
  std::optional<double> offset;
  std::optional<double> width;
  Alignment alignment = Alignment::left;
};

// The alignment is set in every case, offset and width just when present, because setting them
// would replace the renderer's default.
ReceiptLine placed(const QString& text, const Place& place) {
  ReceiptLine c = cell(text).setAlignment(place.alignment);
  if (place.offset) c.setOffset(*place.offset);
  if (place.width) c.setWidth(*place.width);
  return c;
}

// A list table's heading row (with its solid rule) from captions and their places.
void tableHead(IReceiptBuilder& b, const QString& title, const QList<std::pair<QString, Place>>& captions) {
  heading(b, title);
  QList<ReceiptLine> cells;
  for (const auto& [caption, place] : captions) cells.append(placed(caption, place));
  // Taking the whole list lets one function serve the tables of four columns and those of five.
  writeCells(b, cells);
  solidRule(b);
}

// Gets a place for each cell anew and knows nothing of the heading row, so whoever moves a caption
// must move the matching cell in the rows too.
void tableRow(IReceiptBuilder& b, const QList<std::pair<QString, Place>>& values) {
  QList<ReceiptLine> cells;
  for (const auto& [text, place] : values) cells.append(placed(text, place));
  writeCells(b, cells);
}

constexpr Alignment L = Alignment::left;
constexpr Alignment R = Alignment::right;

// A cell with its own start and width: at(0.2, 0.2) runs from 0.2 to 0.4, where at(0.4, 0.2) takes
// over.
Place at(double offset, double width, Alignment alignment = L) { return Place{offset, width, alignment}; }
// Has neither offset nor width. It is used for the first column and, with R, for a last column
// that sits against the right end of the line.
Place edge(Alignment alignment = L) { return Place{std::nullopt, std::nullopt, alignment}; }
// Without an offset the cell begins at the start of the line, so for right-aligned text the width
// marks where the text ends: 0.4, 0.6 and 0.8 in the tips table.
Place widthOnly(double width, Alignment alignment) { return Place{std::nullopt, width, alignment}; }

// Serves both void tables. The first column prints `seq` under the caption the caller gives,
// "Seq#" for orders and "Time" for card orders.
void retiredTable(IReceiptBuilder& b, const QString& title, const QString& firstCaption,
                  const ReadOnlyList<RetiredSummary>& rows, bool commentInLastFifth) {
  tableHead(b, title,
            {{firstCaption, edge()},
             {QStringLiteral("Void By"), at(0.2, 0.2)},
             {QStringLiteral("Approved"), at(0.4, 0.2)},
             {QStringLiteral("Amount"), at(0.6, 0.2, R)},
             {QStringLiteral("Comment"), edge(R)}});
  for (const RetiredSummary& row : rows) {
    // With the flag set, the comment is held to the last fifth of the line, from 0.8 on, next to
    // the amount that ends there. Without it the comment is right-aligned and the renderer's
    // default extent applies.
    tableRow(b, {{row.seq, edge()},
                 {row.name, at(0.2, 0.2)},
                 {row.name2, at(0.4, 0.2)},
                 {money(row.amount), at(0.6, 0.2, R)},
                 {row.comment, commentInLastFifth ? at(0.8, 0.2, R) : edge(R)}});
  }
}

// Writes its title as a plain bold line instead of going through tableHead, which would use
// heading(). The captions are printed even when the summary has no rows.
void cakeTable(IReceiptBuilder& b, const QString& title, const CakeSummary& summary) {
  b.moveY(32);
  line(b, title, 8, true);
  const QList<std::pair<QString, Place>> captions = {{QStringLiteral("Seq#"), edge()},
                                                     {QStringLiteral("Item"), at(0.2, 0.4)},
                                                     {QStringLiteral("Total"), at(0.6, 0.2, R)},
                                                     {QStringLiteral("Deposit"), edge(R)}};
  tableRow(b, captions);
  solidRule(b);
  for (const CakeDetail& row : summary.details) {
    tableRow(b, {{QString::number(row.orderNum), edge()},
                 {row.item, at(0.2, 0.4)},
                 {money(row.amount), at(0.6, 0.2, R)},
                 {money(row.deposit), edge(R)}});
  }
}

}  // namespace

// Renders the report without a printer and queues nothing. As there is no printer to choose a
// layout by, the first close-out layout is taken; without one the result is an empty list, which a
// caller must expect.
QList<QByteArray> CloseoutReceiptBuilder::getCloseoutImage(const Closeout& report,
                                                           std::shared_ptr<const ReceiptTemplates> templates) {
  templates = orCurrent(std::move(templates));
  if (templates->closeOutReportSetting.isEmpty()) return {};
  // Uses the default receipt height, where the system printer path asks for an unbounded one.
  ImageReceiptBuilder builder(ImageReceiptBuilder::defaultReceiptHeight, CapabilityProfile::load());
  getCloseoutReport(builder, templates->closeOutReportSetting.first(), report);
  return builder.getRawReceiptParts();
}

// Queues the report on a network printer. `printer` decides the layout and the name in the log
// tag, `address` decides where the job goes, so a caller must pass two that belong together.
CloseoutPrint CloseoutReceiptBuilder::printCloseout(const QString& address, std::shared_ptr<Printer> printer,
                                                    const Closeout& report, bool escPosText, PrinterPool& pool,
                                                    std::shared_ptr<const ReceiptTemplates> templates) {
  // `printer` is moved away here, so from now on its name has to come from the lookup.
  const LayoutLookup<CloseOutReportSetting> lookup =
      ReceiptFrame::closeOutReportFor(std::move(printer), orCurrent(std::move(templates)));
  CloseoutPrint outcome;
  // Without a layout the outcome carries the text from reportNoFormat and its job is left
  // untouched; with one the message stays empty and the job is filled in.
  if (!lookup.found()) {
    outcome.message = ReceiptFrame::reportNoFormat(TemplatedDocument::closeOut, lookup.miss, lookup.printerName()).result;
    return outcome;
  }
  const std::unique_ptr<IReceiptBuilder> builder = ReceiptFrame::makeRenderer(escPosText);
  getCloseoutReport(*builder, *lookup.layout, report);
  outcome.job = ReceiptFrame::queueNetworkJob(pool, ReceiptFrame::printerTag(lookup.printerName(), address), address,
                                              builder->build(), 0, QLatin1String(documentWord));
  return outcome;
}

// A different address, a printer that is not cached and a missing layout all give the same empty
// list, so a caller cannot tell them apart from the result.
QList<QueuedPrint> CloseoutReceiptBuilder::printCloseoutUSB(const PosTerminalLocalPrinterSettingOption& option,
                                                            const Closeout& report, PrinterPool& pool,
                                                            std::shared_ptr<const ReceiptTemplates> templates) {
  if (option.ip != PrinterPool::usbKey) return {};
  const std::shared_ptr<Printer> printer = ReceiptFrame::cachedPrinter(option.id);
  if (!printer) return {};
  // `printer` is copied, not moved, because its name is still needed once the layout has been
  // found.
  const LayoutLookup<CloseOutReportSetting> lookup =
      ReceiptFrame::closeOutReportFor(printer, orCurrent(std::move(templates)));
  if (!lookup.found()) return {};
  ImageReceiptBuilder builder(ImageReceiptBuilder::unboundedHeight, CapabilityProfile::load());
  getCloseoutReport(builder, *lookup.layout, report);
  // The name comes from the printer already at hand, so this method takes no name lookup. A
  // printer without a name gives an empty string, and the lambda below never returns nullopt.
  const QString name = printer->name.value_or(QString());
  return ReceiptFrame::queueUsbParts(
      pool, builder.getRawReceiptParts(), [&]() -> std::optional<QString> { return name; }, ReceiptFrame::usbTag,
      QLatin1String(documentWord));
}

// The order of the calls is the order on paper. Each section method tests its own switch and
// returns early when it is off, so no test is needed here. getSignOff takes no report because it
// prints no figures.
void CloseoutReceiptBuilder::getCloseoutReport(IReceiptBuilder& b, const CloseOutReportSetting& layout,
                                               const Closeout& report) {
  getHeader(b, layout, report);
  getSummary(b, layout, report);
  getPayment(b, layout, report);
  getPrepaid(b, layout, report);
  getFoodSales(b, layout, report);
  getOrderSummary(b, layout, report);
  getOtherSummary(b, layout, report);
  getSignOff(b, layout);
}

// The branch, terminal and "Printed By" lines are printed whenever the header is on. The times,
// the address and the phone have switches of their own, and the staff line needs a name.
void CloseoutReceiptBuilder::getHeader(IReceiptBuilder& b, const CloseOutReportSetting& layout,
                                       const Closeout& report) {
  if (!layout.showHeader) return;
  if (layout.showTimeOfActions) {
    line(b, QLatin1String("From: ") + DateTimeExtension::format(report.from, kTimePattern) + QLatin1String(" to ") +
                DateTimeExtension::format(report.to, kTimePattern) + QLatin1Char(' '));
    line(b, QLatin1String("Print Time: ") + DateTimeExtension::format(Clock::instance().now(), kTimePattern));
  }
  line(b, QLatin1String("Branch: ") + report.branchName);
  if (layout.branchAddress) line(b, QLatin1String("Address: ") + report.branchAddress);
  if (layout.branchPhone) line(b, QLatin1String("Phone: ") + report.branchPhone);
  line(b, QLatin1String("Terminal: ") + (report.terminal.isEmpty() ? QStringLiteral("All") : report.terminal));
  if (!report.staff.isEmpty()) line(b, QLatin1String("Staff: ") + report.staff);
  line(b, QLatin1String("Printed By: ") + report.closeOutBy);
}

// Writes the list of totals and then the breakdown by order type. There are two points of early
// return: the first leaves out the whole section, the second just the breakdown.
void CloseoutReceiptBuilder::getSummary(IReceiptBuilder& b, const CloseOutReportSetting& layout,
                                        const Closeout& report) {
  const CloseOutSummary& s = report.closeOutSummary;
  if (!layout.closeOutSummary) return;
  // When neither figure is above zero there is no summary at all, not a list of zeros; one of them
  // is enough to print it.
  if (!aboveZero(s.total) && !aboveZero(s.grossSales)) return;

  // A report limited to a staff member gets the shift title; the header prints that name under the
  // same condition.
  heading(b, report.staff.isEmpty() ? QStringLiteral("Close Out Report") : QStringLiteral("Shift Report"));
  // Gross sales and the steps down to net are shown where the two differ. Gross 500, discount 40,
  // returns 10 and net 450 print all four lines; with gross and net both at 500 the list starts at
  // "Net Sales".
  if (s.grossSales != s.netSales) {
    pair(b, QStringLiteral("Gross Sales"), money(s.grossSales), 10, true);
    // Amounts that are taken off go through bracketedMoney, here and for refund and payout below,
    // which sets them apart from the amounts that add to the total.
    if (aboveZero(s.discount)) pair(b, QStringLiteral("Discount"), bracketedMoney(s.discount));
    if (aboveZero(s.Return)) pair(b, QStringLiteral("Returns"), bracketedMoney(s.Return));
    b.drawDashedLine();
  }
  if (aboveZero(s.netSales)) pair(b, QStringLiteral("Net Sales"), money(s.netSales), 10, true);
  if (aboveZero(s.tax)) pair(b, QStringLiteral("Tax"), money(s.tax));
  if (aboveZero(s.serviceCharge)) pair(b, QStringLiteral("Service Charge"), money(s.serviceCharge));
  if (aboveZero(s.tips)) pair(b, QStringLiteral("Tips"), money(s.tips));
  if (aboveZero(s.deliveryFee)) pair(b, QStringLiteral("Delivery Fee"), money(s.deliveryFee));
  if (aboveZero(s.creditCardFees)) pair(b, QStringLiteral("Credit Card Fees"), money(s.creditCardFees));
  if (aboveZero(s.totalSales)) {
    b.drawDashedLine();
    pair(b, QStringLiteral("Total"), money(s.totalSales), 10, true);
  }
  if (aboveZero(s.giftCardSales)) pair(b, QStringLiteral("Gift card sale"), money(s.giftCardSales));
  if (aboveZero(s.certificateSales)) pair(b, QStringLiteral("Certificate sale"), money(s.certificateSales));
  if (aboveZero(s.membershipSales)) pair(b, QStringLiteral("Membership reload"), money(s.membershipSales));
  if (aboveZero(s.refund)) pair(b, QStringLiteral("Refund"), bracketedMoney(s.refund));
  if (aboveZero(s.payout)) pair(b, QStringLiteral("Payout"), bracketedMoney(s.payout));
  // The grand total is printed when it differs from the total sales: 450 and 500 give both lines,
  // while equal figures would just repeat the one above.
  if (s.total != s.totalSales) {
    b.drawDashedLine();
    pair(b, QStringLiteral("Grand Total"), money(s.total), 10, true);
  }

  const OrderSummary& types = s.orderTypeSales;
  // The breakdown needs its own switch and a count above zero. Returning here is fine because
  // nothing else follows it in this section.
  if (!layout.salesBreakdown || !aboveZero(types.count)) return;
  b.moveY(32);
  b.write1(cell(QLatin1String("Total ") + money(s.totalSales), 14).setAlignment(Alignment::center).setFontWeight());
  fiveColumns(b, QStringLiteral("Sub"), QStringLiteral("Tax"), QStringLiteral("Tip"), QStringLiteral("Service"),
              QStringLiteral("Total"));
  solidRule(b);
  for (const closeout::OrderSummaryDetail& row : types.details) {
    nameLine(b, row);
    fiveColumns(b, plainNumber(row.subtotal), plainNumber(row.tax), plainNumber(row.tips),
                plainNumber(row.serviceCharge), money(row.total));
  }
  solidRule(b);
  // Just four sums: the widths are right edges, each 0.2 further along, and the sum of the fifth
  // column goes on the "Total" line below instead.
  b.write4(right(cell(plainNumber(types.subtotal))).setWidth(0.2), right(cell(plainNumber(types.tax))).setWidth(0.4),
           right(cell(plainNumber(types.tips))).setWidth(0.6),
           right(cell(plainNumber(types.serviceCharge))).setWidth(0.8));
  if (aboveZero(s.deliveryFee)) pair(b, QStringLiteral("Delivery Fee"), money(types.deliveryFee));
  pair(b, totalWithCount(types.count), money(types.total), 10, true);
  if (layout.sales) {
    b.drawDashedLine();
    // The formula in the text is a label. salesAtBottom comes ready from the report, so a change
    // in how it is worked out needs a change of this text as well.
    line(b,
         QLatin1String("Sale: ") + plainNumber(s.salesAtBottom) +
             QLatin1String(" (Total - Tip - Delivery Fee - Service Charge)"),
         10, true);
  }
}

// Puts one heading over up to four blocks: cash, credit card, accounts and other payments. Each
// block then tests its own switch and figures. The sums are taken from the report as they are, not
// added up from the rows.
void CloseoutReceiptBuilder::getPayment(IReceiptBuilder& b, const CloseOutReportSetting& layout,
                                        const Closeout& report) {
  if (!layout.paymentSummary) return;
  const CashPaymentSummary& cash = report.cashPaymentSummary;
  const CreditCardPaymentSummary& card = report.creditCardPaymentSummary;
  const OrderSummary& accounts = report.customPaymentSummary;
  const OrderSummary& others = report.otherPaymentSummary;
  if (!aboveZero(others.count) && !aboveZero(accounts.count) && !aboveZero(card.count) && !aboveZero(cash.cashRemain))
    return;

  heading(b, QStringLiteral("Payment Summary"));

  // Either figure is enough for the block: with 100 taken in and nothing remaining it still passes
  // this test.
  if (layout.cashPayment && (aboveZero(cash.cashRemain) || aboveZero(cash.cashIn))) {
    heading(b, withCount(QStringLiteral("Cash"), cash.count));
    pair(b, QStringLiteral("Total Cash In"), money(cash.cashIn));
    // Tips and delivery fee are set in brackets, like the deductions in getSummary, as they stand
    // between the cash taken in and the cash sale.
    pair(b, QStringLiteral("Cash Tip"), bracketedMoney(cash.tips));
    if (aboveZero(cash.deliveryFee)) pair(b, QStringLiteral("Delivery Fee"), bracketedMoney(cash.deliveryFee));
    solidRule(b);
    pair(b, QStringLiteral("Cash Sale"), money(cash.sale), 10, true);
    pair(b, QStringLiteral("Cash Pay Out"), money(cash.payout));
    // These three lines drop out at zero, while payout, remaining cash, tax and service charge are
    // printed even then.
    if (aboveZero(cash.giftCardCash)) pair(b, QStringLiteral("Gift Card Cash"), money(cash.giftCardCash));
    if (aboveZero(cash.certificateCash)) pair(b, QStringLiteral("Certificate Cash"), money(cash.certificateCash));
    if (aboveZero(cash.memberCash)) pair(b, QStringLiteral("Membership Cash"), money(cash.memberCash));
    solidRule(b);
    pair(b, QStringLiteral("Cash Remain"), money(cash.cashRemain), 10, true);
    pair(b, QStringLiteral("Cash Tax"), money(cash.tax));
    pair(b, QStringLiteral("Cash Service Charge"), money(cash.serviceCharge));
  }

  // Online rows alone are enough, so the block can be printed with a card count of 0.
  if (layout.creditCardPayment && (!card.onlineDetails.isEmpty() || aboveZero(card.count))) {
    heading(b, QStringLiteral("Credit Card"));
    fiveColumns(b, QStringLiteral("Sub"), QStringLiteral("Tax"), QStringLiteral("Tips"), QStringLiteral("Fees"),
                QStringLiteral("Total"));
    solidRule(b);
    // Shared by the rows above the total and the online rows at the end, so both fill the same
    // columns.
    auto cardRow = [&](const CreditCardPaymentSummaryDetail& row) {
      nameLine(b, row);
      fiveColumns(b, plainNumber(row.amount), plainNumber(row.tax), plainNumber(row.tips), plainNumber(row.fees),
                  money(row.total));
    };
    for (const CreditCardPaymentSummaryDetail& row : card.details) cardRow(row);
    if (!card.details.isEmpty()) solidRule(b);
    line(b, totalWithCount(card.count), 8, true);
    // The closing row uses money in all five columns, the rows above it just in the last.
    fiveColumns(b, money(card.amount), money(card.tax), money(card.tips), money(card.creditCardFees),
                money(card.totalAmt));
    solidRule(b);
    if (aboveZero(card.deliveryFee)) pair(b, QStringLiteral("Delivery Fee"), bracketedMoney(card.deliveryFee));
    // The dashed rule belongs to this line: with the switch off, both are gone and the solid rule
    // above is the separator.
    if (layout.creditCardSale) {
      line(b, QLatin1String("Sale: ") + money(card.creditCardSale) + QLatin1String(" (Total - Tip - Credit Card Fees)"),
           8, true);
      b.drawDashedLine();
    }
    pair(b, QStringLiteral("Total"), money(card.totalAmt));
    pair(b, QStringLiteral("Gift CC"), money(card.giftCardCC));
    pair(b, QStringLiteral("CC Return"), money(card.totalRefund));
    if (layout.creditCardBank) pair(b, QStringLiteral("CC in the Bank"), money(card.totalCC), 8, true);
    // The online rows come after the totals, behind a dashed rule, and get no closing sum of their
    // own.
    if (!card.onlineDetails.isEmpty()) {
      b.drawDashedLine();
      for (const CreditCardPaymentSummaryDetail& row : card.onlineDetails) cardRow(row);
    }
  }

  // The "Account" block is governed by the layout's `loyalty` switch and filled from
  // customPaymentSummary. It shares accountBlock with the other payments, so a change there
  // affects both.
  if (layout.loyalty && aboveZero(accounts.count)) accountBlock(b, QStringLiteral("Account"), accounts);
  if (layout.otherPayments && aboveZero(others.count)) accountBlock(b, QStringLiteral("Other Payments"), others);
}

void CloseoutReceiptBuilder::getPrepaid(IReceiptBuilder& b, const CloseOutReportSetting& layout,
                                        const Closeout& report) {
  const CardOrderSummary& gift = report.giftCardPurchaseSummary;
  const CardOrderSummary& certificate = report.certificatePurchaseSummary;
  const CardOrderSummary& membership = report.membershipPurchaseSummary;
  if (!layout.prepaid) return;
  // At least one of the three purchase counts must be above zero to open the section; voided
  // orders are looked at in the test for a single block.
  if (!aboveZero(gift.count) && !aboveZero(certificate.count) && !aboveZero(membership.count)) return;
  // Once the section is open, a kind with count 0 and two voided orders still gets its block, so
  // its voided sum is shown.
  auto shown = [](bool on, const CardOrderSummary& s) { return on && (aboveZero(s.count) || aboveZero(s.voidedCount)); };
  if (shown(layout.giftCardSales, gift)) prepaidBlock(b, QStringLiteral("Gift Card Sales"), gift);
  if (shown(layout.certificateSales, certificate)) prepaidBlock(b, QStringLiteral("Certificate Sales"), certificate);
  if (shown(layout.loyaltyReloads, membership)) prepaidBlock(b, QStringLiteral("Membership Reloads"), membership);
}

// Food sales and sales categories have the same type and share categoryBlock; surcharges have rows
// of another type and are written out here. A count above zero in one of the three opens the
// section, which has no heading of its own.
void CloseoutReceiptBuilder::getFoodSales(IReceiptBuilder& b, const CloseOutReportSetting& layout,
                                          const Closeout& report) {
  const FoodSales& food = report.foodSales;
  const FoodSales& categories = report.salesCategory;
  const PaymentSummary& surcharges = report.surchargeSummary;
  if (!layout.salesSummary) return;
  if (!aboveZero(food.count) && !aboveZero(categories.count) && !aboveZero(surcharges.count)) return;
  if (layout.foodSales && aboveZero(food.count)) categoryBlock(b, QStringLiteral("Food Sales"), food);
  if (layout.salesCategory && aboveZero(categories.count))
    categoryBlock(b, QStringLiteral("Sales Category"), categories);
  if (layout.surcharge && aboveZero(surcharges.count)) {
    heading(b, QStringLiteral("Surcharge"));
    pair(b, QStringLiteral("Type"), QStringLiteral("Total"));
    solidRule(b);
    for (const BasicSummary& row : surcharges.details) pair(b, withCount(row.name, row.count), money(row.amount));
    solidRule(b);
    pair(b, QLatin1String("Total ") + count(surcharges.count), money(surcharges.total));
  }
}

// Writes two lists, first by order type and then by order channel. The switches for single order
// types and their breakdowns affect the first list, while orderSummary governs both.
void CloseoutReceiptBuilder::getOrderSummary(IReceiptBuilder& b, const CloseOutReportSetting& layout,
                                             const Closeout& report) {
  if (!layout.orderSummary) return;
  // Dine-in orders are recognised by isStay(), not by comparing the name, and get a fixed title;
  // the others are titled with their own name.
  auto title = [](const OrderSummary& s) {
    return s.isStay() ? QStringLiteral("Dine-in/Stay") : StringExtension::captializeFirstLetter(s.name);
  };
  auto titleLine = [&](const OrderSummary& s) {
    b.moveY(32);
    b.write1(cell(title(s), 14).setAlignment(Alignment::center).setFontWeight());
  };

  if (!report.orderSummaries.isEmpty()) {
    heading(b, QStringLiteral("Order Summary"));
    for (const OrderSummary& s : report.orderSummaries) {
      const QString& name = s.name;
      const bool stay = s.isStay();
      // An order type is skipped when its own switch is off. A name that none of these tests
      // covers, such as "bar", has no switch and gets its block whenever it is in the list.
      if ((stay && !layout.dineIn) || (name == QLatin1String("to go") && !layout.togo) ||
          (name == QLatin1String("delivery") && !layout.delivery) || (name == QLatin1String("pickup") && !layout.pickUp))
        continue;
      // Delivery orders show the delivery fee in the fourth column, the others the service charge.
      // Caption, rows and closing sums all follow this flag; if one did not, figures would stand
      // under the wrong caption.
      const bool delivery = name == QLatin1String("delivery");
      titleLine(s);
      fiveColumns(b, QStringLiteral("Sub"), QStringLiteral("Tax"), QStringLiteral("Tips"),
                  delivery ? QStringLiteral("Delivery") : QStringLiteral("Service"), QStringLiteral("Total"));
      solidRule(b);
      // The detail rows need the breakdown switch of their order type. "bar" gets them without a
      // switch, and a name not listed here prints just its totals.
      const bool rows = (stay && layout.dineInBreakdown) || (name == QLatin1String("to go") && layout.togoBreakdown) ||
                        (delivery && layout.deliveryBreakdown) ||
                        (name == QLatin1String("pickup") && layout.pickUpBreakdown) || name == QLatin1String("bar");
      if (rows) {
        for (const closeout::OrderSummaryDetail& row : s.details) {
          nameLine(b, row);
          fiveColumns(b, plainNumber(row.subtotal), plainNumber(row.tax), plainNumber(row.tips),
                      plainNumber(delivery ? row.deliveryFee : row.serviceCharge), money(row.total));
        }
        // Drawn with the rows; when they are left out, the total line follows the rule under the
        // captions directly.
        solidRule(b);
      }
      line(b, totalWithCount(s.count), 8, true);
      fiveColumns(b, plainNumber(s.subtotal), plainNumber(s.tax), plainNumber(s.tips),
                  plainNumber(delivery ? s.deliveryFee : s.serviceCharge), money(s.total));
    }
  }

  // Channels have no switches of their own: each one is printed with all its rows, and the fourth
  // column is the delivery fee throughout.
  if (!report.originSummaries.isEmpty()) {
    heading(b, QStringLiteral("Order Channel Summary"));
    for (const OrderSummary& s : report.originSummaries) {
      titleLine(s);
      fiveColumns(b, QStringLiteral("Sub"), QStringLiteral("Tax"), QStringLiteral("Tips"), QStringLiteral("Delivery"),
                  QStringLiteral("Total"));
      solidRule(b);
      for (const closeout::OrderSummaryDetail& row : s.details) {
        nameLine(b, row);
        fiveColumns(b, plainNumber(row.subtotal), plainNumber(row.tax), plainNumber(row.tips),
                    plainNumber(row.deliveryFee), money(row.total));
      }
      solidRule(b);
      line(b, totalWithCount(s.count), 8, true);
      fiveColumns(b, plainNumber(s.subtotal), plainNumber(s.tax), plainNumber(s.tips), plainNumber(s.deliveryFee),
                  money(s.total));
    }
  }
}

// A run of independent blocks, each with its own heading and its own test. Nothing carries over
// from one to the next but the position in the renderer, so their order here decides just the
// order on paper.
void CloseoutReceiptBuilder::getOtherSummary(IReceiptBuilder& b, const CloseOutReportSetting& layout,
                                             const Closeout& report) {
  if (!layout.otherDetails) return;

  // Both the switch and a list with rows are needed, as tableHead would otherwise leave captions
  // with nothing under them. The discount and unpaid tables follow the same rule.
  if (layout.deletedDishBreakdown && !report.deletedDishes.isEmpty()) {
    tableHead(b, QStringLiteral("Deleted Dish"),
              {{QStringLiteral("Seq#"), edge()},
               {QStringLiteral("Deleted By"), at(0.2, 0.2)},
               {QStringLiteral("Dish"), at(0.4, 0.3)},
               {QStringLiteral("Comment"), edge(R)}});
    for (const RetiredSummary& row : report.deletedDishes) {
      // name and name2 are general fields of RetiredSummary whose meaning depends on the table:
      // "Deleted By" and "Dish" here, "Void By" and "Approved" in the void tables, "Combined By"
      // and "Authorized" for combined orders.
      tableRow(b, {{row.seq, edge()}, {row.name, at(0.2, 0.2)}, {row.name2, at(0.4, 0.3)}, {row.comment, at(0.7, 0.3, R)}});
    }
  }

  if (layout.discount && !report.discountSummary.isEmpty()) {
    tableHead(b, QStringLiteral("Discount"),
              {{QStringLiteral("Seq#"), edge()},
               {QStringLiteral("Type"), at(0.2, 0.3)},
               {QStringLiteral("Subtotal"), at(0.5, 0.25)},
               {QStringLiteral("Discount"), edge(R)}});
    for (const DiscountDetail& row : report.discountSummary) {
      tableRow(b, {{row.orderNum, edge()},
                   {row.type, at(0.2, 0.4)},
                   {money(row.subtotal), at(0.5, 0.25)},
                   {money(row.discount), edge(R)}});
    }
  }

  if (layout.unpaidOrder && !report.unpaidOrder.details.isEmpty()) {
    tableHead(b, QStringLiteral("Unpaid Order"),
              {{QStringLiteral("Seq#"), edge()},
               {QStringLiteral("Server"), at(0.2, 0.3)},
               {QStringLiteral("Total"), at(0.5, 0.25, R)},
               {QStringLiteral("Unpaid"), edge(R)}});
    for (const UnpaidSummaryDetail& row : report.unpaidOrder.details) {
      tableRow(b, {{row.seq, edge()},
                   {row.name, at(0.2, 0.3)},
                   {money(row.total), at(0.5, 0.25, R)},
                   {money(row.unpaid), edge(R)}});
    }
    solidRule(b);
    // The sums reuse the places of the "Total" and "Unpaid" columns so that they stand right below
    // them. Two cells are enough, since the first two columns stay empty.
    b.write2(placed(money(report.unpaidOrder.total), at(0.5, 0.25, R)), placed(money(report.unpaidOrder.unpaid), edge(R)));
  }

  // Orders and card orders share this switch but are tested apart, so one table can be printed
  // without the other.
  if (layout.voidOrderBreakdown) {
    if (!report.voidOrders.isEmpty())
      retiredTable(b, QStringLiteral("Void Order"), QStringLiteral("Seq#"), report.voidOrders, true);
    if (!report.voidCardOrders.isEmpty())
      retiredTable(b, QStringLiteral("Void Card Order"), QStringLiteral("Time"), report.voidCardOrders, false);
  }

  // This table has no switch of its own: with otherDetails on, a single combined order is enough
  // to bring it up.
  if (!report.combinedOrders.isEmpty()) {
    tableHead(b, QStringLiteral("Combined Order"),
              {{QStringLiteral("Seq#"), edge()},
               {QStringLiteral("Combined By"), at(0.2, 0.3)},
               {QStringLiteral("Authorized"), at(0.5, 0.5)},
               {QStringLiteral("Amount"), edge(R)}});
    for (const RetiredSummary& row : report.combinedOrders) {
      tableRow(b, {{row.seq, edge()}, {row.name, at(0.2, 0.3)}, {row.name2, at(0.5, 0.5)}, {money(row.amount), edge(R)}});
    }
  }

  // Payouts and voided payouts share this switch, each needing rows. The voided table has "Void
  // By" where the other has the amount, which moves to the last column in place of the
  // description.
  if (layout.payout) {
    if (!report.payoutSummary.isEmpty()) {
      tableHead(b, QStringLiteral("Pay Out"),
                {{QStringLiteral("Server"), edge()},
                 {QStringLiteral("Type"), at(0.25, 0.25)},
                 {QStringLiteral("Amount"), at(0.5, 0.25, R)},
                 {QStringLiteral("Description"), at(0.75, 0.25)}});
      for (const PayoutSummaryDetail& row : report.payoutSummary) {
        tableRow(b, {{row.staff, edge()},
                     {row.name, at(0.25, 0.25)},
                     {money(row.amount), at(0.5, 0.25, R)},
                     {row.description, at(0.75, 0.25)}});
      }
    }
    if (!report.voidPayoutSummary.isEmpty()) {
      tableHead(b, QStringLiteral("Void Pay Out"),
                {{QStringLiteral("Server"), edge()},
                 {QStringLiteral("Type"), at(0.25, 0.25)},
                 {QStringLiteral("Void By"), at(0.5, 0.25)},
                 {QStringLiteral("Amount"), edge(R)}});
      for (const VoidPayoutSummaryDetail& row : report.voidPayoutSummary) {
        tableRow(b, {{row.staff, edge()},
                     {row.category, at(0.25, 0.25)},
                     {row.deletedBy, at(0.5, 0.25)},
                     {money(row.Amount), edge(R)}});
      }
    }
  }

  const TipsSummary& tips = report.tipsSummary;
  // The middle columns use widthOnly, so their widths are right edges counted from the start of
  // the line, not the size of each column.
  if (layout.tipSummary && !tips.details.isEmpty()) {
    tableHead(b, QStringLiteral("Tips & Charges"),
              {{QStringLiteral("Name"), edge()},
               {QStringLiteral("Sales"), widthOnly(0.4, R)},
               {QStringLiteral("Tips"), widthOnly(0.6, R)},
               {QStringLiteral("Service"), widthOnly(0.8, R)},
               {QStringLiteral("Delivery"), edge(R)}});
    // Writes both the single rows and the closing total, which keeps the two in the same columns.
    // Its places must agree with the captions above.
    auto tipsRow = [&](const QString& name, double total, double tip, double service, double delivery) {
      tableRow(b, {{name, edge()},
                   {money(total), widthOnly(0.4, R)},
                   {plainNumber(tip), widthOnly(0.6, R)},
                   {plainNumber(service), widthOnly(0.8, R)},
                   {plainNumber(delivery), edge(R)}});
    };
    for (const TipsSummaryDetail& row : tips.details)
      tipsRow(row.name, row.total, row.tips, row.serviceCharge, row.deliveryFee);
    solidRule(b);
    tipsRow(QStringLiteral("Total"), tips.total, tips.tips, tips.serviceCharge, tips.deliveryFee);
  }

  const CreditCardTipSummary& cardTips = report.creditCardTips;
  if (layout.creditCardTips && aboveZero(cardTips.count)) {
    heading(b, QStringLiteral("Credit Card Tips"));
    pair(b, QStringLiteral("Card Type"), QStringLiteral("Tips"));
    for (const BasicSummary& row : cardTips.details) pair(b, withCount(row.name, row.count), money(row.amount));
    solidRule(b);
    pair(b, totalWithCount(cardTips.count), money(cardTips.total));
    // With a fee percentage above zero the block goes on to the fee and the net tips; otherwise
    // the total is its last line. Both amounts are read from the report, not worked out from the
    // percentage here.
    if (aboveZero(cardTips.processingFeePercentage)) {
      pair(b, QLatin1String("CC Processing Fee (") + rec::shortestDouble(cardTips.processingFeePercentage) +
                  QLatin1String("%)"),
           money(cardTips.processingFee));
      solidRule(b);
      pair(b, QStringLiteral("Net Tips"), money(cardTips.tips));
    }
  }

  if (layout.celebrationCakes && aboveZero(report.pickUpCakeSummary.count)) {
    cakeTable(b, QStringLiteral("Celebration Cakes Deposit"), report.cakeSummary);
    cakeTable(b, QStringLiteral("Celebration Cakes Paid"), report.pickUpCakeSummary);
  }

  const TaxSummary& taxes = report.taxSummary;
  if (layout.taxSummary && aboveZero(taxes.count)) {
    heading(b, QStringLiteral("Tax"));
    for (const BasicSummary& row : taxes.details) pair(b, withCount(row.name, row.count), money(row.amount));
    solidRule(b);
    pair(b, totalWithCount(taxes.count), money(taxes.total));
  }

  const TaxInfo& info = report.taxInfo;
  // The two counts are added before the test, so items of either kind are enough: 0 taxable and 5
  // non-taxable items still print both lines.
  if (layout.taxInfo && aboveZero(info.taxableCount + info.nonTaxableCount)) {
    heading(b, QStringLiteral("Tax Info"));
    pair(b, QLatin1String("Taxable Items (") + count(info.taxableCount) + QLatin1Char(')'), money(info.taxableAmount));
    pair(b, QLatin1String("Non-taxable Items (") + count(info.nonTaxableCount) + QLatin1Char(')'),
         money(info.nonTaxableAmount));
  }

  const AverageSales& average = report.averageSales;
  // The test looks at the order count alone, so the dine-in line is printed along with it even
  // when its own count is 0.
  if (layout.averageSales && aboveZero(average.orderCount)) {
    heading(b, QStringLiteral("Average Sales"));
    pair(b, QLatin1String("Per Order (") + count(average.orderCount) + QLatin1Char(')'), money(average.perOrder));
    pair(b, QLatin1String("Per Dine-in Guest (") + count(average.dineinCount) + QLatin1Char(')'),
         money(average.perDinein));
  }
}

// Prints a form to be filled in: each caption is followed by a ruled line. It comes last, after
// all the figures, and is left out when the layout's `review` switch is off.
void CloseoutReceiptBuilder::getSignOff(IReceiptBuilder& b, const CloseOutReportSetting& layout) {
  if (!layout.review) return;
  b.moveY(20);
  for (const char* caption : {"Card $", "Check $", "Cash $", "Over/Short $", "Manager", "Date"}) {
    // The captions are plain char literals read as Latin-1, so a new one must stay within that
    // character set.
    line(b, QLatin1String(caption));
    b.drawSolidLine(5, 2);
  }
}
