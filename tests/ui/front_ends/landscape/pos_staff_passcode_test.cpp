/*
 * Drives the staff passcode dialog through pad taps, key events and a clock moved by hand, then
 * checks which staff member comes back, who is signed in and what the server was asked. A test
 * signs someone in or out first, because the dialog decides on opening whether a passcode is
 * needed and in which mode it starts. openDialog then starts the coroutine and returns a shared
 * record, which is filled once the dialog has closed. Passcodes are typed in between, and the
 * tests wait on the record before reading its staff member. The navigator of the current frame
 * tells what is on top: the dialog, an alert or the page.
 */
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"

#include "ui/front_ends/landscape/landscape_test_support.h"
#include <QApplication>
#include <QWindow>

#include "ui/runtime/status_alert.h"
#include "utils/json.h"

using namespace landscape;

namespace {

// The staff of the truth table, added to the demo store: Morgan 1234 (manager, every right),
// Sam 2345 (server: no "voidOrders"), Jordan 4567 (server who must clock in), and two staff
// members sharing 7777.
class PosStaffPasscodeTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    Json data = payload();
    for (Json& staff : data["staffs"])
      if (staff["id"] == 24) staff["isNeedClockIn"] = true;
    // The twins copy the second staff entry and differ from each other only in id, 91 and 92. A
    // search for 7777 therefore finds two people, which the table expects to count as finding
    // nobody.
    Json twin = data["staffs"][1];
    twin["id"] = 91;
    twin["posPin"] = "7777";
    data["staffs"].push_back(twin);
    twin["id"] = 92;
    data["staffs"].push_back(twin);
    useStore(data);
    frame = std::make_unique<KitFrame>(QSize(1280, 800));
    dialogNavigatorKey();
  }
  void TearDown() override {
    // The window goes first, so none of its widgets is still alive while the base fixture takes
    // down its own state.
    frame.reset();
    LandscapeTest::TearDown();
  }

  // What one run of the dialog gave. An empty staff member is a proper outcome, closed with
  // nothing, so done is kept apart to tell that from a dialog still open.
  struct Opened {
    bool done = false;
    std::optional<Staff> staff;
  };
  // Returns while the dialog is still open. The record is shared with the coroutine, so it stays
  // valid whichever of the two finishes first.
  std::shared_ptr<Opened> openDialog(PosStaffPasscode::Options options) {
    auto out = std::make_shared<Opened>();
    // The lambda captures nothing and takes what it needs as parameters: a coroutine keeps its
    // parameters in its own frame, while captures would be gone with the lambda object when
    // openDialog returns.
    auto body = [](Navigator* n, PosStaffPasscode::Options o, std::shared_ptr<Opened> into) -> QCoro::Task<> {
      std::optional<Staff> staff = co_await PosStaffPasscode::open(n, std::move(o));
      into->staff = std::move(staff);
      into->done = true;
    };
    spawn(body(frame->nav, std::move(options), out), nullptr);
    // Gives the coroutine a turn, so that on return the dialog is on the navigator, or the run has
    // ended where no passcode is needed.
    QCoreApplication::processEvents();
    return out;
  }
  // Null when a page or another pop-up, such as an alert, is on top, so it also answers whether
  // the dialog is open. It is looked up afresh on each use because a right passcode closes the
  // dialog.
  PosStaffPasscode* dialog() const {
    Route* top = frame->nav->top();
    return top && !top->isPage() ? qobject_cast<PosStaffPasscode*>(top->widget()) : nullptr;
  }
  // Types a passcode on the pad and presses "enter"; the check runs 300 ms later.
  void enter(const QString& pin) {
    PosStaffPasscode* d = dialog();
    // A failed assertion leaves this helper but not the test that called it, so callers still wait
    // for the result themselves.
    ASSERT_NE(d, nullptr);
    for (QChar c : pin) tap(d, QString("PosPasscodeNumberButton_") + c);
    tap(d, "PosPasscodeEnterButton");
    // The wait runs on the test's clock, so moving it by exactly the debounce time sets off the
    // check without a real delay.
    clock.advance(PosStaffPasscode::kSubmitDebounceMs);
    QCoreApplication::processEvents();
  }
  std::unique_ptr<KitFrame> frame;
};

TEST_F(PosStaffPasscodeTest, TheTruthTable) {
  const QList<StaffPermission> voiding{StaffPermission::voidOrders};
  // Each row is one run. In the fourth, 2345 signs Sam in, but Sam lacks voidOrders, so the dialog
  // stays open in supervisor mode; 1234 then authorises. The result is Morgan's 1234 while the one
  // signed in remains 2345.
  const struct {
    const char* name;
    QString signedInPin;  // empty: nobody
    QList<StaffPermission> permissions;
    // Whether the rights of the person signed in may settle the matter without a passcode. The
    // first two rows differ in this: true returns 1234 at once, false asks for it. In the rows
    // with false and no rights asked, the passcode names a person but signs nobody in.
    bool checkCurrentStaff;
    bool skipPopup;
    QStringList pins;     // typed in turn
    const char* onShift;  // the store server's answer to the clock-in query, or null
    bool shown;           // a passcode was asked for
    QString resultPin;    // empty: closed with nothing
    QString signedInAfter;
    bool supervisorMode;  // the dialog was in supervisor mode when it closed
    QString alert;        // the alert shown afterwards
  } rows[] = {
      {"signed in with the rights: no passcode", "1234", voiding, true, false, {}, nullptr, false, "1234", "1234", false, ""},
      {"signed in with the rights but not tested: asked", "1234", voiding, false, false, {"1234"}, nullptr, true, "1234",
       "1234", false, ""},
      {"nobody signed in, rights held: signs in", "", voiding, true, false, {"1234"}, nullptr, true, "1234", "1234", false,
       ""},
      {"nobody signed in, rights lacking: signed in, then a supervisor authorises", "", voiding, true, false,
       {"2345", "1234"}, nullptr, true, "1234", "2345", true, ""},
      {"signed in without the rights: supervisor mode from the start", "2345", voiding, true, false, {"1234"}, nullptr,
       true, "1234", "2345", true, ""},
      {"signed in, a passcode without the rights is refused", "2345", voiding, true, false, {"2345"}, nullptr, true, "",
       "2345", true, "No Permission"},
      {"skip the pop-up for a staff member without the rights", "2345", voiding, true, true, {}, nullptr, false, "", "2345",
       false, ""},
      {"skip the pop-up with nobody signed in", "", voiding, true, true, {}, nullptr, false, "", "", false, ""},
      {"no rights asked: who is at the terminal, nobody signed in", "", {}, false, false, {"2345"}, nullptr, true, "2345",
       "", false, ""},
      {"a shared passcode matches nobody", "", voiding, true, false, {"7777", "1234"}, nullptr, true, "1234", "1234", false,
       ""},
      {"an unknown passcode clears the entry", "", voiding, true, false, {"0000", "1234"}, nullptr, true, "1234", "1234",
       false, ""},
      {"must clock in and is not on shift", "", {StaffPermission::takeOrder}, true, false, {"4567"}, "400", true, "", "",
       false, "No shift in progress. Please clock in first."},
      {"must clock in and is on shift", "", {StaffPermission::takeOrder}, true, false, {"4567"}, "true", true, "4567",
       "4567", false, ""},
      {"must clock in, no rights asked: the shift is not asked", "", {}, false, false, {"4567"}, nullptr, true, "4567", "",
       false, ""},
      {"the clock-in query fails: not on shift", "", {StaffPermission::takeOrder}, true, false, {"4567"}, "500", true, "",
       "", false, "No shift in progress. Please clock in first."},
  };
  // The rows share one window and one server, so each begins by setting who is signed in and
  // emptying the scripts and requests; a shift query left from the row before would be counted
  // again.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    signIn(row.signedInPin.isEmpty() ? std::nullopt : staffWithPin(row.signedInPin));
    server->clearScripts();
    server->clearRequests();
    if (row.onShift) {
      // On shift is exactly a 200 answer.
      const int status = QByteArray(row.onShift) == "true" ? 200 : QByteArray(row.onShift).toInt();
      // The body reads "true" for 200, 400 and 500 alike, so the refused rows show that the status
      // decides and not the text.
      server->reply("GET", "/api/staff/is-shift-in/24", FakeReply::text("true", status, "application/json"));
    }
    auto opened = openDialog({.permissions = row.permissions, .checkCurrentStaff = row.checkCurrentStaff,
                              .skipPopup = row.skipPopup, .key = "PosPasscode"});
    EXPECT_EQ(dialog() != nullptr, row.shown);
    bool supervisor = false;
    for (const QString& pin : row.pins) {
      // An earlier passcode may have closed the dialog already; without this stop, enter would
      // fail on a missing dialog.
      if (!dialog()) break;
      // Read before the entry, since a passcode that is accepted takes the dialog away, and again
      // afterwards if it is still there. For 2345 then 1234 the last reading is the one before
      // 1234, which is true.
      supervisor = dialog()->isSupervisorMode();
      enter(pin);
      if (dialog()) supervisor = dialog()->isSupervisorMode();
      // A try ends with the dialog closed or with the entry emptied. Waiting for either keeps the
      // next passcode from being appended to the one before.
      waitFor([&] { return opened->done || (dialog() && dialog()->field()->text().isEmpty()); }, 3000);
    }
    ASSERT_TRUE(waitFor([&] { return opened->done; }, 3000));
    EXPECT_EQ(opened->staff ? opened->staff->posPin.value_or("") : QString(), row.resultPin);
    EXPECT_EQ(signedIn() ? signedIn()->posPin.value_or("") : QString(), row.signedInAfter);
    EXPECT_EQ(supervisor, row.supervisorMode);
    // The path carries id 24, so this looks at queries about Jordan. The row expects one exactly
    // where it scripts an answer, which also catches a query sent when no rights were asked.
    const bool asked = !server->requests("GET", "/api/staff/is-shift-in/24").isEmpty();
    EXPECT_EQ(asked, row.onShift != nullptr) << "the shift is asked only with rights and a clock-in duty";
    Route* top = frame->nav->top();
    auto* alert = top && !top->isPage() ? qobject_cast<StatusAlertView*>(top->widget()) : nullptr;
    EXPECT_EQ(alert ? alert->message() : QString(), row.alert);
    // The alert is a route of its own; left in place it would be on top when the next row looks
    // for its dialog.
    if (alert) frame->nav->pop();
    QCoreApplication::processEvents();
  }
}

// Sam is signed in without the right and Morgan authorises, so the log line has two different
// people to name.
TEST_F(PosStaffPasscodeTest, TheSupervisorLineNamesBothAndNoPasscode) {
  signIn(staffWithPin("2345"));
  auto opened = openDialog({.permissions = {StaffPermission::voidOrders}, .checkCurrentStaff = true});
  enter("1234");
  ASSERT_TRUE(waitFor([&] { return opened->done; }));
  // The line is posted to the server on its own and may arrive after the dialog has closed, hence
  // the separate wait.
  ASSERT_TRUE(server->waitForRequests("POST", "/api/log/info", 1, 3000));
  QString logged;
  // The bodies of all the log requests are joined: the names may be in any one of them, and the
  // passcodes must be in none.
  for (const FakeRequest& r : server->requests("POST", "/api/log/info")) logged += QString::fromUtf8(r.body);
  EXPECT_TRUE(logged.contains("Supervisor - Morgan Lee, id - 21")) << logged.toStdString();
  EXPECT_TRUE(logged.contains("Current staff - Sam Rivera, id - 22")) << logged.toStdString();
  EXPECT_TRUE(logged.contains("Required permission: voidOrders")) << logged.toStdString();
  EXPECT_FALSE(logged.contains("1234")) << "no passcode in a log line";
  EXPECT_FALSE(logged.contains("2345")) << "no passcode in a log line";
}

TEST_F(PosStaffPasscodeTest, KeysOnThePadAndTheKeyboard) {
  auto opened = openDialog({.permissions = {StaffPermission::voidOrders}, .checkCurrentStaff = true});
  PosStaffPasscode* d = dialog();
  ASSERT_NE(d, nullptr);
  tap(d, "PosPasscodeNumberButton_backspace");
  EXPECT_EQ(d->field()->text(), "") << "backspace on an empty entry does nothing";
  tap(d, "PosPasscodeNumberButton_1");
  tap(d, "PosPasscodeNumberButton_2");
  // Key_A without Shift carries the text "a", so the letter is expected in lower case.
  QTest::keyClick(d, Qt::Key_A);
  EXPECT_EQ(d->field()->text(), "12a") << "typed letters are appended";
  QTest::keyClick(d, Qt::Key_Backspace);
  EXPECT_EQ(d->field()->text(), "12");
  tap(d, "PosPasscodeNumberButton_clear");
  EXPECT_EQ(d->field()->text(), "");
  for (QChar c : QString("1234")) QTest::keyClick(d, c.toLatin1());
  // Enter twice within 300 ms runs one check.
  QTest::keyClick(d, Qt::Key_Return);
  clock.advance(150);
  QTest::keyClick(d, Qt::Key_Enter);
  // Counted from the first press, the second comes at 150 and restarts the wait, so the check is
  // due at 450. At 449 nothing has happened, although a wait from the first press would have ended
  // at 300; the last millisecond sets it off.
  clock.advance(299);
  QCoreApplication::processEvents();
  EXPECT_FALSE(opened->done) << "the wait restarted with the second press";
  clock.advance(1);
  ASSERT_TRUE(waitFor([&] { return opened->done; }));
  ASSERT_TRUE(opened->staff);
  EXPECT_EQ(opened->staff->id, 21);
}

// A passcode that no staff member has clears the dots and says why under them; the next key
// takes the words away, and the right passcode then signs in.
TEST_F(PosStaffPasscodeTest, AWrongPasscodeIsSaidUnderTheDots) {
  auto opened = openDialog({.permissions = {StaffPermission::voidOrders}, .checkCurrentStaff = true});
  PosStaffPasscode* d = dialog();
  ASSERT_NE(d, nullptr);
  // The label is there from the start and merely hidden, so one pointer serves for the whole test.
  auto* wrong = byName<QLabel>(d, "PosPasscodeWrong");
  ASSERT_NE(wrong, nullptr);
  EXPECT_FALSE(wrong->isVisible()) << "nothing is said before a passcode is tried";
  enter("9999");
  ASSERT_TRUE(waitFor([&] { return wrong->isVisible(); }));
  EXPECT_EQ(wrong->text(), "Wrong passcode");
  EXPECT_EQ(d->field()->text(), "");
  EXPECT_FALSE(opened->done) << "the dialog stays for another try";
  tap(d, "PosPasscodeNumberButton_1");
  EXPECT_FALSE(wrong->isVisible()) << "the next key takes the words away";
  // The 1 tapped above is still in the entry; without clearing it the next passcode would read
  // 11234.
  tap(d, "PosPasscodeNumberButton_clear");
  enter("1234");
  ASSERT_TRUE(waitFor([&] { return opened->done; }));
  ASSERT_TRUE(opened->staff);
  EXPECT_EQ(opened->staff->id, 21);
}

// A physical key comes through the window system: the window gets it first and hands it to
// the focus widget. Each press counts once, and "1234" with Enter signs in.
TEST_F(PosStaffPasscodeTest, APhysicalKeyCountsOnce) {
  // Keys sent to a window reach its focus widget only once the window is active, so the test waits
  // for that before it opens the dialog.
  frame->window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame->window));
  auto opened = openDialog({.permissions = {StaffPermission::voidOrders}, .checkCurrentStaff = true});
  PosStaffPasscode* d = dialog();
  ASSERT_NE(d, nullptr);
  // A key sent to the QWindow takes the window system's path to the focus widget. Sent to the
  // dialog directly it would skip the step in which a press could be counted twice.
  QWindow* window = frame->window.windowHandle();
  ASSERT_NE(window, nullptr);
  QTest::keyClick(window, Qt::Key_1, Qt::NoModifier);
  EXPECT_EQ(d->field()->text(), "1") << "one press, one digit";
  for (const Qt::Key key : {Qt::Key_2, Qt::Key_3, Qt::Key_4}) QTest::keyClick(window, key);
  EXPECT_EQ(d->field()->text(), "1234");
  QTest::keyClick(window, Qt::Key_Backspace);
  EXPECT_EQ(d->field()->text(), "123") << "one backspace takes one digit";
  QTest::keyClick(window, Qt::Key_4);
  QTest::keyClick(window, Qt::Key_Return);
  clock.advance(PosStaffPasscode::kSubmitDebounceMs);
  ASSERT_TRUE(waitFor([&] { return opened->done; }));
  ASSERT_TRUE(opened->staff);
  EXPECT_EQ(opened->staff->id, 21);
}

TEST_F(PosStaffPasscodeTest, ATapOutsideOrTheCloseGlyphGivesNothing) {
  auto opened = openDialog({.permissions = {StaffPermission::voidOrders}, .checkCurrentStaff = true});
  ASSERT_NE(dialog(), nullptr);
  tap(dialog(), "PosPasscodeClose");
  ASSERT_TRUE(waitFor([&] { return opened->done; }));
  EXPECT_FALSE(opened->staff);
  // A new record replaces the first, so done starts out false again and the wait below is about
  // the second dialog.
  opened = openDialog({.permissions = {StaffPermission::voidOrders}, .checkCurrentStaff = true});
  ASSERT_NE(dialog(), nullptr);
  // The barrier is the dialog's parent and fills the space around it; the point (5, 5) is in its
  // corner, clear of the centred dialog.
  QWidget* barrier = dialog()->parentWidget();
  QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(waitFor([&] { return opened->done; }));
  EXPECT_FALSE(opened->staff);
}

TEST_F(PosStaffPasscodeTest, TheDialogFitsAndIsCentredOnBothScreens) {
  for (QSize size : {QSize(1280, 800), QSize(2048, 1536)}) {
    SCOPED_TRACE(size.width());
    frame = std::make_unique<KitFrame>(size);
    signIn(staffWithPin("2345"));
    auto opened = openDialog({.permissions = {StaffPermission::voidOrders}, .checkCurrentStaff = true});
    PosStaffPasscode* d = dialog();
    ASSERT_NE(d, nullptr);
    QCoreApplication::processEvents();
    const QRect shown = d->geometry();
    EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(shown)) << "inside the screen";
    // The allowance covers rounding: a dialog 400 wide in 1280 lies from 440 to 839, and QRect
    // gives its centre as 639, not 640.
    EXPECT_LE(std::abs(shown.center().x() - size.width() / 2), 2) << "centred across";
    EXPECT_LE(std::abs(shown.center().y() - size.height() / 2), 2) << "centred down";
    EXPECT_EQ(d->sizeHint().height(), shown.height()) << "nothing of it is cut off";
    screenshot(&frame->window, QString("landscape_staff_passcode_supervisor_%1x%2").arg(size.width()).arg(size.height()));
    frame->nav->pop();
    // With nobody signed in the same request opens the plain form instead of the supervisor one,
    // so both forms are pictured at each size.
    signIn(std::nullopt);
    opened = openDialog({.permissions = {StaffPermission::voidOrders}, .checkCurrentStaff = true});
    ASSERT_NE(dialog(), nullptr);
    QCoreApplication::processEvents();
    tap(dialog(), "PosPasscodeNumberButton_1");
    screenshot(&frame->window, QString("landscape_staff_passcode_%1x%2").arg(size.width()).arg(size.height()));
    frame->nav->pop();
  }
}

TEST_F(PosStaffPasscodeTest, AFocusedFieldBeneathTheDialogReceivesNothingAndGetsTheFocusBack) {
  frame->window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame->window));
  auto* field = frame->place(new QLineEdit(frame->parent()), {40, 40}, {300, 40});
  field->setObjectName("PageField");
  field->setFocus();
  // The field must really hold the focus before the dialog opens, or there would be nothing to
  // give back at the end.
  ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == field; }));
  auto opened = openDialog({.permissions = {StaffPermission::voidOrders}, .checkCurrentStaff = true});
  PosStaffPasscode* d = dialog();
  ASSERT_NE(d, nullptr);
  // Typed as a hardware keyboard types: into whatever holds the focus.
  for (const char key : {'1', '2', '3', '4'}) {
    // The focus is looked up for each key, as a keyboard would find it, so a key that moved the
    // focus would send the next one elsewhere and show up in the texts.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &frame->window;
    QTest::keyClick(target, key);
  }
  EXPECT_EQ(field->text(), "") << "the field beneath the dialog receives nothing";
  EXPECT_EQ(d->field()->text(), "1234") << "the dialog receives every key once";
  EXPECT_FALSE(field->hasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_FALSE(field->hasFocus()) << "Tab does not lead out of the dialog to the field beneath";
  screenshot(&frame->window, "landscape_staff_passcode_over_a_field");
  tap(d, "PosPasscodeClose");
  ASSERT_TRUE(waitFor([&] { return opened->done; }));
  EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == field; })) << "the focus goes back to the field";
  // Typing once more shows that the field takes keys again and does not merely report the focus.
  QTest::keyClick(field, 'x');
  EXPECT_EQ(field->text(), "x");
}

}  // namespace
