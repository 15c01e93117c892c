/*
 * Checks the close-out report by building a sample day, rendering it, decoding the ESC/POS bytes
 * back into text and comparing whole lines. fullDay() supplies the figures and everythingOn() the
 * layout; the two table-driven tests start from both, change one side per case and look at which
 * lines appear or vanish. textOf() is the short path that only renders. The print tests go
 * further: templatesWith() links a printer's virtual receipt to a layout, and a PrinterPool holds
 * the job until doPrintJobs() runs. The last test also fills the StoreDataCache singleton and has
 * to empty it again.
 */
#include "receipt_generator/receipts/closeout_receipt_builder.h"

#include "extensions/date_time_extension.h"
#include "local_storage/store_data_cache.h"
#include "print_util/builder/esc_receipt_builder.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/report_rows.h"

#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "utils/async/fake_clock.h"
#include "utils/json.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The numbers are positional and all but the count are doubles, so swapped arguments compile
// without a word; the order is subtotal, tax, tips, service, delivery, total. The total is stored
// as given, not added up, which lets a row carry figures that do not sum.
closeout::OrderSummaryDetail detail(const char* name, qint64 count, double subtotal, double tax, double tips,
                                    double service, double delivery, double total) {
  closeout::OrderSummaryDetail d;
  d.name = QString::fromLatin1(name);
  d.count = count;
  d.subtotal = subtotal;
  d.tax = tax;
  d.tips = tips;
  d.serviceCharge = service;
  d.deliveryFee = delivery;
  d.total = total;
  return d;
}

// Same argument order as detail(), with the rows last. The summary's own figures are independent
// of its rows, so a test can tell whether a total line was read from the summary or added up from
// the details.
OrderSummary orderSummary(const char* name, qint64 count, double subtotal, double tax, double tips, double service,
                          double delivery, double total, QList<closeout::OrderSummaryDetail> rows) {
  OrderSummary s;
  s.name = QString::fromLatin1(name);
  s.count = count;
  s.subtotal = subtotal;
  s.tax = tax;
  s.tips = tips;
  s.serviceCharge = service;
  s.deliveryFee = delivery;
  s.total = total;
  s.details = std::move(rows);
  return s;
}

// A day with every section of the report filled in.
Closeout fullDay() {
  // Many expected strings below are spelled out from these values, so changing a number here means
  // changing the matching lines in several tests. Staff and terminal are left unset, which gives
  // the "Close Out Report" title and "Terminal: All".
  Closeout c;
  c.from = DateTime::fromFields(2024, 5, 14, 6, 0);
  c.to = DateTime::fromFields(2024, 5, 14, 23, 30);
  c.branchName = QStringLiteral("Harbor Street");
  c.branchPhone = QStringLiteral("(415) 555-0100");
  c.branchAddress = QStringLiteral("1 Harbor St, Bay City");
  c.closeOutBy = QStringLiteral("Mia");

  // A reference, so the assignments land in the report itself; a copy here would leave the summary
  // empty.
  CloseOutSummary& s = c.closeOutSummary;
  // The summary adds up. Gross 1200 less discount 60 and returns 40 gives net 1100. Net plus tax
  // 88, service 12, tips 90, delivery 15 and card fees 5 gives total sales of 1310. Adding gift
  // cards 50 and taking off the refund 12.50 and payout 20 gives 1327.50.
  s.grossSales = 1200;
  s.netSales = 1100;
  s.discount = 60;
  s.Return = 40;
  s.tax = 88;
  s.serviceCharge = 12;
  s.tips = 90;
  s.deliveryFee = 15;
  s.creditCardFees = 5;
  s.totalSales = 1310;
  s.giftCardSales = 50;
  s.refund = 12.5;
  s.payout = 20;
  s.total = 1327.5;
  // Negative on purpose for the sale line, which is expected to print it as a plain -8.25 with no
  // dollar sign or brackets.
  s.salesAtBottom = -8.25;
  // Counts and totals agree with the rows (20 + 10 = 30, 946 + 351 = 1297), but the subtotals do
  // not: 800 - 25.50 is not 1100. The expected 1,100.00 can therefore only come from the summary.
  // The delivery fee of 7 also differs from the 15 above, so the two can be told apart.
  s.orderTypeSales = orderSummary("types", 30, 1100, 88, 90, 12, 7, 1297,
                                  {detail("stay", 20, 800, 64, 70, 12, 0, 946),
                                   detail("to go", 10, -25.5, 24, 20, 0, 7, 351)});

  CashPaymentSummary& cash = c.cashPaymentSummary;
  cash.count = 12;
  cash.cashIn = 400;
  cash.tips = 0;
  cash.sale = 380;
  cash.payout = 20;
  cash.giftCardCash = 25;
  // Sale 380 less payout 20 plus gift card cash 25 makes 385. A case below sets this field to 0 to
  // show that cash in alone does not bring up the payment section.
  cash.cashRemain = 385;
  cash.tax = 30;
  cash.serviceCharge = 2;

  CreditCardPaymentSummary& card = c.creditCardPaymentSummary;
  card.count = 18;
  card.amount = 700;
  card.tax = 58;
  card.tips = 90;
  card.creditCardFees = 5;
  // 700 + 58 + 90 + 5 = 853; the delivery fee of 8 is not part of it. The two figures below derive
  // from this one: the sale is 853 - 90 - 5 = 758, and the bank amount is 853 - 12.50 = 840.50.
  card.totalAmt = 853;
  card.deliveryFee = 8;
  card.creditCardSale = 758;
  card.giftCardCC = 25;
  card.totalRefund = 12.5;
  card.totalCC = 840.5;
  CreditCardPaymentSummaryDetail visa{.name = QStringLiteral("Visa"), .count = 18, .amount = 700, .tips = 90,
                                      .tax = 58, .fees = 5, .total = 853};
  card.details = QList<CreditCardPaymentSummaryDetail>{visa};
  // Online rows are kept apart from the card rows: their count of 2 and total of 36.25 are not
  // included in the card block's 18 and 853.
  CreditCardPaymentSummaryDetail online{.name = QStringLiteral("Online"), .count = 2, .amount = 30, .tips = 3,
                                        .tax = 2, .fees = 1.25, .total = 36.25};
  card.onlineDetails = QList<CreditCardPaymentSummaryDetail>{online};

  // The names "accounts" and "other" are not printed; the report is expected to head these blocks
  // "Account" and "Other Payments".
  c.customPaymentSummary = orderSummary("accounts", 1, 40, 3, 0, 0, 0, 43, {detail("House", 1, 40, 3, 0, 0, 0, 43)});
  c.otherPaymentSummary = orderSummary("other", 2, 20, 1.5, 0, 0, 0, 21.5, {detail("Check", 2, 20, 1.5, 0, 0, 0, 21.5)});

  // Voided cards are counted separately from sold ones and get a line of their own, so the sold
  // total stays 50 and is not reduced by 25.
  c.giftCardPurchaseSummary = CardOrderSummary{.count = 2, .total = 50, .voidedCount = 1, .voidedTotal = 25,
                                               .details = {TotalSummary{QStringLiteral("$25 card"), 2, 50}}};
  // Nothing sold but two voided, the edge case for showing a prepaid block. The total is left out
  // of the initializer and is expected to print as $0.00.
  c.certificatePurchaseSummary = CardOrderSummary{.count = 0, .voidedCount = 2, .voidedTotal = 40};
  c.membershipPurchaseSummary = CardOrderSummary{.count = 1, .total = 30};

  c.foodSales = FoodSales{.count = 42, .subtotal = 1100,
                          .details = {FoodSaleDetail{.name = QStringLiteral("Noodles"), .count = 30, .subtotal = 800},
                                      FoodSaleDetail{.name = QStringLiteral("Drinks"), .count = 12, .subtotal = 300}}};
  c.salesCategory = FoodSales{.count = 42, .subtotal = 1100,
                              .details = {FoodSaleDetail{.name = QStringLiteral("Kitchen"), .count = 42, .subtotal = 1100}}};
  c.surchargeSummary = PaymentSummary{.count = 3, .total = 12,
                                      .details = {BasicSummary{QStringLiteral("Late night"), 3, 12}}};

  // Four kinds of order type. "stay" and "delivery" have switches of their own, "bar" prints
  // whatever its switches say, and "Stay" differs from "stay" only in case, so that a comparison
  // ignoring case would be noticed. The driver's fee is -15 against 15 in the summary, which shows
  // that the row keeps its sign and the total line does not come from the rows.
  c.orderSummaries = QList<OrderSummary>{
      orderSummary("stay", 20, 800, 64, 70, 12, 0, 946, {detail("Table", 20, 800, 64, 70, 12, 0, 946)}),
      orderSummary("delivery", 3, 90, 7, 5, 0, 15, 117, {detail("Driver", 3, 90, 7, 5, 0, -15, 117)}),
      orderSummary("bar", 2, 30, 2, 3, 0, 0, 35, {detail("Counter", 2, 30, 2, 3, 0, 0, 35)}),
      orderSummary("Stay", 1, 10, 1, 0, 0, 0, 11, {detail("Hidden", 1, 10, 1, 0, 0, 0, 11)}),
  };
  c.originSummaries = QList<OrderSummary>{
      orderSummary("kiosk", 4, 60, 5, 0, 0, 2, 67, {detail("Lobby", 4, 60, 5, 0, 0, 2, 67)})};

  // RetiredSummary is filled by position, and the meaning of its slots depends on the table. Here
  // the third value is the dish and the fourth the comment; for the void orders below the third is
  // who approved. The amount of 8 has no column in the deleted dish table.
  c.deletedDishes = QList<RetiredSummary>{RetiredSummary{QStringLiteral("101"), QStringLiteral("Bo"),
                                                         QStringLiteral("Soup"), QStringLiteral("cold"), 8}};
  // The name comes before the order number here, though the printed row shows the number first:
  // "102 Staff".
  c.discountSummary = QList<DiscountDetail>{DiscountDetail{QStringLiteral("Staff"), QStringLiteral("102"), 40, 10}};
  c.unpaidOrder = UnpaidSummary{.total = 55, .unpaid = 30,
                                .details = {UnpaidSummaryDetail{QStringLiteral("103"), QStringLiteral("Cy"), 55, 30}}};
  c.voidOrders = QList<RetiredSummary>{RetiredSummary{QStringLiteral("104"), QStringLiteral("Di"),
                                                      QStringLiteral("Mia"), QStringLiteral("dup"), 22}};
  // The first value is a time instead of an order number, in line with the "Time" heading of this
  // table.
  c.voidCardOrders = QList<RetiredSummary>{RetiredSummary{QStringLiteral("09:15 AM"), QStringLiteral("Di"),
                                                          QStringLiteral("Mia"), QStringLiteral("typo"), 25}};
  c.combinedOrders = QList<RetiredSummary>{RetiredSummary{QStringLiteral("105"), QStringLiteral("Ed"),
                                                          QStringLiteral("Mia"), QString(), 60}};
  c.payoutSummary = QList<PayoutSummaryDetail>{
      PayoutSummaryDetail{QStringLiteral("Fay"), QStringLiteral("Ice"), QStringLiteral("bags"), 20}};
  c.voidPayoutSummary = QList<VoidPayoutSummaryDetail>{
      VoidPayoutSummaryDetail{QStringLiteral("Fay"), QStringLiteral("Ice"), QStringLiteral("Mia"), 5}};
  // The row holds delivery 15, tips -4, service 12 and total 1100, but prints in the order total,
  // tips, service, delivery. The negative tip checks that plain columns keep their sign.
  c.tipsSummary = TipsSummary{.deliveryFee = 15, .tips = 90, .serviceCharge = 12, .total = 1100,
                              .details = {TipsSummaryDetail{QStringLiteral("Gus"), 15, -4, 12, 1100}}};
  // Three percent of 90 is 2.70, which leaves net tips of 87.30. The percentage also decides
  // whether the fee and net lines print at all.
  c.creditCardTips = CreditCardTipSummary{.count = 18, .processingFeePercentage = 3, .processingFee = 2.7,
                                          .total = 90, .tips = 87.3,
                                          .details = {BasicSummary{QStringLiteral("Visa"), 18, 90}}};
  // The deposit count is 0 although there is a row, while the pick-up count below is 1. Both cake
  // tables are still expected, since the pick-up count is what decides.
  c.cakeSummary = CakeSummary{.count = 0, .details = {CakeDetail{201, QStringLiteral("Sponge"), 40, 10}}};
  c.pickUpCakeSummary = CakeSummary{.count = 1, .details = {CakeDetail{202, QStringLiteral("Mousse"), 50, 20}}};
  c.taxSummary = TaxSummary{.count = 2, .total = 88, .details = {BasicSummary{QStringLiteral("State"), 2, 88}}};
  c.taxInfo = TaxInfo{.taxableCount = 40, .taxableAmount = 1000, .nonTaxableCount = 2, .nonTaxableAmount = 100};
  // The averages fit the other figures: 1327.50 over 33 orders is 40.23, and the dine-in total of
  // 946 over 50 guests is 18.92.
  c.averageSales = AverageSales{.orderCount = 33, .perOrder = 40.23, .dineinCount = 50, .perDinein = 18.92};
  return c;
}

// Starts from a layout that has only an id and then sets the switches by hand through pointers. A
// new switch stays off in these tests until its address joins the list. The bar switches are left
// out, so the bar lines in the full report also show that they are not needed.
CloseOutReportSetting everythingOn() {
  // The id has to be "c1", because the first virtual receipt in templatesWith() refers to a layout
  // by that id.
  const Json on = Json::parse(R"({"id": "c1"})");
  CloseOutReportSetting layout = CloseOutReportSetting::fromJson(on);
  for (bool* flag :
       {&layout.showHeader, &layout.showTimeOfActions, &layout.branchAddress, &layout.branchPhone,
        &layout.closeOutSummary, &layout.salesBreakdown, &layout.sales, &layout.paymentSummary, &layout.cashPayment,
        &layout.creditCardPayment, &layout.creditCardSale, &layout.creditCardBank, &layout.loyalty,
        &layout.otherPayments, &layout.prepaid, &layout.giftCardSales, &layout.certificateSales,
        &layout.loyaltyReloads, &layout.salesSummary, &layout.foodSales, &layout.salesCategory, &layout.surcharge,
        &layout.orderSummary, &layout.pickUp, &layout.pickUpBreakdown, &layout.delivery, &layout.deliveryBreakdown,
        &layout.togo, &layout.togoBreakdown, &layout.dineIn, &layout.dineInBreakdown, &layout.otherDetails,
        &layout.deletedDishBreakdown, &layout.discount, &layout.unpaidOrder, &layout.voidOrderBreakdown,
        &layout.payout, &layout.tipSummary, &layout.creditCardTips, &layout.celebrationCakes, &layout.taxSummary,
        &layout.taxInfo, &layout.averageSales, &layout.review}) {
    *flag = true;
  }
  return layout;
}

// The text lines of a report laid out on the ESC/POS renderer, runs of blanks made one,
// rules left out.
QStringList textOf(const CloseOutReportSetting& layout, const Closeout& report) {
  // Calls the report builder directly, with no printer, pool or template lookup, so a failure here
  // points at the layout and not at the printing path.
  EscReceiptBuilder builder;
  CloseoutReceiptBuilder::getCloseoutReport(builder, layout, report);
  QStringList out;
  for (const QString& l : decodeEscPos(builder.build().bytes).lines()) {
    // Column padding depends on widths, so runs of blanks are reduced to one before comparing.
    // Columns that touch stay joined, as in "$20.00bags".
    const QString s = l.simplified();
    // A rule is a line whose every character is '=' or every character is '-'. A negative number
    // such as "-25.50" has other characters too and is kept.
    if (s.isEmpty() || s.count(QLatin1Char('=')) == s.size() || s.count(QLatin1Char('-')) == s.size()) continue;
    out.append(s);
  }
  return out;
}

// Matches a whole line, not a part of one: "Tax" is not found in "Tax Info", and "Total $1,310.00"
// would not match a grand total line.
bool has(const QStringList& lines, const QString& text) { return lines.contains(text); }

// The lines between two headings (or to the end).
QStringList between(const QStringList& lines, const QString& from, const QString& to = {}) {
  // Uses the first line equal to the heading, so a heading that repeats yields the part after its
  // first appearance.
  const qsizetype start = lines.indexOf(from);
  // A heading that is not there gives an empty list, which makes the comparison with the expected
  // lines fail.
  if (start < 0) return {};
  // The search starts after the opening line, so the closing text may equal the opening one. An
  // empty or unfound closing text means the rest of the report, so a lost closing heading shows up
  // as extra lines.
  const qsizetype end = to.isEmpty() ? lines.size() : lines.indexOf(to, start + 1);
  return lines.mid(start + 1, (end < 0 ? lines.size() : end) - start - 1);
}

// A layout is found in two steps: the printer's virtualReceiptID picks a virtual receipt, whose
// closeOutReportID picks the layout. "vr3" refers to an id that no test supplies, so a printer
// bound to it has a receipt but no layout.
ReceiptTemplates templatesWith(QList<CloseOutReportSetting> layouts) {
  ReceiptTemplates t;
  t.virtualReceipts = {VirtualReceipt{.id = QStringLiteral("vr1"), .closeOutReportID = QStringLiteral("c1")},
                       VirtualReceipt{.id = QStringLiteral("vr2"), .closeOutReportID = QStringLiteral("c2")},
                       VirtualReceipt{.id = QStringLiteral("vr3"), .closeOutReportID = QStringLiteral("missing")}};
  t.closeOutReportSetting = std::move(layouts);
  return t;
}

}  // namespace

// The whole report, as a manager reads it off the paper of a network printer.
TEST(CloseoutReceipt, AFullDayReadsOffThePrinter) {
  // The report prints the current time, so the clock is held still to make that line predictable.
  FakeClock clock(1715715120000000);  // 2024-05-14 19:32:00 UTC
  ScopedClock scoped(clock);
  FakePrinter paper;
  PrinterPool pool;
  PrintLogCapture log;
  const auto templates = std::make_shared<const ReceiptTemplates>(templatesWith({everythingOn()}));
  // "vr1" leads to "c1", the layout with the switches on. The printer's name appears in the log
  // line checked below.
  const auto printer = std::make_shared<Printer>(
      Printer{.id = QStringLiteral("r1"), .name = QStringLiteral("Office"), .virtualReceiptID = QStringLiteral("vr1")});

  const CloseoutPrint sent =
      CloseoutReceiptBuilder::printCloseout(paper.address(), printer, fullDay(), true, pool, templates);
  // Stops the test here on failure, since the later steps need a queued job and its id.
  ASSERT_TRUE(sent.queued());
  EXPECT_TRUE(sent.message.isEmpty());
  // Comparing the full list also proves that queueing writes exactly one line.
  EXPECT_EQ(log.lines, QStringList({QLatin1String("[Office(") + paper.address() +
                                    QLatin1String(")] Close Out Print job created: ") + sent.job.jobId}));
  // Queueing alone sends nothing; this call makes the pool deliver the job to the fake printer.
  pool.doPrintJobs();
  // The bytes are read only after the connection has closed, otherwise the decoder might see half
  // a report.
  ASSERT_TRUE(paper.waitForClosed(1));
  const DecodedReceipt decoded = decodeEscPos(paper.received());
  EXPECT_EQ(decoded.count(EscPosEvent::Kind::beep), 0);  // the report never beeps
  QStringList lines;
  for (const QString& l : decoded.lines()) {
    const QString s = l.simplified();
    // Same filter as in textOf(), repeated because this text comes from the bytes the printer
    // received and not from a local builder.
    if (!s.isEmpty() && s.count(QLatin1Char('=')) != s.size() && s.count(QLatin1Char('-')) != s.size()) lines.append(s);
  }

  // The expected text goes through the same formatter as the report, so the test does not depend
  // on the time zone of the machine.
  const QString printTime = DateTimeExtension::format(clock.now(), QStringLiteral("MM/dd/yyyy hh:mm a"));
  // Takes the lines by position, so an extra or missing header line shifts the rest and fails the
  // comparison.
  const QStringList header = lines.mid(0, 7);
  EXPECT_EQ(header, QStringList({QStringLiteral("From: 05/14/2024 06:00 AM to 05/14/2024 11:30 PM"),
                                 QStringLiteral("Print Time: ") + printTime, QStringLiteral("Branch: Harbor Street"),
                                 QStringLiteral("Address: 1 Harbor St, Bay City"),
                                 QStringLiteral("Phone: (415) 555-0100"), QStringLiteral("Terminal: All"),
                                 QStringLiteral("Printed By: Mia")}));

  // Sales summary, the breakdown with its negative subtotal, and the sale line. The
  // breakdown's heading reads as the "Total" row does.
  EXPECT_EQ(between(lines, QStringLiteral("Close Out Report"), QStringLiteral("Sub Tax Tip Service Total")),
            QStringList({QStringLiteral("Gross Sales $1,200.00"), QStringLiteral("Discount ($60.00)"),
                         QStringLiteral("Returns ($40.00)"), QStringLiteral("Net Sales $1,100.00"),
                         QStringLiteral("Tax $88.00"), QStringLiteral("Service Charge $12.00"),
                         QStringLiteral("Tips $90.00"), QStringLiteral("Delivery Fee $15.00"),
                         QStringLiteral("Credit Card Fees $5.00"), QStringLiteral("Total $1,310.00"),
                         QStringLiteral("Gift card sale $50.00"), QStringLiteral("Refund ($12.50)"),
                         QStringLiteral("Payout ($20.00)"), QStringLiteral("Grand Total $1,327.50"),
                         QStringLiteral("Total $1,310.00")}));
  // Each breakdown entry takes two lines, the name with its count and then the figures. In the
  // figures only the last column has a dollar sign.
  EXPECT_TRUE(has(lines, QStringLiteral("to go (10)")));
  EXPECT_TRUE(has(lines, QStringLiteral("-25.50 24.00 20.00 0.00 $351.00")));
  // Four figures and no total, because the total stands on a line of its own next to the count.
  EXPECT_TRUE(has(lines, QStringLiteral("1,100.00 88.00 90.00 12.00")));
  EXPECT_TRUE(has(lines, QStringLiteral("Total (30) $1,297.00")));
  // The sale line is longer than the paper's 48 columns and wraps.
  EXPECT_EQ(between(lines, QStringLiteral("Total (30) $1,297.00"), QStringLiteral("Payment Summary")),
            QStringList({QStringLiteral("Sale: -8.25 (Total - Tip - Delivery Fee - Servic"), QStringLiteral("e Charge)")}));

  // Payments: cash, card with its online rows, accounts and other payments.
  const QStringList cash = between(lines, QStringLiteral("Cash (12)"), QStringLiteral("Credit Card"));
  // The cash tip prints in brackets even when it is 0, while the payout prints as a plain positive
  // amount.
  EXPECT_EQ(cash, QStringList({QStringLiteral("Total Cash In $400.00"), QStringLiteral("Cash Tip ($0.00)"),
                               QStringLiteral("Cash Sale $380.00"), QStringLiteral("Cash Pay Out $20.00"),
                               QStringLiteral("Gift Card Cash $25.00"), QStringLiteral("Cash Remain $385.00"),
                               QStringLiteral("Cash Tax $30.00"), QStringLiteral("Cash Service Charge $2.00")}));
  // Unlike the other payment tables, the card total line has a dollar sign on every figure. The
  // online rows come after the bank amount and leave "Total (18)" unchanged.
  EXPECT_EQ(between(lines, QStringLiteral("Credit Card"), QStringLiteral("Account")),
            QStringList({QStringLiteral("Sub Tax Tips Fees Total"), QStringLiteral("Visa (18)"),
                         QStringLiteral("700.00 58.00 90.00 5.00 $853.00"), QStringLiteral("Total (18)"),
                         QStringLiteral("$700.00 $58.00 $90.00 $5.00 $853.00"), QStringLiteral("Delivery Fee ($8.00)"),
                         QStringLiteral("Sale: $758.00 (Total - Tip - Credit Card Fees)"),
                         QStringLiteral("Total $853.00"), QStringLiteral("Gift CC $25.00"),
                         QStringLiteral("CC Return $12.50"), QStringLiteral("CC in the Bank $840.50"),
                         QStringLiteral("Online (2)"), QStringLiteral("30.00 2.00 3.00 1.25 $36.25")}));
  EXPECT_EQ(between(lines, QStringLiteral("Other Payments"), QStringLiteral("Gift Card Sales")),
            QStringList({QStringLiteral("Sub Tax Tips Delivery Total"), QStringLiteral("Check (2)"),
                         QStringLiteral("20.00 1.50 0.00 0.00 $21.50"), QStringLiteral("Total (2)"),
                         QStringLiteral("20.00 1.50 0.00 0.00 $21.50")}));

  // Prepaid: certificates show with only voided ones.
  EXPECT_EQ(between(lines, QStringLiteral("Gift Card Sales"), QStringLiteral("Certificate Sales")),
            QStringList({QStringLiteral("$25 card (2) $50.00"), QStringLiteral("Total (2) $50.00"),
                         QStringLiteral("Voided (1) $25.00")}));
  // There are no detail rows here, so the block is just the zero total followed by the voided
  // line.
  EXPECT_EQ(between(lines, QStringLiteral("Certificate Sales"), QStringLiteral("Membership Reloads")),
            QStringList({QStringLiteral("Total (0) $0.00"), QStringLiteral("Voided (2) $40.00")}));

  // Categories and surcharges.
  EXPECT_EQ(between(lines, QStringLiteral("Food Sales"), QStringLiteral("Sales Category")),
            QStringList({QStringLiteral("Categories Net"), QStringLiteral("Noodles (30) $800.00"),
                         QStringLiteral("Drinks (12) $300.00"), QStringLiteral("42 $1,100.00")}));
  // The surcharge total prints its count without brackets, "Total 3", although the row above it
  // has "(3)".
  EXPECT_EQ(between(lines, QStringLiteral("Surcharge"), QStringLiteral("Order Summary")),
            QStringList({QStringLiteral("Type Total"), QStringLiteral("Late night (3) $12.00"),
                         QStringLiteral("Total 3 $12.00")}));

  // Order types: delivery shows delivery fees (sign kept), bar always has rows, "Stay" is not "stay".
  EXPECT_EQ(between(lines, QStringLiteral("Delivery"), QStringLiteral("Bar")),
            QStringList({QStringLiteral("Sub Tax Tips Delivery Total"), QStringLiteral("Driver (3)"),
                         QStringLiteral("90.00 7.00 5.00 -15.00 $117.00"), QStringLiteral("Total (3)"),
                         QStringLiteral("90.00 7.00 5.00 15.00 $117.00")}));
  EXPECT_TRUE(has(lines, QStringLiteral("Counter (2)")));
  // The data has a "Hidden" row for this order type, but only the total is expected: the type
  // prints under its name without its rows.
  EXPECT_EQ(between(lines, QStringLiteral("Stay"), QStringLiteral("Order Channel Summary")),
            QStringList({QStringLiteral("Sub Tax Tips Service Total"), QStringLiteral("Total (1)"),
                         QStringLiteral("10.00 1.00 0.00 0.00 $11.00")}));
  // Order channels use the delivery column and print their rows. The heading is the data's "kiosk"
  // with a capital letter.
  EXPECT_EQ(between(lines, QStringLiteral("Kiosk"), QStringLiteral("Deleted Dish")),
            QStringList({QStringLiteral("Sub Tax Tips Delivery Total"), QStringLiteral("Lobby (4)"),
                         QStringLiteral("60.00 5.00 0.00 2.00 $67.00"), QStringLiteral("Total (4)"),
                         QStringLiteral("60.00 5.00 0.00 2.00 $67.00")}));

  // Detail tables.
  // "Deleted By" is wider than its column (a fifth of the line: 9 of 48 columns) and wraps.
  EXPECT_EQ(between(lines, QStringLiteral("Deleted Dish"), QStringLiteral("Discount")),
            QStringList({QStringLiteral("Seq# Deleted B Dish Comment"), QStringLiteral("y"),
                         QStringLiteral("101 Bo Soup cold")}));
  EXPECT_TRUE(has(lines, QStringLiteral("102 Staff $40.00 $10.00")));
  EXPECT_TRUE(has(lines, QStringLiteral("103 Cy $55.00 $30.00")));
  // The total line of the unpaid table has no label, only the sums for total and unpaid.
  EXPECT_TRUE(has(lines, QStringLiteral("$55.00 $30.00")));
  EXPECT_TRUE(has(lines, QStringLiteral("Time Void By Approved Amount Comment")));
  EXPECT_TRUE(has(lines, QStringLiteral("09:15 AM Di Mia $25.00 typo")));
  EXPECT_TRUE(has(lines, QStringLiteral("105 Ed Mia $60.00")));
  // The amount is right-aligned against the description column, which starts where it ends.
  EXPECT_EQ(between(lines, QStringLiteral("Pay Out"), QStringLiteral("Void Pay Out")),
            QStringList({QStringLiteral("Server Type AmountDescription"), QStringLiteral("Fay Ice $20.00bags")}));
  EXPECT_TRUE(has(lines, QStringLiteral("Fay Ice Mia $5.00")));
  EXPECT_TRUE(has(lines, QStringLiteral("Gus $1,100.00 -4.00 12.00 15.00")));
  // The tips of 90 come from the summary, since the only row holds -4.
  EXPECT_TRUE(has(lines, QStringLiteral("Total $1,100.00 90.00 12.00 15.00")));
  EXPECT_EQ(between(lines, QStringLiteral("Credit Card Tips"), QStringLiteral("Celebration Cakes Deposit")),
            QStringList({QStringLiteral("Card Type Tips"), QStringLiteral("Visa (18) $90.00"),
                         QStringLiteral("Total (18) $90.00"), QStringLiteral("CC Processing Fee (3.0%) $2.70"),
                         QStringLiteral("Net Tips $87.30")}));
  EXPECT_TRUE(has(lines, QStringLiteral("201 Sponge $40.00 $10.00")));
  EXPECT_TRUE(has(lines, QStringLiteral("202 Mousse $50.00 $20.00")));
  EXPECT_EQ(between(lines, QStringLiteral("Tax"), QStringLiteral("Tax Info")),
            QStringList({QStringLiteral("State (2) $88.00"), QStringLiteral("Total (2) $88.00")}));
  EXPECT_TRUE(has(lines, QStringLiteral("Taxable Items (40) $1,000.00")));
  EXPECT_TRUE(has(lines, QStringLiteral("Non-taxable Items (2) $100.00")));
  EXPECT_TRUE(has(lines, QStringLiteral("Per Dine-in Guest (50) $18.92")));
  // Counted from the end, so this also proves that nothing follows the sign-off block.
  EXPECT_EQ(lines.mid(lines.size() - 6),
            QStringList({QStringLiteral("Card $"), QStringLiteral("Check $"), QStringLiteral("Cash $"),
                         QStringLiteral("Over/Short $"), QStringLiteral("Manager"), QStringLiteral("Date")}));
}

TEST(CloseoutReceipt, SwitchesLeaveTheirPartsOut) {
  const Closeout day = fullDay();
  // Each case switches parts off in a full layout and names whole lines that must go and lines
  // that must stay.
  struct Case {
    const char* name;
    std::function<void(CloseOutReportSetting&)> change;
    // Each text has to be spelled exactly as the full report prints it; a misspelled one would
    // pass without testing anything.
    QStringList absent;
    // Guards against a change that removes more than it should, such as a switch that takes a
    // neighbouring block with it.
    QStringList present;
  };
  // Some switches govern others: turning off the summary, payment, prepaid or order summary
  // section removes its blocks even though their own switches stay on. Two cases show the
  // opposite, bar rows and combined orders, which print whatever the narrower switches say.
  const QList<Case> cases = {
      {"header off hides both time lines", [](auto& l) { l.showHeader = false; },
       {QStringLiteral("Branch: Harbor Street"), QStringLiteral("Printed By: Mia")}, {QStringLiteral("Close Out Report")}},
      {"no times", [](auto& l) { l.showTimeOfActions = false; },
       {QStringLiteral("From: 05/14/2024 06:00 AM to 05/14/2024 11:30 PM")}, {QStringLiteral("Branch: Harbor Street")}},
      {"no address or phone", [](auto& l) { l.branchAddress = l.branchPhone = false; },
       {QStringLiteral("Address: 1 Harbor St, Bay City"), QStringLiteral("Phone: (415) 555-0100")}, {}},
      {"no summary", [](auto& l) { l.closeOutSummary = false; },
       {QStringLiteral("Close Out Report"), QStringLiteral("Gross Sales $1,200.00"), QStringLiteral("Total $1,310.00"),
        QStringLiteral("Sub Tax Tip Service Total")},
       {QStringLiteral("Payment Summary")}},
      {"no breakdown", [](auto& l) { l.salesBreakdown = false; },
       {QStringLiteral("Sub Tax Tip Service Total"), QStringLiteral("Total (30) $1,297.00"),
        QStringLiteral("Sale: -8.25 (Total - Tip - Delivery Fee - Servic")},
       {QStringLiteral("Total $1,310.00"), QStringLiteral("Grand Total $1,327.50")}},
      {"no sale line", [](auto& l) { l.sales = false; },
       {QStringLiteral("Sale: -8.25 (Total - Tip - Delivery Fee - Servic")}, {QStringLiteral("Total (30) $1,297.00")}},
      {"no payments", [](auto& l) { l.paymentSummary = false; },
       {QStringLiteral("Payment Summary"), QStringLiteral("Cash (12)"), QStringLiteral("Account")}, {}},
      {"no cash block", [](auto& l) { l.cashPayment = false; }, {QStringLiteral("Cash (12)")}, {QStringLiteral("Payment Summary")}},
      {"no card block", [](auto& l) { l.creditCardPayment = false; }, {QStringLiteral("Visa (18)")}, {QStringLiteral("Account")}},
      {"no card sale or bank", [](auto& l) { l.creditCardSale = l.creditCardBank = false; },
       {QStringLiteral("Sale: $758.00 (Total - Tip - Credit Card Fees)"), QStringLiteral("CC in the Bank $840.50")},
       {QStringLiteral("Gift CC $25.00")}},
      {"accounts follow loyalty", [](auto& l) { l.loyalty = false; }, {QStringLiteral("Account"), QStringLiteral("House (1)")},
       {QStringLiteral("Other Payments")}},
      {"no other payments", [](auto& l) { l.otherPayments = false; }, {QStringLiteral("Other Payments")}, {}},
      {"no prepaid", [](auto& l) { l.prepaid = false; },
       {QStringLiteral("Gift Card Sales"), QStringLiteral("Certificate Sales"), QStringLiteral("Membership Reloads")}, {}},
      {"one prepaid block off", [](auto& l) { l.certificateSales = false; }, {QStringLiteral("Certificate Sales")},
       {QStringLiteral("Gift Card Sales"), QStringLiteral("Membership Reloads")}},
      {"sales summary off hides its blocks", [](auto& l) { l.salesSummary = false; },
       {QStringLiteral("Food Sales"), QStringLiteral("Sales Category"), QStringLiteral("Surcharge")}, {}},
      {"no surcharge", [](auto& l) { l.surcharge = false; }, {QStringLiteral("Surcharge")}, {QStringLiteral("Food Sales")}},
      {"no order summaries", [](auto& l) { l.orderSummary = false; },
       {QStringLiteral("Order Summary"), QStringLiteral("Order Channel Summary"), QStringLiteral("Bar")}, {}},
      {"dine-in off", [](auto& l) { l.dineIn = false; }, {QStringLiteral("Dine-in/Stay"), QStringLiteral("Table (20)")},
       {QStringLiteral("Bar"), QStringLiteral("Stay")}},
      {"dine-in rows off", [](auto& l) { l.dineInBreakdown = false; }, {QStringLiteral("Table (20)")},
       {QStringLiteral("Dine-in/Stay"), QStringLiteral("Total (20)")}},
      {"bar switches change nothing", [](auto& l) { l.bar = l.barBreakdown = false; }, {},
       {QStringLiteral("Bar"), QStringLiteral("Counter (2)")}},
      {"delivery off", [](auto& l) { l.delivery = false; }, {QStringLiteral("Delivery"), QStringLiteral("Driver (3)")}, {}},
      {"other details off", [](auto& l) { l.otherDetails = false; },
       {QStringLiteral("Deleted Dish"), QStringLiteral("Combined Order"), QStringLiteral("Tax Info"),
        QStringLiteral("Average Sales")},
       {QStringLiteral("Card $")}},
      {"combined orders need no switch", [](auto& l) {
         // Five switches take seven headings away: void card orders and void payouts disappear
         // together with the void order and payout tables. Combined orders remain because the
         // parent switch, otherDetails, is still on.
         l.deletedDishBreakdown = l.discount = l.unpaidOrder = l.voidOrderBreakdown = l.payout = false;
       },
       {QStringLiteral("Deleted Dish"), QStringLiteral("Discount"), QStringLiteral("Unpaid Order"),
        QStringLiteral("Void Order"), QStringLiteral("Void Card Order"), QStringLiteral("Pay Out"),
        QStringLiteral("Void Pay Out")},
       {QStringLiteral("Combined Order")}},
      {"no tips, card tips, cakes, taxes, averages",
       [](auto& l) { l.tipSummary = l.creditCardTips = l.celebrationCakes = l.taxSummary = l.taxInfo = l.averageSales = false; },
       {QStringLiteral("Tips & Charges"), QStringLiteral("Credit Card Tips"), QStringLiteral("Celebration Cakes Paid"),
        QStringLiteral("Tax"), QStringLiteral("Tax Info"), QStringLiteral("Average Sales")},
       {QStringLiteral("Combined Order")}},
      {"no sign-off", [](auto& l) { l.review = false; }, {QStringLiteral("Card $"), QStringLiteral("Manager")}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new layout for each case, so that switches turned off earlier do not carry over.
    CloseOutReportSetting layout = everythingOn();
    c.change(layout);
    const QStringList lines = textOf(layout, day);
    // Failures here do not stop the loop, so one run reports every wrong line. The text is
    // converted to a standard string because QString has no stream output of its own.
    for (const QString& text : c.absent) EXPECT_FALSE(lines.contains(text)) << text.toStdString();
    for (const QString& text : c.present) EXPECT_TRUE(lines.contains(text)) << text.toStdString();
  }

  // Every switch off: not one line.
  EscReceiptBuilder empty;
  // An empty object leaves the switches unset, and unset has to mean off. The decoded lines are
  // checked without the usual filter, so even a stray rule would fail.
  CloseoutReceiptBuilder::getCloseoutReport(empty, CloseOutReportSetting::fromJson(Json::object()), day);
  EXPECT_TRUE(decodeEscPos(empty.build().bytes).lines().isEmpty());
}

TEST(CloseoutReceipt, DataConditionsOfTheSections) {
  const CloseOutReportSetting layout = everythingOn();
  // The counterpart of the switch cases: the layout stays full and the data changes.
  struct Case {
    const char* name;
    std::function<void(Closeout&)> change;
    QStringList absent;
    QStringList present;
  };
  // Worked examples: gross set to net (1100) hides the discount and returns lines, and total set
  // to total sales (1310) hides the grand total. A fee percentage of 3 prints as "3.0%" but 2.75
  // as "2.75%". For the negative discount both ways of writing the amount are listed, so neither
  // form can slip through.
  const QList<Case> cases = {
      {"shift report title, staff line", [](Closeout& c) { c.staff = QStringLiteral("Bo"); c.terminal = QStringLiteral("T2"); },
       {QStringLiteral("Close Out Report"), QStringLiteral("Terminal: All")},
       {QStringLiteral("Shift Report"), QStringLiteral("Staff: Bo"), QStringLiteral("Terminal: T2")}},
      {"no sales, no summary", [](Closeout& c) { c.closeOutSummary.total = 0; c.closeOutSummary.grossSales = -1; },
       {QStringLiteral("Close Out Report")}, {}},
      {"gross equal to net drops the gross block",
       [](Closeout& c) { c.closeOutSummary.grossSales = c.closeOutSummary.netSales; },
       {QStringLiteral("Discount ($60.00)"), QStringLiteral("Returns ($40.00)")}, {QStringLiteral("Net Sales $1,100.00")}},
      {"negative discount prints nothing", [](Closeout& c) { c.closeOutSummary.discount = -5; },
       {QStringLiteral("Discount ($-5.00)"), QStringLiteral("Discount (-$5.00)")}, {QStringLiteral("Returns ($40.00)")}},
      {"total equal to sales: no grand total", [](Closeout& c) { c.closeOutSummary.total = c.closeOutSummary.totalSales; },
       {QStringLiteral("Grand Total $1,310.00")}, {}},
      {"breakdown delivery fee follows the summary's own", [](Closeout& c) { c.closeOutSummary.deliveryFee = 0; },
       {QStringLiteral("Delivery Fee $7.00")}, {}},
      {"only cash in: no payment summary",
       [](Closeout& c) {
         // Cash count 12 and cash in 400 stay in place, as do the online rows, yet the section
         // must vanish. The next case shows that online rows do bring up the card block once
         // another payment keeps the section open.
         c.cashPaymentSummary.cashRemain = 0;
         c.creditCardPaymentSummary.count = 0;
         c.customPaymentSummary.count = 0;
         c.otherPaymentSummary.count = 0;
       },
       {QStringLiteral("Payment Summary"), QStringLiteral("Online (2)")}, {}},
      {"online rows print the card block with a count of 0", [](Closeout& c) { c.creditCardPaymentSummary.count = 0; },
       {}, {QStringLiteral("Credit Card"), QStringLiteral("Total (0)"), QStringLiteral("Online (2)")}},
      {"prepaid needs a sold count", [](Closeout& c) { c.giftCardPurchaseSummary.count = 0; c.membershipPurchaseSummary.count = 0; },
       {QStringLiteral("Gift Card Sales"), QStringLiteral("Certificate Sales")}, {}},
      {"no cake pick-ups: no cake tables", [](Closeout& c) { c.pickUpCakeSummary.count = 0; },
       {QStringLiteral("Celebration Cakes Deposit"), QStringLiteral("Celebration Cakes Paid")}, {}},
      {"no processing fee percentage", [](Closeout& c) { c.creditCardTips.processingFeePercentage = 0; },
       {QStringLiteral("Net Tips $87.30")}, {QStringLiteral("Total (18) $90.00")}},
      {"percentage written shortest", [](Closeout& c) { c.creditCardTips.processingFeePercentage = 2.75; }, {},
       {QStringLiteral("CC Processing Fee (2.75%) $2.70")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new copy of the day for each case, since the change is made in place.
    Closeout report = fullDay();
    c.change(report);
    const QStringList lines = textOf(layout, report);
    for (const QString& text : c.absent) EXPECT_FALSE(lines.contains(text)) << text.toStdString();
    for (const QString& text : c.present) EXPECT_TRUE(lines.contains(text)) << text.toStdString();
  }
}

TEST(ReportRows, PlainNumbersKeepTheirSign) {
  struct Case {
    double amount;
    const char* text;
  };
  // The amounts cover grouping, rounding and sign. -1234.567 rounds to -1,234.57, while -0.001
  // rounds to zero and must lose its minus instead of printing "-0.00".
  for (const Case& c : {Case{-12.5, "-12.50"}, Case{1234.5, "1,234.50"}, Case{-1234.567, "-1,234.57"},
                        Case{-0.001, "0.00"}, Case{0, "0.00"}}) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(ReportRows::plainNumber(c.amount), QString::fromLatin1(c.text));
  }
  // Takes a positive amount; the brackets alone mark it as a deduction.
  EXPECT_EQ(ReportRows::bracketedMoney(12.5), QStringLiteral("($12.50)"));
}

TEST(CloseoutReceipt, LayoutsOfPreviewAndPrinters) {
  PrinterPool pool;
  PrintLogCapture log;
  // The two layouts have different single switches on, sign-off for the first and header for the
  // second, so they would produce different reports.
  CloseOutReportSetting first = CloseOutReportSetting::fromJson(Json::parse(R"({"id": "c1", "review": true})"));
  CloseOutReportSetting second = CloseOutReportSetting::fromJson(Json::parse(R"({"id": "c2", "showHeader": true})"));
  // The order matters, because the preview is given no printer and takes the first layout in the
  // list.
  const auto templates = std::make_shared<const ReceiptTemplates>(templatesWith({first, second}));

  // The preview uses the first layout: only the sign-off block, drawn as PNG.
  const QList<QByteArray> preview = CloseoutReceiptBuilder::getCloseoutImage(fullDay(), templates);
  // Has to hold before the first image is read below.
  ASSERT_EQ(preview.size(), 1);
  QImage image;
  ASSERT_TRUE(image.loadFromData(preview[0], "PNG"));
  EXPECT_EQ(image.width(), 576);
  // Templates without any layout give an empty list, not a blank picture.
  EXPECT_TRUE(CloseoutReceiptBuilder::getCloseoutImage(fullDay(), std::make_shared<const ReceiptTemplates>()).isEmpty());

  // A printer bound to the second layout prints its header.
  const auto second_ = std::make_shared<Printer>(
      Printer{.id = QStringLiteral("r2"), .name = QStringLiteral("Back"), .virtualReceiptID = QStringLiteral("vr2")});
  // The pool is not told to print in this test, so the job just waits and no printer is needed at
  // that address.
  const CloseoutPrint sent = CloseoutReceiptBuilder::printCloseout(QStringLiteral("10.0.0.7"), second_, fullDay(), false,
                                                                   pool, templates);
  ASSERT_TRUE(sent.queued());
  EXPECT_EQ(pool.pendingJobIds(QStringLiteral("10.0.0.7")), QStringList({sent.job.jobId}));

  // No layout: the not-found text, logged and given back; nothing queued.
  const auto dangling = std::make_shared<Printer>(
      Printer{.id = QStringLiteral("r3"), .name = QStringLiteral("Side"), .virtualReceiptID = QStringLiteral("vr3")});
  // The receipt "vr3" exists but its layout does not, so the lookup fails at the second step.
  const CloseoutPrint missing =
      CloseoutReceiptBuilder::printCloseout(QStringLiteral("10.0.0.8"), dangling, fullDay(), true, pool, templates);
  EXPECT_FALSE(missing.queued());
  EXPECT_EQ(missing.message, QStringLiteral("[CloseoutReceipt - Side] No Report Printer"));
  EXPECT_EQ(log.lines.last(), missing.message);
  // Still the one job from the second printer; the failed call added none.
  EXPECT_EQ(pool.pendingJobCount(), 1);
}

TEST(CloseoutReceipt, SystemPrintersFromTheCache) {
  // Keyed by printer id, which is what the terminal's setting refers to. "u1" is complete, "u2"
  // has no name and "u3" leads to a layout that does not exist.
  OrderedMap<QString, std::shared_ptr<Printer>> printers;
  printers.insert(QStringLiteral("u1"), std::make_shared<Printer>(Printer{.id = QStringLiteral("u1"),
                                                                          .name = QStringLiteral("Office"),
                                                                          .virtualReceiptID = QStringLiteral("vr1")}));
  printers.insert(QStringLiteral("u2"), std::make_shared<Printer>(
                                            Printer{.id = QStringLiteral("u2"), .virtualReceiptID = QStringLiteral("vr1")}));
  printers.insert(QStringLiteral("u3"), std::make_shared<Printer>(Printer{.id = QStringLiteral("u3"),
                                                                          .name = QStringLiteral("Side"),
                                                                          .virtualReceiptID = QStringLiteral("vr3")}));
  // The cache is one shared instance, so these printers stay visible to later code in the same
  // process until they are replaced.
  StoreDataCache::instance().setPrinters(std::move(printers));
  const auto templates = std::make_shared<const ReceiptTemplates>(templatesWith({everythingOn()}));
  PrinterPool pool;
  PrintLogCapture log;
  // Builds the terminal's printer setting: an id to look up in the cache, and an ip field that
  // holds either the word "USB" or a network address.
  auto option = [](const char* id, const char* ip) {
    PosTerminalLocalPrinterSettingOption o;
    o.id = QString::fromLatin1(id);
    o.ip = QString::fromLatin1(ip);
    return o;
  };
  const QList<QueuedPrint> queued = CloseoutReceiptBuilder::printCloseoutUSB(option("u1", "USB"), fullDay(), pool, templates);
  ASSERT_EQ(queued.size(), 1);  // one part however long the report
  // The log line gives only the name in brackets, because a system printer has no network address
  // to show.
  EXPECT_EQ(log.lines, QStringList({QStringLiteral("[(Office)] Close Out Print job created: ") + queued[0].jobId}));
  // Three ways to end up with nothing to print: a printer without a name, one without a layout,
  // and an id that the cache does not hold.
  for (const char* id : {"u2", "u3", "nowhere"}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(CloseoutReceiptBuilder::printCloseoutUSB(option(id, "USB"), fullDay(), pool, templates).isEmpty());
  }
  // The same valid printer, but with a network address in place of "USB", queues nothing on this
  // path.
  EXPECT_TRUE(CloseoutReceiptBuilder::printCloseoutUSB(option("u1", "10.0.0.9"), fullDay(), pool, templates).isEmpty());
  // The failed calls return an empty list without logging, unlike printCloseout(), which logs its
  // not-found text.
  EXPECT_EQ(log.lines.size(), 1);
  EXPECT_EQ(pool.pendingJobCount(), 1);
  // Empties the shared cache so that later tests do not find these printers.
  StoreDataCache::instance().setPrinters({});
}
