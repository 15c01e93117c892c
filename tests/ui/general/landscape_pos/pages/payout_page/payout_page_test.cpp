// Payouts in the landscape POS against the fake store server: a payout made, edited, voided and
// printed by taps, with the JSON and the ISO-8601 dates the store server receives, the history's
// day picker, and the staff member recorded for an edit and a void.
#include "ui/general/landscape_pos/pages/payout_page/payout_page.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "ui/general/landscape_pos/landscape_print_support.h"
#include "ui/general/landscape_pos/landscape_test_support.h"
#include "ui/general/landscape_pos/pages/payout_page/payout_page_history.h"
#include "ui/general/landscape_pos/pages/payout_page/payout_page_payout.h"
#include "ui/general/landscape_pos/widgets/dialogs/confirm_alert.h"
#include "ui/general/landscape_pos/widgets/dialogs/number_input_popup.h"

using namespace landscape;

namespace {

// The "date" of a day's list request; empty without one.
QString _dateAsked(const FakeRequest& request) {
  // Takes the first "date" item; one that has no value counts as empty as well.
  for (const auto& [key, value] : request.queryItems())
    if (key == "date") return value.value_or(QString());
  return {};
}

// Local ISO-8601 text of that day at 15:00 and some seconds (the home page's load runs two
// seconds of the clock), without a zone.
bool _isoAt3pm(const QString& text, const char* day) {
  // The anchors make the whole text match, so 2026-05-14T15:00:02.000 passes while the same text
  // with a trailing Z or an offset fails. The minute is fixed at 00, so a test may move the clock
  // by less than a minute before the time is taken.
  return QRegularExpression(QString("^%1T15:00:\\d\\d\\.\\d{3}$").arg(day)).match(text).hasMatch();
}

// For checks on static functions that need only the translated texts, with no window or store
// server.
class PayoutLogic : public ::testing::Test {
 protected:
  void SetUp() override { Translations::instance().load(); }
};

}  // namespace

TEST_F(PayoutLogic, TextsCategoriesAndDays) {
  // A known code maps to its caption, and one the table does not know, such as Supplies, comes
  // back unchanged.
  const struct {
    const char* code;
    const char* shown;
  } rows[] = {{"cash", "Cash"},       {"credit", "Credit Card"},  {"gift card", "Gift Card"},
              {"coupon", "Coupon"},   {"house comp", "Comp"},     {"voucher", "Voucher"},
              {"certificate", "Gift Certificate"}, {"Supplies", "Supplies"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(PayoutPageDropdown::getDisplayText(row.code), row.shown);
  }
  Data store;
  // The repeated name is dropped and the order of first appearance is kept. A null store, as
  // below, gives an empty list.
  store.payoutCategories = {PayoutCategory{.name = "Supplies"}, PayoutCategory{.name = "Tips"},
                            PayoutCategory{.name = "Supplies"}};
  EXPECT_EQ(PayoutPagePayout::categoriesOf(&store), (QList<QString>{"Supplies", "Tips"})) << "each name once";
  EXPECT_TRUE(PayoutPagePayout::categoriesOf(nullptr).isEmpty());

  FakeClock clock;
  ScopedClock scoped(clock);
  // The clock counts in microseconds, hence the factor 1000. The time is built as local time, so
  // the calendar day is the same in whatever zone the test runs.
  clock.setNowMicrosUtc(QDateTime(QDate(2026, 5, 14), QTime(15, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000);
  const DateTime now = Clock::instance().now().toLocal();
  // The picker's limits go by calendar day and not by time. From 14 May 2026 the first day is 15
  // November 2025, 180 days back, and it still counts at 23:59, while one minute later is already
  // inside the range.
  EXPECT_TRUE(PayoutPageDatePicker::isMaxDate(now));
  EXPECT_FALSE(PayoutPageDatePicker::isMinDate(now));
  EXPECT_TRUE(PayoutPageDatePicker::isMinDate(DateTime::fromFields(2025, 11, 15, 23, 59)));
  EXPECT_FALSE(PayoutPageDatePicker::isMinDate(DateTime::fromFields(2025, 11, 16, 0, 0)));

  // The payment code passes through the same captions as the drop-down, so credit shows as Credit
  // Card. A deleted payout shows Void in its status cell.
  const Payout voided{.payoutBy = "Sam", .payoutTime = DateTime::fromFields(2026, 5, 14, 9, 5),
                      .paymentType = "credit", .payoutCategory = "Supplies", .payoutTo = "Corner Market",
                      .amount = 42.5, .isDeleted = true};
  EXPECT_EQ(PayoutPageHistory::cellsOf(voided),
            (QStringList{"09:05 AM", "Supplies", "Corner Market", "Credit Card", "$42.50", "Sam", "Void", ""}));
}

class PayoutPageTest : public LandscapeTest {
 protected:
  // The replies, the clock and the printer setting are all in place before a page is opened, since
  // the home page and the payout form read them while they load.
  void SetUp() override {
    LandscapeTest::SetUp();
    pool = startTestPrinterPool();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    EXPECT_TRUE(LocalStorage::setTerminalName("Front"));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
    // The same terminal name is stored locally and given by the server; the payout's JSON is later
    // expected to carry it.
    server->reply("GET", "/api/data/terminal", FakeReply::text("Front"));
    // 2026-05-14 15:00 local.
    clock.setNowMicrosUtc(QDateTime(QDate(2026, 5, 14), QTime(15, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000);
    // Starts from the current setting and changes only the report printer and its format, so the
    // other terminal settings stay. Payout slips thus go to the fake printer's address.
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.localPrinterSetting.reportPrinters =
        QList<PosTerminalLocalPrinterSettingOption>{testPrinterAt("demo-receipt", printer.address())};
    setting.localPrinterSetting.isBOPrinterFormat = false;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  // The window goes first and the pause lets its remaining events run out, so no page is alive
  // when the pool and then the base class's server are taken down.
  void TearDown() override {
    window.reset();
    settle(100);
    endTestPrinterPool(pool);
    LandscapeTest::TearDown();
  }
  // Runs events that are already due without moving the clock; timed pauses need advance or
  // runOut.
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  void press(QWidget* root, const QString& key) {
    tap(root, key);
    pump();
  }
  // Searches the route stack each time and gives null when no payout page is on it, so callers can
  // poll while the page is still being pushed.
  PayoutPage* page() const {
    for (Route* r : nav()->stack())
      if (auto* p = qobject_cast<PayoutPage*>(r->widget())) return p;
    return nullptr;
  }
  // Null while the other tab is shown, so waiting for a form also waits for the page to switch to
  // it; history() works in the same way.
  PayoutPagePayout* form() const { return page() ? qobject_cast<PayoutPagePayout*>(page()->content()) : nullptr; }
  PayoutPageHistory* history() const {
    return page() ? qobject_cast<PayoutPageHistory*>(page()->content()) : nullptr;
  }
  // Signs in before the page is pushed, so a new payout starts with that person's name. It returns
  // only when the form has its payout and its first check has run.
  void openPayouts(const char* pin) {
    ASSERT_TRUE(openHome());
    signIn(staffWithPin(pin));
    nav()->pushRoute(LandscapePosRouter::byPath("/payout"));
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      return form() && form()->payout().has_value();
    }));
    // The form decides whether it is disabled after a pause, so isDisabled() is meaningful only
    // once that pause has run out.
    advance(PayoutPagePayout::kCheckMs);
    pump();
  }
  // Runs out the keyed pauses of the form (typing, checks, confirmations, sends).
  void runOut(qint64 ms = 600) {
    // The pauses follow the test's clock, so it is moved on first and the events this makes due
    // are handled after.
    advance(ms);
    pump();
  }
  // Waits for the dialog because it may open some time after the tap that asks for it.
  void answerConfirm(bool yes) {
    ASSERT_TRUE(waitFor([&] { return dialogOf<ConfirmAlert>() != nullptr; }));
    tap(dialogOf<ConfirmAlert>(), yes ? "ConfirmAlertYes" : "ConfirmAlertNo");
    pump();
  }
  // Taps one button for each digit, then Enter. The clock moves 100 ms past the debounce, because
  // the passcode is not submitted before that.
  void enterPasscode(const QString& pin) {
    ASSERT_TRUE(waitFor([&] { return dialogOf<PosStaffPasscode>() != nullptr; }));
    for (QChar c : pin) tap(dialogOf<PosStaffPasscode>(), QString("PosPasscodeNumberButton_") + c);
    tap(dialogOf<PosStaffPasscode>(), "PosPasscodeEnterButton");
    advance(PosStaffPasscode::kSubmitDebounceMs + 100);
    pump();
  }
  // Runs the queued jobs on each poll, since nothing else drives the pool here. It succeeds only
  // when the text has been printed and no job is left for the printer, so later steps start with
  // an empty queue. After 8 seconds it returns false, which lets the caller print what did arrive.
  bool printedContaining(const QString& text) {
    const bool done = waitFor([&] {
      pool->doPrintJobs();
      return decodeEscPos(printer.received()).lines().join('\n').contains(text) &&
             pool->pendingJobIds(printer.address()).isEmpty();
    }, 8000);
    settle(100);
    return done;
  }

  // Ended in TearDown, before the members are destroyed, so the printer it sends to still exists
  // at that point.
  std::unique_ptr<PrinterPool> pool;
  FakePrinter printer;
};

TEST_F(PayoutPageTest, APayoutIsMadeWithItsJsonAndPrinted) {
  server->reply("POST", "/api/payout", FakeReply::empty(200));
  openPayouts("1234");
  const Payout& fresh = *form()->payout();
  // A new payout starts with the staff member of the passcode, a fixed recipient, cash and no
  // amount.
  EXPECT_EQ(fresh.payoutBy, "Manager");
  EXPECT_EQ(fresh.payoutTo, "waiters");
  EXPECT_EQ(fresh.paymentType, "cash");
  EXPECT_EQ(fresh.payoutCategory, "Supplies") << "the store's first category";
  EXPECT_EQ(fresh.amount, 0.0);
  EXPECT_FALSE(form()->isDisabled());

  // No amount yet: nothing is sent.
  press(form(), "PayoutSubmit");
  // The pause gives a confirmation time to open, so its absence below means that the empty amount
  // was stopped before that step.
  runOut();
  EXPECT_EQ(dialogOf<ConfirmAlert>(), nullptr);
  EXPECT_TRUE(server->requests("POST", "/api/payout").isEmpty());
  ASSERT_NE(topDialog(), nullptr);
  auto* message = topDialog()->widget()->findChild<QLabel*>("alertMessage");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), "Please add an amount.");
  press(topDialog()->widget(), "alertOkButton");
  EXPECT_EQ(topDialog(), nullptr);

  // The amount from the keypad; the category and the tender from their drop-downs.
  press(form(), "PayoutAmount");
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; }));
  // 2, 5 and 00 enter 2500 cents, which is 25.0.
  for (const char* key : {"2", "5", "00"}) tap(dialogOf<NumberInputPopup>(), QString("NumberInputButton_") + key);
  tap(dialogOf<NumberInputPopup>(), "NumberInputConfirmButton");
  ASSERT_TRUE(waitFor([&] { return form()->payout()->amount == 25.0; }));
  auto* category = form()->findChild<QComboBox*>("PayoutCategoryBox");
  ASSERT_NE(category, nullptr);
  // Qt emits activated only for a user's choice, not for a changed index, so the test emits it
  // itself. The entry is found by its data, the stored code, because the caption may differ:
  // credit shows as Credit Card.
  category->activated(category->findData("Petty Cash"));
  auto* tender = form()->findChild<QComboBox*>("PayoutPaymentTypeBox");
  tender->activated(tender->findData("credit"));
  EXPECT_EQ(form()->payout()->payoutCategory, "Petty Cash");
  EXPECT_EQ(form()->payout()->paymentType, "credit");

  // Emptying the pay-to text disables Payout; typing enables it again.
  auto* payTo = form()->findChild<QLineEdit*>("PayoutPayToField");
  ASSERT_NE(payTo, nullptr);
  // The text is changed by key events, as a user would. setText would not emit textEdited.
  payTo->setFocus();
  QTest::keyClick(payTo, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(payTo, Qt::Key_Backspace);
  runOut();
  EXPECT_TRUE(form()->isDisabled());
  QTest::keyClicks(payTo, "Corner Market");
  runOut();
  EXPECT_FALSE(form()->isDisabled());
  EXPECT_EQ(form()->payout()->payoutTo, "Corner Market");
  screenshot(window.get(), "payout_page_form");

  press(form(), "PayoutSubmit");
  // The confirmation opens only after a pause, and the request goes out only after another one
  // that follows the Yes.
  runOut(400);
  answerConfirm(true);
  runOut();
  ASSERT_TRUE(server->waitForRequests("POST", "/api/payout"));
  const Json sent = server->requests("POST", "/api/payout").first().json();
  EXPECT_EQ(sent["payoutBy"], "Manager");
  EXPECT_TRUE(_isoAt3pm(QString::fromStdString(sent["payoutTime"].get<std::string>()), "2026-05-14"))
      << "local time in ISO-8601 form: " << sent["payoutTime"];
  EXPECT_EQ(sent["paymentType"], "credit");
  EXPECT_EQ(sent["payoutCategory"], "Petty Cash");
  EXPECT_EQ(sent["payoutTo"], "Corner Market");
  EXPECT_EQ(sent["amount"], 25.0);
  EXPECT_EQ(sent["terminal"], "Front");
  EXPECT_EQ(sent["isDeleted"], false);
  // A new payout has no id yet, so the field is sent as null; an edited one carries its id.
  EXPECT_TRUE(sent["id"].is_null());
  EXPECT_TRUE(printedContaining("Corner Market")) << decodeEscPos(printer.received()).lines().join('\n').toStdString();
  // The form may be replaced after the save, so it is fetched and checked again on each poll.
  ASSERT_TRUE(waitFor([&] { return form() && form()->payout() && form()->payout()->amount == 0.0; }));
  EXPECT_EQ(form()->payout()->payoutTo, "waiters") << "a fresh payout after the save";
}

namespace {

// One payout as the server lists it. Tender, category, recipient and terminal are the same for
// all, so the tests tell them apart by id, amount and the void flag.
Json _listed(const char* id, const char* by, const char* time, double amount, bool voided = false) {
  return Json{{"id", id},           {"payoutBy", by},         {"payoutTime", time},   {"paymentType", "cash"},
              {"payoutCategory", "Supplies"}, {"payoutTo", "Corner Market"}, {"amount", amount},
              {"terminal", "Front"}, {"isDeleted", voided}};
}

}  // namespace

TEST_F(PayoutPageTest, EditsAndVoidsAreRecordedUnderTheApprovingManager) {
  // The rows follow this order: row 0 is p2, still valid, and row 1 is p1, already voided.
  const Json day = Json::array({_listed("p2", "Sam", "2026-05-14T12:30:00.000", 20.0),
                                _listed("p1", "Sam", "2026-05-14T09:05:00.000", 42.5, true)});
  server->reply("GET", "/api/payout", FakeReply::json(day));
  // The edit form loads its payout by id from its own address instead of reusing the listed row.
  server->reply("GET", "/api/payout/p2", FakeReply::json(day[0]));
  server->reply("PUT", "/api/payout", FakeReply::empty(200));
  server->reply("DELETE", "/api/payout", FakeReply::empty(200));
  // Sam, a server without the right to change payouts, is signed in.
  openPayouts("2345");
  press(page(), "PayoutPageTab-History");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    // All three are needed: the tab has been switched, loading has ended, and a list has actually
    // been received.
    return history() && !history()->isLoading() && history()->payouts().has_value();
  }));
  pump();
  const auto asked = server->requests("GET", "/api/payout");
  ASSERT_FALSE(asked.isEmpty());
  EXPECT_TRUE(_isoAt3pm(_dateAsked(asked.last()), "2026-05-14"))
      << "the day as ISO-8601 local text: " << _dateAsked(asked.last()).toStdString();
  ASSERT_NE(history()->row(1), nullptr);
  screenshot(window.get(), "payout_page_history");

  // The day picker: today is the last day; a step back keeps the time of day.
  PayoutPageDatePicker* picker = history()->datePicker();
  // The clock stands on the 14th, so forward has no effect and the date stays there.
  press(picker, "PayoutDateForward");
  EXPECT_EQ(picker->date().day(), 14) << "no day after today";
  press(picker, "PayoutDateBack");
  ASSERT_TRUE(waitFor([&] { return _isoAt3pm(_dateAsked(server->requests("GET", "/api/payout").last()), "2026-05-13"); }))
      << "a step back keeps the time of day";
  // Goes back to today. The list is loaded again for each day, so the wait ends only when loading
  // is over and the rows are there to be pressed.
  press(picker, "PayoutDateForward");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return !history()->isLoading() && history()->row(1) != nullptr;
  }));

  // A voided payout cannot be edited.
  press(history()->row(1), "PayoutHistoryMore");
  press(history()->row(1)->menu(), "PayoutHistoryEdit");
  // Sam's missing right brings up the passcode dialog. Even with the manager's approval no edit
  // starts, because row 1 is voided.
  enterPasscode("1234");
  EXPECT_EQ(page()->state()->editingId(), std::nullopt);

  // Void p2: Sam lacks the right, the manager approves; the void is recorded under her name.
  press(history()->row(0), "PayoutHistoryMore");
  press(history()->row(0)->menu(), "PayoutHistoryVoid");
  // The approval comes first and the confirmation second; the request is sent only after both.
  enterPasscode("1234");
  answerConfirm(true);
  runOut();
  ASSERT_TRUE(server->waitForRequests("DELETE", "/api/payout"));
  const FakeRequest voided = server->requests("DELETE", "/api/payout").first();
  // The whole pair of key and value is compared, so the type is spelled out with its optional
  // value to match the list's elements.
  EXPECT_TRUE(voided.queryItems().contains(std::pair<QString, std::optional<QString>>("payout_id", QString("p2"))));
  EXPECT_TRUE(voided.queryItems().contains(std::pair<QString, std::optional<QString>>("staff", QString("Manager"))))
      << voided.rawQuery.toStdString();
  EXPECT_TRUE(printedContaining("Corner Market"));

  // Edit p2: the form fetches it; the saved edit names the approving manager.
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return history() && !history()->isLoading() && history()->row(0) != nullptr;
  }));
  press(history()->row(0), "PayoutHistoryMore");
  press(history()->row(0)->menu(), "PayoutHistoryEdit");
  enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    // The page switches from the history to the form before the payout is fetched, so the wait
    // also covers the payout's arrival.
    return form() && form()->isEditing() && form()->payout().has_value();
  }));
  runOut(200);
  auto* payTo = form()->findChild<QLineEdit*>("PayoutPayToField");
  payTo->setFocus();
  // The keys go in at the end of the loaded text, so the result is the old recipient with the
  // addition.
  QTest::keyClicks(payTo, " Deli");
  runOut();
  EXPECT_EQ(form()->payout()->payoutTo, "Corner Market Deli");
  // While editing, the save button is PayoutDone; PayoutSubmit belongs to a new payout.
  press(form(), "PayoutDone");
  runOut(400);
  answerConfirm(true);
  runOut();
  ASSERT_TRUE(server->waitForRequests("PUT", "/api/payout"));
  const FakeRequest put = server->requests("PUT", "/api/payout").first();
  EXPECT_TRUE(put.queryItems().contains(std::pair<QString, std::optional<QString>>("staff", QString("Manager"))));
  const Json edited = put.json();
  EXPECT_EQ(edited["id"], "p2");
  EXPECT_EQ(edited["modifiedBy"], "Manager") << "not Sam, who is signed in";
  // The author and the time of the original payout stay as they were; only modifiedBy names the
  // manager who approved the change.
  EXPECT_EQ(edited["payoutBy"], "Sam");
  EXPECT_EQ(edited["payoutTo"], "Corner Market Deli");
  EXPECT_EQ(edited["payoutTime"], "2026-05-14T12:30:00.000");
  // After the save the form leaves edit mode by itself and is ready for a new payout.
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return form() && !form()->isEditing();
  }));
}

TEST_F(PayoutPageTest, CancellingAnEditGoesBackToANewPayout) {
  const Json day = Json::array({_listed("p2", "Sam", "2026-05-14T12:30:00.000", 20.0)});
  server->reply("GET", "/api/payout", FakeReply::json(day));
  server->reply("GET", "/api/payout/p2", FakeReply::json(day[0]));
  openPayouts("1234");
  // Starts the edit directly on the page's state with the manager as the approving person, so no
  // history row or passcode is needed.
  page()->state()->edit("p2", *staffWithPin("1234"));
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return form() && form()->payout() && form()->payout()->id == "p2";
  }));
  EXPECT_EQ(form()->findChild<QLabel*>("PayoutPagePayoutTitle")->text(), i18n("pos.payoutPage.payout.editHistory"));
  press(form(), "PayoutCancel");
  // A payout without an id is a new one, so this shows that p2 has left the form and not merely
  // that the edit flag was cleared.
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return form() && !form()->isEditing() && form()->payout() && !form()->payout()->id;
  }));
  EXPECT_EQ(form()->findChild<QLabel*>("PayoutPagePayoutTitle")->text(), i18n("pos.payoutPage.payout.title"));
  EXPECT_TRUE(server->requests("PUT", "/api/payout").isEmpty());
}
