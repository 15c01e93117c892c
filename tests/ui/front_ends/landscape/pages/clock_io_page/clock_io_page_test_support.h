/*
 * Drives the clock-in and clock-out page from the home page, with store replies, time and printer
 * all under the test's control. A test may first set the time and must call openHome before
 * clockWith, which taps the clock button and types the passcode. It then waits for a dialog, an
 * alert or the page's end, and checks the requests the fake server recorded. Replies set in SetUp
 * are defaults that a test replaces by registering the same path again.
 */
#pragma once

// What the clock in and out page tests share: the fixture against the fake store server and the
// shift builders.
#include "ui/front_ends/landscape/pages/clock_io_page/clock_io_page.h"

#include <QPushButton>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "ui/front_ends/landscape/landscape_print_support.h"
#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/pages/clock_io_page/clock_io_dialogs.h"
#include "ui/front_ends/landscape/widgets/dialogs/notice_dialog.h"
#include "ui/shared_widgets/dialogs/selection_dialog.h"
#include "ui/runtime/status_alert.h"

using namespace landscape;

namespace {

// Same day as setNow, so shift times and the virtual clock can be compared directly.
inline DateTime _clockAt(int hour, int minute = 0) { return DateTime::fromFields(2026, 5, 14, hour, minute); }

// Duration is in minutes: hours 9 and 17 give 480. The end hour must be the later one, as both
// fall on one day.
inline Json _shiftJson(const char* id, int startHour, int endHour) {
  return Json{{"id", id},
              {"start", _clockAt(startHour).toIso().toStdString()},
              {"end", _clockAt(endHour).toIso().toStdString()},
              {"staffId", 22},
              {"staffTypeId", 12},
              {"duration", (endHour - startHour) * 60}};
}

}  // namespace

class ClockIOPageTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    pool = startTestPrinterPool();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
    // With no shift state and no available shifts by default, a passcode leads to a clock-in; a
    // clock-out test must supply an attendance.
    server->reply("GET", "/v2/staff/shift/*", FakeReply::empty(404));
    server->reply("GET", "/v2/staff/available-shifts/*", FakeReply::json(Json::array()));
    server->reply("POST", "/v2/staff/shift-in", FakeReply::empty(200));
    server->reply("GET", "/api/order/date", FakeReply::json(Json::array()));
    server->reply("GET", "/api/staff/is-shift-in/*", FakeReply::json(true));
    setNow(17, 20);
  }
  void TearDown() override {
    // The window goes first, and its pending events run, while the printer pool and the base
    // fixture still exist.
    window.reset();
    settle(100);
    endTestPrinterPool(pool);
    LandscapeTest::TearDown();
  }
  void setNow(int hour, int minute) {
    // Read as local time, then milliseconds are scaled to the microseconds the clock takes.
    clock.setNowMicrosUtc(QDateTime(QDate(2026, 5, 14), QTime(hour, minute), Qt::LocalTime).toMSecsSinceEpoch() * 1000);
  }
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  void usePrinter() {
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.localPrinterSetting.reportPrinters = {testPrinterAt("demo-bar", report.address())};
    setting.localPrinterSetting.isBOPrinterFormat = false;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  void openHome(Json attendance) {
    Json store = payload();
    store["clockInOutSettings"] = std::move(attendance);
    // Must be registered before open(), so that the home page loads with these settings.
    server->reply("GET", "/api/data", FakeReply::json(store));
    open();
    ASSERT_TRUE(waitForHome());
  }
  QWidget* top() const { return nav()->top()->widget(); }
  void enterPasscode(const QString& pin) {
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      return dialogOf<PosStaffPasscode>() != nullptr;
    }));
    for (QChar c : pin) tap(top(), QString("PosPasscodeNumberButton_") + c);
    tap(top(), "PosPasscodeEnterButton");
    // Steps virtual time past the submit debounce; processing events alone would not make it
    // elapse.
    advance(PosStaffPasscode::kSubmitDebounceMs + 100);
    pump();
  }
  // The home page's clock button and the staff member's passcode.
  void clockWith(const QString& pin) {
    tap(mainPage(), "homeButton_clockin");
    enterPasscode(pin);
  }
  // Null after 8000 ms without such a dialog, so callers check the result.
  template <class W>
  W* waitForDialog() {
    W* found = nullptr;
    waitFor([&] {
      pump(1);
      found = dialogOf<W>();
      return found != nullptr;
    }, 8000);
    return found;
  }
  bool clockPageGone() {
    return waitFor([&] {
      pump(1);
      return dialogOf<ClockIOPage>() == nullptr && dialogOf<PosStaffPasscode>() == nullptr;
    }, 8000);
  }
  QStringList alerts(const char* kind) const {
    QStringList out;
    // Matches on object name; hidden alerts are left out.
    for (auto* alert : nav()->findChildren<StatusAlertView*>(kind))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }

  std::unique_ptr<PrinterPool> pool;
  FakePrinter report;
};
