// The card-transactions page in the landscape POS against the fake store server, PAX terminals
// and printers at their fakes and the clock on virtual time: the list, its tips typed on the
// keyboard and the keypad, the invoice search, the void, the refund, the tip adjustments and
// the batch close with its summary, by taps and keys.
#include "ui/front_ends/landscape/pages/cc_transaction_page/cc_transaction_page_test_support.h"

#include "ui/front_ends/landscape/theme_change_support.h"

#include <cmath>

#include "support/money_entry_cases.h"

// --- tables without the page -----------------------------------------------------------

TEST(CcTransactionTipEntry, DigitsGoOnInCentsAndBackspaceTakesTheLastOff) {
  // The tip behaves as a run of cent digits. 12.34 is 1234 cents: typing 5 gives 12345, or 123.45,
  // typing 00 gives 123400, or 1234.00, and backspace drops the 4 to leave 123, or 1.23.
  const struct {
    const char* name;
    double tip;
    QString typed;  // digits, or "<" for backspace
    double expected;
  } rows[] = {
      {"a digit after 12.34", 12.34, "5", 123.45},
      {"double zero after 12.34", 12.34, "00", 1234.00},
      {"backspace on 12.34", 12.34, "<", 1.23},
      {"backspace on 0.05 leaves nothing", 0.05, "<", 0},
      {"backspace on nothing", 0, "<", 0},
      {"from nothing: 1", 0, "1", 0.01},
      {"then 5", 0.01, "5", 0.15},
      {"then 0", 0.15, "0", 1.50},
      {"a tip whose cents are not exact in binary", 0.29, "1", 2.91},
      {"a tip past the largest stays", 99999.99, "9", 99999.99},
      {"no digits change nothing", 3.5, "a", 3.5},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // In binary 0.29 * 100 falls just below 29. Cutting it off would give 28 and then 2.81, so the
    // expected 2.91 holds only if the cents are rounded. At 99999.99 a further digit is refused
    // whole and the old tip stays.
    const double got = row.typed == "<" ? CcTransactionTipEntry::backspace(row.tip)
                                        : CcTransactionTipEntry::appendDigits(row.tip, row.typed);
    EXPECT_DOUBLE_EQ(got, row.expected);
  }
  // Backspace yields no digits, so a caller has to handle that key apart from the digit keys.
  EXPECT_EQ(CcTransactionTipEntry::digitsOfKey(Qt::Key_7), "7");
  EXPECT_EQ(CcTransactionTipEntry::digitsOfKey(Qt::Key_A), "");
  EXPECT_EQ(CcTransactionTipEntry::digitsOfKey(Qt::Key_Backspace), "");
}

// The shared rows of a tip, key by key as the page's keypad and keyboard hand them over.
TEST(CcTransactionTipEntry, RunsTheMoneyEntryRows) {
  for (const MoneyEntryCase& row : moneyEntryCases(MoneyEntry::Field::tip, false)) {
    SCOPED_TRACE(row.name);
    // The shared rows count in cents while the tip is held in dollars. Each result is fed into the
    // next key, so a rounding error in one step would show up in the later ones.
    double tip = double(row.start) / 100;
    for (const QString& key : row.keys)
      tip = key == "back" ? CcTransactionTipEntry::backspace(tip) : CcTransactionTipEntry::appendDigits(tip, key);
    // Compared as whole cents, because the dollar value may not be exact in binary.
    EXPECT_EQ(std::llround(tip * 100), row.cents);
  }
}

TEST(CcTransactionTables, SortingRowsRightsAndTheSummaryLine) {
  // A plain TEST has no fixture to load the texts, so the language is set before any label is
  // compared.
  Translations::instance().load();
  Translations::instance().setLocale("en_US");
  QList<CcTransactionResponse> list;
  for (const char* invoice : {"9", "100", "10"}) list.append(CcTransactionResponse::fromJson(_cardRow(invoice, invoice)));
  QStringList order;
  for (const auto& t : CcTransactionList::sorted(list)) order.append(t.invoiceNumber);
  // "10" is the start of "100" and so comes first, and "9" comes last because its first character
  // is the highest.
  EXPECT_EQ(order, QStringList({"10", "100", "9"})) << "by text, not by number";

  Json row = _cardRow("R1", "1001", 3.5);
  // A null surcharge must read as zero: it shows as $0.00 and the total is 20.00 + 3.50 + 0.00 =
  // 23.50. The closed flag fills the last cell and leaves the status "Approved" as it is.
  row["creditCardSurchargeCharge"] = nullptr;
  row["isBatchClosed"] = true;
  EXPECT_EQ(CcTransactionList::cellsOf(CcTransactionResponse::fromJson(row)),
            QStringList({"1001", "VISA", "A1B2", "4242", "$20.00", "$3.50", "$0.00", "$23.50", "Approved", "Closed"}));

  const struct {
    const char* name;
    std::optional<QString> server;
    QList<StaffPermission> expected;
  } voids[] = {
      {"one's own transaction", QString("Casey"), {StaffPermission::voidTransactions}},
      {"another server's", QString("Sam"), {StaffPermission::fullAccessOrder, StaffPermission::voidTransactions}},
      {"nobody's", std::nullopt, {StaffPermission::fullAccessOrder, StaffPermission::voidTransactions}},
  };
  // Only the server's own name gets by with the single void right; a transaction without a server
  // is treated like another person's. The lists are compared whole, so the order of the rights
  // counts too.
  for (const auto& v : voids) {
    SCOPED_TRACE(v.name);
    EXPECT_EQ(CcTransactionAction::voidPermissions(v.server, "Casey"), v.expected);
  }
  EXPECT_EQ(CcTransactionAction::refundPermissions(true), QList<StaffPermission>{StaffPermission::tipAdjustRefund});
  EXPECT_EQ(CcTransactionAction::refundPermissions(false),
            (QList<StaffPermission>{StaffPermission::tipAdjustRefund, StaffPermission::fullAccessOrder}))
      << "money back without a transaction of ours takes a manager";

  BatchSummary summary;
  BatchSummaryDetail visa;
  visa.name = "VISA";
  visa.count = 4;
  visa.totalSales = 100;
  visa.totalTips = 15;
  visa.totalRefunds = 20;
  visa.totalFees = 3;
  // Starts as a copy, so each figure is set again below, including the refunds of 0.
  BatchSummaryDetail amex = visa;
  amex.name = "AMEX";
  amex.count = 1;
  amex.totalSales = 50;
  amex.totalTips = 5;
  amex.totalRefunds = 0;
  amex.totalFees = 1;
  summary.details = {visa, amex};
  // One line for each card type in the order given, then the total line.
  const QList<QStringList> lines = BatchSummaryView::linesOf(summary);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringList({"VISA", "4", "$100.00", "$15.00", "$20.00", "$3.00", "$95.00"}))
      << "sales + tips - returns; fees are not part of the total";
  // The last line adds up the columns: 95.00 for VISA and 50 + 5 - 0 = 55.00 for AMEX make 150.00.
  EXPECT_EQ(lines[2], QStringList({"Total", "5", "$150.00", "$20.00", "$20.00", "$4.00", "$150.00"}));
  // The period is shown without the year.
  summary.startTime = DateTime::fromFields(2026, 5, 14, 6, 0);
  summary.endTime = DateTime::fromFields(2026, 5, 15, 5, 59);
  EXPECT_EQ(BatchSummaryView::periodOf(summary), "May 14, 6:00 AM - May 15, 5:59 AM");
}

// The open transactions in invoice order; a tip typed on the keyboard stays on screen until the
// selection moves, then the tip of the row left is stored; the arrows stop at the ends.
TEST_F(CcTransactionPageTest, TipsTypedOnTheKeyboardAreStoredWhenTheSelectionMoves) {
  // Set before openPage, so that the list the page loads already carries the message.
  rows[1]["message"] = "Signature missing";
  openPage("1234");
  EXPECT_EQ(shownInvoices(), QStringList({"10", "100", "9"}));
  EXPECT_TRUE(server->requests("POST", "/v2/creditcard/tip/adjust").isEmpty());
  EXPECT_NE(list()->findChild<QWidget*>("CcTransactionInvoice-R100")->findChild<QLabel*>("CcTransactionWarning"), nullptr);
  EXPECT_EQ(list()->findChild<QWidget*>("CcTransactionInvoice-R100")->toolTip(), "Signature missing");
  EXPECT_EQ(list()->findChild<QWidget*>("CcTransactionInvoice-R10")->findChild<QLabel*>("CcTransactionWarning"), nullptr);

  tapRow("R10");
  // rows keeps the store's order 9, 100, 10 while the page shows 10, 100, 9, so rows[2] is the
  // first row on screen and rows[0] the last.
  EXPECT_TRUE(CcTransactionList::isTransactionSelected(CcTransactionResponse::fromJson(rows[2])));
  QStringList shown;
  // The text is taken after each key, so every step from 0.01 through 0.15 to 1.50 is checked and
  // not just the end.
  for (int k : {Qt::Key_1, Qt::Key_5, Qt::Key_0}) {
    key(k);
    shown.append(tipShown("R10"));
  }
  key(Qt::Key_Backspace);
  shown.append(tipShown("R10"));
  EXPECT_EQ(shown, QStringList({"$0.01", "$0.15", "$1.50", "$0.15"}));
  key(Qt::Key_A);
  EXPECT_EQ(tipShown("R10"), "$0.15") << "other keys change nothing";
  tapRow("R10");
  // Gives a wrongly sent request time to arrive; without the wait the empty check could pass too
  // early.
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/v2/creditcard/tip/adjust").isEmpty()) << "the same row again stores nothing";
  EXPECT_TRUE(server->requests().size() > 0);

  key(Qt::Key_Up);
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/v2/creditcard/tip/adjust").isEmpty()) << "nothing above the first row";
  // The first real move, from R10 to R100, so the tip of R10 is sent now as 0.15, the value after
  // the backspace.
  key(Qt::Key_Down);
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/creditcard/tip/adjust"));
  const FakeRequest stored = server->requests("POST", "/v2/creditcard/tip/adjust").first();
  EXPECT_EQ(stored.json()["transactionID"], "R10");
  EXPECT_DOUBLE_EQ(stored.json()["tip"].get<double>(), 0.15);
  EXPECT_TRUE(stored.json()["signature"].is_null());
  // The answer arrives after the request is seen, so the status has to be waited for. Here rows()
  // is in screen order and index 0 is R10.
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return list()->rows()[0].status == "Pending Adjust";
  })) << "the row takes the store server's answer";
  EXPECT_TRUE(CcTransactionList::isTransactionSelected(CcTransactionResponse::fromJson(rows[1])));
  key(Qt::Key_Down);
  // The Down before this one reached R9, the last row, so this press already has nowhere to go.
  key(Qt::Key_Down);
  EXPECT_TRUE(CcTransactionList::isTransactionSelected(CcTransactionResponse::fromJson(rows[0])));
  key(Qt::Key_Down);
  EXPECT_TRUE(CcTransactionList::isTransactionSelected(CcTransactionResponse::fromJson(rows[0])))
      << "nothing below the last row";
  screenshot(window.get(), "cc_transaction_page");

  // Leaving the page stores the typed tip of the selection; the list is not fetched again.
  key(Qt::Key_4);
  // Counted before the page is left, since the earlier moves may have stored tips of their own;
  // only the one extra request matters.
  const int before = int(server->requests("GET", kUnbatchedPath).size());
  const int stores = int(server->requests("POST", "/v2/creditcard/tip/adjust").size());
  nav()->pop();
  ASSERT_TRUE(waitFor([&] { return int(server->requests("POST", "/v2/creditcard/tip/adjust").size()) == stores + 1; }));
  const FakeRequest last = server->requests("POST", "/v2/creditcard/tip/adjust").last();
  EXPECT_EQ(last.json()["transactionID"], "R9");
  // A single 4 typed into an empty tip is four cents.
  EXPECT_DOUBLE_EQ(last.json()["tip"].get<double>(), 0.04);
  // Time for a fetch to show up, if leaving the page had caused one.
  settle(100);
  EXPECT_EQ(int(server->requests("GET", kUnbatchedPath).size()), before);
}

// A new theme reaches the transactions already drawn: the list's fill, a header cell, the chosen
// row's cells in the primary colour, a tip box, the warning glyph's row, the search box, the
// date field and the action column.
TEST_F(CcTransactionPageTest, ANewThemeRedrawsTheTableTheHeaderAndTheActions) {
  using namespace theme_change;
  // Gives R100 its warning, so that a row with the glyph is among those redrawn.
  rows[1]["message"] = "Signature missing";
  openPage("1234");
  // A row is chosen first because chosen and other rows take different colours from the theme: R10
  // must show the primary colour and R100 the card fill.
  tapRow("R10");
  const AppTheme other = otherTheme();
  // Set while the page is open, so the checks concern widgets already drawn and not ones built
  // under the new theme.
  ThemeScope::set(root, other);
  // Looks the widget up by name at each call, so the check also holds if a row was rebuilt for the
  // new theme.
  const auto has = [&](const char* key, std::initializer_list<quint32> colours) {
    return sheetHas(shownChild(window.get(), key), colours);
  };
  // Each check is passed as a function together with its name, so a failure can tell which part
  // kept the old colours.
  expectEachRowShows({
      {"list", [&] { return has("CcTransactionListScroll", {other.cardFillColor}); }},
      {"header cell", [&] { return has("CcTransactionHeader-0", {other.cardFillColor, other.outlineColor, other.textColor}); }},
      {"chosen row's invoice", [&] { return has("CcTransactionInvoice-R10", {other.primaryColor, other.outlineColor}); }},
      {"other row's invoice", [&] { return has("CcTransactionInvoice-R100", {other.cardFillColor, other.outlineColor}); }},
      {"chosen row's cell", [&] { return has("CcTransactionCell-R10-1", {other.primaryColor, other.colorScheme.onPrimary}); }},
      {"tip box", [&] { return has("CcTransactionTip-R9", {other.cardFillColor, other.primaryColor, other.textColor}); }},
      {"search box", [&] { return has("CcTransactionSearch", {other.cardFillColor, other.primaryColor, other.textColor}); }},
      {"date field", [&] { return has("CcTransactionDate", {other.cardFillColor}); }},
      {"actions", [&] { return has("CcTransactionAction", {other.primaryColorLight}); }},
  });
  // Puts the POS theme back on the same root once the checks are done.
  ThemeScope::set(root, ThemeUtils::getPosTheme());
}
