/*
 * Signs in a staff member, puts the payout route on the navigator and drives it by taps, while a
 * fake server answers and a fake printer collects the receipts. SetUp fixes the clock, terminal
 * and printer settings; openPayouts must then run before the form is tapped. The page is looked up
 * in the route stack at each use, so a test works on what is shown now. A step is usually a tap,
 * an advance of the clock and some rounds of the event loop.
 */
#pragma once

// What the payout page tests share: the fixture against the fake store server and the payout
// builders.
#include "ui/front_ends/landscape/pages/payout_page/payout_page.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "ui/front_ends/landscape/landscape_print_support.h"
#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/pages/payout_page/payout_page_history.h"
#include "ui/front_ends/landscape/pages/payout_page/payout_page_payout.h"
#include "ui/shared_widgets/dialogs/confirm_alert.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"

using namespace landscape;

namespace {

// The "date" of a day's list request; empty without one.
inline QString _dateAsked(const FakeRequest& request) {
  // The first "date" wins, and one without a value reads the same as none.
  for (const auto& [key, value] : request.queryItems())
    if (key == "date") return value.value_or(QString());
  return {};
}

// Local ISO-8601 text of that day at 15:00 and some seconds (the home page's load runs two
// seconds of the clock), without a zone.
inline bool _isoAt3pm(const QString& text, const char* day) {
  // "2026-05-14T15:00:02.125" matches; a trailing "Z" or an offset fails at the end anchor.
  return QRegularExpression(QString("^%1T15:00:\\d\\d\\.\\d{3}$").arg(day)).match(text).hasMatch();
}

class PayoutLogic : public ::testing::Test {
 protected:
  void SetUp() override { Translations::instance().load(); }
};

}  // namespace

class PayoutPageTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    pool = startTestPrinterPool();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    EXPECT_TRUE(LocalStorage::setTerminalName("Front"));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
    server->reply("GET", "/api/data/terminal", FakeReply::text("Front"));
    // 2026-05-14 15:00 local.
    clock.setNowMicrosUtc(QDateTime(QDate(2026, 5, 14), QTime(15, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000);
    // Read, change and write back, so the settings not named here keep their values.
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.localPrinterSetting.reportPrinters =
        QList<PosTerminalLocalPrinterSettingOption>{testPrinterAt("demo-receipt", printer.address())};
    setting.localPrinterSetting.isBOPrinterFormat = false;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  void TearDown() override {
    // The window goes first, while the printer pool and the base fixture still exist for its
    // widgets.
    window.reset();
    settle(100);
    endTestPrinterPool(pool);
    LandscapeTest::TearDown();
  }
  // Handling one event can queue another, hence several rounds.
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  void press(QWidget* root, const QString& key) {
    tap(root, key);
    pump();
  }
  PayoutPage* page() const {
    for (Route* r : nav()->stack())
      if (auto* p = qobject_cast<PayoutPage*>(r->widget())) return p;
    return nullptr;
  }
  // Form and history take turns as the page's content, so the cast gives null for the one not
  // shown.
  PayoutPagePayout* form() const { return page() ? qobject_cast<PayoutPagePayout*>(page()->content()) : nullptr; }
  PayoutPageHistory* history() const {
    return page() ? qobject_cast<PayoutPageHistory*>(page()->content()) : nullptr;
  }
  // A failed ASSERT returns from this helper alone; the test body runs on.
  void openPayouts(const char* pin) {
    ASSERT_TRUE(openHome());
    signIn(staffWithPin(pin));
    nav()->pushRoute(LandscapePosRouter::byPath("/payout"));
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      return form() && form()->payout().has_value();
    }));
    advance(PayoutPagePayout::kCheckMs);
    pump();
  }
  // Runs out the keyed pauses of the form (typing, checks, confirmations, sends).
  void runOut(qint64 ms = 600) {
    advance(ms);
    pump();
  }
  void answerConfirm(bool yes) {
    ASSERT_TRUE(waitFor([&] { return dialogOf<ConfirmAlert>() != nullptr; }));
    tap(dialogOf<ConfirmAlert>(), yes ? "ConfirmAlertYes" : "ConfirmAlertNo");
    pump();
  }
  void enterPasscode(const QString& pin) {
    ASSERT_TRUE(waitFor([&] { return dialogOf<PosStaffPasscode>() != nullptr; }));
    for (QChar c : pin) tap(dialogOf<PosStaffPasscode>(), QString("PosPasscodeNumberButton_") + c);
    tap(dialogOf<PosStaffPasscode>(), "PosPasscodeEnterButton");
    // Goes 100 ms past the debounce, so that the submit started by Enter is due.
    advance(PosStaffPasscode::kSubmitDebounceMs + 100);
    pump();
  }
  // Each poll runs the print jobs itself. The text may arrive while a job is still pending, so
  // both conditions must hold within 8 seconds, else false.
  bool printedContaining(const QString& text) {
    const bool done = waitFor([&] {
      pool->doPrintJobs();
      return decodeEscPos(printer.received()).lines().join('\n').contains(text) &&
             pool->pendingJobIds(printer.address()).isEmpty();
    }, 8000);
    settle(100);
    return done;
  }

  std::unique_ptr<PrinterPool> pool;
  // Destroyed before the pool, being declared after it, so TearDown has to end the pool first.
  FakePrinter printer;
};
