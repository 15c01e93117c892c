// The branded membership page by taps: the party size, skip, member sign-in by phone code and
// by QR code against a fake back-end on loopback (scripted binding and expiry on the fake
// clock), and sign-up against the fake customer cloud over HTTPS; each ends in one dine-in
// order for the party, with the menu right above the home page.
#include "ui/front_ends/tablet/sorvel_pages/vq_test_base.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QScrollArea>
#include <QStandardPaths>
#include <QThread>

#include "hooks/use_keyboard_visible.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/front_ends/tablet/widgets/language_dropdown/language_dropdown.h"
#include "ui/front_ends/tablet/widgets/membership_auth/membership_auth.h"
#include "ui/front_ends/tablet/widgets/membership_auth/membership_login_qr_code.h"
#include "ui/front_ends/tablet/widgets/membership_auth/membership_sign_up.h"
#include "ui/front_ends/tablet/widgets/tablet_order_guest_input/tablet_order_guest_input.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "utils/fernet.h"

#include <cmath>

namespace {

using tablet::VQTabletOrderMembershipPage;

// The page stack that a finished skip or sign-in must leave, bottom first. It is compared as a
// whole, so a membership page left between the two would fail the test, and one step back from the
// menu leads home.
const QStringList kHomeThenMenu{"VQTabletOrderHomeRoute", "VQTabletOrderMenuRoute"};

// A member's record as the cloud sends it. The order check below expects the customer name "Ana
// Lee", so the names here and there must change together.
FakeReply customerReply(const char* id) {
  return FakeReply::json({{"code", 200}, {"data", {{"id", id}, {"fName", "Ana"}, {"lName", "Lee"}}}});
}
// The look-up of a phone number: one entry when it belongs to a member, an empty list when id is
// null. Both carry code 0, because "no such member" is a proper answer and not a failure.
FakeReply phoneLookup(const char* id) {
  Json data = Json::array();
  if (id) data.push_back({{"id", id}});
  return FakeReply::json({{"code", 0}, {"data", data}});
}

// Fixture for the membership page, with two members known to the cloud. A test scripts the fakes,
// opens the page with or without a party size and takes one road through it: skip, phone code, QR
// code or sign-up. Roads that succeed end in expectOneOrder, and those that are refused check that
// created() stayed empty.
class VqMembershipTest : public VqTest {
 protected:
  // The base runs first, because the replies are scripted on the cloud it sets up.
  void SetUp() override {
    VqTest::SetUp();
    cloud->reply("GET", "/reward-service/loyalty-app/customers/cu7", customerReply("cu7"));
    cloud->reply("GET", "/reward-service/loyalty-app/customers/cu9", customerReply("cu9"));
  }
  // The one order made, checked against the party, the table and the member.
  void expectOneOrder(const char* guests, const char* tableName, const char* customer) {
    // Waits for the order and the page stack together, since the request reaches the server before
    // the menu is necessarily up. On failure the stack that was found is printed.
    ASSERT_TRUE(waitFor([&] { return created().size() >= 1 && stackNames() == kHomeThenMenu; }, 8000))
        << stackNames().join(",").toStdString();
    // The wait above is content with one order or more. This pause lets a second one arrive, so
    // that a double tap that made two orders is caught by the exact count below.
    QTest::qWait(50);
    ASSERT_EQ(created().size(), 1);
    EXPECT_EQ(created()[0].query("order_type"), "stay");
    EXPECT_EQ(created()[0].query("guests"), guests);
    EXPECT_EQ(created()[0].query("table_name"), tableName);
    // A null customer means the party goes on without a member, and then the order must not carry
    // the field at all, not even an empty one.
    if (customer) {
      EXPECT_EQ(created()[0].query("customer_id"), customer);
      EXPECT_EQ(created()[0].query("customer_name"), "Ana Lee");
      // The guest must also be signed in inside the app, not just named on the order. The ASSERT
      // keeps the next line from reading through a null state.
      ASSERT_NE(CustomerService::read()->state(), nullptr);
      EXPECT_EQ(CustomerService::read()->state()->id, customer);
    } else {
      EXPECT_FALSE(created()[0].query("customer_id").has_value());
    }
  }
  // The words of the failure alert on screen ("" when none shows).
  QString failedAlert() const {
    // An alert from an earlier refusal may still exist while hidden, so just a visible one counts.
    for (auto* alert : window->findChildren<StatusAlertView*>("FailedAlert"))
      if (alert->isVisible()) return alert->shownText();
    return {};
  }
};

// Opened without a size, the page starts at step 0 and moves to step 1, the sign-in, once a size
// is confirmed. The test picks 13 from the list and then changes to 5, and it is the last choice
// that reaches both partySize and the order.
TEST_F(VqMembershipTest, WithoutAPartySizeThePageAsksForItFirstAndTheOrderGetsIt) {
  bindTable("T5");
  VQTabletOrderMembershipPage* membership = openMembership(std::nullopt);
  ASSERT_NE(membership, nullptr);
  EXPECT_EQ(membership->step(), 0);
  auto* input = shown<tablet::TabletOrderGuestInput>("TabletOrderGuestInput");
  ASSERT_NE(input, nullptr);
  tap(input, "TabletOrderGuestInputConfirm");  // nothing chosen yet: nothing happens
  QCoreApplication::processEvents();
  EXPECT_EQ(membership->step(), 0);
  tap(input, "TabletOrderGuestInputTile-12+");
  // The list opens as a result of the tap, so its row is waited for.
  ASSERT_TRUE(waitFor([&] { return input->findChild<QWidget*>("TabletOrderGuestInputList-13") != nullptr; }));
  screenshot(window.get(), "vq_membership_party_size_list");
  tap(input, "TabletOrderGuestInputList-13");
  QCoreApplication::processEvents();
  // The shared tile takes on the number picked from the list, and it falls back to "12+" below as
  // soon as another tile is chosen.
  EXPECT_EQ(input->findChild<QAbstractButton*>("TabletOrderGuestInputTile-12+")->text(), "13");
  EXPECT_FALSE(input->isListOpen());
  tap(input, "TabletOrderGuestInputTile-5");
  QCoreApplication::processEvents();
  EXPECT_EQ(input->findChild<QAbstractButton*>("TabletOrderGuestInputTile-12+")->text(), "12+");
  tap(input, "TabletOrderGuestInputConfirm");
  ASSERT_TRUE(waitFor([&] { return membership->step() == 1 && shown("MembershipAuth") != nullptr; }));
  EXPECT_EQ(membership->partySize(), 5);
  // A burst of skips makes one order.
  for (int i = 0; i < 3; ++i) tap(window.get(), "MembershipLoginFooterSkip");
  // The quick taps before this may have started several skips; the exact count inside this check
  // is what shows that they came to one order.
  expectOneOrder("5", "T5", nullptr);
}

// The setting holds three tables at once, with different names, so the order's table name tells
// which one was used. Staff mode takes the locked table L1 when the lock is on and the selected S1
// when it is off. Table side takes U1 even though lockTable is true in that row.
TEST_F(VqMembershipTest, SkipMakesTheOrderAtTheTableTheModeNames) {
  const struct {
    const char* name;
    const char* mode;
    bool lockTable;
    const char* expected;
  } rows[] = {
      {"staff, locked table", "staffOrder", true, "L1"},
      {"staff, not locked", "staffOrder", false, "S1"},
      {"table side", "useTableSide", true, "U1"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TabletOrderSetting s;
    s.mode = QString::fromLatin1(row.mode);
    s.staffId = 22;
    s.lockTable = row.lockTable;
    s.lockedTableSection = table("L1");
    s.selectedTableSection = table("S1");
    s.userLockedTableSection = table("U1");
    setSetting(s);
    // Without this the second row would also count the order made by the first.
    server->clearRequests();
    VQTabletOrderMembershipPage* membership = openMembership(2);
    ASSERT_NE(membership, nullptr);
    EXPECT_EQ(membership->step(), 1) << "a given party size skips the question";
    tap(window.get(), "MembershipLoginFooterSkip");
    expectOneOrder("2", row.expected, nullptr);
    // Back from the menu leads home.
    nav()->pop();
    EXPECT_TRUE(waitForPage("VQTabletOrderHomeRoute"));
    window.reset();
  }
}

// A refusal's words are those of the language the guest reads when it is shown: a switch on
// the page reaches them (they used to be fixed as the page was made).
TEST_F(VqMembershipTest, ARefusalAfterALanguageSwitchOnThePageIsInTheNewLanguage) {
  serveStore(true, QStringLiteral("es-MX"));
  bindTable("T5");
  ASSERT_NE(openMembership(2), nullptr);
  // Read while the page is still in English. Two texts are kept because the refusal may use either
  // one, depending on how the order failed.
  const QStringList english{i18n("tabletOrder.error.orderNotStarted"), i18n("tabletOrder.error.orderNotCreated")};
  tablet::LanguageDropdown* box = nullptr;
  ASSERT_TRUE(waitFor([&] { return (box = nav()->topPage()->widget()->findChild<tablet::LanguageDropdown*>()) != nullptr; }));
  // The click goes to the middle of the dropdown itself, and the list that opens is a dialog with
  // a route of its own.
  QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
  tablet::LanguageDialog* list = nullptr;
  ASSERT_TRUE(waitFor([&] { return (list = shown<tablet::LanguageDialog>("LanguageDialog")) != nullptr; }));
  tap(list, "LanguageDialogRow-Español");
  ASSERT_EQ(Translations::instance().locale(), "es-MX");
  // The guest closes the list.
  ASSERT_EQ(nav()->top()->name(), "LanguageDialog");
  nav()->pop();
  ASSERT_TRUE(waitFor([&] { return nav()->top()->name() == "VQTabletOrderMembershipRoute"; }));
  const QStringList spanish{i18n("tabletOrder.error.orderNotStarted"), i18n("tabletOrder.error.orderNotCreated")};
  // If the two languages had the same words, the checks below could not tell which language was
  // shown.
  ASSERT_NE(spanish, english);
  // The store server closes the connection on the order.
  server->reply("POST", "/api/order", FakeReply::dropped());
  tap(window.get(), "MembershipLoginFooterSkip");
  // The alert is waited for generously, since the broken connection has to be noticed first.
  ASSERT_TRUE(waitFor([&] { return !failedAlert().isEmpty(); }, 10000));
  EXPECT_TRUE(spanish.contains(failedAlert())) << failedAlert().toStdString();
  EXPECT_FALSE(english.contains(failedAlert()));
  screenshot(window.get(), "vq_membership_refusal_spanish");
  // The locale is shared by the whole process, so English is put back for the tests that follow.
  Translations::instance().setLocale(QStringLiteral("en_US"));
}

// --- on the fake clock ---

class VqMembershipClockTest : public VqMembershipTest {
 protected:
  // The fake clock is put in place before the base sets anything up, so that whatever the set-up
  // starts already runs on it.
  void SetUp() override {
    clockGuard = std::make_unique<ScopedClock>(clock);
    VqMembershipTest::SetUp();
  }
  // The reverse order of SetUp: the base is taken down while the fake clock is still in place, and
  // the guard goes last.
  void TearDown() override {
    VqMembershipTest::TearDown();
    clockGuard.reset();
  }
  // Moves the fake clock, letting the event loop answer between steps.
  void advance(qint64 ms) {
    // Only this clock moves. Requests to the fakes still take real time, which is why most steps
    // are followed by a waitFor before the result is read.
    clock.advance(ms);
    QCoreApplication::processEvents();
  }
  // Declared before the guard made from it. Members are destroyed in reverse order, so the clock
  // outlives the guard.
  FakeClock clock;
  std::unique_ptr<ScopedClock> clockGuard;
};

// The welcome picture turns without end, one full turn every 20 seconds, in its own square.
TEST_F(VqMembershipClockTest, TheWelcomePictureTurnsOnceEveryTwentySeconds) {
  bindTable("T5");
  ASSERT_NE(openMembership(2), nullptr);
  QWidget* picture = shown("VQTabletOrderMembershipPageLeftPicture");
  ASSERT_NE(picture, nullptr);
  const QRect place = picture->geometry();
  const double start = picture->property("turn").toDouble();
  const QImage before = picture->grab().toImage();
  // A full turn in 20 s is 18 degrees a second. After 5,000 + 10 ms the picture should stand 90.18
  // degrees further on, well within the 2 degrees allowed below.
  advance(5000);
  advance(10);
  EXPECT_NEAR(picture->property("turn").toDouble() - start, 90.0, 2.0) << "a quarter turn in five seconds";
  // The property alone could change without being painted, so the drawn pixels are compared as
  // well.
  EXPECT_NE(picture->grab().toImage(), before) << "drawn turned";
  screenshot(window.get(), "vq_membership_picture_turned");
  for (int i = 0; i < 3; ++i) advance(5000);
  // By now 5,010 + 15,000 = 20,010 ms have passed, which is one turn and 0.18 degrees. Adding 360
  // before taking the remainder keeps the value positive if the property itself starts again from
  // 0 after a turn.
  EXPECT_NEAR(std::fmod(picture->property("turn").toDouble() - start + 360.0, 360.0), 0.0, 2.0) << "a whole turn in twenty";
  EXPECT_EQ(picture->geometry(), place) << "its square stays put";
  // In a smaller window the picture may take another place, so from here on the test just asks
  // that it is still shown.
  window->resize(1280, 800);
  advance(2500);
  ASSERT_NE(shown("VQTabletOrderMembershipPageLeftPicture"), nullptr);
  screenshot(window.get(), "vq_membership_picture_small");
}

// The digits are grouped 3-3-4 and a dash appears with the first digit of the next group: "555"
// has none, "5551" becomes "555-1". The text is typed key by key, as a guest would, so that the
// field can judge each key.
TEST_F(VqMembershipClockTest, PhoneFieldsTakeDigitsOnlyInTheGroupsOfTheirForm) {
  bindTable("T5");
  openMembership(2);
  tap(window.get(), "MembershipLoginSelection-mobile");
  QLineEdit* phone = nullptr;
  ASSERT_TRUE(waitFor([&] { return (phone = shown<QLineEdit>("MembershipLoginMobilePhone")) != nullptr; }));
  const struct {
    const char* typed;
    const char* shown;
  } rows[] = {
      {"555", "555"},
      {"5551", "555-1"},
      {"5551234567", "555-123-4567"},
      {"55512345678", "555-123-4567"},  // an eleventh digit is refused
      {"55a5b,1", "555-1"},              // letters and commas are refused
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    // Empties the field between rows; otherwise the digits of one row would run into the next.
    phone->setText(QString());
    QTest::keyClicks(phone, QString::fromLatin1(row.typed));
    EXPECT_EQ(phone->text(), row.shown);
  }
  // The sign-up form's phone keeps the same rule.
  tap(window.get(), "MembershipLoginFooterRegister");
  QLineEdit* signUpPhone = nullptr;
  ASSERT_TRUE(waitFor([&] { return (signUpPhone = shown<QLineEdit>("MembershipSignUpField-phoneNumber")) != nullptr; }));
  // The eleven digits here come with brackets, a space, a dash and a letter. Ten digits are kept,
  // the last 8 and the x are refused, and the field puts in its own dashes.
  QTest::keyClicks(signUpPhone, "(555) 123-45678x");
  EXPECT_EQ(signUpPhone->text(), "555-123-4567");
}

// The whole phone road in one go: a look-up that finds nobody, one that finds the member, the
// terms, the sending of the code, a wrong code and then the right one. The member ends up signed
// in and on the order.
TEST_F(VqMembershipClockTest, AGuestSignsInByPhoneCodeAndTheOrderIsMadeForTheMember) {
  bindTable("T5");
  cloud->reply("GET", "/api/v1/customers/pos/phone", phoneLookup("cu7"));
  // A reply scripted once is used up before the standing one, so the first look-up finds nobody
  // and later ones find cu7. The three verify replies below are likewise used in order: the send,
  // the wrong code, the right code.
  cloud->replyOnce("GET", "/api/v1/customers/pos/phone", phoneLookup(nullptr));
  cloud->replyOnce("POST", "/online-order/verify/phone", FakeReply::json({{"code", 200}, {"data", {{"token", "tk-1"}}}}));
  cloud->replyOnce("POST", "/online-order/verify/phone", FakeReply::json({{"code", 500}, {"message", "Wrong code"}}));
  cloud->replyOnce("POST", "/online-order/verify/phone", FakeReply::json({{"code", 200}, {"data", nullptr}}));
  openMembership(3);
  tap(window.get(), "MembershipLoginSelection-mobile");
  QLineEdit* phone = nullptr;
  ASSERT_TRUE(waitFor([&] { return (phone = shown<QLineEdit>("MembershipLoginMobilePhone")) != nullptr; }));
  auto* view = shown<tablet::MembershipLoginMobile>("MembershipLoginMobile");

  // An unknown number: the no-member text, and send does nothing even with the terms accepted.
  QTest::keyClicks(phone, "5550000000");
  // The look-up starts 1,000 ms after the last key. At 999 nothing may have been asked, and the
  // single millisecond that follows sets it off.
  advance(999);
  EXPECT_TRUE(cloud->requests("GET", "/api/v1/customers/pos/phone").isEmpty()) << "the look-up waits for a pause";
  advance(1);
  ASSERT_TRUE(waitFor([&] { return view->registered() == false; }));
  EXPECT_NE(shown("MembershipLoginMobileNoRegister"), nullptr);
  EXPECT_EQ(shown("MembershipLoginAgreementBox"), nullptr);

  // A member's number: the terms box, and send only once it is ticked.
  phone->setText(QString());
  QTest::keyClicks(phone, "5551234567");
  advance(1000);
  ASSERT_TRUE(waitFor([&] { return view->registered() == true && shown("MembershipLoginAgreementBox") != nullptr; }));
  // The field shows the number with dashes, but the cloud gets the bare digits.
  EXPECT_EQ(cloud->requests("GET", "/api/v1/customers/pos/phone").last().query("phone"), "5551234567");
  tap(window.get(), "MembershipLoginMobileSend");
  // A real pause, so that a send that should not happen would have reached the cloud before the
  // list is checked.
  QTest::qWait(50);
  EXPECT_TRUE(cloud->requests("POST", "/online-order/verify/phone").isEmpty());
  shown<QCheckBox>("MembershipLoginAgreementBox")->click();
  ASSERT_TRUE(waitFor([&] { return view->agreed(); }));
  // Lets the view follow the ticked box before Send is tapped.
  QCoreApplication::processEvents();
  screenshot(window.get(), "vq_membership_phone");
  tap(window.get(), "MembershipLoginMobileSend");
  ASSERT_TRUE(waitFor([&] { return shown("MembershipLoginMobileCode") != nullptr; }));
  // Sending a code and checking it go to the same address. Comparing the whole body shows that the
  // send carries no verifyCode.
  const FakeRequest send = cloud->requests("POST", "/online-order/verify/phone").first();
  EXPECT_EQ(send.json(), Json({{"companyId", "c1"}, {"phoneNumber", "5551234567"}, {"channelId", "Tablet Order"}}));
  // The token that came with the send is kept, because the later check of the code has to present
  // it.
  EXPECT_EQ(LocalStorage::verifyCodeToken(), "tk-1");
  // The hint shows just the last four digits: 5551234567 appears as six stars and 4567.
  EXPECT_EQ(shown<QLabel>("MembershipLoginMobileHint")->text().contains("******4567"), true);
  EXPECT_TRUE(shown<QLineEdit>("MembershipLoginMobileCode")->text().isEmpty());
  screenshot(window.get(), "vq_membership_phone_code");

  // A wrong code: the back-end's words, and the view stays on the code.
  QTest::keyClicks(shown<QLineEdit>("MembershipLoginMobileCode"), "1111");
  tap(window.get(), "MembershipLoginMobileVerify");
  ASSERT_TRUE(waitFor([&] { return failedAlert() == "Wrong code"; }));
  // Step 1 is the code entry, so the guest can correct the code without starting over.
  EXPECT_EQ(view->step(), 1);
  EXPECT_TRUE(created().isEmpty());

  // The right code: the member is looked up and signed in, and the party's order is made.
  QLineEdit* code = shown<QLineEdit>("MembershipLoginMobileCode");
  // The wrong code is still in the field and would be sent in front of the right one.
  code->setText(QString());
  QTest::keyClicks(code, "123456");
  tap(window.get(), "MembershipLoginMobileVerify");
  // Three requests by now: the send, the wrong code and the right code.
  ASSERT_TRUE(waitFor([&] { return cloud->requests("POST", "/online-order/verify/phone").size() == 3; }));
  const FakeRequest verify = cloud->requests("POST", "/online-order/verify/phone").last();
  EXPECT_EQ(verify.json()["verifyCode"], "123456");
  // The failed attempt in between must not have replaced or dropped the token from the send.
  EXPECT_EQ(verify.header("token"), "tk-1");
  // The sign-in is held back by a debounce on the fake clock. It has to be pending before the
  // clock moves; advancing too early would pass before the timer existed, and the order would
  // never be made.
  ASSERT_TRUE(waitFor([&] { return Debouncer::isPending(VQTabletOrderMembershipPage::kLoginTag); }));
  advance(500);
  expectOneOrder("3", "T5", "cu7");
}

// Follows four sends. The first, from the Send button, starts no window. The second, by the resend
// link, starts 60 seconds. The third comes with 40 left and leaves them running. The fourth comes
// after the end and starts 60 again.
TEST_F(VqMembershipClockTest, ResendAlwaysSendsButOnlyAnEndedWindowStartsTheCountDownAgain) {
  bindTable("T5");
  cloud->reply("GET", "/api/v1/customers/pos/phone", phoneLookup("cu7"));
  cloud->reply("POST", "/online-order/verify/phone", FakeReply::json({{"code", 200}, {"data", {{"token", "tk-2"}}}}));
  openMembership(2);
  tap(window.get(), "MembershipLoginSelection-mobile");
  QLineEdit* phone = nullptr;
  ASSERT_TRUE(waitFor([&] { return (phone = shown<QLineEdit>("MembershipLoginMobilePhone")) != nullptr; }));
  auto* view = shown<tablet::MembershipLoginMobile>("MembershipLoginMobile");
  QTest::keyClicks(phone, "5551234567");
  advance(1000);
  ASSERT_TRUE(waitFor([&] { return view->registered() == true && shown("MembershipLoginAgreementBox") != nullptr; }));
  shown<QCheckBox>("MembershipLoginAgreementBox")->click();
  QTest::qWait(20);  // the send button is made anew for the ticked box
  tap(window.get(), "MembershipLoginMobileSend");
  ASSERT_TRUE(waitFor([&] { return shown("MembershipLoginResendLink") != nullptr; }));
  // Looks the count-down up on each use, so the test never holds on to a widget that the view has
  // since replaced.
  auto countDown = [&] { return shown<tablet::MembershipLoginCountDown>("MembershipLoginCountDown"); };
  EXPECT_TRUE(countDown()->hasEnded()) << "the first send starts no window";
  auto sends = [&] { return cloud->requests("POST", "/online-order/verify/phone").size(); };

  tap(window.get(), "MembershipLoginResendLink");
  // Waiting for the action to end as well keeps the next tap from falling into a send that is
  // still running.
  ASSERT_TRUE(waitFor([&] { return sends() == 2 && !view->sendAction()->isRunning(); }));
  ASSERT_TRUE(waitFor([&] { return countDown() && !countDown()->hasEnded(); }));
  EXPECT_EQ(countDown()->secondsLeft(), 60);
  advance(20000);
  EXPECT_EQ(countDown()->secondsLeft(), 40);
  screenshot(window.get(), "vq_membership_resend_countdown");
  tap(window.get(), "MembershipLoginResendLink");
  ASSERT_TRUE(waitFor([&] { return sends() == 3 && !view->sendAction()->isRunning(); }));
  EXPECT_EQ(countDown()->secondsLeft(), 40) << "a resend inside the window does not restart it";
  // 20,000 ms had passed before, so this brings the total to 60,001, one millisecond past the 60
  // seconds.
  advance(40001);  // just past the window's end
  EXPECT_TRUE(countDown()->hasEnded());
  EXPECT_TRUE(shown<QLabel>("MembershipLoginCountDownText")->text().isEmpty());
  tap(window.get(), "MembershipLoginResendLink");
  ASSERT_TRUE(waitFor([&] { return sends() == 4 && !countDown()->hasEnded(); }));
  EXPECT_EQ(countDown()->secondsLeft(), 60);
  EXPECT_EQ(LocalStorage::verifyCodeToken(), "tk-2");
}

// The token's text read back by the reference Fernet implementation; none without it.
std::optional<Json> readTokenWithPython(const QString& token, const QString& keyText) {
  // The key text is encoded as URL-style base64, its first 32 characters serve as the key's 32
  // bytes, and those are encoded once more because the Python class takes its key in that form.
  // The "token_" prefix is cut off before decrypting. Both values are passed as arguments of the
  // script, so no quoting is involved.
  QProcess p;
  p.start("python3", {"-c",
                      "import sys, base64\n"
                      "from cryptography.fernet import Fernet\n"
                      "key = base64.urlsafe_b64encode(base64.urlsafe_b64encode(sys.argv[1].encode())[:32])\n"
                      "sys.stdout.write(Fernet(key).decrypt(sys.argv[2][len('token_'):].encode()).decode())\n",
                      keyText, token});
  // A missing python3, a missing package, a failed decryption and a time-out all end here as "no
  // answer"; the caller decides what that means.
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return std::nullopt;
  const QByteArray out = p.readAllStandardOutput();
  return Json::parse(out.toStdString());
}

// Checks the code in two ways, with the app's own Fernet and with the Python one, and then follows
// the poll: unbound answers keep it going, an answer with a customer id ends it and starts the
// sign-in.
TEST_F(VqMembershipClockTest, TheQrCodeHoldsTheSessionAndABoundGuestIsSignedIn) {
  bindTable("T5");
  // The fake's handler works while the test goes on, so the values they share are atomic.
  std::atomic<int> asked{0};
  std::atomic<bool> bound{false};
  cloud->handle("GET", "/online-order/verify/qrCode", [&](const FakeRequest& request) {
    ++asked;
    QThread::msleep(400);  // slower than nothing: a tick meanwhile must not ask again
    // The reply repeats the session asked about. It names a customer only once the test says the
    // guest is bound.
    Json data{{"sessionId", request.query("sessionId").value_or(QString()).toStdString()}};
    if (bound) data["customerId"] = "cu7";
    return FakeReply::json({{"code", 200}, {"data", data}});
  });
  openMembership(4);
  tablet::MembershipLoginQrCode* qr = nullptr;
  // The view may be up before its code is made, so both are waited for.
  ASSERT_TRUE(waitFor([&] { return (qr = shown<tablet::MembershipLoginQrCode>("MembershipLoginQrCode")) && !qr->codeText().isEmpty(); }));
  ASSERT_TRUE(waitFor([&] { return shown("MembershipLoginQrCodeImage") != nullptr; }));
  const auto session = AppWideProviders::holder<QRCodeLoginInfoState>(AppWideProviders::qRCodeLoginInfoState)->state();
  ASSERT_TRUE(session);
  EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(session->sessionId).hasMatch());
  EXPECT_EQ(session->tableName, "T5");
  EXPECT_TRUE(qr->codeText().startsWith("token_"));
  // The token reads back to the session, under the key built from the key text.
  const QByteArray key = tablet::MembershipLoginQrCode::fernetKey(tablet::MembershipLoginQrCode::keyText());
  // Decryption needs exactly 32 bytes of key. The mid(6) in the next line drops the six characters
  // of "token_".
  ASSERT_EQ(key.size(), 32);
  const auto plain = Fernet::decrypt(key, qr->codeText().mid(6));
  ASSERT_TRUE(plain);
  EXPECT_EQ(Json::parse(plain->toStdString()), session->toJson());
  if (const auto byPython = readTokenWithPython(qr->codeText(), tablet::MembershipLoginQrCode::keyText())) {
    EXPECT_EQ(*byPython, session->toJson());
    // The order of the fields is checked too, by walking the keys as they stand in the decrypted
    // text.
    const std::vector<std::string> order{"sessionId", "customerId", "branchId", "tableName", "createTime", "expiredTime"};
    std::vector<std::string> keys;
    for (auto it = byPython->begin(); it != byPython->end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, order);
    EXPECT_TRUE((*byPython)["customerId"].is_null());
  } else {
    ADD_FAILURE() << "python3 with the cryptography package is needed to read the token";
  }
  screenshot(window.get(), "vq_membership_qr_code");

  // One question at a time: a tick while the last one is out asks nothing.
  advance(3000);
  // The count goes up as the handler starts, before its pause, so from here the first question is
  // known to be still unanswered.
  ASSERT_TRUE(waitFor([&] { return asked == 1; }));
  // Two more poll intervals pass on the fake clock within the 400 real milliseconds that the
  // answer takes, and the count must stay at 1.
  advance(3000);
  advance(3000);
  ASSERT_TRUE(waitFor([&] { return !qr->isAsking(); }));
  EXPECT_EQ(asked.load(), 1);
  EXPECT_EQ(cloud->requests("GET", "/online-order/verify/qrCode").first().query("sessionId"), session->sessionId);

  // The guest scans and is bound: the sign-in runs once, with the waiting ring meanwhile.
  bound = true;
  advance(3000);
  // The poll stops by itself once an answer carries the customer id.
  ASSERT_TRUE(waitFor([&] { return !qr->isPolling() && !qr->isAsking(); }));
  // This app-wide flag is up for as long as the QR sign-in is under way; the last line of the test
  // sees it down again.
  EXPECT_TRUE(AppWideProviders::holder<IsTabletQRCodeLogin>(AppWideProviders::isTabletQRCodeLogin)->state());
  ASSERT_TRUE(waitFor([&] { return shown("MembershipLoginQrCodeWaiting") != nullptr; }));
  // One more whole poll interval: a poll still running would raise the count to 3.
  advance(3000);
  EXPECT_EQ(asked.load(), 2) << "no more questions once the id has come";
  const auto renewed = AppWideProviders::holder<QRCodeLoginInfoState>(AppWideProviders::qRCodeLoginInfoState)->state();
  ASSERT_TRUE(renewed);
  EXPECT_NE(renewed->sessionId, session->sessionId) << "the used code is never offered again";
  // The new session starts without a customer, so the member just found is not carried into it.
  EXPECT_FALSE(renewed->customerId.has_value());
  advance(500);
  expectOneOrder("4", "T5", "cu7");
  EXPECT_FALSE(AppWideProviders::holder<IsTabletQRCodeLogin>(AppWideProviders::isTabletQRCodeLogin)->state());
}

// Without the customer cloud the guest is told plainly that membership cannot be reached now
// (the QR code and the phone road alike), never left at a code that never works or a grey Send
// code; skip still makes the order.
TEST_F(VqMembershipClockTest, WithoutTheCustomerCloudTheGuestIsToldAndCanGoOnWithout) {
  bindTable("T5");
  // Read by the handler for each request, so the test can bring the cloud back in the middle
  // without scripting it again.
  std::atomic<bool> down{true};
  cloud->handle("GET", "/online-order/verify/qrCode", [&](const FakeRequest& request) {
    if (down) return FakeReply::text("Service Unavailable", 503);
    return FakeReply::json({{"code", 200}, {"data", {{"sessionId", request.query("sessionId").value_or(QString()).toStdString()}}}});
  });
  cloud->reply("GET", "/api/v1/customers/pos/phone", FakeReply::text("Service Unavailable", 503));
  openMembership(2);
  tablet::MembershipLoginQrCode* qr = nullptr;
  ASSERT_TRUE(waitFor([&] { return (qr = shown<tablet::MembershipLoginQrCode>("MembershipLoginQrCode")) != nullptr; }));
  const QString words = i18n("tabletOrder.error.membershipUnreachable");
  // Each try moves the clock by one poll interval, so the view gets as many failed polls as it
  // needs before it speaks up. The test does not fix how many that is.
  ASSERT_TRUE(waitFor([&] {
    advance(tablet::MembershipLoginQrCode::kPollMs);
    return shown<QLabel>("MembershipLoginQrCodeUnreachable") != nullptr;
  }, 15000));
  EXPECT_EQ(shown<QLabel>("MembershipLoginQrCodeUnreachable")->text(), words);
  screenshot(window.get(), "vq_membership_qr_unreachable");
  // The cloud answers again: the words go.
  down = false;
  // The words go away after a poll that succeeds, so the clock has to keep moving here too.
  ASSERT_TRUE(waitFor([&] {
    advance(tablet::MembershipLoginQrCode::kPollMs);
    return shown("MembershipLoginQrCodeUnreachable") == nullptr;
  }, 15000));

  // The phone road: the failed look-up is told, not a grey button left without a word.
  tap(window.get(), "MembershipLoginSelection-mobile");
  QLineEdit* phone = nullptr;
  ASSERT_TRUE(waitFor([&] { return (phone = shown<QLineEdit>("MembershipLoginMobilePhone")) != nullptr; }));
  QTest::keyClicks(phone, "5551234567");
  advance(1000);
  // First the look-up must have gone out; the message can come only after its failed answer.
  ASSERT_TRUE(waitFor([&] { return !cloud->requests("GET", "/api/v1/customers/pos/phone").isEmpty(); }));
  ASSERT_TRUE(waitFor([&] { return OverlayHost::current() && OverlayHost::current()->text() == words; }, 15000));

  // Skip: the order is made without a member.
  tap(window.get(), "MembershipLoginFooterSkip");
  // Skip runs through the page's debounce as well, and on the fake clock that time passes only
  // when the test moves it.
  advance(VQTabletOrderMembershipPage::kDebounceMs);
  expectOneOrder("2", "T5", nullptr);
}

// A session lives for 180 seconds. Within that time it survives a change of tabs; after it the
// poll stops, and Refresh starts a new session with a new id and a new poll.
TEST_F(VqMembershipClockTest, AnExpiredSessionOffersARefreshThatMakesANewOne) {
  bindTable("T5");
  cloud->reply("GET", "/online-order/verify/qrCode", FakeReply::json({{"code", 200}, {"data", {{"sessionId", "x"}}}}));
  openMembership(2);
  tablet::MembershipLoginQrCode* qr = nullptr;
  ASSERT_TRUE(waitFor([&] { return (qr = shown<tablet::MembershipLoginQrCode>("MembershipLoginQrCode")) && !qr->codeText().isEmpty(); }));
  auto sessionId = [] {
    return AppWideProviders::holder<QRCodeLoginInfoState>(AppWideProviders::qRCodeLoginInfoState)->state()->sessionId;
  };
  const QString first = sessionId();
  // The phone tab and back within the 180 s: the same session.
  tap(window.get(), "MembershipLoginSelection-mobile");
  ASSERT_TRUE(waitFor([&] { return shown("MembershipLoginMobilePhone") != nullptr; }));
  tap(window.get(), "MembershipLoginSelection-QRCode");
  // The QR view is looked up again after the change of tabs, because the earlier pointer may
  // belong to a view that is gone.
  ASSERT_TRUE(waitFor([&] { return (qr = shown<tablet::MembershipLoginQrCode>("MembershipLoginQrCode")) && !qr->codeText().isEmpty(); }));
  EXPECT_EQ(sessionId(), first);
  // Past 180 s the poll answers "expired" by itself and stops.
  for (int i = 0; i < 60; ++i) {
    advance(3000);
    // Each answer is awaited before the next step, since a tick that falls into an open question
    // asks nothing. Sixty steps of 3,000 ms make exactly 180 s, and the step after the loop goes
    // past the limit.
    waitFor([&] { return !qr->isAsking(); });
  }
  advance(3000);
  ASSERT_TRUE(waitFor([&] { return qr->isExpired() && shown("MembershipLoginQrCodeRefresh") != nullptr; }));
  // Taken once the session has expired. Three further intervals must leave it unchanged, and the
  // first poll after the refresh must raise it by exactly one.
  const int asked = cloud->requests("GET", "/online-order/verify/qrCode").size();
  EXPECT_FALSE(qr->isPolling());
  advance(9000);
  EXPECT_EQ(cloud->requests("GET", "/online-order/verify/qrCode").size(), asked) << "no questions about an expired session";
  screenshot(window.get(), "vq_membership_qr_expired");
  tap(window.get(), "MembershipLoginQrCodeRefresh");
  ASSERT_TRUE(waitFor([&] { return qr->isPolling() && sessionId() != first; }));
  EXPECT_FALSE(qr->isExpired());
  advance(3000);
  ASSERT_TRUE(waitFor([&] { return cloud->requests("GET", "/online-order/verify/qrCode").size() == asked + 1; }));
  EXPECT_EQ(cloud->requests("GET", "/online-order/verify/qrCode").last().query("sessionId"), sessionId());
}

// The poll delivers an id, but the look-up of that customer fails. The guest is told, the QR
// sign-in flag goes down and the code comes back, while no order is made and the page stays where
// it is.
TEST_F(VqMembershipClockTest, AQrCustomerTheCloudDoesNotKnowMakesNoOrderAndTheCodeShowsAgain) {
  bindTable("T5");
  cloud->reply("GET", "/online-order/verify/qrCode",
               FakeReply::json({{"code", 200}, {"data", {{"sessionId", "x"}, {"customerId", "cu404"}}}}));
  cloud->reply("GET", "/reward-service/loyalty-app/customers/cu404", FakeReply::json({{"code", 404}}, 404));
  openMembership(2);
  tablet::MembershipLoginQrCode* qr = nullptr;
  ASSERT_TRUE(waitFor([&] { return (qr = shown<tablet::MembershipLoginQrCode>("MembershipLoginQrCode")) && !qr->codeText().isEmpty(); }));
  advance(3000);
  // The sign-in must be waiting in the debounce before the clock is moved past it.
  ASSERT_TRUE(waitFor([&] { return Debouncer::isPending(VQTabletOrderMembershipPage::kLoginTag); }));
  advance(500);
  ASSERT_TRUE(waitFor([&] { return failedAlert() == VQTabletOrderMembershipPage::kNotFound; }));
  ASSERT_TRUE(waitFor([&] { return !AppWideProviders::holder<IsTabletQRCodeLogin>(AppWideProviders::isTabletQRCodeLogin)->state(); }));
  ASSERT_TRUE(waitFor([&] { return shown("MembershipLoginQrCodeImage") != nullptr; }));
  EXPECT_TRUE(created().isEmpty());
  const int asked = cloud->requests("GET", "/online-order/verify/qrCode").size();
  // Three poll intervals without a question show that the failed sign-in did not set the poll
  // going again.
  advance(9000);
  EXPECT_EQ(cloud->requests("GET", "/online-order/verify/qrCode").size(), asked) << "the poll stays stopped";
  EXPECT_EQ(topPath(), "VQTabletOrderMembershipRoute");
}

// The reply carries a valid customer, so it would sign the guest in if it were accepted. The
// refresh comes while that reply is on its way and the result must be dropped, because it belongs
// to the session before.
TEST_F(VqMembershipClockTest, AnAnswerThatComesAfterThePollStoppedSignsNobodyIn) {
  bindTable("T5");
  std::atomic<int> asked{0};
  cloud->handle("GET", "/online-order/verify/qrCode", [&](const FakeRequest& request) {
    ++asked;
    QThread::msleep(300);
    return FakeReply::json({{"code", 200},
                            {"data", {{"sessionId", request.query("sessionId").value_or(QString()).toStdString()},
                                      {"customerId", "cu7"}}}});
  });
  openMembership(2);
  tablet::MembershipLoginQrCode* qr = nullptr;
  ASSERT_TRUE(waitFor([&] { return (qr = shown<tablet::MembershipLoginQrCode>("MembershipLoginQrCode")) && !qr->codeText().isEmpty(); }));
  advance(3000);
  // The handler has counted the question and is now in its pause, which leaves 300 ms in which to
  // refresh.
  ASSERT_TRUE(waitFor([&] { return asked == 1; }));
  ASSERT_TRUE(qr->isAsking());
  // The session runs out here: the answer still on its way belongs to a stopped poll.
  qr->onRefresh();
  ASSERT_TRUE(waitFor([&] { return !qr->isAsking(); }));
  // Gives whatever the late answer may have queued the time to run before its absence is checked.
  QTest::qWait(50);
  EXPECT_FALSE(Debouncer::isPending(VQTabletOrderMembershipPage::kLoginTag));
  EXPECT_FALSE(AppWideProviders::holder<IsTabletQRCodeLogin>(AppWideProviders::isTabletQRCodeLogin)->state());
  EXPECT_TRUE(qr->isPolling()) << "the new session is polled";
  // Long enough for a wrongly started sign-in to leave the debounce and make an order.
  advance(500);
  EXPECT_TRUE(created().isEmpty());
}

// Nothing secret reaches the log: not the QR-login key, the token, the phone number or the code.
QStringList& loggedLines() {
  // Built on first use and kept for the rest of the run, so the handler can call it at any moment.
  static QStringList lines;
  return lines;
}
// Qt takes a plain function as message handler, so the list and the handler to pass on to live
// outside the fixture.
QtMessageHandler previousHandler = nullptr;
void keepLogLine(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  loggedLines() << text;
  if (previousHandler) previousHandler(type, context, text);
}

// Runs the QR poll, the failed answer included, and the phone road to its end with the log
// captured, then searches the captured lines for each value that must not be there.
TEST_F(VqMembershipClockTest, NeitherTheKeyNorTheTokenNorThePhoneNorTheCodeIsLogged) {
  loggedLines().clear();
  previousHandler = qInstallMessageHandler(keepLogLine);
  bindTable("T5");
  cloud->reply("GET", "/api/v1/customers/pos/phone", phoneLookup("cu7"));
  // The refused poll brings the error path into the captured log, where a careless message would
  // be most likely to quote the request.
  cloud->reply("GET", "/online-order/verify/qrCode", FakeReply::json({{"code", 500}, {"message", "no"}}));
  cloud->replyOnce("POST", "/online-order/verify/phone", FakeReply::json({{"code", 200}, {"data", {{"token", "tk-secret-9"}}}}));
  cloud->replyOnce("POST", "/online-order/verify/phone", FakeReply::json({{"code", 200}}));
  openMembership(2);
  tablet::MembershipLoginQrCode* qr = nullptr;
  ASSERT_TRUE(waitFor([&] { return (qr = shown<tablet::MembershipLoginQrCode>("MembershipLoginQrCode")) && !qr->codeText().isEmpty(); }));
  const QString token = qr->codeText();
  advance(3000);
  ASSERT_TRUE(waitFor([&] { return !qr->isAsking() && cloud->requests("GET", "/online-order/verify/qrCode").size() == 1; }));
  tap(window.get(), "MembershipLoginSelection-mobile");
  QLineEdit* phone = nullptr;
  ASSERT_TRUE(waitFor([&] { return (phone = shown<QLineEdit>("MembershipLoginMobilePhone")) != nullptr; }));
  auto* view = shown<tablet::MembershipLoginMobile>("MembershipLoginMobile");
  QTest::keyClicks(phone, "5557654321");
  advance(1000);
  ASSERT_TRUE(waitFor([&] { return view->registered() == true && shown("MembershipLoginAgreementBox") != nullptr; }));
  shown<QCheckBox>("MembershipLoginAgreementBox")->click();
  QTest::qWait(20);
  tap(window.get(), "MembershipLoginMobileSend");
  ASSERT_TRUE(waitFor([&] { return shown("MembershipLoginMobileCode") != nullptr; }));
  QTest::keyClicks(shown<QLineEdit>("MembershipLoginMobileCode"), "864209");
  tap(window.get(), "MembershipLoginMobileVerify");
  ASSERT_TRUE(waitFor([&] { return Debouncer::isPending(VQTabletOrderMembershipPage::kLoginTag); }));
  advance(500);
  expectOneOrder("2", "T5", "cu7");
  // Put back before the list is read, so that no new line is added while the loop walks it and
  // later tests log as before.
  qInstallMessageHandler(previousHandler);
  // With nothing captured the loop below would pass without having checked anything.
  ASSERT_FALSE(loggedLines().isEmpty());
  // The token is searched for with and without its prefix, and the phone number both as bare
  // digits and as the field shows it, because either form could end up in a message.
  for (const QString& secret : {tablet::MembershipLoginQrCode::keyText(), token, token.mid(6), QStringLiteral("tk-secret-9"),
                                QStringLiteral("5557654321"), QStringLiteral("555-765-4321"), QStringLiteral("864209")}) {
    for (const QString& line : loggedLines()) EXPECT_FALSE(line.contains(secret)) << line.toStdString();
  }
}

// --- sign-up ---

TEST_F(VqMembershipTest, SignUpChecksTheFormSendsItAndSignsTheNewMemberIn) {
  bindTable("T5");
  cloud->reply("GET", "/api/v1/customers/pos/phone", phoneLookup(nullptr));
  // The first submission that reaches the cloud is refused; the standing reply after it accepts
  // the second.
  cloud->replyOnce("POST", "/api/v1/customers/register-self-order",
                   FakeReply::json({{"code", 1}, {"message", "Phone number in use"}}));
  cloud->reply("POST", "/api/v1/customers/register-self-order",
               FakeReply::json({{"code", 0}, {"data", {{"customerID", "cu9"}, {"fName", "Ana"}, {"lName", "Lee"}}}}));
  openMembership(2);
  tap(window.get(), "MembershipLoginFooterRegister");
  tablet::MembershipSignUp* form = nullptr;
  ASSERT_TRUE(waitFor([&] { return (form = shown<tablet::MembershipSignUp>("MembershipSignUp")) != nullptr; }));
  auto field = [&](const char* name) { return shown<QLineEdit>(QStringLiteral("MembershipSignUpField-") + name); };
  auto error = [&](const char* name) { return shown<QLabel>(QStringLiteral("MembershipSignUpError-") + name); };

  tap(form, "MembershipSignUpSubmit");
  // Nothing is filled in yet. The action has to end before the error labels are read, and the
  // form's own checks must stop it.
  ASSERT_TRUE(waitFor([&] { return !form->signUpAction()->isRunning(); }));
  for (const char* name : {"phoneNumber", "firstName", "lastName"}) EXPECT_FALSE(error(name)->isHidden()) << name;
  EXPECT_TRUE(error("email")->isHidden()) << "an empty e-mail passes";
  EXPECT_EQ(error("phoneNumber")->text(), i18n("kiosk.memberJoinCreate.phoneNumberNotNull"));
  screenshot(window.get(), "vq_membership_sign_up_errors");

  // These go straight to the form's check, without typing. "ana@example" fails for want of a dot
  // in the domain, while dots and a plus before the @ are fine.
  const struct {
    const char* email;
    bool passes;
  } emails[] = {{"ana.example.com", false}, {"ana@example", false}, {"ana.lee+1@example.com", true},
                {"ana@example.com\n", false}};  // a trailing line break is no address
  for (const auto& row : emails) {
    SCOPED_TRACE(row.email);
    EXPECT_EQ(tablet::MembershipSignUp::emailAccepted(row.email), row.passes);
  }
  QTest::keyClicks(field("phoneNumber"), "5559876543");
  QTest::keyClicks(field("firstName"), "Ana");
  QTest::keyClicks(field("lastName"), "Lee");
  QTest::keyClicks(field("email"), "ana.example.com");
  tap(form, "MembershipSignUpSubmit");
  ASSERT_TRUE(waitFor([&] { return !form->signUpAction()->isRunning(); }));
  EXPECT_FALSE(error("email")->isHidden());
  // The other three required fields are good by now, so it is the bad e-mail alone that holds the
  // form back.
  EXPECT_TRUE(cloud->requests("POST", "/api/v1/customers/register-self-order").isEmpty()) << "nothing is sent";
  field("email")->setText(QString());
  QTest::keyClicks(field("email"), "x");
  field("email")->setText(QString());  // typed into and emptied: the empty text
  // The calendar, opened by a tap on the field, reaches an adult's birthday: from 120 years back
  // to 18 years back, open on the latest; a day 30 years back is taken.
  QTest::mouseClick(field("birthday"), Qt::LeftButton);
  QCalendarWidget* calendar = nullptr;
  ASSERT_TRUE(waitFor([&] { return (calendar = shown<QCalendarWidget>("MembershipSignUpCalendarView")) != nullptr; }));
  // Taken once, so the limits and the chosen day below are reckoned from the same date.
  const QDate today = QDate::currentDate();
  EXPECT_EQ(calendar->maximumDate(), today.addYears(-18));
  EXPECT_EQ(calendar->minimumDate(), today.addYears(-120));
  EXPECT_EQ(calendar->selectedDate(), today.addYears(-18));
  const QDate thirty = today.addYears(-30);
  calendar->setSelectedDate(thirty);
  EXPECT_EQ(calendar->selectedDate(), thirty) << "30 years back is within reach";
  // Selecting a date in code does not emit clicked, which is the signal a tap on a day gives, so
  // the test emits it itself.
  emit calendar->clicked(thirty);
  ASSERT_TRUE(waitFor([&] { return !field("birthday")->text().isEmpty(); }));
  EXPECT_EQ(field("birthday")->text(), thirty.toString("MMM dd, yyyy"));
  // A birthday chosen and cleared again is sent as null.
  form->setBirthday(QDate(1990, 3, 4));
  // The day is padded to two digits: 4 March is shown as "Mar 04".
  EXPECT_EQ(field("birthday")->text(), "Mar 04, 1990");
  tap(form, "MembershipSignUpBirthdayClear");
  EXPECT_TRUE(field("birthday")->text().isEmpty());

  // A refusal shows the cloud's words and keeps the form.
  tap(form, "MembershipSignUpSubmit");
  ASSERT_TRUE(waitFor([&] { return failedAlert() == "Phone number in use"; }));
  // What the guest typed is kept after the refusal, so the same form can simply be sent again.
  EXPECT_EQ(field("firstName")->text(), "Ana");
  EXPECT_TRUE(created().isEmpty());
  tap(form, "MembershipSignUpSubmit");
  // Two requests in all: the refused one and this one. The submissions with missing or bad fields
  // never left the form.
  ASSERT_TRUE(waitFor([&] { return cloud->requests("POST", "/api/v1/customers/register-self-order").size() == 2; }));
  const FakeRequest sent = cloud->requests("POST", "/api/v1/customers/register-self-order").last();
  EXPECT_EQ(sent.header("device_type"), "SelfOrder");
  // Shows how empty fields travel. The e-mail was typed into and emptied, so it goes as empty
  // text; the referral code was never touched and the birthday was cleared, so both go as null.
  // The phone number goes without its dashes.
  const Json expected = {{"companyID", "c1"}, {"branchID", DemoStore::branchId}, {"FName", "Ana"}, {"LName", "Lee"},
                         {"Email", ""},       {"Birthday", nullptr},           {"ReferralCode", nullptr},
                         {"Phone", "5559876543"}, {"enableReward", true}};
  EXPECT_EQ(sent.json(), expected);
  // This test runs on the real clock, so the debounce runs out by itself during the wait inside
  // expectOneOrder.
  ASSERT_TRUE(waitFor([&] { return Debouncer::isPending(VQTabletOrderMembershipPage::kLoginTag); }));
  expectOneOrder("2", "T5", "cu9");
}

TEST_F(VqMembershipTest, SignUpRefusesANumberTheCloudAlreadyHasAndBackStartsAFreshFrame) {
  bindTable("T5");
  cloud->reply("GET", "/api/v1/customers/pos/phone", phoneLookup("cu7"));
  openMembership(2);
  tap(window.get(), "MembershipLoginFooterRegister");
  tablet::MembershipSignUp* form = nullptr;
  ASSERT_TRUE(waitFor([&] { return (form = shown<tablet::MembershipSignUp>("MembershipSignUp")) != nullptr; }));
  QTest::keyClicks(shown<QLineEdit>("MembershipSignUpField-phoneNumber"), "5551234567");
  // The form looks the number up while it is being typed. The answer must be in before the submit,
  // or the refusal could not yet name the taken number.
  ASSERT_TRUE(waitFor([&] { return form->phoneTaken() == true; }));
  tap(form, "MembershipSignUpSubmit");
  ASSERT_TRUE(waitFor([&] { return !form->signUpAction()->isRunning(); }));
  EXPECT_EQ(shown<QLabel>("MembershipSignUpError-phoneNumber")->text(), i18n("kiosk.memberJoinCreate.phoneNumberExisted"));
  EXPECT_TRUE(cloud->requests("POST", "/api/v1/customers/register-self-order").isEmpty());
  tap(form, "MembershipSignUpBack");
  // The login view must be back and the form gone; opening the form again below then shows a fresh
  // one without the number typed before.
  ASSERT_TRUE(waitFor([&] { return shown("MembershipLogin") != nullptr && shown("MembershipSignUp") == nullptr; }));
  tap(window.get(), "MembershipLoginFooterRegister");
  ASSERT_TRUE(waitFor([&] { return shown<QLineEdit>("MembershipSignUpField-phoneNumber") != nullptr; }));
  EXPECT_TRUE(shown<QLineEdit>("MembershipSignUpField-phoneNumber")->text().isEmpty()) << "the form starts empty";
  screenshot(window.get(), "vq_membership_sign_up");
}

// The on-screen keyboard comes up over the sign-up form: the field being typed in stands above
// it, whichever of the fields it is, and the form takes its whole room back once it goes.
TEST_F(VqMembershipTest, TheSignUpFieldBeingTypedInStaysAboveTheKeyboard) {
  bindTable("T5");
  cloud->reply("GET", "/api/v1/customers/pos/phone", phoneLookup(nullptr));
  openMembership(2);
  tap(window.get(), "MembershipLoginFooterRegister");
  tablet::MembershipSignUp* form = nullptr;
  ASSERT_TRUE(waitFor([&] { return (form = shown<tablet::MembershipSignUp>("MembershipSignUp")) != nullptr; }));
  // A wait that can never succeed just runs the event loop for its 100 ms, so that the layout
  // comes to rest before positions are measured.
  waitFor([] { return false; }, 100);
  // The lower edge of a widget in window coordinates, which makes edges of widgets with different
  // parents comparable.
  const auto bottomOf = [&](QWidget* w) { return w->mapTo(window.get(), QPoint(0, w->height())).y(); };
  auto* last = shown<QLineEdit>("MembershipSignUpField-referral");
  ASSERT_NE(last, nullptr);
  // A keyboard that comes up over the lowest field.
  const int keyboard = window->height() - bottomOf(last) + hi(60);
  // With a window 1000 high, the field's lower edge at 900 and a margin of 60, the keyboard would
  // be 160 high and begin at 840. The field would be covered, which is what makes the test
  // meaningful.
  ASSERT_GT(bottomOf(last), window->height() - keyboard) << "the lowest field lies where the keyboard comes";
  for (const char* name : {"referral", "email", "phoneNumber"}) {
    SCOPED_TRACE(name);
    auto* field = shown<QLineEdit>(QStringLiteral("MembershipSignUpField-") + name);
    ASSERT_NE(field, nullptr);
    // The form has to know which field is in use when the keyboard height arrives, so the focus
    // comes first.
    field->setFocus(Qt::MouseFocusReason);
    useKeyboardVisible(form)->update(keyboard);
    waitFor([] { return false; }, 100);
    EXPECT_TRUE(field->isVisible());
    // Coordinates grow downwards, so a smaller value lies higher up. The next check sets the other
    // limit: the field must not be pushed out over the top of the form.
    EXPECT_LE(bottomOf(field), window->height() - keyboard) << "the field is above the keyboard";
    EXPECT_GE(field->mapTo(window.get(), QPoint(0, 0)).y(), form->mapTo(window.get(), QPoint(0, 0)).y())
        << "and still inside the form";
    // The keyboard goes away between fields, so each one starts from the form at its full height.
    useKeyboardVisible(form)->update(0);
    waitFor([] { return false; }, 50);
  }
  screenshot(window.get(), "vq_membership_sign_up_keyboard_gone");
  auto* scroll = form->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  // With the keyboard gone, the scroll area must reach down to the form's lower edge, with no gap
  // left behind.
  EXPECT_EQ(bottomOf(scroll), bottomOf(form)) << "the whole room again";
}

}  // namespace
