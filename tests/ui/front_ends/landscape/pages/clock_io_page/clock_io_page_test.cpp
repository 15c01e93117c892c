// Clocking in and out at the landscape POS against the fake store server, the report printer
// at a fake printer and the clock on virtual time: the shift choice, the clock-in without a
// shift, the early and overtime questions with the threshold, the open orders handed to a
// colleague and the attendance report, by taps from the home page.
#include "ui/front_ends/landscape/pages/clock_io_page/clock_io_page_test_support.h"

#include <QPointer>
#include <algorithm>

#include "ui/front_ends/landscape/theme_change_support.h"

TEST(ClockOutRules, TheClockOutTreeWithAThresholdOf15) {
  clockin::Shift shift;
  shift.start = _clockAt(9);
  shift.end = _clockAt(17);
  shift.duration = 480;
  const struct {
    const char* name;
    const clockin::Shift* shift;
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
  clockin::Shift noDuration = shift;
  noDuration.duration.reset();
  EXPECT_EQ(ClockOutRules::shiftMinutes(noDuration), 480) << "from its start and end";

  const OtRequestView::Figures f = OtRequestView::figuresOf(shift, _clockAt(8), _clockAt(17));
  EXPECT_EQ(f.workedMinutes, 540);
  EXPECT_EQ(f.shiftMinutes, 480);
  EXPECT_EQ(f.overtimeMinutes, 60);

  Translations::instance().load();
  Translations::instance().setLocale("en_US");
  EXPECT_EQ(ClockIOView::greetingOf("in", "Sam Ray", 11).second, i18n("clockInOut.goodMorning"));
  EXPECT_EQ(ClockIOView::greetingOf("in", "Sam Ray", 12).second, i18n("clockInOut.afternoon"));
  EXPECT_EQ(ClockIOView::greetingOf("in", "Sam Ray", 12).first, i18n("clockInOut.welcome") + ", Sam Ray");
  EXPECT_EQ(ClockIOView::greetingOf("out", "Sam Ray", 9).second, i18n("clockInOut.seeYou"));
}

// One available shift clocks in without a question and greets; three open the choice, whose
// close glyph records nothing.
TEST_F(ClockIOPageTest, TheShiftToClockInToIsTakenOrChosen) {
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
  EXPECT_EQ(server->requests("POST", "/v2/staff/shift-in").size(), 1) << "nothing more recorded";
}

// Without a shift: refused with the store's default, sent without a shift where allowed.
TEST_F(ClockIOPageTest, AClockInWithoutAShiftFollowsTheStoreSetting) {
  openHome(Json{{"clockInWithoutShift", false}, {"threshold", 15}});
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
      settle(200);
      EXPECT_TRUE(server->requests("POST", "/v2/staff/shift-in").isEmpty());
    } else {
      ASSERT_TRUE(server->waitForRequests("POST", "/v2/staff/shift-in"));
      EXPECT_TRUE(server->requests("POST", "/v2/staff/shift-in").first().json()["shiftID"].is_null());
    }
  }
}

// A shift state without an attendance is no spell in progress: the staff member clocks in, and
// no clock-out is asked of the store.
TEST_F(ClockIOPageTest, AShiftStateWithoutAnAttendanceClocksIn) {
  openHome(Json{{"clockInWithoutShift", true}, {"threshold", 15}});
  server->reply("GET", "/v2/staff/shift/*", FakeReply::json({{"attendance", nullptr}, {"shift", nullptr}}));
  clockWith("2345");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/staff/shift-in"));
  ClockIOPage* page = waitForDialog<ClockIOPage>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return page->isDone();
  }));
  EXPECT_EQ(page->status().value_or(""), "in");
  EXPECT_TRUE(server->requests("POST", "/v2/staff/shift-out").isEmpty());
}

// The store server refuses the clock-in, or the clock-out: the staff member reads that nothing
// was recorded before the page goes, and it never shows as done.
TEST_F(ClockIOPageTest, ARefusedClockInOrClockOutIsSaidSo) {
  setNow(8, 55);
  openHome(Json{{"clockInWithoutShift", true}, {"threshold", 15}});
  const struct {
    const char* name;
    bool clockedIn;
    QString path;
    QString told;
  } cases[] = {{"clock-in", false, "/v2/staff/shift-in", ClockIOPage::clockInRefused()},
               {"clock-out", true, "/v2/staff/shift-out", ClockIOPage::clockOutRefused()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server->clearRequests();
    if (c.clockedIn) {
      server->reply("GET", "/v2/staff/shift/*",
                    FakeReply::json(Json{{"attendance", Json{{"id", "a-1"}, {"start", _clockAt(8).toIso().toStdString()}}}}));
      server->reply("GET", "/api/order/date", FakeReply::json(Json::array()));
    }
    server->reply("GET", "/v2/staff/available-shifts/*", FakeReply::json(Json::array()));
    server->reply("POST", c.path, FakeReply::json({{"message", "Shift closed"}}, 400));
    clockWith("2345");
    ASSERT_TRUE(server->waitForRequests("POST", c.path));
    // The page may go while the alert is read: held by a guarded pointer.
    const QPointer<ClockIOPage> page = dialogOf<ClockIOPage>();
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      return alerts("FailedAlert").contains(c.told);
    })) << alerts("FailedAlert").join('|').toStdString();
    if (page) {
      EXPECT_FALSE(page->isDone());
    }
    advance(5000);
    ASSERT_TRUE(clockPageGone());
  }
}

// A new theme reaches the shift choice already drawn: the chosen shift's face in the primary
// colour with its texts in the text on primary, another shift's in the dialog fill with its
// texts in the selection colour.
TEST_F(ClockIOPageTest, ANewThemeRedrawsTheShiftChoice) {
  using namespace theme_change;
  setNow(8, 55);
  openHome(Json{{"clockInWithoutShift", false}, {"threshold", 15}});
  server->reply("GET", "/v2/staff/available-shifts/*",
                FakeReply::json(Json::array({_shiftJson("s-1", 9, 13), _shiftJson("s-2", 13, 17)})));
  clockWith("2345");
  auto* choice = waitForDialog<ShiftSelectionView>();
  ASSERT_NE(choice, nullptr);
  tap(choice, "ShiftSelectionShift-1");
  pump();
  const AppTheme other = otherTheme();
  ThemeScope::set(root, other);
  const auto shows = [&](const char* key, quint32 face, quint32 text) {
    auto* shift = choice->findChild<QWidget*>(key);
    if (!shift || !sheetHas(shift, {face, other.primaryColor})) return false;
    const QList<QLabel*> labels = shift->findChildren<QLabel*>();
    return !labels.isEmpty() && std::all_of(labels.begin(), labels.end(), [&](QLabel* l) { return sheetHas(l, {text}); });
  };
  EXPECT_TRUE(waitFor([&] { return shows("ShiftSelectionShift-1", other.primaryColor, other.colorScheme.onPrimary); }))
      << "the chosen shift";
  EXPECT_TRUE(waitFor([&] { return shows("ShiftSelectionShift-0", other.dialogBackgroundColor, other.selectionColor); }))
      << "another shift";
  ThemeScope::set(root, ThemeUtils::getPosTheme());
  choice->closeButton()->click();
  ASSERT_TRUE(clockPageGone());
}
