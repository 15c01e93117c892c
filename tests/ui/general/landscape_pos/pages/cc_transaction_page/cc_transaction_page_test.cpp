// The card-transactions page in the landscape POS against the fake store server, PAX terminals
// and printers at their fakes and the clock on virtual time: the list, its tips typed on the
// keyboard and the keypad, the invoice search, the void, the refund, the tip adjustments and
// the batch close with its summary, by taps and keys.
#include "ui/general/landscape_pos/pages/cc_transaction_page/cc_transaction_page.h"

#include <QKeyEvent>

#include "providers/cc_transaction_provider/cc_transaction.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "support/escpos_decoder.h"
#include "support/fake_pax_terminal.h"
#include "support/fake_printer.h"
#include "ui/general/landscape_pos/landscape_print_support.h"
#include "ui/general/landscape_pos/landscape_test_support.h"
#include "ui/general/landscape_pos/pages/cc_transaction_page/cc_transaction_action.h"
#include "ui/general/landscape_pos/pages/cc_transaction_page/cc_transaction_list.h"
#include "ui/general/landscape_pos/widgets/dialogs/number_input_popup.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_widgets/confirm_dialog.h"

using namespace landscape;

namespace {

// The fixture's reply and the tests' request counts share this path, so a count of it is a count
// of list fetches.
const QString kUnbatchedPath = QStringLiteral("/v2/creditcard/transactions/unbatched");

// One open transaction as the store server sends it. The total is derived, so a tip of 4.0 gives
// 24.0. The loopback terminalIP is a placeholder: a test that reaches a fake terminal replaces it
// with that terminal's host.
Json _cardRow(const QString& reference, const QString& invoice, double tip = 0, const QString& server = "Manager",
              const QString& status = "Approved") {
  return Json{{"POSReferenceNumber", reference.toStdString()},
              {"invoiceNumber", invoice.toStdString()},
              {"serverName", server.toStdString()},
              {"cardType", "VISA"},
              {"authCode", "A1B2"},
              {"cardNum", "4242"},
              {"nameOnCard", ""},
              {"status", status.toStdString()},
              {"saleAmount", 20.0},
              {"tipAmount", tip},
              {"totalAmount", 20.0 + tip},
              {"isBatchClosed", false},
              {"isReturned", false},
              {"transactionTime", "2026-05-14T12:00:00.000"},
              {"creditTerminalType", "pax"},
              {"terminalIP", "127.0.0.1"},
              {"RefNum", ("N-" + reference).toStdString()}};
}

}  // namespace

// --- tables without the page -----------------------------------------------------------

TEST(CcTransactionTipEntry, DigitsGoOnInCentsAndBackspaceTakesTheLastOff) {
  // Tips are dollar amounts edited as a row of cents: 12.34 is 1234, a typed 5 makes it 12345 and
  // so 123.45, and a backspace drops the last digit to leave 123 or 1.23. The row with 0.29 needs
  // rounding, because 0.29 * 100 falls just under 29 in binary and cutting it off would give 2.81
  // instead of 2.91.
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
      {"a tip past the largest stays", 999999.99, "9", 999999.99},
      {"no digits change nothing", 3.5, "a", 3.5},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // "<" is a marker of this table and never reaches appendDigits; "a" does, to show that text
    // without digits leaves the tip alone.
    const double got = row.typed == "<" ? CcTransactionTipEntry::backspace(row.tip)
                                        : CcTransactionTipEntry::appendDigits(row.tip, row.typed);
    EXPECT_DOUBLE_EQ(got, row.expected);
  }
  // A key that is no digit gives an empty string, Backspace included, so the caller has to handle
  // Backspace apart from the digits.
  EXPECT_EQ(CcTransactionTipEntry::digitsOfKey(Qt::Key_7), "7");
  EXPECT_EQ(CcTransactionTipEntry::digitsOfKey(Qt::Key_A), "");
  EXPECT_EQ(CcTransactionTipEntry::digitsOfKey(Qt::Key_Backspace), "");
}

TEST(CcTransactionTables, SortingRowsRightsAndTheSummaryLine) {
  // The cells and summary lines below are compared as literal English text and dollar amounts, so
  // the locale is fixed first.
  Translations::instance().load();
  Translations::instance().setLocale("en_US");
  QList<CcTransactionResponse> list;
  for (const char* invoice : {"9", "100", "10"}) list.append(CcTransactionResponse::fromJson(_cardRow(invoice, invoice)));
  QStringList order;
  for (const auto& t : CcTransactionList::sorted(list)) order.append(t.invoiceNumber);
  // Text order puts "10" before "100" as its prefix, and both before "9" because '1' sorts before
  // '9'.
  EXPECT_EQ(order, QStringList({"10", "100", "9"})) << "by text, not by number";

  Json row = _cardRow("R1", "1001", 3.5);
  // A surcharge of null must show as $0.00, the seventh cell, and not as an empty one. The closed
  // flag turns up as the last cell.
  row["creditCardSurchargeCharge"] = nullptr;
  row["isBatchClosed"] = true;
  EXPECT_EQ(CcTransactionList::cellsOf(CcTransactionResponse::fromJson(row)),
            QStringList({"1001", "VISA", "A1B2", "4242", "$20.00", "$3.50", "$0.00", "$23.50", "Approved", "Closed"}));

  // The first argument of voidPermissions is the server on the transaction, the second the staff
  // member acting. A transaction with no server counts as somebody else's and so needs the
  // additional right.
  const struct {
    const char* name;
    std::optional<QString> server;
    QList<StaffPermission> expected;
  } voids[] = {
      {"one's own transaction", QString("Casey"), {StaffPermission::voidTransactions}},
      {"another server's", QString("Sam"), {StaffPermission::fullAccessOrder, StaffPermission::voidTransactions}},
      {"nobody's", std::nullopt, {StaffPermission::fullAccessOrder, StaffPermission::voidTransactions}},
  };
  for (const auto& v : voids) {
    SCOPED_TRACE(v.name);
    // Lists compare in order, so fullAccessOrder has to come before voidTransactions, not merely
    // be present.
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
  // The copy saves declaring the fields again; name, count and all four amounts are then replaced,
  // so nothing of VISA remains.
  BatchSummaryDetail amex = visa;
  amex.name = "AMEX";
  amex.count = 1;
  amex.totalSales = 50;
  amex.totalTips = 5;
  amex.totalRefunds = 0;
  amex.totalFees = 1;
  summary.details = {visa, amex};
  const QList<QStringList> lines = BatchSummaryView::linesOf(summary);
  // Two card types and one total line. This is an ASSERT because the checks below index up to
  // lines[2].
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringList({"VISA", "4", "$100.00", "$15.00", "$20.00", "$3.00", "$95.00"}))
      << "sales + tips - returns; fees are not part of the total";
  // AMEX comes to 50 + 5 - 0 = 55, and 95 + 55 = 150. The total equals the sales here because tips
  // and returns are both 20 and cancel out; the VISA line is the one that tells the two figures
  // apart.
  EXPECT_EQ(lines[2], QStringList({"Total", "5", "$150.00", "$20.00", "$20.00", "$4.00", "$150.00"}));
  summary.startTime = DateTime::fromFields(2026, 5, 14, 6, 0);
  summary.endTime = DateTime::fromFields(2026, 5, 15, 5, 59);
  EXPECT_EQ(BatchSummaryView::periodOf(summary), "May 14, 6:00 AM - May 15, 5:59 AM");
}

// --- the page --------------------------------------------------------------------------

class CcTransactionPageTest : public LandscapeTest {
 protected:
  // The base class comes first, since the server and the clock used below belong to it. The
  // replies set here are those the tests share; the list and the store data wait for openPage,
  // because tests change them.
  void SetUp() override {
    LandscapeTest::SetUp();
    pool = startTestPrinterPool();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
    server->reply("GET", "/api/data/terminal", FakeReply::text("Front Till"));
    // 2026-05-14 15:00 local.
    clock.setNowMicrosUtc(QDateTime(QDate(2026, 5, 14), QTime(15, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000);
    // The store server answers a tip with the transaction holding it.
    server->handle("POST", "/v2/creditcard/tip/adjust", [this](const FakeRequest& r) {
      // The row is looked up when the request arrives, so the answer follows whatever the test has
      // put in rows by then.
      const Json body = r.json();
      const QString id = QString::fromStdString(body["transactionID"].get<std::string>());
      Json row = rowOf(id);
      // This changes a copy. The fixture's rows keep their first tip and status, so tests can
      // still use them to name a transaction after its tip was stored.
      row["tipAmount"] = body["tip"];
      row["status"] = "Pending Adjust";
      return FakeReply::json(row);
    });
  }
  void TearDown() override {
    // The window goes first, while the printer pool and the server are still there for whatever
    // the page does as it closes. The settling time lets that work finish before the pool ends.
    window.reset();
    settle(100);
    endTestPrinterPool(pool);
    LandscapeTest::TearDown();
  }
  Json rowOf(const QString& id) const {
    for (const Json& row : rows)
      if (QString::fromStdString(row["POSReferenceNumber"].get<std::string>()) == id) return row;
    // An unknown reference gives an empty object, to which the tip handler would add just the tip
    // and the status.
    return Json::object();
  }
  // Several rounds, because handling one event can queue another. This does not move the virtual
  // clock; code waiting on a timer of that clock needs it advanced as well.
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  void usePrinters(const QString& terminalType = "pax") {
    // The stored setting is read, changed and written back whole, so fields not named here keep
    // their values. Tests may call this again with the page open to switch the terminal type.
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.localPrinterSetting.salesPrinters =
        QList<PosTerminalLocalPrinterSettingOption>{testPrinterAt("demo-receipt", front.address())};
    // Sales receipts go to front and reports to report, so a test can tell by the printer which
    // kind of paper came out.
    setting.localPrinterSetting.reportPrinters = {testPrinterAt("demo-bar", report.address())};
    setting.localPrinterSetting.isBOPrinterFormat = false;
    setting.paymentSetting.terminalType = terminalType;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  // Home with the store and the staff member of that passcode signed in, then the page.
  void openPage(const QString& pin = "1234", Json store = payload()) {
    // The reply is made from rows at this point, so a test fills rows before it calls openPage.
    // One that changes them later has to register the reply again.
    server->reply("GET", kUnbatchedPath, FakeReply::json(rows));
    server->reply("GET", "/api/data", FakeReply::json(store));
    open();
    // A failed ASSERT in a helper leaves the helper and not the test, which would run on with the
    // failure recorded.
    ASSERT_TRUE(waitForHome());
    signIn(staffWithPin(pin));
    nav()->pushRoute(LandscapePosRouter::byPath("/cc-transaction"));
    // The list arrives some time after the route is pushed, and body() is null until the page is
    // on top, so both are checked in each round.
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      return body() && body()->isLoaded();
    }, 8000));
    pump();
  }
  // Asks for the top page rather than the top route, while top() below takes the topmost route and
  // so finds an open dialog. Null when another page is on top.
  CcTransactionPage* page() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<CcTransactionPage*>(top->widget()) : nullptr;
  }
  CcTransactionBody* body() const { return page() ? page()->body() : nullptr; }
  // Unlike body(), this has no null check: the transaction page must be the top page. The same
  // holds for the helpers that go through it.
  CcTransactionList* list() const { return body()->list(); }
  QWidget* top() const { return nav()->top()->widget(); }
  // The invoices in the order of the list's own rows, which is sorted and so differs from the
  // order in the fixture's rows.
  QStringList shownInvoices() const {
    QStringList out;
    for (const auto& t : list()->rows()) out.append(t.invoiceNumber);
    return out;
  }
  // Empty when the row has no tip label, which a test can tell from a tip of "$0.00".
  QString tipShown(const QString& reference) const {
    auto* label = list()->findChild<QLabel*>("CcTransactionTip-" + reference);
    return label ? label->text() : QString();
  }
  void tapRow(const QString& reference) {
    tap(list(), "CcTransactionCell-" + reference + "-2");
    pump();
  }
  // The key goes straight to the list widget, so the keyboard tests do not depend on where the
  // focus is.
  void key(int k) {
    QTest::keyClick(list(), Qt::Key(k));
    pump();
  }
  void enterPasscode(const QString& pin) {
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      return dialogOf<PosStaffPasscode>() != nullptr;
    }));
    for (QChar c : pin) tap(top(), QString("PosPasscodeNumberButton_") + c);
    tap(top(), "PosPasscodeEnterButton");
    // The passcode is submitted after a debounce on the virtual clock. Without this step the
    // dialog would wait for good, as real time does not move that clock.
    advance(PosStaffPasscode::kSubmitDebounceMs + 100);
    pump();
  }
  void press(const QString& action) {
    tap(body()->action(), "CcTransactionAction-" + action);
    pump();
  }
  // Returns false when no confirm dialog comes up. ASSERT needs a void function, so callers assert
  // on the result instead.
  bool answer(bool yes) {
    if (!waitFor([&] {
          pump(1);
          return dialogOf<ConfirmDialog>() != nullptr;
        }))
      return false;
    tap(top(), yes ? "ConfirmDialogYes" : "ConfirmDialogNo");
    pump();
    return true;
  }
  QString confirmMessage() const {
    auto* dialog = dialogOf<ConfirmDialog>();
    auto* text = dialog ? dialog->findChild<QLabel*>("ConfirmDialogMessage") : nullptr;
    return text ? text->text() : QString();
  }
  // The kind is the alert's object name. Hidden alerts can still be children of the navigator, so
  // the visible ones alone count as shown.
  QStringList alerts(const char* kind) const {
    QStringList out;
    for (auto* alert : nav()->findChildren<StatusAlertView*>(kind))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }
  bool printed(const FakePrinter& printer) {
    // The pool is driven by hand here, so each round runs its jobs. Bytes received are not enough
    // by themselves: the job must also have left the queue, or a receipt could be read half
    // printed.
    const bool done = waitFor([&] {
      pool->doPrintJobs();
      return !printer.received().isEmpty() && pool->pendingJobIds(printer.address()).isEmpty();
    }, 8000);
    settle(200);
    return done;
  }
  static QString textAt(const FakePrinter& printer) { return decodeEscPos(printer.received()).lines().join('\n'); }

  // Out of order on purpose, so that sorting shows. The list displays R10, R100, R9, which makes
  // rows[2] of the fixture the first row on screen and rows[0] the last.
  Json rows = Json::array({_cardRow("R9", "9"), _cardRow("R100", "100", 2.0), _cardRow("R10", "10")});
  std::unique_ptr<PrinterPool> pool;
  FakePrinter front, report;
};

// The open transactions in invoice order; a tip typed on the keyboard stays on screen until the
// selection moves, then the tip of the row left is stored; the arrows stop at the ends.
TEST_F(CcTransactionPageTest, TipsTypedOnTheKeyboardAreStoredWhenTheSelectionMoves) {
  // A message on the row should bring the warning mark and become the tooltip; R10 has none and
  // serves as the counterexample below.
  rows[1]["message"] = "Signature missing";
  openPage("1234");
  EXPECT_EQ(shownInvoices(), QStringList({"10", "100", "9"}));
  // R100 arrives with a tip of 2.00, and loading it must not send that tip back to the server.
  EXPECT_TRUE(server->requests("POST", "/v2/creditcard/tip/adjust").isEmpty());
  EXPECT_NE(list()->findChild<QWidget*>("CcTransactionInvoice-R100")->findChild<QLabel*>("CcTransactionWarning"), nullptr);
  EXPECT_EQ(list()->findChild<QWidget*>("CcTransactionInvoice-R100")->toolTip(), "Signature missing");
  EXPECT_EQ(list()->findChild<QWidget*>("CcTransactionInvoice-R10")->findChild<QLabel*>("CcTransactionWarning"), nullptr);

  tapRow("R10");
  // The transaction is built anew from JSON, so the selection has to be recognised by its data and
  // not by being the same object.
  EXPECT_TRUE(CcTransactionList::isTransactionSelected(CcTransactionResponse::fromJson(rows[2])));
  QStringList shown;
  // The digits run 0.01, 0.15, 1.50, and the backspace after them returns to 0.15, the tip that
  // should be stored later.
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
  // The check that follows is for a request that must not come, so there has to be time in which
  // it could have come.
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/v2/creditcard/tip/adjust").isEmpty()) << "the same row again stores nothing";
  // Shows that the server does record this page's requests, so the empty result above means
  // something.
  EXPECT_TRUE(server->requests().size() > 0);

  key(Qt::Key_Up);
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/v2/creditcard/tip/adjust").isEmpty()) << "nothing above the first row";
  // Moves from R10 to R100, and leaving R10 is what sends its 0.15.
  key(Qt::Key_Down);
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/creditcard/tip/adjust"));
  const FakeRequest stored = server->requests("POST", "/v2/creditcard/tip/adjust").first();
  EXPECT_EQ(stored.json()["transactionID"], "R10");
  EXPECT_DOUBLE_EQ(stored.json()["tip"].get<double>(), 0.15);
  EXPECT_TRUE(stored.json()["signature"].is_null());
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return list()->rows()[0].status == "Pending Adjust";
  })) << "the row takes the store server's answer";
  EXPECT_TRUE(CcTransactionList::isTransactionSelected(CcTransactionResponse::fromJson(rows[1])));
  // The first press goes from R100 to R9, the last row; the second already finds nothing below it.
  key(Qt::Key_Down);
  key(Qt::Key_Down);
  EXPECT_TRUE(CcTransactionList::isTransactionSelected(CcTransactionResponse::fromJson(rows[0])));
  key(Qt::Key_Down);
  EXPECT_TRUE(CcTransactionList::isTransactionSelected(CcTransactionResponse::fromJson(rows[0])))
      << "nothing below the last row";
  screenshot(window.get(), "cc_transaction_page");

  // Leaving the page stores the typed tip of the selection; the list is not fetched again.
  key(Qt::Key_4);
  // Both counts are taken after the 4 was typed, so whatever the earlier moves stored or fetched
  // does not matter. Leaving must add exactly one stored tip, the 0.04 of R9, and no fetch.
  const int before = int(server->requests("GET", kUnbatchedPath).size());
  const int stores = int(server->requests("POST", "/v2/creditcard/tip/adjust").size());
  nav()->pop();
  ASSERT_TRUE(waitFor([&] { return int(server->requests("POST", "/v2/creditcard/tip/adjust").size()) == stores + 1; }));
  const FakeRequest last = server->requests("POST", "/v2/creditcard/tip/adjust").last();
  EXPECT_EQ(last.json()["transactionID"], "R9");
  EXPECT_DOUBLE_EQ(last.json()["tip"].get<double>(), 0.04);
  settle(100);
  EXPECT_EQ(int(server->requests("GET", kUnbatchedPath).size()), before);
}

// A staff member without the right to adjust tips gets no keypad, and the keyboard changes no
// tip for them either.
TEST_F(CcTransactionPageTest, TheKeyboardTakesTheTipRightAsTheKeypadDoes) {
  Json store = payload();
  // The staff types stand in the payload twice, in a list of their own and inside each staff
  // member's permissions. Both are changed so that the right is gone wherever it is read.
  for (Json& type : store["staffTypes"])
    if (type["name"] == "Cashier") type["tipAdjust"] = false;
  for (Json& staff : store["staffs"])
    for (Json& entry : staff["permissionsList"])
      if (entry["staffType"]["name"] == "Cashier") entry["staffType"]["tipAdjust"] = false;
  // Casey is the cashier of passcode 3456, so this is the cashier's own row; the tests that show a
  // cashier other servers' rows turn on viewAllTransactions for it.
  rows = Json::array({_cardRow("R1", "1", 0, "Casey")});
  openPage("3456", store);
  EXPECT_EQ(body()->action()->findChild<QWidget*>("CcTransactionKeypad"), nullptr);
  tapRow("R1");
  key(Qt::Key_5);
  EXPECT_EQ(tipShown("R1"), "$0.00");

  // The manager gets the keypad: "00" and backspace on the selected tip.
  signIn(staffWithPin("1234"));
  pump();
  ASSERT_NE(body()->action()->findChild<QWidget*>("CcTransactionKeypad"), nullptr);
  auto* keypad = body()->action()->findChild<QWidget*>("CcTransactionKeypad");
  const QList<QPushButton*> keys = keypad->findChildren<QPushButton*>();
  auto keyNamed = [&](const QString& text) -> QPushButton* {
    for (QPushButton* b : keys)
      if (b->text() == text) return b;
    return nullptr;
  };
  ASSERT_NE(keyNamed("7"), nullptr);
  QTest::mouseClick(keyNamed("7"), Qt::LeftButton);
  // 7 gives 0.07 and "00" moves it two places to 7.00. The 3 from the keyboard then makes 70.03,
  // so keypad and keyboard work on the same tip.
  QTest::mouseClick(keyNamed("00"), Qt::LeftButton);
  pump();
  EXPECT_EQ(tipShown("R1"), "$7.00");
  key(Qt::Key_3);
  EXPECT_EQ(tipShown("R1"), "$70.03") << "now the keyboard types too";
}

// A search keeps the loaded rows whose invoice holds the text; cancelling it fetches anew.
TEST_F(CcTransactionPageTest, TheInvoiceSearchFiltersAndACancelFetchesAgain) {
  // "12" stands in the middle of 1123 and at the end of 212, so a search by prefix would miss
  // both; 300 does not hold it.
  rows = Json::array({_cardRow("A", "1123"), _cardRow("B", "212"), _cardRow("C", "300")});
  openPage("1234");
  tap(body(), "CcTransactionSearch");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<NumberInputPopup>() != nullptr;
  }));
  for (QChar c : QString("12")) tap(top(), QString("NumberInputButton_") + c);
  tap(top(), "NumberInputConfirmButton");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return shownInvoices() == QStringList({"1123", "212"});
  }));
  EXPECT_EQ(body()->findChild<QPushButton*>("CcTransactionSearch")->text(), "12");
  const int fetched = int(server->requests("GET", kUnbatchedPath).size());
  // An empty optional is what a cancelled search hands over. It is passed in directly here,
  // without opening the popup.
  body()->searchFinished(std::nullopt);
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return shownInvoices().size() == 3;
  }));
  // Exactly one more fetch: the rows come back from the server and not merely from dropping the
  // filter.
  EXPECT_EQ(int(server->requests("GET", kUnbatchedPath).size()), fetched + 1);
  EXPECT_EQ(body()->findChild<QPushButton*>("CcTransactionSearch")->text(), i18n("ccTransactionPage.searchInvoice"));
}

// A cashier voids another server's transaction with the manager's passcode: both rights are
// asked, the terminal voids it, and the store server's record names the manager who approved.
TEST_F(CcTransactionPageTest, AVoidIsRecordedUnderTheStaffMemberWhoApprovedIt) {
  FakePaxTerminal pax;
  pax.reply(FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK"}));
  usePrinters();
  // Three rows of another server for three outcomes: V1 can be voided, V2 carries "Card Order" as
  // its invoice and is turned away with a notice, and V3 is already returned.
  Json mine = _cardRow("V1", "501", 0, "Sam");
  mine["terminalIP"] = pax.host().toStdString();
  Json cardOrder = _cardRow("V2", "Card Order", 0, "Sam");
  Json returned = _cardRow("V3", "503", 0, "Sam");
  returned["isReturned"] = true;
  rows = Json::array({mine, cardOrder, returned});
  Json voided = mine;
  voided["status"] = "Void";
  server->reply("POST", "/v2/creditcard/void", FakeReply::json(voided));
  Json store = payload();
  // Without this right the cashier would not get Sam's rows to choose from.
  for (Json& staff : store["staffs"])
    for (Json& entry : staff["permissionsList"])
      if (entry["staffType"]["name"] == "Cashier") entry["staffType"]["viewAllTransactions"] = true;
  openPage("3456", store);

  // The returned row stops before the passcode, whereas the card order below stops after it and
  // before the confirmation.
  tapRow("V3");
  press("delete");
  settle(100);
  EXPECT_EQ(dialogOf<PosStaffPasscode>(), nullptr) << "a returned transaction is not voided";

  tapRow("V2");
  press("delete");
  enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return alerts("InfoAlert").contains(CcTransactionAction::kCardOrderFirst);
  }));
  EXPECT_EQ(dialogOf<ConfirmDialog>(), nullptr);

  tapRow("V1");
  press("delete");
  enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<ConfirmDialog>() != nullptr;
  }));
  EXPECT_EQ(confirmMessage(), i18n("ccTransactionPage.deleteTransaction"));
  ASSERT_TRUE(answer(true));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/creditcard/void"));
  const Json told = server->requests("POST", "/v2/creditcard/void").first().json();
  EXPECT_EQ(told["staff"], "Manager") << "the approver, not the cashier signed in";
  EXPECT_EQ(told["transactionID"], "V1");
  // The approval covers this one action; the cashier stays signed in.
  EXPECT_EQ(signedIn()->nickName, "Casey");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return alerts("SuccessfulAlert").contains(i18n("ccTransactionPage.voidSuccess") + " : $20.00");
  }));
  ASSERT_TRUE(printed(front));
  EXPECT_TRUE(waitFor([&] {
    pump(1);
    // V1 is the first row on screen, as "501" sorts before "503" and digits sort before the
    // letters of "Card Order". Its status comes from the server's answer to the void.
    return list()->rows()[0].status == "Void";
  }));
}

// A refund without a transaction chosen asks for a manager, is logged with the approver and
// recorded under them; with a MagTek reader a transaction must be chosen first.
TEST_F(CcTransactionPageTest, ARefundWithoutATransactionTakesAManagersApproval) {
  usePrinters("magtek");
  openPage("1234");
  press("refund");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return alerts("InfoAlert").contains(CcTransactionAction::kSelectToRefund);
  }));
  EXPECT_EQ(dialogOf<PosStaffPasscode>(), nullptr) << "asked before any passcode";

  // A cashier (no refund right, no manager right) is refused; the manager's passcode is taken.
  usePrinters("scripted");
  signIn(staffWithPin("3456"));
  pump();
  // Puts a scripted client in place of a terminal for the type set above; other types get no
  // client from here.
  PaymentTerminalApi::setDriverOverrideForTesting([](const QString& type) -> std::shared_ptr<CardTerminalClient> {
    if (type != QLatin1String("scripted")) return nullptr;
    struct Refunds : CardTerminalClient {
      // Everything but the refund fails, so a success seen by the test can only have come from
      // ccRefund.
      QCoro::Task<PaymentResult> pay(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
      QCoro::Task<PaymentResult> voidTransaction(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
      QCoro::Task<PaymentResult> ccRefund(PaymentTerminalRequest r) override {
        auto response = std::make_shared<PaymentResponse>();
        response->ecrRefNum = r.ecrRefNum;
        co_return PaymentResult::success(response);
      }
      QCoro::Task<PaymentResult> tipAdjust(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
      QCoro::Task<PaymentResult> getEbtBalance(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
      QCoro::Task<PaymentResult> batchClose(QString) override { co_return PaymentResult::failure("no"); }
    };
    return std::make_shared<Refunds>();
  });
  Json refunded = _cardRow("F1", "F1");
  refunded["status"] = "Refund";
  // The sale amount in this row is still 20.00, so the $12.50 in the alert shows that the total is
  // the figure reported.
  refunded["totalAmount"] = 12.5;
  server->reply("POST", "/api/creditcard/refund", FakeReply::json(refunded));
  press("refund");
  enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<NumberInputPopup>() != nullptr;
  }));
  for (QChar c : QString("1250")) tap(top(), QString("NumberInputButton_") + c);
  tap(top(), "NumberInputConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/creditcard/refund"));
  // The refund names its staff member in the query, while the void carries the name in its JSON
  // body.
  EXPECT_EQ(server->requests("POST", "/api/creditcard/refund").first().query("staff").value_or(""), "Manager");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return alerts("SuccessfulAlert").contains(i18n("ccTransactionPage.refundSuccess") + " : $12.50");
  }));
  bool logged = false;
  // One and the same log entry has to hold the text and both names; spread over several entries
  // they would not count.
  for (const FakeRequest& r : server->requests("POST", "/api/log/info"))
    if (r.body.contains("Refund without a transaction") && r.body.contains("Manager") && r.body.contains("Casey"))
      logged = true;
  EXPECT_TRUE(logged) << "the approver and the staff signed in are logged";
  ASSERT_TRUE(printed(front));
  // The override is set by a static call and would outlast this fixture, so it is taken back for
  // the tests that follow.
  PaymentTerminalApi::setDriverOverrideForTesting({});
}

// The whole end of a card day at fake PAX terminals, a cashier signed in and the manager
// approving: one tip adjustment is refused, so the batch close asks whether to go on; "No"
// leaves the batch open, "Yes" settles both terminals (the store says "follow"), records the
// batch under the manager who approved it, shows the summary and prints the batch receipt.
TEST_F(CcTransactionPageTest, ABatchCloseAfterAFailedTipAdjustAsksFirstThenSettlesAndPrints) {
  FakePaxTerminal a, b;
  const QByteArray refused = FakePaxTerminal::frame({"0", "T01", "1.28", "100001", "DECLINE"});
  const QByteArray batched = FakePaxTerminal::frame({"0", "B01", "1.28", "000000", "BATCH OK"});
  // P1 is pending, so each of the two rounds below sends its tip to terminal a and uses up one
  // refusal. After those, a answers the settlement. Terminal b needs no refusal, since P2 has no
  // tip to adjust.
  a.replyOnce(refused);
  a.replyOnce(refused);
  a.reply(batched);
  b.reply(batched);
  usePrinters();
  Json first = _cardRow("P1", "201", 4.0, "Manager", "Pending Adjust");
  first["terminalIP"] = a.host().toStdString();
  Json second = _cardRow("P2", "202", 0, "Manager");
  second["terminalIP"] = b.host().toStdString();
  // A second card type gives the summary a second line to check.
  second["cardType"] = "MASTERCARD";
  rows = Json::array({first, second});
  server->reply("POST", "/api/creditcard/tip/mark-adjusted", FakeReply::json(true));
  server->reply("POST", "/api/creditcard/batch", FakeReply::json(true));
  server->reply("GET", "/api/report/last-closeout-time", FakeReply::text("2026-05-14T06:00:00"));
  Json store = payload();
  store["posOtherSetting"]["creditCardDeviceBatchCloseSetting"] = "follow";
  for (Json& staff : store["staffs"])
    for (Json& entry : staff["permissionsList"])
      if (entry["staffType"]["name"] == "Cashier") entry["staffType"]["viewAllTransactions"] = true;
  openPage("3456", store);

  // "No" has to come first: it must leave everything as it was, so that the second round can start
  // over with the same pending tip.
  for (bool goOn : {false, true}) {
    SCOPED_TRACE(goOn ? "yes" : "no");
    press("batch");
    enterPasscode("1234");
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      return dialogOf<ConfirmDialog>() != nullptr;
    }));
    EXPECT_EQ(confirmMessage(), i18n("ccTransactionPage.sureBatchClose"));
    ASSERT_TRUE(answer(true));
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      // The tip adjustments pause on the virtual clock. It is moved just when such a timer is
      // waiting, and without that the run would stand still until the timeout.
      if (clock.hasTimerDueIn(CcTransaction::kTipAdjustPauseMs)) clock.advance(CcTransaction::kTipAdjustPauseMs);
      return dialogOf<ConfirmDialog>() != nullptr;
    }, 10000));
    // Both questions use the same kind of dialog, so the message is what proves that this is the
    // second one, about the refused tip.
    EXPECT_EQ(confirmMessage(), i18n("continueBatchClose"));
    ASSERT_TRUE(answer(goOn));
    if (!goOn) {
      // Time for a batch that must not be sent to show itself before the checks.
      settle(200);
      EXPECT_TRUE(server->requests("POST", "/api/creditcard/batch").isEmpty()) << "the batch stays open";
      EXPECT_TRUE(report.received().isEmpty()) << "no summary is printed";
    }
  }
  // After the MagTek captures' pause, each terminal settles.
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    if (clock.hasTimerDueIn(CcTransaction::kTipAdjustPauseMs)) clock.advance(CcTransaction::kTipAdjustPauseMs);
      if (clock.hasTimerDueIn(CcTransaction::kCapturePauseMs)) clock.advance(CcTransaction::kCapturePauseMs);
    return !server->requests("POST", "/api/creditcard/batch").isEmpty();
  }, 10000));
  const FakeRequest told = server->requests("POST", "/api/creditcard/batch").first();
  EXPECT_EQ(told.query("staff").value_or(""), "Manager") << "the approver, not the cashier signed in";
  EXPECT_EQ(signedIn()->nickName, "Casey");
  EXPECT_EQ(told.json().size(), 2u) << "both terminals settled";
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<BatchSummaryView>() != nullptr;
  }));
  screenshot(window.get(), "cc_transaction_batch_summary");
  auto* summary = dialogOf<BatchSummaryView>();
  EXPECT_EQ(summary->findChild<QLabel*>("BatchSummaryCell-0-0")->text(), "VISA");
  EXPECT_EQ(summary->findChild<QLabel*>("BatchSummaryCell-1-0")->text(), "MASTERCARD");
  // The summary belongs on the report printer, so front is not looked at here.
  ASSERT_TRUE(printed(report));
  const QString receipt = textAt(report);
  EXPECT_TRUE(receipt.contains("VISA")) << receipt.toStdString();
  EXPECT_TRUE(receipt.contains("Manager")) << receipt.toStdString();
  // Counted before the summary is closed, as closing it is what should bring the new fetch.
  const int fetched = int(server->requests("GET", kUnbatchedPath).size());
  tap(summary, "BatchSummaryClose");
  ASSERT_TRUE(waitFor([&] { return int(server->requests("GET", kUnbatchedPath).size()) > fetched; }))
      << "the open transactions are loaded again";
}

// With the store's default, the batch close asks no terminal to settle; a tip adjustment with
// nothing refused says so.
TEST_F(CcTransactionPageTest, TipAdjustAndABatchCloseWithoutTheTerminals) {
  FakePaxTerminal a;
  a.reply(FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK"}));
  usePrinters();
  // A tip still pending gives the adjustment something to send, and the terminal accepts whatever
  // it is asked.
  Json first = _cardRow("P1", "201", 4.0, "Manager", "Pending Adjust");
  first["terminalIP"] = a.host().toStdString();
  rows = Json::array({first});
  server->reply("POST", "/api/creditcard/tip/mark-adjusted", FakeReply::json(true));
  server->reply("POST", "/api/creditcard/batch", FakeReply::json(true));
  server->reply("GET", "/api/report/last-closeout-time", FakeReply::text("2026-05-14T06:00:00"));
  Json store = payload();
  store["posOtherSetting"]["creditCardDeviceBatchCloseSetting"] = "none";
  openPage("1234", store);
  press("tipAdjust");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    if (clock.hasTimerDueIn(CcTransaction::kTipAdjustPauseMs)) clock.advance(CcTransaction::kTipAdjustPauseMs);
    return alerts("SuccessfulAlert").contains(i18n("ccTransactionPage.tipAdjustSuccess"));
  }, 10000));
  EXPECT_EQ(server->requests("POST", "/api/creditcard/tip/mark-adjusted").size(), 1);
  // The store server now holds the tip as adjusted.
  first["status"] = "Tip Adjust";
  // Registered again because the earlier reply was made from the old rows. From here on a fetch
  // shows no pending tip, so the batch close has nothing left to adjust.
  rows = Json::array({first});
  server->reply("GET", kUnbatchedPath, FakeReply::json(rows));
  // The tip adjustment has already spoken to this terminal, so the batch close is measured against
  // this count and not against zero.
  const qsizetype frames = a.requests().size();

  press("batch");
  // One answer is enough: the manager is signed in, so no passcode is asked, and with no tip
  // refused there is no second question.
  ASSERT_TRUE(answer(true));
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    if (clock.hasTimerDueIn(CcTransaction::kTipAdjustPauseMs)) clock.advance(CcTransaction::kTipAdjustPauseMs);
      if (clock.hasTimerDueIn(CcTransaction::kCapturePauseMs)) clock.advance(CcTransaction::kCapturePauseMs);
    return dialogOf<BatchSummaryView>() != nullptr;
  }, 10000));
  EXPECT_EQ(a.requests().size(), frames) << "no terminal is asked to settle";
  // The batch is recorded with one entry all the same, although the terminal was never asked to
  // settle.
  EXPECT_EQ(server->requests("POST", "/api/creditcard/batch").first().json().size(), 1u);
  tap(dialogOf<BatchSummaryView>(), "BatchSummaryClose");
  settle(100);
}
