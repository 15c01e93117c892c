/*
 * Stands a fake store server, a fixed clock and two fake printers around the real page, so a test
 * drives it by taps and keys and reads back labels, alerts and recorded requests. A test fills
 * rows first, calls usePrinters if something is to be printed or a terminal is to be used, then
 * openPage, which serves rows as the unbatched list. The input helpers pump the event loop after
 * acting, while waitFor covers whatever needs a server, terminal or printer to answer.
 */
#pragma once

// What the card transaction page tests share: the fixture with the terminal fakes and the row
// builders.
#include "ui/front_ends/landscape/pages/cc_transaction_page/cc_transaction_page.h"

#include <QKeyEvent>

#include "providers/cc_transaction_provider/cc_transaction.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "support/escpos_decoder.h"
#include "support/fake_pax_terminal.h"
#include "support/fake_printer.h"
#include "ui/front_ends/landscape/landscape_print_support.h"
#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/pages/cc_transaction_page/cc_transaction_action.h"
#include "ui/front_ends/landscape/pages/cc_transaction_page/cc_transaction_list.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_widgets/confirm_dialog.h"

using namespace landscape;

namespace {

const QString kUnbatchedPath = QStringLiteral("/v2/creditcard/transactions/unbatched");

// The sale is fixed at 20.00 and the total is derived, so a tip of 2.0 gives a totalAmount of
// 22.0. RefNum is the reference with "N-" before it, "N-R100" for "R100", which keeps the two
// references distinguishable in a request. The terminal address is loopback; a test with a fake
// terminal overwrites terminalIP with that terminal's host.
inline Json _cardRow(const QString& reference, const QString& invoice, double tip = 0, const QString& server = "Manager",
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

// --- the page --------------------------------------------------------------------------

class CcTransactionPageTest : public LandscapeTest {
 protected:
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
      // Runs when the request arrives, so it looks the transaction up in rows as they are then.
      // The answer is a changed copy: rows keeps the old tip, and totalAmount in the answer is not
      // recalculated.
      const Json body = r.json();
      const QString id = QString::fromStdString(body["transactionID"].get<std::string>());
      Json row = rowOf(id);
      row["tipAmount"] = body["tip"];
      row["status"] = "Pending Adjust";
      return FakeReply::json(row);
    });
  }
  void TearDown() override {
    // The window goes first and the settle lets work it left in the event loop finish while the
    // printer pool and the fake server still exist; the base class is torn down last.
    window.reset();
    settle(100);
    endTestPrinterPool(pool);
    LandscapeTest::TearDown();
  }
  // Gives a copy, or an empty object for an unknown reference, in which case the tip handler
  // answers with a tip and a status alone.
  Json rowOf(const QString& id) const {
    for (const Json& row : rows)
      if (QString::fromStdString(row["POSReferenceNumber"].get<std::string>()) == id) return row;
    return Json::object();
  }
  // Runs the event loop a fixed number of rounds without waiting for anything, so a result that
  // takes real time needs waitFor around it.
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  // Changes the stored terminal setting and keeps its other fields. It may be called again with
  // the page open to switch the terminal type, as the refund test does from "magtek" to
  // "scripted".
  void usePrinters(const QString& terminalType = "pax") {
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.localPrinterSetting.salesPrinters =
        QList<PosTerminalLocalPrinterSettingOption>{testPrinterAt("demo-receipt", front.address())};
    setting.localPrinterSetting.reportPrinters = {testPrinterAt("demo-bar", report.address())};
    setting.localPrinterSetting.isBOPrinterFormat = false;
    setting.paymentSetting.terminalType = terminalType;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  // Home with the store and the staff member of that passcode signed in, then the page.
  void openPage(const QString& pin = "1234", Json store = payload()) {
    // The list reply is built from rows here, before the window opens, so a test must have set
    // rows by this call.
    server->reply("GET", kUnbatchedPath, FakeReply::json(rows));
    server->reply("GET", "/api/data", FakeReply::json(store));
    open();
    // A failed ASSERT returns from this helper, not from the test that called it.
    ASSERT_TRUE(waitForHome());
    signIn(staffWithPin(pin));
    nav()->pushRoute(LandscapePosRouter::byPath("/cc-transaction"));
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      return body() && body()->isLoaded();
    }, 8000));
    pump();
  }
  // Back on the home page: the alerts over the page and the page itself go.
  void leavePage() {
    // Stops at the first page route that holds some other widget; dialogs fail isPage and the card
    // page fails the cast, so both are popped.
    nav()->popUntil([](Route* r) { return r->isPage() && !qobject_cast<CcTransactionPage*>(r->widget()); });
    pump();
  }
  // Null while another page is on top. body() passes that null on, but list() does not check it
  // and needs the page open.
  CcTransactionPage* page() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<CcTransactionPage*>(top->widget()) : nullptr;
  }
  CcTransactionBody* body() const { return page() ? page()->body() : nullptr; }
  CcTransactionList* list() const { return body()->list(); }
  QWidget* top() const { return nav()->top()->widget(); }
  QStringList shownInvoices() const {
    QStringList out;
    for (const auto& t : list()->rows()) out.append(t.invoiceNumber);
    return out;
  }
  // A missing label gives a null string, which differs from "$0.00", so a row that is not shown
  // cannot pass for one without a tip.
  QString tipShown(const QString& reference) const {
    auto* label = list()->findChild<QLabel*>("CcTransactionTip-" + reference);
    return label ? label->text() : QString();
  }
  void tapRow(const QString& reference) {
    tap(list(), "CcTransactionCell-" + reference + "-2");
    pump();
  }
  // Sent straight to the list widget, so the test does not depend on which widget has the focus.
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
    // The passcode is submitted after a debounce, so time has to move past it before the result
    // can be seen.
    advance(PosStaffPasscode::kSubmitDebounceMs + 100);
    pump();
  }
  void press(const QString& action) {
    tap(body()->action(), "CcTransactionAction-" + action);
    pump();
  }
  // Returns false when no dialog comes up, so the caller can assert on it and stop its own test.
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
  // The kind is the object name of the alert view, such as "FailedAlert". Hidden alerts can still
  // be children of the navigator and are left out.
  QStringList alerts(const char* kind) const {
    QStringList out;
    for (auto* alert : nav()->findChildren<StatusAlertView*>(kind))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }
  bool printed(const FakePrinter& printer) {
    const bool done = waitFor([&] {
      // The test drives the pool itself on each poll. Bytes alone do not end the wait: the job
      // must also have left the queue, or a slip could be read half sent.
      pool->doPrintJobs();
      return !printer.received().isEmpty() && pool->pendingJobIds(printer.address()).isEmpty();
    }, 8000);
    settle(200);
    return done;
  }
  static QString textAt(const FakePrinter& printer) { return decodeEscPos(printer.received()).lines().join('\n'); }

  // Invoices 9, 100 and 10 tell the sort orders apart: by number they run 9, 10, 100, by text 10,
  // 100, 9.
  Json rows = Json::array({_cardRow("R9", "9"), _cardRow("R100", "100", 2.0), _cardRow("R10", "10")});
  std::unique_ptr<PrinterPool> pool;
  FakePrinter front, report;
};
