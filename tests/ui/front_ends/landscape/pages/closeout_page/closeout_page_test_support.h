/*
 * Sets up a signed-in landscape POS with the close-out page open, and gives tests the means to see
 * what the page asked for and showed. The fixture scripts the fake server's default answers first;
 * a test then replaces answers or adds a printer, and calls openPage, which loads the store, signs
 * in and pushes the page. From there the helpers read two sides: the server's recorded report
 * requests, and the live widgets and routes. Clock, server and window come from the base fixture,
 * while the printer pool and the fake printer belong to this one.
 */
#pragma once

// What the close-out page tests share: the fixture against the fake store server and the report
// helpers.
#include "ui/front_ends/landscape/pages/closeout_page/closeout_page.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "providers/close_out_report_provider/close_out_report.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "providers/cc_transaction_provider/cc_transaction.h"
#include "support/closeout_sample.h"
#include "support/escpos_decoder.h"
#include "support/fake_pax_terminal.h"
#include "support/fake_printer.h"
#include "ui/front_ends/landscape/landscape_print_support.h"
#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/pages/cc_transaction_page/cc_transaction_action.h"
#include "ui/front_ends/landscape/pages/cc_transaction_page/cc_transaction_page.h"
#include "ui/front_ends/landscape/pages/closeout_page/closeout_page_employee.h"
#include "ui/front_ends/landscape/pages/closeout_page/dialogs/closeout_check_list_dialog.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "ui/shared_widgets/time_period_picker.h"
#include "utils/async/clock.h"

using namespace landscape;

namespace {

// Used both to script the answer and to count the requests, so the two cannot drift apart.
const QString kReportPath = QStringLiteral("/api/report/closeout");

// A close-out answer with every section, whose gross sales tell one fetch from another.
inline Json _closeoutAnswer(double grossSales) {
  Json answer = CloseoutSample::fullReply();
  answer["closeOutSummary"]["grossSales"] = grossSales;
  return answer;
}

// An absent access option is written as an explicit JSON null, not left out. The closeOut flag is
// true in every result, so tests vary the access option alone.
inline Json _staffType(const char* name, const std::optional<QString>& access) {
  Json type{{"name", name}, {"closeOut", true}};
  type["closeOutAccessOption"] = access ? Json(access->toStdString()) : Json(nullptr);
  return type;
}

}  // namespace

class CloseoutPageTest : public LandscapeTest {
 protected:
  // The base set-up comes first because it provides the server that is scripted here. These
  // answers are defaults: a test may replace any of them before it calls openPage.
  void SetUp() override {
    LandscapeTest::SetUp();
    pool = startTestPrinterPool();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    EXPECT_TRUE(LocalStorage::setTerminalName("Front Till"));
    server->reply("GET", "/api/data/terminal", FakeReply::text("Front Till"));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
    server->reply("GET", "/v2/staff/shift/*", FakeReply::empty(404));
    server->reply("GET", "/v2/staff/working-staff", FakeReply::json(Json::array()));
    // The end-of-day report starts at this time, so tests expect 06:00 as the start of the first
    // request.
    server->reply("GET", "/api/report/last-closeout-time", FakeReply::text("2026-05-14T06:00:00"));
    server->reply("GET", kReportPath, FakeReply::json(_closeoutAnswer(100)));
    // 2026-05-14 15:00 local.
    setNow(15, 0);
  }
  // The window goes first and pending work gets time to finish, so no widget is left using the
  // pool when it ends. The base fixture is taken down last.
  void TearDown() override {
    window.reset();
    settle(100);
    endTestPrinterPool(pool);
    LandscapeTest::TearDown();
  }
  // The day is fixed and only the time varies. The time is built as local time, so 15:00 is 15:00
  // in any time zone; milliseconds times 1000 give the microseconds the clock takes.
  void setNow(int hour, int minute) {
    clock.setNowMicrosUtc(QDateTime(QDate(2026, 5, 14), QTime(hour, minute), Qt::LocalTime).toMSecsSinceEpoch() * 1000);
  }
  // Handling one event may queue another, so several rounds are run. It does not wait for anything
  // that has not yet arrived, which is what waitFor is for.
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  // Reads the stored setting and changes only the report printers and the format, so the rest of
  // the terminal's settings stay. Without this call the terminal has no report printer.
  void usePrinter() {
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.localPrinterSetting.reportPrinters = {testPrinterAt("office", report.address())};
    setting.localPrinterSetting.isBOPrinterFormat = false;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  // The store must be scripted before open, which loads it, and the sign-in needs the home page.
  // The store passed in must have at least one printer, since the office printer is a copy of the
  // first.
  void openPage(const QString& pin = "1234", Json store = payload()) {
    // An office printer whose receipt layout carries the store's close-out layout.
    Json office = store["printers"][0];
    office["id"] = "office";
    office["name"] = "Office";
    office["virtualReceiptID"] = "vr-closeout";
    store["printers"].push_back(office);
    server->reply("GET", "/api/data", FakeReply::json(store));
    open();
    ASSERT_TRUE(waitForHome());
    signIn(staffWithPin(pin));
    nav()->pushRoute(LandscapePosRouter::byPath("/closeout"));
    // The page is null until its route is on top, so that is tested before its action is asked
    // whether it is ready.
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      return page() && page()->action()->isReady();
    }, 8000));
    pump();
  }
  // Null whenever another page is on top. The helpers that go through action() therefore need the
  // close-out page to be the top page.
  CloseoutPage* page() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<CloseoutPage*>(top->widget()) : nullptr;
  }
  CloseoutActionView* action() const { return page()->action(); }
  QWidget* top() const { return nav()->top()->widget(); }
  // The report requests so far, as (start, end, staff, terminal).
  QList<QStringList> reportRequests() const {
    // Each entry has a fifth field, closeout_by, after the four named above. A missing staff
    // member or terminal reads "-", any other missing field is empty.
    QList<QStringList> out;
    for (const FakeRequest& r : server->requests("GET", kReportPath))
      out.append({r.query("start").value_or(""), r.query("end").value_or(""), r.query("closeout_for_staff").value_or("-"),
                  r.query("closeout_for_terminal").value_or("-"), r.query("closeout_by").value_or("")});
    return out;
  }
  // The newest report asked for, or five empty fields before any (a busy machine may deliver the
  // first request after the page is shown).
  QStringList lastReport() const {
    const QList<QStringList> all = reportRequests();
    return all.isEmpty() ? QStringList(5) : all.last();
  }
  // Counts from the start of the test, not from the last call, and is content with more than asked
  // for. It tells that a request arrived, not that its answer was shown.
  bool waitForReports(int count) {
    return waitFor([&] {
      pump(1);
      return int(server->requests("GET", kReportPath).size()) >= count;
    }, 8000);
  }
  QPushButton* button(const QString& name) const { return action()->findChild<QPushButton*>(name); }
  // The kind is the alert's object name, such as "SuccessfulAlert". Alerts that exist but are no
  // longer visible are left out.
  QStringList alerts(const char* kind) const {
    QStringList out;
    for (auto* alert : nav()->findChildren<StatusAlertView*>(kind))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }

  // Turns the open picker's wheels as a finger would.
  static void turnTo(TimePeriodPicker* picker, QTime time) {
    // Hours turn to a 12-hour clock and rows count from 0: 15:30 gives hour 3 on row 2, minute row
    // 30 and period row 1. Midnight and noon both give 12 on row 11, and only the period tells
    // them apart.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    TimeSpinner::turn(picker->spinner()->findChild<QListWidget*>("TimeSpinnerHour"), hour12 - 1);
    TimeSpinner::turn(picker->spinner()->findChild<QListWidget*>("TimeSpinnerMinute"), time.minute());
    TimeSpinner::turn(picker->spinner()->findChild<QListWidget*>("TimeSpinnerPeriod"), time.hour() < 12 ? 0 : 1);
  }

  std::unique_ptr<PrinterPool> pool;
  // Gets nothing until usePrinter writes its address into the terminal's settings.
  FakePrinter report;
};
