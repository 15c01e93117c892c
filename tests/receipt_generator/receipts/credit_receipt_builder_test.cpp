#include "receipt_generator/receipts/credit_receipt_builder.h"

#include "print_util/print_log.h"
#include "receipt_generator/printer_pool.h"

#include "guest_receipt_fixture.h"
#include "recording_builder.h"
#include "support/fake_printer.h"

#include <QRegularExpression>

namespace {

QString creditRow(const QStringList& cells) { return cells.join(QStringLiteral(" | ")); }

PosTerminalLocalPrinterSettingOption creditOption(const QString& id, const QString& ip) {
  PosTerminalLocalPrinterSettingOption o;
  o.id = id;
  o.ip = ip;
  return o;
}

CcTransactionResponse sale() {
  CcTransactionResponse t;
  t.posReferenceNumber = QStringLiteral("REF-9");
  t.invoiceNumber = QStringLiteral("1042");
  t.nameOnCard = QStringLiteral("PAT DOE");
  t.cardNum = QStringLiteral("4242");
  t.cardType = QStringLiteral("VISA");
  t.authCode = QStringLiteral("A1B2");
  t.status = QStringLiteral("Approved");
  t.transactionType = QStringLiteral("credit");
  t.totalAmount = 20;
  return t;
}

class CreditReceiptTest : public GuestReceiptTest {
 protected:
  RecordingBuilder render(const CcTransactionResponse& t, bool merchant, double subtotal = 0, double tax = 0) {
    RecordingBuilder b;
    CreditReceiptBuilder::getTransactionImage(b, layout, t, subtotal, tax, merchant, store);
    return b;
  }
};

}  // namespace

TEST(CreditReceiptCopies, FollowThePrintActionAndTheForceSwitches) {
  struct Case {
    qint64 action;
    bool forceMerchant, forceCustomer;
    bool merchant, customer;
  };
  const Case cases[] = {
      {0, false, false, true, true},  {1, false, false, false, true}, {2, false, false, true, false},
      {3, false, false, false, false}, {1, true, false, true, true},  {3, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "action " << c.action << " forced " << c.forceMerchant << c.forceCustomer);
    const auto copies = CreditReceiptBuilder::copiesToPrint(c.action, c.forceMerchant, c.forceCustomer);
    EXPECT_EQ(copies.merchant, c.merchant);
    EXPECT_EQ(copies.customer, c.customer);
  }
}

TEST_F(CreditReceiptTest, TipLinesAndSuggestionsByStatus) {
  struct Case {
    const char* name;
    std::function<void(CcTransactionResponse&, SalesReceipt&)> change;
    QStringList present;
    QStringList absent;
    int gap;  // the gap before "Tip"; 0 when there is no tip row
  };
  const QString blank = QStringLiteral("________________");
  const Case cases[] = {
      {"unadjusted sale", [](CcTransactionResponse&, SalesReceipt&) {},
       {creditRow({"Tip", blank}), creditRow({"Total", blank})}, {"Tip Suggestion"}, 28},
      {"after batch close", [](CcTransactionResponse& t, SalesReceipt&) { t.isBatchClosed = true; },
       {creditRow({"Tip", "$0.00"}), creditRow({"Total", "$20.00"})}, {}, 28},
      {"adjusted", [](CcTransactionResponse& t, SalesReceipt&) { t.tipAmount = 3; },
       {creditRow({"Tip", "$3.00"}), creditRow({"Total", "$20.00"}), creditRow({"Amount", "$17.00"})}, {}, 10},
      {"void", [](CcTransactionResponse& t, SalesReceipt&) { t.status = QStringLiteral("Void"); },
       {creditRow({"Tip", "$0.00"}), creditRow({"Total", "$20.00"})}, {"Tip Suggestion"}, 10},
      {"showTips, no tip",
       [](CcTransactionResponse&, SalesReceipt& l) { l.showTips = true; },
       {"Tip Suggestion", "□ Tip: $3.00 Total: $23.00\n□ Tip: $5.00 Total: $25.00\n\n□ $__________  $_________\n"
                          "   Custom Tip   Total"},
       {creditRow({"Tip", blank})}, 0},
      {"showTips, void without tip",
       [](CcTransactionResponse& t, SalesReceipt& l) {
         l.showTips = true;
         t.status = QStringLiteral("Void");
       },
       {}, {creditRow({"Tip", blank}), creditRow({"Tip", "$0.00"}), "Tip Suggestion"}, 0},
      {"refund",
       [](CcTransactionResponse& t, SalesReceipt&) { t.status = QStringLiteral("Refund"); },
       {"(Merchant Copy)", "Signature"}, {creditRow({"Tip", blank})}, 0},
      {"ebt",
       [](CcTransactionResponse& t, SalesReceipt&) {
         t.transactionType = QStringLiteral("ebt");
         t.cardType = QStringLiteral("food");
         t.ebtFoodBalance = 41.5;
       },
       {"EBT Food Stamp Balance: $41.50"}, {"(Merchant Copy)", "EBT Cash Balance: $0.00", creditRow({"Tip", blank})}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    CcTransactionResponse t = sale();
    c.change(t, layout);
    const RecordingBuilder b = render(t, true, 15, 1);
    const QStringList texts = b.texts();
    for (const QString& line : c.present) EXPECT_TRUE(texts.contains(line)) << line.toStdString() << "\n" << texts.join("\n").toStdString();
    for (const QString& line : c.absent) EXPECT_FALSE(texts.contains(line)) << line.toStdString();
    const QStringList all = b.summaries();
    // indexOf with a pattern matches whole rows.
    const qsizetype tip = all.indexOf(QRegularExpression(QStringLiteral("Tip \\| .*")));
    if (c.gap > 0) {
      ASSERT_GT(tip, 0);
      EXPECT_EQ(all[tip - 1], QStringLiteral("moveY ") + QString::number(c.gap));
    } else {
      EXPECT_LT(tip, 0);
    }
  }
}

TEST_F(CreditReceiptTest, CardRowsAndCopyMarks) {
  layout.showOrderNumber = true;
  const QStringList merchant = render(sale(), true).texts();
  const QStringList expected = {creditRow({"Order #", "1042"}),        creditRow({"Name", "PAT DOE"}),
                                creditRow({"Account", "XXXX4242"}),      creditRow({"Card Type", "VISA"}),
                                creditRow({"Auth Code", "A1B2"}),        creditRow({"Ref ID", "REF-9"}),
                                creditRow({"Transaction Type", "Approved"}), creditRow({"Amount", "$20.00"})};
  const qsizetype first = merchant.indexOf(expected.first());
  ASSERT_GE(first, 0);
  EXPECT_EQ(merchant.mid(first, expected.size()), expected);
  EXPECT_EQ(merchant.first(), QStringLiteral("#1042"));
  EXPECT_EQ(merchant.last(), QStringLiteral("(Merchant Copy)"));
  EXPECT_EQ(render(sale(), false).texts().last(), QStringLiteral("(Customer Copy)"));

  // The merchant copy leaves room for a signature when none was captured.
  const QStringList rows = render(sale(), true).summaries();
  const qsizetype signature = rows.indexOf(QStringLiteral("Signature"));
  ASSERT_GT(signature, 2);
  EXPECT_EQ(rows.mid(signature - 3, 2), QStringList({"moveY 8", "moveY 50"}));
}

TEST_F(CreditReceiptTest, EntriesQueueTheCopiesAndReportWhatHappened) {
  FakePrinter printer;
  PrinterPoolOptions options;
  options.printDelayMs = [] { return 0; };
  PrinterPool pool(options);
  PrintLogCapture log;

  const ReceiptOutcome both = CreditReceiptBuilder::printTransaction(creditOption(QStringLiteral("p1"), printer.address()),
                                                                     sale(), false, false, true, 0, 0, pool, store);
  EXPECT_TRUE(both.printed());
  EXPECT_EQ(both.text, QStringLiteral("true"));
  ASSERT_EQ(both.jobs.size(), 2);
  EXPECT_EQ(log.lines, QStringList({"[Front(" + printer.address() + ")] Credit Transaction Print job created: " + both.jobs[0].jobId,
                                    "[Front(" + printer.address() + ")] Credit Transaction Print job created: " + both.jobs[1].jobId,
                                    "[CreditReceipt - Front] true"}));
  pool.doPrintJobs();
  ASSERT_TRUE(printer.waitForClosed(2));
  const QStringList lines = readableLines(printer.received());
  const qsizetype merchantMark = lines.indexOf(QStringLiteral("(Merchant Copy)"));
  const qsizetype customerMark = lines.indexOf(QStringLiteral("(Customer Copy)"));
  EXPECT_GE(merchantMark, 0);
  EXPECT_GT(customerMark, merchantMark);

  log.lines.clear();
  store.printerSetting->ccReceiptPrintAction = 3;
  const ReceiptOutcome none = CreditReceiptBuilder::printTransaction(creditOption(QStringLiteral("p1"), printer.address()),
                                                                     sale(), false, false, true, 0, 0, pool, store);
  EXPECT_EQ(none.status, ReceiptOutcome::Status::nothingToPrint);
  EXPECT_EQ(none.text, QStringLiteral("true"));
  EXPECT_FALSE(none.printed());

  // A refused job is not reported as printed.
  store.printerSetting->ccReceiptPrintAction = 2;
  const ReceiptOutcome refused = CreditReceiptBuilder::printTransaction(creditOption(QStringLiteral("p1"), QStringLiteral("Counter")),
                                                                        sale(), false, false, true, 0, 0, pool, store);
  EXPECT_EQ(refused.status, ReceiptOutcome::Status::refused);
  EXPECT_EQ(refused.text, QStringLiteral("false"));
  EXPECT_EQ(log.lines.last(), QStringLiteral("[CreditReceipt - Front] false"));

  const ReceiptOutcome noLayout = CreditReceiptBuilder::printTransaction(
      creditOption(QStringLiteral("nolayout"), printer.address()), sale(), false, false, true, 0, 0, pool, store);
  EXPECT_EQ(noLayout.status, ReceiptOutcome::Status::noLayout);
  EXPECT_EQ(noLayout.text, QStringLiteral("[CreditReceipt - Back] No Sales Printer"));

  // System printers: parts under the cached name; a nameless printer takes nothing.
  const ReceiptOutcome usb =
      CreditReceiptBuilder::printTransactionUSB(creditOption(QStringLiteral("p1"), QStringLiteral("USB")), sale(), false,
                                                false, 0, 0, pool, store);
  EXPECT_TRUE(usb.printed());
  ASSERT_EQ(usb.jobs.size(), 1);
  EXPECT_EQ(usb.jobs[0].logLine, "[Front(USB)] Credit Transaction Print job created: " + usb.jobs[0].jobId);
  const ReceiptOutcome nameless = CreditReceiptBuilder::printTransactionUSB(
      creditOption(QStringLiteral("nameless"), QStringLiteral("USB")), sale(), false, false, 0, 0, pool, store);
  EXPECT_EQ(nameless.status, ReceiptOutcome::Status::noPrinter);
  EXPECT_FALSE(nameless.printed());
  EXPECT_EQ(CreditReceiptBuilder::printTransactionUSB(creditOption(QStringLiteral("p1"), printer.address()), sale(), false,
                                                      false, 0, 0, pool, store)
                .status,
            ReceiptOutcome::Status::notThisEntry);
}
