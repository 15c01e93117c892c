/*
 * Renders card orders (gift card, certificate, house account, membership and other types) with
 * CardSalesReceiptBuilder and compares the rows with expected text. Most tests draw into a
 * RecordingBuilder, which keeps texts, rules, moves and images as strings, using the layout and
 * store data of the fixture, which a test changes before it renders. The last test goes through
 * the print entries instead: they find the layout from the printer option, queue jobs on a
 * PrinterPool and report a status for each way this can fail.
 */
#include "receipt_generator/receipts/card_sales_receipt_builder.h"

#include <QDateTime>

#include "print_util/print_log.h"
#include "receipt_generator/printer_pool.h"

#include "guest_receipt_fixture.h"
#include "recording_builder.h"
#include "support/fake_printer.h"
#include "utils/json.h"

namespace {

// Joins cells the way the recorder writes a row with several columns, so an empty first cell still
// shows as a leading separator.
QString row(const QStringList& cells) { return cells.join(QStringLiteral(" | ")); }

// The parse result is dereferenced directly, so the text passed in has to be a valid card order.
CardOrder cardOrder(const char* json) { return *CardOrder::fromJson(Json::parse(json)); }

// Two cards of 50 and 25 make the total of 75; 80 in cash leaves 5 change. The first card already
// holds 10 and the second nothing, so the balance rows can show whether the new amount is added.
CardOrder giftCards() {
  return cardOrder(R"({
    "id": "co1", "cardOrderType": "gift card", "createdBy": "Ann", "terminal": "POS 1",
    "subtotalAmount": 75, "totalAmount": 75, "paidAmount": 80, "changeAmount": 5, "orderStatus": "paid",
    "created": "2024-05-14T19:32:00.000Z",
    "paymentList": [{"paymentType": "cash", "paidAmount": 80}],
    "detailsList": [
      {"id": "d1", "displayedCardNumber": "GC-0001", "quantity": 1, "subtotalAmount": 50, "cardBalance": 10},
      {"id": "d2", "displayedCardNumber": "GC-0002", "quantity": 1, "subtotalAmount": 25, "cardBalance": 0}]})");
}

class CardOrderReceiptTest : public GuestReceiptTest {
 protected:
  // The base runs first, so that its own set-up of the layout cannot undo showHeader.
  void SetUp() override {
    GuestReceiptTest::SetUp();
    layout.showHeader = true;
  }
  // Reads the fixture's layout and store at the time of the call and draws into a new recorder, so
  // a test can change a flag and render the same order again.
  RecordingBuilder render(const CardOrder& o, bool printBalance = true,
                          const std::optional<CcTransactionResponse>& cc = std::nullopt, bool customer = false) {
    RecordingBuilder b;
    CardSalesReceiptBuilder::getSalesReceiptImage(b, layout, o, printBalance, cc, customer, store);
    return b;
  }
};

// The id decides which layout and system printer the entries find, and ip holds either a network
// address or "USB".
PosTerminalLocalPrinterSettingOption cardOption(const QString& id, const QString& ip) {
  PosTerminalLocalPrinterSettingOption o;
  o.id = id;
  o.ip = ip;
  return o;
}

}  // namespace

TEST_F(CardOrderReceiptTest, GiftCardSaleWithBalancesAndSignature) {
  // Adds the agreement line and "Signature" between the payment status and the balances.
  store.printerSetting->reqGiftCardSignature = true;
  layout.showCashierInfo = true;
  layout.showOrderTime = true;
  const QStringList texts = render(giftCards()).texts();
  // The comparison starts at the first card, because the header above it depends on the fixture's
  // store data.
  const qsizetype first = texts.indexOf(row({"", "GC-0001", "$50.00"}));
  ASSERT_GE(first, 0) << texts.join("\n").toStdString();
  // Balances are those after the sale: 10 + 50 = 60 and 0 + 25 = 25. A quantity of 1 leaves the
  // first cell empty, while the membership case further down shows a 2.
  EXPECT_EQ(texts.mid(first), QStringList({
                                  row({"", "GC-0001", "$50.00"}),
                                  row({"", "GC-0002", "$25.00"}),
                                  row({"Subtotal", "$75.00"}),
                                  row({"Total", "$75.00"}),
                                  row({"Cash", "$80.00"}),
                                  row({"Change", "$5.00"}),
                                  "Paid - Cash",
                                  "I AGREE TO PAY THE ABOVE TOTAL AMOUNT",
                                  "Signature",
                                  row({"GC-0001 Balance", "$60.00"}),
                                  row({"GC-0002 Balance", "$25.00"}),
                                  "Thank you!",
                              }));
  EXPECT_EQ(texts.first(), QStringLiteral("Gift Card"));
  // The cashier row: the order's time in local time, the terminal, the server.
  const QString created = QDateTime(QDate(2024, 5, 14), QTime(19, 32), Qt::UTC)
                              .toLocalTime()
                              .toString(QStringLiteral("M/d/yy hh:mm AP"));
  // The expected time is converted to local time on the machine running the test, so the check
  // holds in any time zone.
  EXPECT_TRUE(texts.contains(row({created, "T: POS 1", "Server: Ann"}))) << texts.join("\n").toStdString();
  layout.showOrderTime = false;
  // Without the time its cell stays, empty, so the terminal and server keep their columns.
  EXPECT_TRUE(render(giftCards()).texts().contains(row({"", "T: POS 1", "Server: Ann"}))) << "without the time";
}

TEST_F(CardOrderReceiptTest, TypesVoidsAndDividers) {
  // Lines in present must occur somewhere and those in absent nowhere; their order is not checked
  // here.
  struct Case {
    const char* name;
    const char* json;
    QStringList present;
    QStringList absent;
  };
  // The house account owes 60 and pays 100, so its balance stops at 0 rather than going to -40,
  // and payments of 90 and 10 give "Total Paid" and "Multi-payment". The membership adds 30 to 5
  // and shows 35. A certificate has no balance row, a voided order shows neither payments nor
  // balances, and an unknown type falls back to otherTitle with a "Protection Fee" row.
  const Case cases[] = {
      {"house account pay-off above the balance",
       R"({"cardOrderType": "house account", "orderStatus": "paid", "created": "2024-05-14T19:32:00.000Z",
           "paymentList": [{"paymentType": "cash", "paidAmount": 90}, {"paymentType": "credit", "paidAmount": 10}],
           "paidAmount": 100,
           "detailsList": [{"id": "d1", "subtotalAmount": 100, "accountBalance": 60}]})",
       {"House Account", row({"", "House Account Pay-off", "$100.00"}), row({"House Account Balance", "$0.00"}),
        row({"Total Paid", "$100.00"}), "Paid - Multi-payment"},
       {}},
      {"certificate",
       R"({"cardOrderType": "certificate", "orderStatus": "paid", "created": "2024-05-14T19:32:00.000Z",
           "detailsList": [{"id": "d1", "displayedCardNumber": "C-7", "subtotalAmount": 20}]})",
       {"Certificate", row({"", "C-7", "$20.00"}), "Paid"},
       {"C-7 Balance"}},
      {"membership reload",
       R"({"cardOrderType": "membership", "orderStatus": "paid", "created": "2024-05-14T19:32:00.000Z",
           "detailsList": [{"id": "d1", "quantity": 2, "subtotalAmount": 30, "accountBalance": 5}]})",
       {"Membership", row({"2", "Membership Reload", "$30.00"}), row({"Member Balance", "$35.00"})},
       {}},
      {"voided",
       R"({"cardOrderType": "gift card", "orderStatus": "void", "voidBy": "Bo", "voidReason": "Typo",
           "created": "2024-05-14T19:32:00.000Z", "paymentList": [{"paymentType": "cash", "paidAmount": 10}],
           "detailsList": [{"id": "d1", "displayedCardNumber": "GC-9", "subtotalAmount": 10}]})",
       {"———Void Order———", "Void Reason: Typo", "Void"},
       {row({"Cash", "$10.00"}), "GC-9 Balance", row({"Change", "$0.00"})}},
      {"another type",
       R"({"cardOrderType": "deposit", "orderStatus": "open", "created": "2024-05-14T19:32:00.000Z",
           "detailsList": [{"id": "d1", "subtotalAmount": 3}]})",
       {CardSalesReceiptBuilder::otherTitle, row({"", "Protection Fee", "$3.00"}), "Unpaid"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList texts = render(cardOrder(c.json)).texts();
    for (const QString& line : c.present) {
      EXPECT_TRUE(texts.contains(line)) << line.toStdString() << "\n" << texts.join("\n").toStdString();
    }
    for (const QString& line : c.absent) EXPECT_FALSE(texts.contains(line)) << line.toStdString();
  }

  // Switched on only after the cases above, which are rendered without dividers.
  layout.dividedLine = true;
  // The cards carry no amounts, so each prints $0.00 and only the dividers matter.
  const CardOrder three = cardOrder(R"({"cardOrderType": "gift card", "created": "2024-05-14T19:32:00.000Z",
      "detailsList": [{"id": "a", "displayedCardNumber": "A"}, {"id": "b", "displayedCardNumber": "B"},
                      {"id": "c", "displayedCardNumber": "C"}]})");
  // Uses summaries rather than texts, since rules and vertical moves are not text and would be
  // missing there.
  QStringList rows = render(three).summaries();
  const qsizetype a = rows.indexOf(row({"", "A", "$0.00"}));
  const qsizetype subtotal = rows.indexOf(row({"Subtotal", "$0.00"}));
  ASSERT_GE(a, 0);
  // Keeps the rows from card A up to, but not including, the subtotal.
  rows = rows.mid(a, subtotal - a);
  rows.removeAll(QStringLiteral("moveY 4"));
  // A thin rule stands between cards and a thick one closes the list, so three cards give two
  // "solid 2" and one "solid 4". A thin rule after C would mean the last card was treated like the
  // others.
  EXPECT_EQ(rows, QStringList({row({"", "A", "$0.00"}), "solid 2", row({"", "B", "$0.00"}), "solid 2",
                               row({"", "C", "$0.00"}), "solid 4"}));
}

TEST_F(CardOrderReceiptTest, CardBlockCopies) {
  // Turns on the card block in the sales receipt, which the checks below look for.
  store.printerSetting->ccInSalesReceipt = true;
  CcTransactionResponse cc;
  cc.nameOnCard = QStringLiteral("PAT DOE");
  cc.cardNum = QStringLiteral("4242");
  cc.cardType = QStringLiteral("VISA");
  cc.authCode = QStringLiteral("A1B2");
  cc.status = QStringLiteral("Approved");
  cc.saleAmount = 75;
  const QStringList customer = render(giftCards(), false, cc, true).texts();
  // The number is printed behind a fixed XXXX, so the response is expected to hold the last four
  // digits only.
  EXPECT_TRUE(customer.contains(row({"Account", "XXXX4242"})));
  EXPECT_TRUE(customer.contains(row({"Amount", "$75.00"})));
  EXPECT_TRUE(customer.contains(QStringLiteral("(Customer Copy)")));
  const RecordingBuilder merchant = render(giftCards(), false, cc, false);
  EXPECT_TRUE(merchant.texts().contains(QStringLiteral("(Merchant Copy)")));
  const QStringList rows = merchant.summaries();
  // The last match is taken because the label wanted is the one at the end of the card block. The
  // assertion after it keeps the index two entries back within the list.
  const qsizetype signature = rows.lastIndexOf(QStringLiteral("Signature"));
  ASSERT_GT(signature, 2);
  // Without a stored signature the merchant copy leaves 40 units of blank space above the label
  // for signing by hand.
  EXPECT_EQ(rows[signature - 2], QStringLiteral("moveY 40"));
  cc.signature = QStringLiteral("iVBORw0KGgo=");
  // With a stored signature the merchant copy draws it as an image; the customer copy leaves it
  // out.
  EXPECT_TRUE(render(giftCards(), false, cc, false).summaries().contains(QStringLiteral("image")));
  EXPECT_FALSE(render(giftCards(), false, cc, true).summaries().contains(QStringLiteral("image")));
}

TEST_F(CardOrderReceiptTest, EntriesReportWhatTheyQueued) {
  // The print entries look the layout up by the option's id, unlike render, which passes it in
  // directly, so it has to be installed first.
  installLayout();
  FakePrinter printer;
  PrinterPoolOptions options;
  options.printDelayMs = [] { return 0; };
  PrinterPool pool(options);
  PrintLogCapture log;

  const ReceiptOutcome sent = CardSalesReceiptBuilder::printSalesReceipt(
      cardOption(QStringLiteral("p1"), printer.address()), giftCards(), true, true, pool, std::nullopt, false, store);
  ASSERT_TRUE(sent.printed());
  // The log line appears when the job is queued, before anything is sent; it carries the id that
  // the outcome returns.
  EXPECT_EQ(log.lines, QStringList({"[Front(" + printer.address() + ")] Card Order Receipt Print job created: " +
                                    sent.jobs[0].jobId}));
  // printSalesReceipt only queues the job, so the pool has to be started by hand before the
  // printer receives anything.
  pool.doPrintJobs();
  ASSERT_TRUE(printer.waitForClosed(1));
  const QStringList lines = readableLines(printer.received());
  const qsizetype first = lines.indexOf(QStringLiteral("GC-0001 $50.00"));
  ASSERT_GE(first, 0) << lines.join("\n").toStdString();
  // Read back from the bytes sent, a rule shows as "===" and the cells of a row are separated by
  // one space. No signature lines occur, as this test does not ask for them.
  EXPECT_EQ(lines.mid(first), QStringList({"GC-0001 $50.00", "GC-0002 $25.00", "===", "Subtotal $75.00",
                                           "Total $75.00", "===", "Cash $80.00", "Change $5.00", "Paid - Cash",
                                           "GC-0001 Balance $60.00", "GC-0002 Balance $25.00", "===",
                                           "Thank you!"}));

  // Without a layout nothing is printed or said; without the printer setting nothing is queued.
  log.lines.clear();
  const ReceiptOutcome noLayout = CardSalesReceiptBuilder::printSalesReceipt(
      cardOption(QStringLiteral("nolayout"), printer.address()), giftCards(), true, true, pool, std::nullopt, false, store);
  EXPECT_EQ(noLayout.status, ReceiptOutcome::Status::noLayout);
  EXPECT_TRUE(log.lines.isEmpty());
  // A copy, so that dropping the printer setting does not affect the later calls that use store.
  ReceiptStoreData bare = store;
  bare.printerSetting.reset();
  const ReceiptOutcome missing = CardSalesReceiptBuilder::printSalesReceipt(
      cardOption(QStringLiteral("p1"), printer.address()), giftCards(), true, true, pool, std::nullopt, false, bare);
  EXPECT_EQ(missing.status, ReceiptOutcome::Status::missingStoreData);
  EXPECT_FALSE(missing.printed());
  // "Counter" is not an IP address, so the pool does not take the job, and the entry reports that
  // instead of a printed receipt.
  const ReceiptOutcome refused = CardSalesReceiptBuilder::printSalesReceipt(
      cardOption(QStringLiteral("p1"), QStringLiteral("Counter")), giftCards(), true, true, pool, std::nullopt, false, store);
  EXPECT_EQ(refused.status, ReceiptOutcome::Status::refused);

  // This job is only queued and never drained, so the pool needs no system printer here.
  const ReceiptOutcome usb = CardSalesReceiptBuilder::printSalesReceiptUSB(
      cardOption(QStringLiteral("p1"), QStringLiteral("USB")), giftCards(), true, pool, std::nullopt, false, store);
  ASSERT_TRUE(usb.printed());
  ASSERT_EQ(usb.jobs.size(), 1);
  EXPECT_EQ(usb.jobs[0].logLine, "[Front(USB)] Card Order Receipt Print job created: " + usb.jobs[0].jobId);
  // An option for which no system printer is found gives noPrinter, which is kept apart from
  // noLayout so that the caller can tell which setting is missing.
  EXPECT_EQ(CardSalesReceiptBuilder::printSalesReceiptUSB(cardOption(QStringLiteral("nameless"), QStringLiteral("USB")),
                                                          giftCards(), true, pool, std::nullopt, false, store)
                .status,
            ReceiptOutcome::Status::noPrinter);
}
