/*
 * Checks four back-office slips, the card batch, order summary, payout and clock-out reports, at
 * two levels. Layout tests hand a builder to the slip's image method, turn the resulting ESC/POS
 * bytes back into text and compare lines. Entry tests call the network and USB print methods
 * instead, which queue a job in a PrinterPool and write one log line for it. For a network job,
 * doPrintJobs() must run and the fake printer's connection must close before the received bytes
 * are read. Clock and staff cache are process-wide state, which the tests that use them set up and
 * put back.
 */
#include "receipt_generator/receipts/attendance_receipt_builder.h"
#include "receipt_generator/receipts/batch_receipt_builder.h"
#include "receipt_generator/receipts/payout_receipt_builder.h"
#include "receipt_generator/receipts/summary_receipt_builder.h"

#include "extensions/date_time_extension.h"
#include "local_storage/store_data_cache.h"
#include "print_util/builder/esc_receipt_builder.h"
#include "receipt_generator/printer_pool.h"

#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "utils/async/fake_clock.h"

#include <gtest/gtest.h>

namespace {

// Text lines of a layout, blanks collapsed, rules left out.
QStringList textOf(const std::function<void(IReceiptBuilder&)>& write) {
  // The layout goes through real printer bytes and back, so a comparison covers what the decoder
  // reads off the paper and not only the calls made on the builder. simplified() also collapses
  // blanks inside a line, which means column positions cannot be checked through this helper.
  EscReceiptBuilder builder;
  write(builder);
  QStringList out;
  for (const QString& l : decodeEscPos(builder.build().bytes).lines()) {
    const QString s = l.simplified();
    // A line is dropped as a rule only if every character is the same sign, '=' or '-'. A line
    // that merely contains one, such as "-05/14/2024 11:00 AM", stays, and so does a banner drawn
    // with long dashes.
    if (s.isEmpty() || s.count(QLatin1Char('=')) == s.size() || s.count(QLatin1Char('-')) == s.size()) continue;
    out.append(s);
  }
  return out;
}

// Without a fee the surcharge stays unset rather than zero, so the tests also cover how a missing
// fee is printed. The default card number already has four digits; pass a longer one to exercise
// the shortening.
CcTransactionResponse transaction(const char* type, const char* status, double sale, double tip, double total,
                                  std::optional<double> fee = std::nullopt, const char* card = "1111") {
  CcTransactionResponse t;
  t.cardType = QString::fromLatin1(type);
  t.status = QString::fromLatin1(status);
  t.saleAmount = sale;
  t.tipAmount = tip;
  t.totalAmount = total;
  t.creditCardSurchargeCharge = fee;
  t.cardNum = QString::fromLatin1(card);
  return t;
}

// The id is fixed to "p1", which reportNames resolves to "Office". The ip decides the route: "USB"
// is accepted by the USB entries, an address by the network ones.
PosTerminalLocalPrinterSettingOption option(const QString& ip, qint64 beep = 0) {
  PosTerminalLocalPrinterSettingOption o;
  o.id = QStringLiteral("p1");
  o.ip = ip;
  o.beep = beep;
  return o;
}

// Covers the three answers a lookup can give: a usable name, a printer that is known but has an
// empty name, and an unknown id.
const PrinterNameLookup reportNames = [](const QString& id) -> std::optional<QString> {
  if (id == QLatin1String("p1")) return QStringLiteral("Office");
  if (id == QLatin1String("p2")) return QString();
  return std::nullopt;
};

// Fills each address field the payout header prints, so that header yields exactly four lines:
// name, street, "Bay City CA 94000" and phone.
Branch harbor() {
  Branch b;
  b.name = QStringLiteral("Harbor Street");
  b.street = QStringLiteral("1 Harbor St");
  b.city = QStringLiteral("Bay City");
  b.state = QStringLiteral("CA");
  b.zip = QStringLiteral("94000");
  b.phone = QStringLiteral("4155550100");
  return b;
}

}  // namespace

// Works through one report with an approved sale, a refund, an adjusted tip and a void, then
// reuses the same report object without transactions. Changes to the first half therefore carry
// over into the second.
TEST(BatchReceipt, TotalsByGroupAndCardType) {
  // With the clock pinned, the time the builder prints and the time formatted later for the
  // expectation are the same instant. Otherwise a minute change between the two would fail the
  // test.
  FakeClock clock(1715715120000000);
  ScopedClock scoped(clock);
  BatchReport report;
  report.byName = QStringLiteral("Mia");
  report.isBatch = true;
  report.from = DateTime::fromFields(2024, 5, 14, 9, 0);
  report.to = DateTime::fromFields(2024, 5, 14, 17, 0);
  // The summary adds up as sales 50 + 20 = 70, tips 5 + 4 = 9, refunds 10 and fees 1.50, which
  // gives 70 + 9 - 10 + 1.50 = 70.50. Refunds are kept out of the sales figure and subtracted only
  // in the total.
  report.transactions = {transaction("visa", "Approved", 50, 5, 55, 1.5),
                         transaction("visa", "Refund", 10, 0, 10, std::nullopt, "4111111111112222"),
                         transaction("mastercard", "Tip Adjust", 20, 4, 24),
                         transaction("visa", "Void", 30, 0, 30, std::nullopt, "3333")};
  const QStringList lines = textOf([&](IReceiptBuilder& b) { BatchReceiptBuilder::getBatchImage(b, report); });
  const QString now = DateTimeExtension::format(clock.now(), QStringLiteral("MM-dd-yyyy hh:mm a"));
  // When both ends fall on the same day, the end is written as a time alone and without a leading
  // zero, while the start has its full date and a two-digit hour.
  EXPECT_EQ(lines.mid(0, 4), QStringList({QStringLiteral("From 05-14-2024 09:00 AM to 5:00 PM"),
                                          QStringLiteral("Batch Time: ") + now, QStringLiteral("Batch By: Mia"),
                                          QStringLiteral("Batch Summary")}));
  // The void counts as a transaction and nowhere else.
  EXPECT_EQ(lines.mid(4, 6),
            QStringList({QStringLiteral("Total Transactions 4"), QStringLiteral("Total Sales $70.00"),
                         QStringLiteral("Total Tips $9.00"), QStringLiteral("Total Refunds $10.00"),
                         QStringLiteral("Total Fees $1.50"), QStringLiteral("Total $70.50")}));
  // In the table by card type the refund reduces the sales column itself: 50 - 10 = 40, then 40 +
  // 5 + 1.50 = 46.50. The void's 30 is not part of it.
  EXPECT_TRUE(lines.contains(QStringLiteral("VISA $40.00 $5.00 $1.50 $46.50")));
  EXPECT_TRUE(lines.contains(QStringLiteral("MASTERCARD $20.00 $4.00 $0.00 $24.00")));
  // The number behind the group name counts rows, so approved, refund and void make three.
  EXPECT_TRUE(lines.contains(QStringLiteral("VISA(3)")));
  // A server that sends the whole card number still gets only its last four printed.
  EXPECT_TRUE(lines.contains(QStringLiteral("2222 -$10.00 $0.00 $0.00 - $10.00")));
  // Every line is searched, not just the refund's row, so the leading digits may not turn up in
  // any other place either. The default number "1111" is too short to match by accident.
  for (const QString& printed : lines) EXPECT_FALSE(printed.contains(QLatin1String("411111"))) << printed.toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("3333 $30.00 $0.00 $0.00 $30.00")));
  // The total under the group's detail rows adds the rows as they are listed, 50 - 10 + 30 = 70,
  // and 70 + 5 + 1.50 = 76.50. It therefore differs from the 46.50 of the table by card type.
  EXPECT_TRUE(lines.contains(QStringLiteral("Total $70.00 $5.00 $1.50 $76.50")));

  // A period across midnight shows the end's date; not a batch: "Print" and "Credit Summary".
  report.isBatch = false;
  report.to = DateTime::fromFields(2024, 5, 15, 1, 30);
  report.transactions = {};
  const QStringList empty = textOf([&](IReceiptBuilder& b) { BatchReceiptBuilder::getBatchImage(b, report); });
  // The end now carries month and day but no year, because it lies on the day after the start.
  EXPECT_EQ(empty.value(0), QStringLiteral("From 05-14-2024 09:00 AM to 05-15 1:30 AM"));
  EXPECT_EQ(empty.value(2), QStringLiteral("Print By: Mia"));
  EXPECT_EQ(empty.value(3), QStringLiteral("Credit Summary"));
  // Index 9 is the last of the six totals that follow the period, time, name and title lines. An
  // empty report still prints them all, as zeros.
  EXPECT_EQ(empty.value(9), QStringLiteral("Total $0.00"));
  // With no transactions there is no group below the heading, so the heading itself is the last
  // text.
  EXPECT_EQ(empty.last(), QStringLiteral("Transaction Details"));
}

// Follows a network job all the way to the received bytes, while the USB jobs are checked only up
// to the queue and the log.
TEST(BatchReceipt, ReachesNetworkAndSystemPrinters) {
  FakePrinter paper;
  PrinterPool pool;
  PrintLogCapture log;
  BatchReport report;
  report.transactions = {transaction("visa", "Approved", 12, 0, 12)};
  const QueuedPrint sent = BatchReceiptBuilder::printBatch(paper.address(), report, true, pool);
  ASSERT_TRUE(sent.queued());
  // This slip puts the address in parentheses inside the brackets. The summary and attendance
  // slips log a network address without them, so the expected texts cannot be shared between the
  // tests.
  EXPECT_EQ(log.lines.value(0), QLatin1String("[(") + paper.address() +
                                    QLatin1String(")] Credit Card Batch Print job created: ") + sent.jobId);
  pool.doPrintJobs();
  // Waiting for the connection to close ensures that the whole slip has arrived before it is
  // decoded.
  ASSERT_TRUE(paper.waitForClosed(1));
  const DecodedReceipt decoded = decodeEscPos(paper.received());
  // printBatch() gets a bare address and no printer setting, so there is no beep count it could
  // follow.
  EXPECT_EQ(decoded.count(EscPosEvent::Kind::beep), 0);
  // isBatch was not set on this report, so the default leads to the "Credit Summary" title.
  EXPECT_TRUE(decoded.lines().join(QLatin1Char('\n')).contains(QLatin1String("Credit Summary")));

  const QList<QueuedPrint> usb = BatchReceiptBuilder::printBatchUSB(option(QStringLiteral("USB")), report, pool, reportNames);
  ASSERT_EQ(usb.size(), 1);
  // A USB job is logged under the name from the lookup, since its ip is just the word "USB" and
  // would not tell printers apart.
  EXPECT_EQ(log.lines.value(1), QStringLiteral("[(Office)] Credit Card Batch Print job created: ") + usb[0].jobId);
  PosTerminalLocalPrinterSettingOption nameless = option(QStringLiteral("USB"));
  nameless.id = QStringLiteral("p2");
  // An empty name is refused, and so is a setting whose ip is a network address. Both return an
  // empty list instead of throwing, and the unchanged log size below shows that neither left a
  // line.
  EXPECT_TRUE(BatchReceiptBuilder::printBatchUSB(nameless, report, pool, reportNames).isEmpty());
  EXPECT_TRUE(BatchReceiptBuilder::printBatchUSB(option(QStringLiteral("10.0.0.3")), report, pool, reportNames).isEmpty());
  EXPECT_EQ(log.lines.size(), 2);
}

// Checks the summary twice from one request, first as collapsed text and then with exact columns,
// and afterwards takes away the server filter and the rows.
TEST(SummaryReceipt, CountsTotalsAndGroupedTables) {
  FakeClock clock(1715715120000000);
  ScopedClock scoped(clock);
  PrintOrderSummaryReq request;
  request.count = 3;
  request.total = 80;
  request.paid = 60;
  request.unpaid = 20;
  request.printOrderSummaryReqVoid = 5;
  request.surcharge = 1.2;
  request.tips = 6;
  request.cash = 30;
  request.credit = 41.25;  // split tenders' card parts included, which no "Credit Card" row shows
  request.server = QStringLiteral("Ann,Bo");
  // Keeps each row consistent: tax is 2 and the subtotal is the total less 2, so 30 gives 28.00
  // and -12.50 gives -14.50. Without a total the subtotal stays unset as well, and both are
  // expected as 0.00.
  auto row = [](const char* number, const char* server, std::optional<double> total, const char* payment) {
    summary_slip::OrderSummaryDetail d;
    d.orderNumber = QString::fromLatin1(number);
    d.server = QString::fromLatin1(server);
    d.subtotal = total ? std::optional<double>(*total - 2) : std::nullopt;
    d.tax = 2;
    d.total = total;
    d.payment = QString::fromLatin1(payment);
    return d;
  };
  // The servers are interleaved on purpose. Orders 11 and 13 must come together under Bo, and Bo's
  // table comes first because his row is first, although the filter names Ann first.
  request.details = QList<summary_slip::OrderSummaryDetail>{row("11", "Bo", 30, "Credit Card"),
                                                            row("12", "Ann", std::nullopt, "Cash"),
                                                            row("13", "Bo", -12.5, "Credit Card")};
  const QStringList lines = textOf([&](IReceiptBuilder& b) { SummaryReceiptBuilder::getSummaryImage(b, request); });
  // The missing blanks are intended. "Credit Card" has 11 characters in a cell of 12 and so starts
  // right at its edge, and "-12.50" fills all six places of its column.
  EXPECT_EQ(lines, QStringList({DateTimeExtension::format(clock.now(), QStringLiteral("MM-dd-yyyy hh:mm a")),
                                QStringLiteral("Orders Summary"), QStringLiteral("Staff: Ann,Bo"),
                                QStringLiteral("Count: 3"), QStringLiteral("Total: 80.00"), QStringLiteral("Paid: 60.00"),
                                QStringLiteral("Unpaid: 20.00"), QStringLiteral("Void: 5.00"),
                                QStringLiteral("Surcharge: 1.20"), QStringLiteral("Tip: 6.00"),
                                QStringLiteral("Cash Paid: 30.00"), QStringLiteral("Credit Card Paid: 41.25"),
                                QStringLiteral("Bo"), QStringLiteral("# Sub Tax Tip Disc Total Payment"),
                                QStringLiteral("11 28.00 2.00 0.00 0.00 30.00Credit Card"),
                                QStringLiteral("13 -14.50 2.00 0.00 0.00-12.50Credit Card"), QStringLiteral("Ann"),
                                QStringLiteral("# Sub Tax Tip Disc Total Payment"),
                                QStringLiteral("12 0.00 2.00 0.00 0.00 0.00 Cash")}));
  // The tables as printed: amounts right-aligned in columns of an eighth of the line (6 of
  // 48), the payment centred in the last quarter; a refund keeps its minus sign.
  EscReceiptBuilder paper;
  SummaryReceiptBuilder::getSummaryImage(paper, request);
  // Skips the twelve lines above the tables: date, title, staff line and nine figures. "Cash" has
  // (12 - 4) / 2 = 4 blanks before it in the payment cell.
  EXPECT_EQ(decodeEscPos(paper.build().bytes).lines().mid(12),
            QStringList({QStringLiteral("Bo"), QStringLiteral("#        Sub   Tax   Tip  Disc Total  Payment"),
                         QStringLiteral("11     28.00  2.00  0.00  0.00 30.00Credit Card"),
                         QStringLiteral("13    -14.50  2.00  0.00  0.00-12.50Credit Card"), QStringLiteral("Ann"),
                         QStringLiteral("#        Sub   Tax   Tip  Disc Total  Payment"),
                         QStringLiteral("12      0.00  2.00  0.00  0.00  0.00    Cash")}));

  // Without a server filter: one table, no staff line; no rows: nothing below the figures.
  request.server.clear();
  const QStringList one = textOf([&](IReceiptBuilder& b) { SummaryReceiptBuilder::getSummaryImage(b, request); });
  EXPECT_FALSE(one.contains(QStringLiteral("Staff: Ann,Bo")));
  // One column heading means one table, even though the rows still belong to two servers.
  EXPECT_EQ(one.count(QStringLiteral("# Sub Tax Tip Disc Total Payment")), 1);
  request.details = QList<summary_slip::OrderSummaryDetail>{};
  request.credit = 0;
  const QStringList none = textOf([&](IReceiptBuilder& b) { SummaryReceiptBuilder::getSummaryImage(b, request); });
  // A zero credit amount is printed and not left out, so it remains the last line when there are
  // no rows.
  EXPECT_EQ(none.last(), QStringLiteral("Credit Card Paid: 0.00"));
}

// An empty request is enough here, because the title and the figures are printed anyway. Both log
// lines are checked before doPrintJobs(), which shows that they are written when a job is queued
// and not when it is sent.
TEST(SummaryReceipt, Entries) {
  FakePrinter paper;
  PrinterPool pool;
  PrintLogCapture log;
  const QueuedPrint sent = SummaryReceiptBuilder::printSummary(paper.address(), PrintOrderSummaryReq{}, true, pool);
  ASSERT_TRUE(sent.queued());
  EXPECT_EQ(log.lines.value(0),
            QLatin1Char('[') + paper.address() + QLatin1String("] Summary Print job created: ") + sent.jobId);
  const QList<QueuedPrint> usb =
      SummaryReceiptBuilder::printSummaryUSB(option(QStringLiteral("USB")), PrintOrderSummaryReq{}, pool, reportNames);
  ASSERT_EQ(usb.size(), 1);
  EXPECT_EQ(log.lines.value(1), QStringLiteral("[(Office)] Summary Print job created: ") + usb[0].jobId);
  pool.doPrintJobs();
  ASSERT_TRUE(paper.waitForClosed(1));
  EXPECT_TRUE(decodeEscPos(paper.received()).lines().join(QLatin1Char('\n')).contains(QLatin1String("Orders Summary")));
}

// One payout goes through three states, plain, edited and voided, with each stage adding to the
// fields of the one before.
TEST(PayoutReceipt, VoidedEditedAndPlain) {
  Payout payout;
  payout.payoutBy = QStringLiteral("Mia");
  payout.payoutTime = DateTime::parse(QStringLiteral("2024-05-14T19:32:00Z"));
  payout.paymentType = QStringLiteral("cash");
  payout.payoutCategory = QStringLiteral("Supplies");
  payout.payoutTo = QStringLiteral("Ice Co");
  const QString time = DateTimeExtension::format(payout.payoutTime->toLocal(), QStringLiteral("M/d/yy hh:mm a"));
  const QStringList plain = textOf([&](IReceiptBuilder& b) { PayoutReceiptBuilder::getPayoutImage(b, payout, harbor()); });
  // The full list also proves what a plain payout leaves out, namely any modified or void line. An
  // amount that was never set prints as $0.00.
  EXPECT_EQ(plain, QStringList({QStringLiteral("Harbor Street"), QStringLiteral("1 Harbor St"),
                                QStringLiteral("Bay City CA 94000"), QStringLiteral("4155550100"),
                                QStringLiteral("Pay Out Record"), QStringLiteral("Time: ") + time,
                                QStringLiteral("Category: Supplies"), QStringLiteral("Payment: cash"),
                                QStringLiteral("Amount: $0.00"), QStringLiteral("To: Ice Co"), QStringLiteral("By: Mia"),
                                QStringLiteral("Signature")}));

  payout.amount = 42.5;
  payout.modifiedBy = QStringLiteral("Bo");
  payout.lastModified = DateTime::parse(QStringLiteral("2024-05-14T20:00:00Z"));
  const QString modified = DateTimeExtension::format(payout.lastModified->toLocal(), QStringLiteral("M/d/yy hh:mm a"));
  const QStringList edited = textOf([&](IReceiptBuilder& b) { PayoutReceiptBuilder::getPayoutImage(b, payout, harbor()); });
  EXPECT_TRUE(edited.contains(QStringLiteral("Amount: $42.50")));
  EXPECT_TRUE(edited.contains(QStringLiteral("Last Modified: ") + modified));
  EXPECT_TRUE(edited.contains(QStringLiteral("Modified By: Bo")));

  // A deleted payout reuses lastModified and modifiedBy, now captioned as the time and the person
  // of the void.
  payout.isDeleted = true;
  const QStringList voided = textOf([&](IReceiptBuilder& b) { PayoutReceiptBuilder::getPayoutImage(b, payout, harbor()); });
  EXPECT_TRUE(voided.contains(QStringLiteral("Void On: ") + modified));
  EXPECT_TRUE(voided.contains(QStringLiteral("Void By: Bo")));
  // The banner must follow the title directly. If the banner is missing, indexOf() gives -1, which
  // no index plus one can equal, so the check still fails.
  EXPECT_EQ(voided.indexOf(QStringLiteral("Pay Out Record")) + 1, voided.indexOf(QStringLiteral("——————Void——————")));
}

// The address is never contacted, because the test queues jobs without calling doPrintJobs().
TEST(PayoutReceipt, EntriesAndMissingInputs) {
  PrinterPool pool;
  PrintLogCapture log;
  Payout payout;
  payout.payoutTime = DateTime::parse(QStringLiteral("2024-05-14T19:32:00Z"));
  const QueuedPrint sent = PayoutReceiptBuilder::printPayout(QStringLiteral("10.0.0.4"), payout, true, pool, harbor());
  ASSERT_TRUE(sent.queued());
  EXPECT_EQ(log.lines.value(0), QStringLiteral("[(10.0.0.4)] Payout Print job created: ") + sent.jobId);
  const QList<QueuedPrint> usb =
      PayoutReceiptBuilder::printPayoutUSB(option(QStringLiteral("USB")), payout, pool, reportNames, harbor());
  ASSERT_EQ(usb.size(), 1);

  // Missing inputs are refused before anything is queued.
  Payout timeless;
  EXPECT_THROW(PayoutReceiptBuilder::printPayout(QStringLiteral("10.0.0.4"), timeless, true, pool, harbor()),
               PayoutReceiptError);
  // Has a modifiedBy but no lastModified, so the edit has a person and no time to print. That is
  // refused just like a payout without its own time.
  Payout edited = payout;
  edited.modifiedBy = QStringLiteral("Bo");
  EXPECT_THROW(PayoutReceiptBuilder::printPayout(QStringLiteral("10.0.0.4"), edited, true, pool, harbor()),
               PayoutReceiptError);
  // Only the two accepted jobs are waiting, so the refused calls threw before they reached the
  // pool.
  EXPECT_EQ(pool.pendingJobCount(), 2);
}

TEST(AttendanceReceipt, DurationsStaffAndShift) {
  // The report holds only a staff id and takes the name from this process-wide cache. The test
  // empties it again at the end so that later tests do not find this entry.
  StoreDataCache::instance().setStaffMapper({Staff{.id = 7, .nickName = QStringLiteral("mia"),
                                                   .firstName = QStringLiteral("Mia"), .lastName = QStringLiteral("Lee")}});
  Attendance attendance;
  attendance.start = DateTime::parse(QStringLiteral("2024-05-14T13:00:00Z"));
  attendance.end = DateTime::parse(QStringLiteral("2024-05-14T15:30:00Z"));
  attendance.staffId = 7;
  attendance.staffTypeId = 99;  // not cached: empty role
  // Minutes turn into hours with one decimal from an hour up: 150 / 60 = 2.5, and the shift's 120
  // gives 2.0. The 45 minutes of overtime stay minutes.
  attendance.mins = 150;
  attendance.overMins = 45;
  clockin::Shift shift;
  shift.start = DateTime::fromFields(2024, 5, 14, 9, 0);
  shift.end = DateTime::fromFields(2024, 5, 14, 11, 0);
  shift.duration = 120;

  const QString pattern = QStringLiteral("MM/dd/yyyy hh:mm a");
  const QStringList withShift = textOf(
      [&](IReceiptBuilder& b) { AttendanceReceiptBuilder::getAttendanceImage(b, attendance, &shift, harbor()); });
  // Leaves out the four lines above the report's title; the branch line among them is checked on
  // its own below.
  const QStringList body = withShift.mid(4);
  EXPECT_EQ(body, QStringList({QStringLiteral("Clock Out Report"), QStringLiteral("Employee Name: Mia Lee"),
                               QStringLiteral("Role:"),
                               QStringLiteral("Clock In: ") + DateTimeExtension::format(attendance.start->toLocal(), pattern),
                               QStringLiteral("Clock Out: ") + DateTimeExtension::format(attendance.end->toLocal(), pattern),
                               QStringLiteral("Total Hours: 2.5 hr(s)"), QStringLiteral("Scheduled Shift: 05/14/2024 09:00 AM"),
                               QStringLiteral("-05/14/2024 11:00 AM"), QStringLiteral("Shift Duration: 2.0 hr(s)"),
                               QStringLiteral("Overtime: 45 min(s)")}));
  EXPECT_EQ(withShift.value(1), QStringLiteral("Branch: Harbor Street"));

  struct Case {
    qint64 minutes;
    const char* text;
  };
  // Covers the two forms below an hour: plain minutes, and "<1 min" for zero in place of "0
  // min(s)".
  for (const Case& c : {Case{45, "Total Hours: 45 min(s)"}, Case{0, "Total Hours: <1 min"}}) {
    SCOPED_TRACE(c.minutes);
    attendance.mins = c.minutes;
    // Without a shift the report ends after the hours, overtime or not.
    const QStringList lines = textOf(
        [&](IReceiptBuilder& b) { AttendanceReceiptBuilder::getAttendanceImage(b, attendance, nullptr, harbor()); });
    EXPECT_EQ(lines.last(), QString::fromLatin1(c.text));
  }
  // The lunch line is expected only after a break has been set; the exact list above shows that
  // the shift without one prints none.
  shift.lunchBreak = 30;
  const QStringList lunch = textOf(
      [&](IReceiptBuilder& b) { AttendanceReceiptBuilder::getAttendanceImage(b, attendance, &shift, harbor()); });
  EXPECT_TRUE(lunch.contains(QStringLiteral("Lunch Break: 30 min(s)")));

  attendance.staffId = 8;  // not cached: empty name
  const QStringList unknown = textOf(
      [&](IReceiptBuilder& b) { AttendanceReceiptBuilder::getAttendanceImage(b, attendance, nullptr, harbor()); });
  EXPECT_TRUE(unknown.contains(QStringLiteral("Employee Name:")));
  StoreDataCache::instance().setStaffMapper({});
}

// Follows the attendance entries for a network printer with beeps and for a USB printer, then
// checks that incomplete times throw.
TEST(AttendanceReceipt, EntriesBeepAndRefuseMissingTimes) {
  FakePrinter paper;
  PrinterPool pool;
  PrintLogCapture log;
  Attendance attendance;
  attendance.start = DateTime::parse(QStringLiteral("2024-05-14T13:00:00Z"));
  attendance.end = DateTime::parse(QStringLiteral("2024-05-14T15:30:00Z"));
  const QueuedPrint sent =
      AttendanceReceiptBuilder::printAttendance(option(paper.address(), 2), attendance, nullptr, true, pool, harbor());
  ASSERT_TRUE(sent.queued());
  EXPECT_EQ(log.lines.value(0),
            QLatin1Char('[') + paper.address() + QLatin1String("] Attendance Print job created: ") + sent.jobId);
  pool.doPrintJobs();
  ASSERT_TRUE(paper.waitForClosed(1));
  // The setting's beep value arrives as the count of a beep command in the bytes. value(0) gives a
  // default event when there is none, so a missing beep does not index past the list.
  EXPECT_EQ(decodeEscPos(paper.received()).ofKind(EscPosEvent::Kind::beep).value(0).count, 2);

  const QList<QueuedPrint> usb = AttendanceReceiptBuilder::printAttendanceUSB(option(QStringLiteral("USB")), attendance,
                                                                              nullptr, pool, reportNames, harbor());
  ASSERT_EQ(usb.size(), 1);
  EXPECT_EQ(log.lines.value(1), QStringLiteral("[(Office)] Attendance Print job created: ") + usb[0].jobId);

  Attendance open = attendance;
  // A record without an end is someone still clocked in, and no hours report is printed for it.
  open.end.reset();
  EXPECT_THROW(AttendanceReceiptBuilder::printAttendance(option(paper.address()), open, nullptr, true, pool, harbor()),
               AttendanceReceiptError);
  // A shift may be left out by passing null, but one that is passed must have its times.
  clockin::Shift noTimes;
  EXPECT_THROW(
      AttendanceReceiptBuilder::printAttendance(option(paper.address()), attendance, &noTimes, true, pool, harbor()),
      AttendanceReceiptError);
}
