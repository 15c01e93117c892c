// The close-out page in the landscape POS against the fake store server, the report printer at
// a fake printer and the clock on virtual time: who may close out, the periods asked for, the
// report images, the check list and the close-out with its printed report, by taps.
#include "ui/general/landscape_pos/pages/closeout_page/closeout_page.h"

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
#include "ui/general/landscape_pos/landscape_print_support.h"
#include "ui/general/landscape_pos/landscape_test_support.h"
#include "ui/general/landscape_pos/pages/cc_transaction_page/cc_transaction_action.h"
#include "ui/general/landscape_pos/pages/cc_transaction_page/cc_transaction_page.h"
#include "ui/general/landscape_pos/pages/closeout_page/closeout_page_employee.h"
#include "ui/general/landscape_pos/pages/closeout_page/dialogs/closeout_check_list_dialog.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "ui/shared_widgets/time_period_picker.h"
#include "utils/async/clock.h"

using namespace landscape;

namespace {

// Used both to stub the reply and to count the requests, so the waits below look at the same path
// that SetUp() answers.
const QString kReportPath = QStringLiteral("/api/report/closeout");

// A close-out answer with every section, whose gross sales tell one fetch from another.
Json _closeoutAnswer(double grossSales) {
  // SetUp() answers with 100 and the close-out test later with 987.65, so the figure found on the
  // printed paper tells which fetch it came from.
  Json answer = CloseoutSample::fullReply();
  answer["closeOutSummary"]["grossSales"] = grossSales;
  return answer;
}

// closeOut stays true, so the rows that use this differ in the access option alone. An empty
// option becomes a JSON null, with the key still present.
Json _staffType(const char* name, const std::optional<QString>& access) {
  Json type{{"name", name}, {"closeOut", true}};
  type["closeOutAccessOption"] = access ? Json(access->toStdString()) : Json(nullptr);
  return type;
}

}  // namespace

// Both rules are static functions that take what they need as arguments, so this test needs no
// window, server or fixture.
TEST(CloseoutRules, WhoMayCloseOutAndThePeriodOfAShift) {
  const struct {
    const char* name;
    Json staff;
    bool may;
  } rows[] = {
      {"no option", Json{{"nickName", "A"}, {"permissionsList", Json::array({Json{{"staffType", _staffType("M", std::nullopt)}}})}}, true},
      {"all", Json{{"nickName", "A"}, {"permissionsList", Json::array({Json{{"staffType", _staffType("M", QString("all"))}}})}}, true},
      {"own", Json{{"nickName", "A"}, {"permissionsList", Json::array({Json{{"staffType", _staffType("M", QString("own"))}}})}}, false},
      {"no staff type", Json{{"nickName", "A"}, {"permissionsList", Json::array({Json::object()})}}, false},
      {"no permissions", Json{{"nickName", "A"}, {"permissionsList", Json::array()}}, false},
  };
  // A null option and "all" allow the close-out, while "own" refuses it although closeOut is true.
  // A permission entry without a staff type, or an empty list, gives no right at all.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CloseoutActionView::canCloseout(Staff::fromJson(row.staff)), row.may);
  }
  // Nobody signed in counts as not allowed.
  EXPECT_FALSE(CloseoutActionView::canCloseout(std::nullopt));

  const DateTime now = DateTime::fromFields(2026, 5, 14, 15, 0);
  // Without a shift, start and end come back equal. That equality means a full day: the page test
  // further down sees it sent as 00:00 on the 14th to 00:00 on the 15th.
  const auto none = CloseoutActionView::shiftPeriod(nullptr, now);
  EXPECT_EQ(none.first, DateTime::fromFields(2026, 5, 14));
  EXPECT_EQ(none.second, DateTime::fromFields(2026, 5, 14)) << "the same midnight: the whole day";
  // No end is set, which is what makes the shift count as running. The period then ends at the
  // `now` passed in, here 09:00 to 15:00.
  clockin::Shift running;
  running.start = DateTime::fromFields(2026, 5, 14, 9, 0);
  const auto open = CloseoutActionView::shiftPeriod(&running, now);
  EXPECT_EQ(open.first, DateTime::fromFields(2026, 5, 14, 9, 0));
  EXPECT_EQ(open.second, now) << "a running shift ends now";
}

// Runs the page at a fixed local time of 2026-05-14 15:00, with a stubbed server and a print pool
// the tests drive themselves. SetUp() stubs the ordinary case; a test that needs other answers
// sets them again for the same path, normally before openPage(), because the page starts fetching
// as soon as it opens.
class CloseoutPageTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    pool = startTestPrinterPool();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    // Stored locally and also answered by the server below. The same name is expected as
    // closeout_for_terminal when the report is narrowed to this terminal.
    EXPECT_TRUE(LocalStorage::setTerminalName("Front Till"));
    server->reply("GET", "/api/data/terminal", FakeReply::text("Front Till"));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
    // A 404 here stands for no current shift, so the shift view starts on "custom".
    // TheCurrentShiftAndTheCustomPeriod replaces it with a running shift.
    server->reply("GET", "/v2/staff/shift/*", FakeReply::empty(404));
    server->reply("GET", "/v2/staff/working-staff", FakeReply::json(Json::array()));
    // This becomes the start of the end-of-day period, expected in the request as 2026-05-14
    // 06:00:00.000.
    server->reply("GET", "/api/report/last-closeout-time", FakeReply::text("2026-05-14T06:00:00"));
    server->reply("GET", kReportPath, FakeReply::json(_closeoutAnswer(100)));
    // 2026-05-14 15:00 local.
    setNow(15, 0);
  }
  // Takes things down in the reverse order of SetUp(): the window goes first and the events it
  // left are worked off, so no page is still using the pool when the pool ends.
  void TearDown() override {
    window.reset();
    settle(100);
    endTestPrinterPool(pool);
    LandscapeTest::TearDown();
  }
  // Converts local time to UTC microseconds (milliseconds times 1000), so the expected texts hold
  // in whatever time zone the tests run. The date is fixed, so setNow(1, 0) after the usual 15:00
  // moves the clock back to early the same day, not on to the next.
  void setNow(int hour, int minute) {
    clock.setNowMicrosUtc(QDateTime(QDate(2026, 5, 14), QTime(hour, minute), Qt::LocalTime).toMSecsSinceEpoch() * 1000);
  }
  // Handling one event can queue another, hence several rounds. The waitFor() conditions pass 1,
  // since they are called again anyway.
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  // The id "office" must match the printer that openPage() adds to the store, because that entry
  // carries the close-out layout. The tests that print call this before the window opens.
  void usePrinter() {
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.localPrinterSetting.reportPrinters = {testPrinterAt("office", report.address())};
    setting.localPrinterSetting.isBOPrinterFormat = false;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  // Opens the window, signs in the staff member with this PIN and waits until the close-out page
  // is ready. It must stay a void function, since the ASSERT_ macros return without a value. The
  // store comes by value, so adding the printer leaves the caller's copy alone.
  void openPage(const QString& pin = "1234", Json store = payload()) {
    // An office printer whose receipt layout carries the store's close-out layout.
    Json office = store["printers"][0];
    // The copy keeps the remaining fields of the first printer, so only its identity and its
    // receipt layout differ.
    office["id"] = "office";
    office["name"] = "Office";
    office["virtualReceiptID"] = "vr-closeout";
    store["printers"].push_back(office);
    // Has to be in place before open(), which brings up the window that loads the store data.
    server->reply("GET", "/api/data", FakeReply::json(store));
    open();
    ASSERT_TRUE(waitForHome());
    signIn(staffWithPin(pin));
    nav()->pushRoute(LandscapePosRouter::byPath("/closeout"));
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      return page() && page()->action()->isReady();
    }, 8000));
    pump();
  }
  // Gives null while another page is on top or no page is there, so a wait condition can call it
  // at any time.
  CloseoutPage* page() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<CloseoutPage*>(top->widget()) : nullptr;
  }
  // Goes through page() unchecked, so call it, and button() which relies on it, only once the
  // close-out page is on top.
  CloseoutActionView* action() const { return page()->action(); }
  // The topmost route, which may be a dialog over the page; the confirm dialog's button is tapped
  // through it.
  QWidget* top() const { return nav()->top()->widget(); }
  // The report requests so far, as (start, end, staff, terminal).
  QList<QStringList> reportRequests() const {
    // A parameter that was not sent shows as "-" for staff and terminal, which means no narrowing.
    // A fifth column holds closeout_by, the person asking.
    QList<QStringList> out;
    for (const FakeRequest& r : server->requests("GET", kReportPath))
      out.append({r.query("start").value_or(""), r.query("end").value_or(""), r.query("closeout_for_staff").value_or("-"),
                  r.query("closeout_for_terminal").value_or("-"), r.query("closeout_by").value_or("")});
    return out;
  }
  // The count runs from the start of the test and is a minimum, so each step waits for one more
  // than the step before. It tells that the request arrived, not that the page has shown the
  // answer, so tests pump() before looking at the widgets.
  bool waitForReports(int count) {
    return waitFor([&] {
      pump(1);
      return int(server->requests("GET", kReportPath).size()) >= count;
    }, 8000);
  }
  // Null when the page has no such button, which is how the tests check that Close Out is hidden
  // as opposed to disabled.
  QPushButton* button(const QString& name) const { return action()->findChild<QPushButton*>(name); }
  // `kind` is the object name of the alert. Hidden alerts are left out, so one that has already
  // gone does not satisfy a wait.
  QStringList alerts(const char* kind) const {
    QStringList out;
    for (auto* alert : nav()->findChildren<StatusAlertView*>(kind))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }

  // Turns the open picker's wheels as a finger would.
  static void turnTo(TimePeriodPicker* picker, QTime time) {
    // The hour wheel begins at 1, so its row is the 12-hour value less one: 22:00 gives 10 and row
    // 9 with PM, and midnight gives 12 and row 11 with AM. The minute wheel begins at 0, so there
    // the minute is the row.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    TimeSpinner::turn(picker->spinner()->findChild<QListWidget*>("TimeSpinnerHour"), hour12 - 1);
    TimeSpinner::turn(picker->spinner()->findChild<QListWidget*>("TimeSpinnerMinute"), time.minute());
    TimeSpinner::turn(picker->spinner()->findChild<QListWidget*>("TimeSpinnerPeriod"), time.hour() < 12 ? 0 : 1);
  }

  std::unique_ptr<PrinterPool> pool;
  // Being a member, it is destroyed after TearDown() has ended the pool that prints to it.
  FakePrinter report;
};

// The manager's end of day: the report from the last close-out to now for all terminals,
// shown as images; this terminal only hides Close Out; back to all terminals.
TEST_F(CloseoutPageTest, TheEndOfDayReportIsShownAndTheTerminalChoiceNarrowsIt) {
  openPage("1234");
  // Virtual time stands still unless a test moves it, so the time read after opening equals the
  // end that the page sent.
  const QString openedAt = Clock::instance().now().toText();
  ASSERT_TRUE(waitForReports(1));
  // The request count alone is not enough here: the images appear only after the answer has been
  // turned into pages.
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return page()->report()->imageCount() > 0;
  })) << "the report's pages are shown";
  const QStringList first = reportRequests().first();
  EXPECT_EQ(first[0], "2026-05-14 06:00:00.000");
  EXPECT_EQ(first[1], openedAt) << "up to now";
  EXPECT_EQ(first[2], "-");
  EXPECT_EQ(first[3], "-");
  EXPECT_EQ(first[4], "Manager");
  ASSERT_NE(button("CloseoutButton"), nullptr);
  EXPECT_TRUE(button("CloseoutButton")->isEnabled());
  screenshot(window.get(), "closeout_page_end_of_day");

  // Choice 1 is this terminal and choice 0 all terminals. Each tap leads to a new fetch, so the
  // expected count rises by one per step.
  tap(action(), "CloseoutTerminal-1");
  ASSERT_TRUE(waitForReports(2));
  pump();
  EXPECT_EQ(reportRequests().last()[3], "Front Till");
  EXPECT_EQ(button("CloseoutButton"), nullptr) << "Close Out only for all terminals";
  tap(action(), "CloseoutTerminal-0");
  ASSERT_TRUE(waitForReports(3));
  pump();
  EXPECT_EQ(reportRequests().last()[3], "-");
  ASSERT_NE(button("CloseoutButton"), nullptr);
  EXPECT_TRUE(button("CloseoutButton")->isEnabled());

  // The shift report of the manager, then back to the end of day.
  tap(action(), "CloseoutReportType-0");
  // SetUp() reports no current shift, so the shift view falls to "custom", and the report is
  // narrowed to the signed-in manager.
  ASSERT_TRUE(waitForReports(4));
  pump();
  EXPECT_EQ(reportRequests().last()[2], "Manager");
  EXPECT_EQ(action()->values().shiftReportType, "custom");
  EXPECT_EQ(button("CloseoutButton"), nullptr);
  // Returning to the end of day also restores the choice of all terminals, without which the
  // button would stay away.
  tap(action(), "CloseoutReportType-1");
  ASSERT_TRUE(waitForReports(5));
  pump();
  EXPECT_TRUE(action()->values().allTerminals);
  EXPECT_TRUE(button("CloseoutButton")->isEnabled());
}

// The close-out: the check list with a failed batch check, "Closeout" anyway; the report is
// fetched again up to the close-out, the close-out is recorded, the fresh report is printed and
// the button stays disabled.
TEST_F(CloseoutPageTest, TheCloseOutPrintsTheReportFetchedAtTheCloseOut) {
  usePrinter();
  server->reply("GET", "/v2/external-order", FakeReply::json(Json{{"newOrders", Json::array()}}));
  server->reply("GET", "/api/order/date", FakeReply::json(Json::array()));
  // One approved transaction that is still unbatched is enough to fail the card check; the two
  // empty order lists above let the other checks pass.
  Json open = Json{{"POSReferenceNumber", "R1"}, {"invoiceNumber", "1"}, {"status", "Approved"}};
  server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::json(Json::array({open})));
  server->reply("POST", "/api/report/last-closeout-time", FakeReply::empty(200));
  openPage("1234");
  // The first fetch must have happened before the reply is swapped below, or the screen and the
  // paper could not be told apart.
  ASSERT_TRUE(waitForReports(1));
  // Orders come in after the report on screen was fetched.
  server->reply("GET", kReportPath, FakeReply::json(_closeoutAnswer(987.65)));
  // Nearly nine hours after the page opened, so the end of the period shows whether the report was
  // asked for again at the close-out. It is still the same day.
  setNow(23, 58);
  tap(action(), "CloseoutButton");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<CloseoutCheckListDialog>() != nullptr;
  }));
  auto* dialog = dialogOf<CloseoutCheckListDialog>();
  screenshot(window.get(), "closeout_check_list");
  EXPECT_TRUE(dialog->findChild<QLabel*>("CloseoutCheckListMark-orders-overview")->property("passed").toBool());
  EXPECT_TRUE(dialog->findChild<QLabel*>("CloseoutCheckListMark-online-order")->property("passed").toBool());
  EXPECT_FALSE(dialog->findChild<QLabel*>("CloseoutCheckListMark-cc-transaction")->property("passed").toBool());
  // A passed row has nothing to look at, so its View button is disabled; the failed row's is
  // enabled.
  EXPECT_FALSE(dialog->findChild<QPushButton*>("CloseoutCheckListView-orders-overview")->isEnabled());
  EXPECT_TRUE(dialog->findChild<QPushButton*>("CloseoutCheckListView-cc-transaction")->isEnabled());
  // Counted before the tap, so that the one extra fetch can be told from those made earlier.
  const int before = int(server->requests("GET", kReportPath).size());
  tap(dialog, "CloseoutCheckListCloseout");
  // Recording the close-out is the step to wait for: when this POST has arrived, the fresh report
  // must already have been requested, exactly once.
  ASSERT_TRUE(server->waitForRequests("POST", "/api/report/last-closeout-time"));
  ASSERT_EQ(int(server->requests("GET", kReportPath).size()), before + 1) << "fetched again before the close-out";
  EXPECT_EQ(reportRequests().last()[1], "2026-05-14 23:58:00.000");
  // The pool is driven by hand, so jobs are run on each pass. Printing is done when bytes have
  // arrived and no job is left for this address; either condition alone could hold too early, for
  // instance before a job is queued.
  ASSERT_TRUE(waitFor([&] {
    pool->doPrintJobs();
    pump(1);
    return !report.received().isEmpty() && pool->pendingJobIds(report.address()).isEmpty();
  }, 8000));
  settle(200);
  const QString printed = decodeEscPos(report.received()).lines().join('\n');
  // The figure 987.65 is only in the second reply, so the paper cannot be the report that was on
  // screen.
  EXPECT_TRUE(printed.contains("987.65")) << printed.toStdString();
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return alerts("SuccessfulAlert").contains(CloseoutActionView::kCloseOutComplete + "\n2026-05-14 11:58 PM");
  }));
  EXPECT_FALSE(button("CloseoutButton")->isEnabled()) << "until a terminal is chosen again";
}

// "View" on the card-transaction row opens that page and closes nothing out.
TEST_F(CloseoutPageTest, TheCheckListLeadsToTheCardTransactions) {
  server->reply("GET", "/v2/external-order", FakeReply::json(Json{{"newOrders", Json::array()}}));
  server->reply("GET", "/api/order/date", FakeReply::json(Json::array()));
  Json open = Json{{"POSReferenceNumber", "R1"}, {"invoiceNumber", "1"}, {"status", "Approved"}};
  server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::json(Json::array({open})));
  // No printer is set up and the recording of a close-out is not stubbed, since this path must
  // reach neither.
  openPage("1234");
  tap(action(), "CloseoutButton");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<CloseoutCheckListDialog>() != nullptr;
  }));
  tap(dialogOf<CloseoutCheckListDialog>(), "CloseoutCheckListView-cc-transaction");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return nav()->topPage() && nav()->topPage()->path() == "/cc-transaction";
  }));
  // Gives a late request time to arrive; without it the check for an empty list could pass too
  // soon.
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/api/report/last-closeout-time").isEmpty());
}

// A staff member limited to their own report, without a shift: the shift view with the whole of
// today; a custom period of 10 PM to 2 AM runs into tomorrow, and picked at 01:00 from
// yesterday into today.
TEST_F(CloseoutPageTest, OwnReportsAndACustomPeriodAcrossMidnight) {
  // The entries are changed through references, in the store that openPage() then serves. Every
  // permission of the Cashier type gets the close-out right, but for own reports only.
  Json store = payload();
  for (Json& staff : store["staffs"])
    for (Json& entry : staff["permissionsList"])
      if (entry["staffType"]["name"] == "Cashier") {
        entry["staffType"]["closeOut"] = true;
        entry["staffType"]["closeOutAccessOption"] = "own";
      }
  openPage("3456", store);
  ASSERT_TRUE(waitForReports(1));
  EXPECT_EQ(action()->findChild<QWidget*>("CloseoutReportType"), nullptr) << "no report-type switch";
  EXPECT_EQ(button("CloseoutButton"), nullptr);
  auto* employee = action()->findChild<CloseoutPageEmployee*>();
  ASSERT_NE(employee, nullptr);
  EXPECT_EQ(employee->showAllBox(), nullptr);
  // The names are filled in after the page is ready, so the current text is read only once there
  // is an entry.
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return employee->dropdown()->count() > 0;
  }));
  EXPECT_EQ(employee->dropdown()->currentText(), "Casey");
  // Locked on the signed-in person, and without the box for showing all staff, so nobody else's
  // report can be chosen.
  EXPECT_FALSE(employee->dropdown()->isEnabled());
  auto* start = action()->findChild<TimePeriodPicker*>("CloseoutStartTime");
  auto* end = action()->findChild<TimePeriodPicker*>("CloseoutEndTime");
  ASSERT_NE(start, nullptr);
  // Both pickers at midnight is the full-day case: the end is sent as the next midnight, the 15th.
  EXPECT_EQ(start->text(), "12:00 AM");
  EXPECT_EQ(end->text(), "12:00 AM");
  QStringList first = reportRequests().first();
  EXPECT_EQ(first[0], "2026-05-14 00:00:00.000");
  EXPECT_EQ(first[1], "2026-05-15 00:00:00.000") << "the whole of today";
  EXPECT_EQ(first[2], "Casey");

  // Finds the picker by name on each call, and closes its menu to finish the choice, after which
  // the test waits for one more report.
  auto pick = [&](const char* name, QTime time) {
    auto* picker = action()->findChild<TimePeriodPicker*>(name);
    ASSERT_NE(picker, nullptr);
    QTest::mouseClick(picker, Qt::LeftButton);
    ASSERT_TRUE(picker->isOpen());
    turnTo(picker, time);
    picker->closeMenu();
    pump();
  };
  pick("CloseoutStartTime", QTime(22, 0));
  ASSERT_TRUE(waitForReports(2));
  // The end of 02:00 lies before the start of 22:00, so the period has to cross midnight. At 15:00
  // it is laid forward, from the 14th into the 15th.
  pick("CloseoutEndTime", QTime(2, 0));
  ASSERT_TRUE(waitForReports(3));
  QStringList last = reportRequests().last();
  EXPECT_EQ(last[0], "2026-05-14 22:00:00.000");
  EXPECT_EQ(last[1], "2026-05-15 02:00:00.000") << "into tomorrow";
  EXPECT_EQ(action()->findChild<TimePeriodPicker*>("CloseoutStartTime")->text(), "10:00 PM");

  // Now 01:00 falls inside 22:00 to 02:00, so the period is laid around it, from the 13th into the
  // 14th. The same end is picked again, which still fetches and works the dates out afresh.
  setNow(1, 0);
  pick("CloseoutEndTime", QTime(2, 0));
  ASSERT_TRUE(waitForReports(4));
  last = reportRequests().last();
  EXPECT_EQ(last[0], "2026-05-13 22:00:00.000") << "picked at 01:00: from yesterday";
  EXPECT_EQ(last[1], "2026-05-14 02:00:00.000");
}

// With a current shift, the shift view picks it; "custom" resets both times to midnight and a
// second "custom" keeps what was picked.
TEST_F(CloseoutPageTest, TheCurrentShiftAndTheCustomPeriod) {
  // Takes the place of the 404 from SetUp(). The shift has a start but no end, so it counts as
  // running.
  server->reply("GET", "/v2/staff/shift/*",
                FakeReply::json(Json{{"attendance", Json{{"id", "a-5"}}}, {"shift", Json{{"start", "2026-05-14T09:30:00"}}}}));
  openPage("1234");
  const QString openedAt = Clock::instance().now().toText();
  tap(action(), "CloseoutReportType-0");
  // The switch between current shift and custom is there only when a shift is known, so the test
  // waits for it to appear.
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return action()->findChild<QWidget*>("CloseoutShiftReportType") != nullptr;
  }));
  EXPECT_EQ(action()->values().shiftReportType, "currentShift");
  // Waits for the expected start and not for a number of requests, so it does not matter how many
  // fetches the change of view takes.
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return reportRequests().last()[0] == "2026-05-14 09:30:00.000";
  }));
  EXPECT_EQ(reportRequests().last()[1], openedAt) << "a running shift: up to now";
  // The shift sets its own period, so there are no time pickers until custom is chosen.
  EXPECT_EQ(action()->findChild<TimePeriodPicker*>("CloseoutStartTime"), nullptr);
  tap(action(), "CloseoutShiftReportType-1");
  pump();
  auto* start = action()->findChild<TimePeriodPicker*>("CloseoutStartTime");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->text(), "12:00 AM");
  QTest::mouseClick(start, Qt::LeftButton);
  turnTo(start, QTime(11, 15));
  start->closeMenu();
  pump();
  // Custom is already chosen, so this tap must not reset the times as the first one did.
  tap(action(), "CloseoutShiftReportType-1");
  pump();
  EXPECT_EQ(action()->findChild<TimePeriodPicker*>("CloseoutStartTime")->text(), "11:15 AM") << "kept";
}

// The end of a day by taps: the manager types a tip on the keypad, pushes it to the PAX terminal,
// closes the batch, then closes out the day; the check list is all green and the close-out
// report prints.
TEST_F(CloseoutPageTest, AManagerAdjustsTipsClosesTheBatchAndClosesOutTheDay) {
  FakePaxTerminal pax;
  pax.reply(FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK"}));
  usePrinter();
  // The card names the fake terminal's host as its terminal, so the adjustment goes there. The
  // handlers below hold this object by reference and change it, so each later list of unbatched
  // transactions shows its present state.
  Json card{{"POSReferenceNumber", "P1"}, {"invoiceNumber", "301"}, {"serverName", "Manager"}, {"cardType", "VISA"},
            {"authCode", "A1"}, {"cardNum", "4242"}, {"nameOnCard", ""}, {"status", "Approved"}, {"saleAmount", 40.0},
            {"tipAmount", 0.0}, {"totalAmount", 40.0}, {"isBatchClosed", false}, {"isReturned", false},
            {"transactionTime", "2026-05-14T12:00:00.000"}, {"creditTerminalType", "pax"},
            {"terminalIP", pax.host().toStdString()}, {"RefNum", "N-1"}};
  // Set by the batch request; from then on no transaction is unbatched, which is what lets the
  // card check pass at the end.
  bool batched = false;
  server->handle("GET", "/v2/creditcard/transactions/unbatched",
                 [&](const FakeRequest&) { return FakeReply::json(batched ? Json::array() : Json::array({card})); });
  // The card goes from Approved to Pending Adjust here, and to Tip Adjust only when the marking
  // request follows. A tip of 8 makes the total 48.
  server->handle("POST", "/v2/creditcard/tip/adjust", [&](const FakeRequest& r) {
    card["tipAmount"] = r.json()["tip"];
    card["totalAmount"] = 40.0 + r.json()["tip"].get<double>();
    card["status"] = "Pending Adjust";
    return FakeReply::json(card);
  });
  server->handle("POST", "/api/creditcard/tip/mark-adjusted", [&](const FakeRequest&) {
    card["status"] = "Tip Adjust";
    return FakeReply::json(true);
  });
  server->handle("POST", "/api/creditcard/batch", [&](const FakeRequest&) {
    batched = true;
    return FakeReply::json(true);
  });
  server->reply("GET", "/v2/external-order", FakeReply::json(Json{{"newOrders", Json::array()}}));
  server->reply("GET", "/api/order/date", FakeReply::json(Json::array()));
  server->reply("POST", "/api/report/last-closeout-time", FakeReply::empty(200));
  Json store = payload();
  store["posOtherSetting"]["creditCardDeviceBatchCloseSetting"] = "none";  // the terminals settle themselves
  // The same office printer that openPage() adds, built here because this test visits the card
  // page before the close-out page.
  Json office = store["printers"][0];
  office["id"] = "office";
  office["virtualReceiptID"] = "vr-closeout";
  store["printers"].push_back(office);
  server->reply("GET", "/api/data", FakeReply::json(store));
  open();
  ASSERT_TRUE(waitForHome());
  signIn(staffWithPin("1234"));

  nav()->pushRoute(LandscapePosRouter::byPath("/cc-transaction"));
  CcTransactionBody* cards = nullptr;
  // The condition also stores the page body in `cards`, which the steps after the wait use.
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    Route* top = nav()->topPage();
    auto* p = top ? qobject_cast<CcTransactionPage*>(top->widget()) : nullptr;
    cards = p ? p->body() : nullptr;
    return cards && cards->isLoaded();
  }, 8000));
  pump();
  tap(cards, "CcTransactionCell-P1-2");
  pump();
  auto* keypad = cards->findChild<QWidget*>("CcTransactionKeypad");
  ASSERT_NE(keypad, nullptr);
  // The keys 8 and 00 make 800, which the keypad takes as 8.00, the tip checked in the request
  // below.
  for (const QString key : {"8", "00"})
    for (QPushButton* b : keypad->findChildren<QPushButton*>())
      if (b->text() == key) QTest::mouseClick(b, Qt::LeftButton);
  pump();
  tap(cards, "CcTransactionAction-tipAdjust");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    // The pause runs on virtual time and would never end by itself. The clock is moved only when
    // such a timer is waiting, so it does not run ahead on passes with nothing due.
    if (clock.hasTimerDueIn(CcTransaction::kTipAdjustPauseMs)) clock.advance(CcTransaction::kTipAdjustPauseMs);
    return alerts("SuccessfulAlert").contains(i18n("ccTransactionPage.tipAdjustSuccess"));
  }, 10000));
  EXPECT_DOUBLE_EQ(server->requests("POST", "/v2/creditcard/tip/adjust").first().json()["tip"].get<double>(), 8.0);
  EXPECT_EQ(card["status"], "Tip Adjust") << "adjusted on the terminal and marked";

  tap(cards, "CcTransactionAction-batch");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<ConfirmDialog>() != nullptr;
  }));
  tap(top(), "ConfirmDialogYes");
  BatchSummaryView* summary = nullptr;
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    // Closing the batch can wait on either of two pauses, so both are stepped over in the same way
    // until the summary opens.
    if (clock.hasTimerDueIn(CcTransaction::kTipAdjustPauseMs)) clock.advance(CcTransaction::kTipAdjustPauseMs);
    if (clock.hasTimerDueIn(CcTransaction::kCapturePauseMs)) clock.advance(CcTransaction::kCapturePauseMs);
    summary = dialogOf<BatchSummaryView>();
    return summary != nullptr;
  }, 10000));
  EXPECT_EQ(summary->findChild<QLabel*>("BatchSummaryCell-0-3")->text(), "$8.00") << "the adjusted tip";
  tap(summary, "BatchSummaryClose");
  pump();

  nav()->pushRoute(LandscapePosRouter::byPath("/closeout"));
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return page() && action()->isReady();
  }, 8000));
  pump();
  tap(action(), "CloseoutButton");
  CloseoutCheckListDialog* checks = nullptr;
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    checks = dialogOf<CloseoutCheckListDialog>();
    return checks != nullptr;
  }));
  // All three rows pass now: there are no open or online orders, and the batch has emptied the
  // list of unbatched transactions.
  for (const char* row : {"orders-overview", "online-order", "cc-transaction"})
    EXPECT_TRUE(checks->findChild<QLabel*>(QString("CloseoutCheckListMark-") + row)->property("passed").toBool()) << row;
  tap(checks, "CloseoutCheckListCloseout");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/report/last-closeout-time"));
  ASSERT_TRUE(waitFor([&] {
    pool->doPrintJobs();
    pump(1);
    return !report.received().isEmpty() && pool->pendingJobIds(report.address()).isEmpty();
  }, 8000));
  settle(200);
  EXPECT_TRUE(decodeEscPos(report.received()).lines().join('\n').contains("Close Out Report"));
}
