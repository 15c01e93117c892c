// Clocking in and out at the landscape POS against the fake store server, the report printer
// at a fake printer and the clock on virtual time: the shift choice, the clock-in without a
// shift, the early and overtime questions with the threshold, the open orders handed to a
// colleague and the attendance report, by taps from the home page.
#include "ui/general/landscape_pos/pages/clock_io_page/clock_io_page.h"

#include <QPushButton>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "ui/general/landscape_pos/landscape_print_support.h"
#include "ui/general/landscape_pos/landscape_test_support.h"
#include "ui/general/landscape_pos/pages/clock_io_page/clock_io_dialogs.h"
#include "ui/general/landscape_pos/widgets/dialogs/notice_dialog.h"
#include "ui/general/landscape_pos/widgets/dialogs/selection_dialog.h"
#include "ui/runtime/status_alert.h"

using namespace landscape;

namespace {

// All times share the day 2026-05-14, the same one setNow uses, so shift times and the virtual
// clock can be compared directly.
DateTime _clockAt(int hour, int minute = 0) { return DateTime::fromFields(2026, 5, 14, hour, minute); }

// The duration is in minutes and follows from the two hours: 9 and 17 give 480. Both hours fall on
// the same day, so endHour has to be the later one. Staff id 22 is the one listed for Sam in the
// colleague test.
Json _shiftJson(const char* id, int startHour, int endHour) {
  return Json{{"id", id},
              {"start", _clockAt(startHour).toIso().toStdString()},
              {"end", _clockAt(endHour).toIso().toStdString()},
              {"staffId", 22},
              {"staffTypeId", 12},
              {"duration", (endHour - startHour) * 60}};
}

}  // namespace

// Each row states minutes worked and the time of clocking out. Too few minutes outweigh a late
// hour: 420 of 480 at 17:20 is early, although 17:20 is past the end plus threshold. With the
// minutes complete, 17:15 is still plain and 17:16 is overtime, so the limit itself belongs to the
// plain side.
TEST(ClockOutRules, TheClockOutTreeWithAThresholdOf15) {
  clockin::Shift shift;
  shift.start = _clockAt(9);
  shift.end = _clockAt(17);
  shift.duration = 480;
  const struct {
    const char* name;
    // Null stands for a staff member without a shift; the route is then plain, however little was
    // worked.
    const clockin::Shift* shift;
    // In minutes, given separately from the clock time, so a row can pair any amount of work with
    // any hour.
    qint64 worked;
    DateTime now;
    ClockOutRules::Route expected;
  } rows[] = {
      {"a full shift, out at 17:20: overtime", &shift, 480, _clockAt(17, 20), ClockOutRules::Route::overtime},
      {"an hour short, out at 17:20: early", &shift, 420, _clockAt(17, 20), ClockOutRules::Route::early},
      {"a full shift inside the threshold", &shift, 480, _clockAt(17, 10), ClockOutRules::Route::plain},
      {"a full shift exactly at the limit", &shift, 490, _clockAt(17, 15), ClockOutRules::Route::plain},
      {"one minute past the limit", &shift, 490, _clockAt(17, 16), ClockOutRules::Route::overtime},
      {"at noon with half the shift", &shift, 180, _clockAt(12), ClockOutRules::Route::early},
      {"no shift", nullptr, 5, _clockAt(12), ClockOutRules::Route::plain},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ClockOutRules::route(row.shift, row.worked, row.now, 15), row.expected);
  }
  // A copy, so that the shift the table rows point to and the figures below rely on keeps its
  // duration. Without one, 09:00 to 17:00 has to yield the same 480.
  clockin::Shift noDuration = shift;
  noDuration.duration.reset();
  EXPECT_EQ(ClockOutRules::shiftMinutes(noDuration), 480) << "from its start and end";

  // Clocking in an hour before the shift counts as overtime too: 08:00 to 17:00 is 540 minutes,
  // less the 480 of the shift leaves 60.
  const OtRequestView::Figures f = OtRequestView::figuresOf(shift, _clockAt(8), _clockAt(17));
  EXPECT_EQ(f.workedMinutes, 540);
  EXPECT_EQ(f.shiftMinutes, 480);
  EXPECT_EQ(f.overtimeMinutes, 60);

  // The expected texts go through i18n as well, so these checks pin which key is chosen for an
  // hour, not the wording.
  Translations::instance().load();
  Translations::instance().setLocale("en_US");
  EXPECT_EQ(ClockIOView::greetingOf("in", "Sam Ray", 11).second, i18n("clockInOut.goodMorning"));
  // Noon is the boundary: hour 11 still gets the morning greeting, hour 12 the afternoon one.
  EXPECT_EQ(ClockIOView::greetingOf("in", "Sam Ray", 12).second, i18n("clockInOut.afternoon"));
  EXPECT_EQ(ClockIOView::greetingOf("in", "Sam Ray", 12).first, i18n("clockInOut.welcome") + ", Sam Ray");
  // Clocking out says goodbye whatever the hour; 9 would be a morning greeting on the way in.
  EXPECT_EQ(ClockIOView::greetingOf("out", "Sam Ray", 9).second, i18n("clockInOut.seeYou"));
}

class ClockIOPageTest : public LandscapeTest {
 protected:
  // The base set-up comes first because the replies are registered on its server. The defaults
  // describe a staff member who is not clocked in, with no shifts on offer and no open orders; a
  // test registers a route again to replace its answer.
  void SetUp() override {
    LandscapeTest::SetUp();
    pool = startTestPrinterPool();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
    // This answer decides the direction: with 404 the passcode leads to a clock-in, while tests of
    // clocking out replace it with a running attendance.
    server->reply("GET", "/v2/staff/shift/*", FakeReply::empty(404));
    server->reply("GET", "/v2/staff/available-shifts/*", FakeReply::json(Json::array()));
    server->reply("POST", "/v2/staff/shift-in", FakeReply::empty(200));
    server->reply("GET", "/api/order/date", FakeReply::json(Json::array()));
    server->reply("GET", "/api/staff/is-shift-in/*", FakeReply::json(true));
    // 17:20 is 20 minutes past the end of a 09:00 to 17:00 shift, thus beyond the threshold of 15
    // used in these tests.
    setNow(17, 20);
  }
  // The window goes first, while the printer pool and the base fixture it may still use exist; the
  // base is torn down last.
  void TearDown() override {
    window.reset();
    settle(100);
    endTestPrinterPool(pool);
    LandscapeTest::TearDown();
  }
  // Takes local wall time and sets the virtual clock in microseconds since the epoch, hence the
  // factor of 1000 on the milliseconds.
  void setNow(int hour, int minute) {
    clock.setNowMicrosUtc(QDateTime(QDate(2026, 5, 14), QTime(hour, minute), Qt::LocalTime).toMSecsSinceEpoch() * 1000);
  }
  // Runs several rounds because handling one event can post further ones. It does not move the
  // virtual clock, so timers on it need advance.
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  // Reads the current terminal setting and changes two fields, leaving the rest as it was. The
  // report printer list then holds nothing but the fake printer.
  void usePrinter() {
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.localPrinterSetting.reportPrinters = {testPrinterAt("demo-bar", report.address())};
    setting.localPrinterSetting.isBOPrinterFormat = false;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  // The store reply must be registered before open, since the home page loads from it. A failed
  // assertion here ends this helper only, not the calling test.
  void openHome(Json attendance) {
    Json store = payload();
    store["clockInOutSettings"] = std::move(attendance);
    server->reply("GET", "/api/data", FakeReply::json(store));
    open();
    ASSERT_TRUE(waitForHome());
  }
  // Whatever lies uppermost in the navigator, so that taps reach the dialog in front rather than
  // the page beneath.
  QWidget* top() const { return nav()->top()->widget(); }
  // Waits for the passcode dialog itself, so callers can use it right after the tap that opens
  // one. "2345" taps the buttons ending in _2, _3, _4 and _5.
  void enterPasscode(const QString& pin) {
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      return dialogOf<PosStaffPasscode>() != nullptr;
    }));
    for (QChar c : pin) tap(top(), QString("PosPasscodeNumberButton_") + c);
    tap(top(), "PosPasscodeEnterButton");
    // The entry is submitted after a debounce on virtual time, so the clock has to be moved past
    // it; the extra 100 ms leaves a margin.
    advance(PosStaffPasscode::kSubmitDebounceMs + 100);
    pump();
  }
  // The home page's clock button and the staff member's passcode.
  void clockWith(const QString& pin) {
    // The same steps serve both directions and return without waiting for the outcome; the
    // server's replies decide which dialog or page follows.
    tap(mainPage(), "homeButton_clockin");
    enterPasscode(pin);
  }
  template <class W>
  W* waitForDialog() {
    // Looked up afresh in each round, as the dialog may appear only after several replies. It
    // stays null when the wait runs out, so callers assert on the result before using it.
    W* found = nullptr;
    waitFor([&] {
      pump(1);
      found = dialogOf<W>();
      return found != nullptr;
    }, 8000);
    return found;
  }
  // Both the page and the passcode dialog must be gone, because a leftover passcode dialog would
  // be picked up by the next enterPasscode.
  bool clockPageGone() {
    return waitFor([&] {
      pump(1);
      return dialogOf<ClockIOPage>() == nullptr && dialogOf<PosStaffPasscode>() == nullptr;
    }, 8000);
  }
  // The kind is the object name of the alert, such as "InfoAlert". Alerts that are still children
  // but no longer visible are left out.
  QStringList alerts(const char* kind) const {
    QStringList out;
    for (auto* alert : nav()->findChildren<StatusAlertView*>(kind))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }

  std::unique_ptr<PrinterPool> pool;
  FakePrinter report;
};

// One available shift clocks in without a question and greets; three open the choice, whose
// close glyph records nothing.
TEST_F(ClockIOPageTest, TheShiftToClockInToIsTakenOrChosen) {
  // Five minutes before the shift starts, and before noon, which the morning greeting below
  // depends on.
  setNow(8, 55);
  openHome(Json{{"clockInWithoutShift", false}, {"threshold", 15}});
  server->reply("GET", "/v2/staff/available-shifts/*", FakeReply::json(Json::array({_shiftJson("s-1", 9, 17)})));
  clockWith("2345");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/staff/shift-in"));
  EXPECT_EQ(server->requests("POST", "/v2/staff/shift-in").first().json()["shiftID"], "s-1");
  ClockIOPage* page = waitForDialog<ClockIOPage>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return page->isDone();
  }));
  EXPECT_EQ(page->status().value_or(""), "in");
  auto* second = page->findChild<QLabel*>("ClockIOSecondLine");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->text(), i18n("clockInOut.goodMorning"));
  EXPECT_EQ(page->findChild<QWidget*>("ClockIOActiveShift"), nullptr) << "no shift row after a clock-in";
  screenshot(window.get(), "clock_io_page_clock_in");
  tap(page, "ClockIOOk");
  ASSERT_TRUE(clockPageGone());

  // The fake server keeps no attendance, so the same staff member still counts as not clocked in
  // and can go through the clock-in again, now with three shifts.
  server->reply("GET", "/v2/staff/available-shifts/*",
                FakeReply::json(Json::array({_shiftJson("s-1", 9, 13), _shiftJson("s-2", 13, 17), _shiftJson("s-3", 17, 22)})));
  clockWith("2345");
  auto* choice = waitForDialog<ShiftSelectionView>();
  ASSERT_NE(choice, nullptr);
  tap(choice, "ShiftSelectionOk");
  pump();
  EXPECT_NE(dialogOf<ShiftSelectionView>(), nullptr) << "OK without a choice leaves it open";
  choice->closeButton()->click();
  ASSERT_TRUE(clockPageGone());
  // Requests add up over the whole test; the one counted here is the clock-in to s-1 from the
  // first half.
  EXPECT_EQ(server->requests("POST", "/v2/staff/shift-in").size(), 1) << "nothing more recorded";
}

// Without a shift: refused with the store's default, sent without a shift where allowed.
TEST_F(ClockIOPageTest, AClockInWithoutAShiftFollowsTheStoreSetting) {
  openHome(Json{{"clockInWithoutShift", false}, {"threshold", 15}});
  // The refused round has to run first: recorded requests are kept, so a clock-in from the allowed
  // round would break the check that none was sent.
  for (const bool allowed : {false, true}) {
    SCOPED_TRACE(allowed ? "allowed" : "refused");
    Json store = payload();
    store["clockInOutSettings"] = Json{{"clockInWithoutShift", allowed}, {"threshold", 15}};
    useStore(store);
    pump();
    clockWith("2345");
    if (!allowed) {
      ASSERT_TRUE(waitFor([&] {
        pump(1);
        return alerts("InfoAlert").contains(i18n("clockInOut.noShift"));
      }));
      // The page waits for the alert to go, then closes.
      advance(5000);
      ASSERT_TRUE(clockPageGone());
      // Gives a late request time to arrive before its absence is checked.
      settle(200);
      EXPECT_TRUE(server->requests("POST", "/v2/staff/shift-in").isEmpty());
    } else {
      ASSERT_TRUE(server->waitForRequests("POST", "/v2/staff/shift-in"));
      EXPECT_TRUE(server->requests("POST", "/v2/staff/shift-in").first().json()["shiftID"].is_null());
    }
  }
}

// A full shift 09:00 to 17:00 and a clock-out at 17:20 past the threshold of 15: the overtime
// request; approving takes a passcode with the right to approve overtime.
TEST_F(ClockIOPageTest, ALateClockOutAsksForOvertimeApproval) {
  openHome(Json{{"clockInWithoutShift", false}, {"threshold", 15}});
  // Worked from 09:00 to 17:20 is 500 minutes, more than the 480 of the shift, so the early
  // question does not apply and the 20 minutes past the end lead to overtime.
  server->reply("GET", "/v2/staff/shift/*",
                FakeReply::json(Json{{"attendance", Json{{"id", "a-1"}, {"start", _clockAt(9).toIso().toStdString()}}},
                                     {"shift", _shiftJson("s-1", 9, 17)}}));
  server->reply("POST", "/v2/staff/shift-out",
                FakeReply::json(Json{{"attendance", Json{{"id", "a-1"},
                                                         {"start", _clockAt(9).toIso().toStdString()},
                                                         {"end", _clockAt(17, 20).toIso().toStdString()}}},
                                     {"shift", _shiftJson("s-1", 9, 17)}}));
  clockWith("2345");
  auto* request = waitForDialog<OtRequestView>();
  ASSERT_NE(request, nullptr);
  screenshot(window.get(), "clock_io_overtime_request");
  tap(request, "OtRequestApprove");
  ASSERT_NE(waitForDialog<PosStaffPasscode>(), nullptr);
  tap(top(), "PosPasscodeClose");  // nobody who may approve overtime
  ASSERT_TRUE(clockPageGone());
  EXPECT_TRUE(server->requests("POST", "/v2/staff/shift-out").isEmpty()) << "nothing recorded";

  clockWith("2345");
  request = waitForDialog<OtRequestView>();
  ASSERT_NE(request, nullptr);
  tap(request, "OtRequestApprove");
  enterPasscode("2345");  // a server may not approve it: a manager's passcode is asked next
  ASSERT_TRUE(server->requests("POST", "/v2/staff/shift-out").isEmpty());
  enterPasscode("1234");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/staff/shift-out"));
  const Json sent = server->requests("POST", "/v2/staff/shift-out").first().json();
  EXPECT_EQ(sent["clockOutType"], "request overtime");
  // The default order list is empty, so there is nothing to hand over and the field is left out.
  EXPECT_FALSE(sent.contains("transferOrdersToStaffID"));
  ClockIOPage* page = waitForDialog<ClockIOPage>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return page->isDone();
  }));
  EXPECT_EQ(page->status().value_or(""), "out");
  // The shift row appears after a clock-out, in contrast to the clock-in page.
  EXPECT_NE(page->findChild<QWidget*>("ClockIOActiveShift"), nullptr);
}

// An hour short at 17:20 asks "clock out early?"; two open orders are handed to a colleague on
// shift, and the attendance report prints before the goodbye.
TEST_F(ClockIOPageTest, AnEarlyClockOutHandsTheOpenOrdersOnAndPrintsTheReport) {
  usePrinter();
  openHome(Json{{"clockInWithoutShift", false}, {"threshold", 15}, {"printReportAtClockOut", true}});
  // 10:20 to 17:20 is 420 minutes, 60 short of the shift's 480, so the route is early even though
  // the shift has already ended.
  server->reply("GET", "/v2/staff/shift/*",
                FakeReply::json(Json{{"attendance", Json{{"id", "a-1"}, {"start", _clockAt(10, 20).toIso().toStdString()}}},
                                     {"shift", _shiftJson("s-1", 9, 17)}}));
  Json mine1 = FakeStoreServer::newOrder("o-1");
  mine1["serverName"] = "Sam";
  mine1["orderStatus"] = "open";
  Json mine2 = FakeStoreServer::newOrder("o-2");
  mine2["serverName"] = "Sam";
  mine2["orderStatus"] = "open";
  Json paid = FakeStoreServer::newOrder("o-3");
  paid["serverName"] = "Sam";
  paid["orderStatus"] = "paid";
  Json others = FakeStoreServer::newOrder("o-4");
  others["serverName"] = "Jordan";
  others["orderStatus"] = "open";
  // Of the four orders two count: o-3 is already paid and o-4 belongs to Jordan.
  server->reply("GET", "/api/order/date", FakeReply::json(Json::array({mine1, mine2, paid, others})));
  // Sam is still clocked in and therefore listed too, but must not be offered as the receiver of
  // his own orders.
  server->reply("GET", "/v2/staff/clocked-in",
                FakeReply::json(Json{{"staffs", Json::array({Json{{"staffName", "Sam"}, {"staffId", 22}, {"staffTypeId", 12}},
                                                             Json{{"staffName", "Jordan"}, {"staffId", 24}, {"staffTypeId", 12}}})}}));
  server->reply("POST", "/v2/staff/shift-out",
                FakeReply::json(Json{{"attendance", Json{{"id", "a-1"},
                                                         {"staffName", "Sam"},
                                                         {"start", _clockAt(10, 20).toIso().toStdString()},
                                                         {"end", _clockAt(17, 20).toIso().toStdString()},
                                                         {"mins", 420}}},
                                     {"shift", _shiftJson("s-1", 9, 17)}}));
  clockWith("2345");
  auto* early = waitForDialog<NoticeDialog>();
  ASSERT_NE(early, nullptr);
  EXPECT_NE(early->findChild<QLabel*>()->text(), QString());
  tap(early, "NoticeDialogConfirm");
  auto* transfer = waitForDialog<NoticeDialog>();
  ASSERT_NE(transfer, nullptr);
  bool saysTwo = false;
  for (QLabel* label : transfer->findChildren<QLabel*>())
    if (label->text().contains("2")) saysTwo = true;
  EXPECT_TRUE(saysTwo) << "the notice counts the two open orders";
  // Orders are requested from the actual clock-in at 10:20, not from the shift's start at 09:00.
  const FakeRequest listed = server->requests("GET", "/api/order/date").first();
  EXPECT_EQ(listed.query("start").value_or(""), _clockAt(10, 20).toIso());
  tap(transfer, "NoticeDialogConfirm");
  auto* colleagues = waitForDialog<SelectionDialog>();
  ASSERT_NE(colleagues, nullptr);
  EXPECT_EQ(colleagues->findChild<QPushButton*>("SelectionDialogItem_1"), nullptr) << "only Jordan is offered";
  tap(colleagues, "SelectionDialogItem_0");
  tap(colleagues, "SelectionDialogOkButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/staff/shift-out"));
  const Json sent = server->requests("POST", "/v2/staff/shift-out").first().json();
  // Leaving early has no type of its own; it is sent as an ordinary clock-out. 24 is Jordan's
  // staff id.
  EXPECT_EQ(sent["clockOutType"], "clock out");
  EXPECT_EQ(sent["transferOrdersToStaffID"], 24);
  // The print jobs are run by hand in each round. Waiting for the queue to empty as well as for
  // bytes keeps the decoding from starting on a half-printed report.
  ASSERT_TRUE(waitFor([&] {
    pool->doPrintJobs();
    pump(1);
    return !report.received().isEmpty() && pool->pendingJobIds(report.address()).isEmpty();
  }, 8000));
  const QString printed = decodeEscPos(report.received()).lines().join('\n');
  EXPECT_TRUE(printed.contains("Sam")) << printed.toStdString();
  ClockIOPage* page = waitForDialog<ClockIOPage>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return page->isDone();
  }));
  screenshot(window.get(), "clock_io_page_clock_out");
  tap(page, "ClockIOOk");
  ASSERT_TRUE(clockPageGone());
}

// Declining the transfer and then declining to go on leaves the staff member clocked in.
TEST_F(ClockIOPageTest, DecliningTheTransferAndTheClockOutRecordsNothing) {
  openHome(Json{{"clockInWithoutShift", false}, {"threshold", 15}});
  // The reply has an attendance but no shift, so the route is plain and the transfer notice is the
  // first question, even at 17:20.
  server->reply("GET", "/v2/staff/shift/*",
                FakeReply::json(Json{{"attendance", Json{{"id", "a-1"}, {"start", _clockAt(9).toIso().toStdString()}}}}));
  Json mine = FakeStoreServer::newOrder("o-1");
  mine["serverName"] = "Sam";
  mine["orderStatus"] = "open";
  server->reply("GET", "/api/order/date", FakeReply::json(Json::array({mine})));
  clockWith("2345");
  auto* transfer = waitForDialog<NoticeDialog>();
  ASSERT_NE(transfer, nullptr);
  tap(transfer, "NoticeDialogCancel");
  // The follow-up question is a NoticeDialog as well, so the declined one gets a chance to close
  // before the next is looked up.
  pump();
  auto* goOn = waitForDialog<NoticeDialog>();
  ASSERT_NE(goOn, nullptr);
  tap(goOn, "NoticeDialogCancel");
  ASSERT_TRUE(clockPageGone());
  EXPECT_TRUE(server->requests("POST", "/v2/staff/shift-out").isEmpty());
}
