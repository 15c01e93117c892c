/*
 * Drives the login page through its real fields and buttons, with a fake cloud answering the
 * requests, and checks where the login leads: a toast on the same page, or the start-up page with
 * its branches. Three ways in are covered: the mobile login, the demo account that skips the
 * cloud, and the kiosk's pre-login. The outcome is read from the path shown, the toast, the
 * requests the cloud received and what the login stored. Replies must be queued before the login
 * is typed. The last tests check the drawing, the theme and the scale.
 */
#include "ui/shared_pages/login_page/login_page.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "ui/front_ends/landscape/pages/main_page/main_page.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/shared_pages/start_pages_test_base.h"
#include "utils/json.h"

namespace {

class LoginPageTest : public StartPagesTest {};

TEST_F(LoginPageTest, EmptyFieldsAreRefusedAndABlankIsSentAsTyped) {
  open("pos");
  auto* login = page<LoginPage>();
  ASSERT_NE(login, nullptr);
  tap(login, "LoginPageLogIn");
  EXPECT_EQ(byName<QLabel>(login, "LoginPageUserNameError")->text(), "UserName can not be null!");
  EXPECT_EQ(byName<QLabel>(login, "LoginPagePasswordError")->text(), "Password can not be  null!");
  // Gives a request sent by mistake time to arrive before the empty list is checked.
  settle(100);
  EXPECT_TRUE(cloud->requests().isEmpty());

  cloud->reply("POST", "/api/v1/mobile/login", FakeReply::json({{"code", 1}, {"message", "Wrong user name or password"}}));
  // A single blank is not an empty field: it passes the page's check and reaches the cloud
  // untrimmed, so the refusal comes from there.
  typeLogin(" ", "1");
  EXPECT_TRUE(byName<QLabel>(login, "LoginPageUserNameError")->isHidden());
  ASSERT_TRUE(waitFor([&] { return toast() == "Wrong user name or password"; }, 5000));
  ASSERT_EQ(cloud->requests().size(), 1);
  EXPECT_EQ(cloud->requests().first().json()["UserName"], " ");
  EXPECT_EQ(shownPath(), "/login");
}

TEST_F(LoginPageTest, TheMobileLoginBuildsTheLoginResultInTheReplysOrder) {
  open("pos");
  cloud->reply("POST", "/api/v1/mobile/login",
               FakeReply::json(branchesReply({{"b3", "Third"}, {"b1", "First"}, {"b2", "Second"}}, "c1")));
  typeLogin("owner@example.com", "pw");
  ASSERT_TRUE(waitForPath("/start-up"));
  const std::optional<Json> result = CloudService::selfOrderLoginData();
  ASSERT_TRUE(result);
  EXPECT_EQ((*result)["companyID"], "c1");
  const Json expected = Json::array({{{"id", "b3"}, {"name", "Third"}, {"companyID", "c1"}},
                                     {{"id", "b1"}, {"name", "First"}, {"companyID", "c1"}},
                                     {{"id", "b2"}, {"name", "Second"}, {"companyID", "c1"}}});
  EXPECT_EQ((*result)["availableBranches"], expected);
  EXPECT_EQ(page<StartUpPage>()->branches().size(), 3);
  EXPECT_EQ(CloudService::deviceName(), "Windows");
}

TEST_F(LoginPageTest, RepliesThatSignNobodyIn) {
  const struct {
    const char* name;
    FakeReply reply;
    const char* toast;
  } rows[] = {{"refused with a message", FakeReply::json({{"code", 2}, {"message", "Account locked"}}), "Account locked"},
              {"data false", FakeReply::json({{"code", 0}, {"data", false}, {"message", "No access"}}), "No access"},
              {"refused without a message", FakeReply::json({{"code", 2}}), ""},
              {"no branches", FakeReply::json({{"code", 0}, {"data", {{"branches", Json::array()}}}}), ""},
              {"a refused status", FakeReply::json({{"code", 0}}, 503), ""}};
  open("pos");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Takes down what the previous row left on screen, so that a row expecting no toast does not
    // read the earlier message.
    LoadingWidget::dismiss();
    // The wait below counts requests from zero, so it must not be met by the row before.
    cloud->clearRequests();
    cloud->replyOnce("POST", "/api/v1/mobile/login", row.reply);
    typeLogin("owner", "pw");
    ASSERT_TRUE(cloud->waitForRequests(1));
    // Some rows expect nothing to happen, which cannot be waited for; the pause lets a late toast
    // or page change show itself.
    settle(300);
    EXPECT_EQ(toast(), row.toast);
    EXPECT_EQ(shownPath(), "/login");
    EXPECT_FALSE(CloudService::selfOrderLoginData());
  }
}

// The mobile login shows a busy sign while the cloud is asked, and a cloud that cannot be
// reached says so instead of leaving the page silent.
TEST_F(LoginPageTest, TheMobileLoginShowsItsWaitAndANetworkFailure) {
  open("pos");
  // The reply is held back for 400 ms so that the busy sign can be seen before the answer removes
  // it.
  cloud->replyOnce("POST", "/api/v1/mobile/login", FakeReply::json({{"code", 2}}).after(400));
  typeLogin("owner", "pw");
  ASSERT_TRUE(cloud->waitForRequests(1));
  ASSERT_NE(OverlayHost::current(), nullptr);
  EXPECT_EQ(OverlayHost::current()->shown(), OverlayHost::Shown::loading) << "busy while the login is on its way";
  ASSERT_TRUE(waitFor([&] { return OverlayHost::current()->shown() == OverlayHost::Shown::nothing; }, 5000))
      << "the busy sign goes with the answer";
  EXPECT_EQ(shownPath(), "/login");

  // From here the login goes to a local port where no cloud answers, so the request itself fails
  // instead of bringing a refusal.
  qputenv("POS_CLOUD_HOST", "127.0.0.1:1");
  typeLogin("owner", "pw");
  ASSERT_TRUE(waitFor([&] { return toast() == "Please check your network."; }, 5000));
  // The toast has taken the place of the busy sign, so the failed login does not leave the page
  // blocked.
  EXPECT_EQ(OverlayHost::current()->shown(), OverlayHost::Shown::toast);
  EXPECT_EQ(shownPath(), "/login");
}

// The demo account never reaches the cloud: demo mode, the demo branch, the packaged demo store,
// then the start-up page with the demo branch, and from there the front end's first page (the
// landscape home page) on the demo store. A wrong demo password goes to the cloud like any other.
TEST_F(LoginPageTest, TheDemoAccountReachesTheDemoStore) {
  open("pos");
  const DemoAccount demo = DemoAccount::settings();
  EXPECT_EQ(demo.userName.size(), 9);
  EXPECT_EQ(demo.password.size(), 6);
  cloud->replyOnce("POST", "/api/v1/mobile/login", FakeReply::json({{"code", 1}, {"message", "Wrong user name or password"}}));
  // The right user name with a wrong password: the name alone must not switch to demo mode.
  typeLogin(demo.userName, "000000");
  ASSERT_TRUE(waitFor([&] { return toast() == "Wrong user name or password"; }, 5000));
  EXPECT_EQ(cloud->requests().size(), 1) << "a wrong demo password goes to the cloud like any other";
  EXPECT_FALSE(LocalStorage::isDemoMode());
  EXPECT_EQ(shownPath(), "/login");
  LoadingWidget::dismiss();
  // Emptied before the demo login, so the check at the end covers everything from signing in to
  // the home page.
  cloud->clearRequests();

  typeLogin(demo.userName, demo.password);
  ASSERT_TRUE(waitForPath("/start-up"));
  EXPECT_TRUE(LocalStorage::isDemoMode());
  EXPECT_EQ(LocalStorage::branchId(), demo.branchId);
  EXPECT_EQ(LocalStorage::companyId(), demo.companyId);
  ASSERT_TRUE(DataService::storeData());
  auto* startUp = page<StartUpPage>();
  ASSERT_EQ(startUp->branches().size(), 1);
  // Checked on opening and again after a refresh, since either could start a scan.
  EXPECT_EQ(startUp->discovery()->runningScans(), 0) << "no scan of the network for the demo store";
  startUp->refresh();
  EXPECT_EQ(startUp->discovery()->runningScans(), 0);
  EXPECT_EQ(byName<QPushButton>(startUp, "StartUpPageBranch-0")->text(), demo.branchName);
  screenshot(window.get(), "start_up_page_demo");
  tap(startUp, "StartUpPageBranch-0");
  ASSERT_TRUE(waitFor([&] {
    auto* home = page<landscape::MainPage>();
    return home && home->frame() && home->frame()->isVisible();
  })) << shownPath().toStdString();
  // One page on the stack means that going back cannot lead to the login or the branch list.
  EXPECT_EQ(nav()->stack().size(), 1) << "the start pages are gone";
  ASSERT_TRUE(LocalStorage::branch());
  EXPECT_EQ(LocalStorage::branch()->name, demo.branchName);
  EXPECT_NE(nav()->topPage()->widget()->findChild<QWidget*>("homeButton_togo"), nullptr) << "the demo store's order types";
  EXPECT_TRUE(cloud->requests().isEmpty());
  EXPECT_TRUE(server->requests().isEmpty()) << "the demo store needs no server";
  screenshot(window.get(), "front_end_first_page_demo");
}

// A double click on "Log In": the first click opens the branch page, whose branch button
// then lies under the pointer. The second click began before that page was there and does not
// pick the branch; a click of its own afterwards does.
TEST_F(LoginPageTest, TheSecondClickOfADoubleClickDoesNotReachTheNextPage) {
  open("pos");
  auto* login = page<LoginPage>();
  ASSERT_NE(login, nullptr);
  const DemoAccount demo = DemoAccount::settings();
  // The fields are filled directly because the click on the button has to be sent by hand, with
  // chosen time stamps.
  login->userNameField()->setText(demo.userName);
  login->passwordField()->setText(demo.password);
  // Pointer events with the window system's time stamps, in milliseconds.
  const auto send = [](QWidget* target, QEvent::Type type, int stamp) {
    const QPointF at = QRectF(target->rect()).center();
    // Qt reports the buttons still held after the event, so a release of the left button carries
    // none.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    event.setTimestamp(ulong(stamp));
    QApplication::sendEvent(target, &event);
  };
  // Starts well after the last event QTest sent, so these stamps never run backwards.
  const int base = QTest::lastMouseTimestamp + 10000;
  QWidget* logIn = byName<QWidget>(login, "LoginPageLogIn");
  send(logIn, QEvent::MouseButtonPress, base);
  send(logIn, QEvent::MouseButtonRelease, base + 60);
  ASSERT_TRUE(waitForPath("/start-up"));
  auto* startUp = page<StartUpPage>();
  // The path can change before the branch button exists, so the button is waited for separately.
  ASSERT_TRUE(waitFor([&] { return startUp->findChild<QPushButton*>("StartUpPageBranch-0") != nullptr; }));
  QWidget* branch = byName<QWidget>(startUp, "StartUpPageBranch-0");
  // The second press comes 180 ms after the first, but goes to the branch button, as it would for
  // a pointer that has not moved. The double-click event is sent too, as neither form may pick the
  // branch.
  send(branch, QEvent::MouseButtonPress, base + 180);
  send(branch, QEvent::MouseButtonRelease, base + 240);
  send(branch, QEvent::MouseButtonDblClick, base + 240);
  settle(200);
  EXPECT_EQ(shownPath(), "/start-up") << "the branch was not picked unseen";
  // Two seconds after the first press this is a click of its own, and it shows that the button was
  // not simply dead.
  send(branch, QEvent::MouseButtonPress, base + 2000);
  send(branch, QEvent::MouseButtonRelease, base + 2060);
  EXPECT_TRUE(waitForPath("/")) << "the front end's first page";
  // Moves QTest's clock past the last stamp used here (base + 2060), so that later simulated
  // clicks are newer than these.
  QTest::lastMouseTimestamp = base + 10000;
}

TEST_F(LoginPageTest, TheDemoAccountIsASetting) {
  qputenv("POS_DEMO_USER_NAME", "trial-acc");
  qputenv("POS_DEMO_PASSWORD", "135790");
  const DemoAccount demo = DemoAccount::settings();
  // Cleared before the checks, so a failing one cannot leave the settings behind. The copy in demo
  // keeps the values read earlier, while the last line reads the settings anew and gets the
  // defaults.
  qunsetenv("POS_DEMO_USER_NAME");
  qunsetenv("POS_DEMO_PASSWORD");
  EXPECT_EQ(demo.userName, "trial-acc");
  EXPECT_EQ(demo.password, "135790");
  EXPECT_EQ(demo.branchId, DemoStore::branchId) << "the rest keep the demo store's values";
  EXPECT_EQ(DemoAccount::settings().userName, DemoStore::userName);
}

TEST_F(LoginPageTest, TheKioskSignsInThroughThePreLoginOnly) {
  open("kiosk");
  cloud->replyOnce("POST", "/api/v1/login/self-order/pre", FakeReply::json({{"code", 1}, {"message", "Not a kiosk account"}}));
  // The demo account is used on purpose: on the landscape front end it would sign in without a
  // request, so the one request counted below shows that the kiosk has no such shortcut.
  const DemoAccount demo = DemoAccount::settings();
  typeLogin(demo.userName, demo.password);
  ASSERT_TRUE(waitFor([&] { return alerts.toasts.contains("Not a kiosk account"); }, 5000))
      << "the pre-login shows the cloud's message";
  ASSERT_EQ(cloud->requests().size(), 1) << "no demo path on the kiosk";
  EXPECT_EQ(cloud->requests().first().path, "/api/v1/login/self-order/pre");
  EXPECT_FALSE(LocalStorage::isDemoMode());
  EXPECT_EQ(shownPath(), "/login");

  // No answer at all: the network message.
  LoadingWidget::dismiss();
  qputenv("POS_CLOUD_HOST", "127.0.0.1:1");
  typeLogin("kiosk", "pw");
  ASSERT_TRUE(waitFor([&] { return toast() == "Please check your network."; }, 5000));
  EXPECT_EQ(shownPath(), "/login");
}

TEST_F(LoginPageTest, TheCloseButtonEndsTheProgramEvenDuringALogin) {
  open("pos");
  QList<int> codes;
  // Records the exit code instead of ending the program, which would end the test run too.
  LoginPage::setQuitAction([&](int code) { codes << code; });
  // The answer takes 1500 ms, so the login is still pending when the close button is tapped; the
  // code is checked right after the tap, without waiting for the reply.
  cloud->reply("POST", "/api/v1/mobile/login", FakeReply::json(branchesReply({{"b1", "Main"}}, "c1")).after(1500));
  typeLogin("owner", "pw");
  ASSERT_TRUE(cloud->waitForRequests(1));
  tap(page<LoginPage>(), "LoginPageClose");
  EXPECT_EQ(codes, QList<int>{0});
}

TEST_F(LoginPageTest, AsDrawn) {
  open("pos");
  auto* login = page<LoginPage>();
  ASSERT_NE(login, nullptr);
  settle(50);
  EXPECT_EQ(byName(login, "LoginPageUserName")->width(), wi(840));
  EXPECT_EQ(byName(login, "LoginPageLogIn")->width(), wi(840));
  EXPECT_EQ(byName<QLabel>(login, "LoginPageTitle")->text(), "BrelmPOS");
  EXPECT_EQ(byName<QLabel>(login, "LoginPagePoweredBy")->text(), "Powered By BrelmPOS");
  EXPECT_TRUE(byName<QLabel>(login, "LoginPageVersion")->text().startsWith("V "));
  EXPECT_EQ(byName<QLineEdit>(login, "LoginPagePassword")->echoMode(), QLineEdit::Password);
  auto* invisible = byName(login, "WindowsHideKeyboardInvisibleButton");
  // A hidden button takes the first focus, so that neither text field has it on opening.
  EXPECT_TRUE(invisible->hasFocus()) << "no field holds the focus when the page opens";
  const QImage shot = screenshot(window.get(), "login_page");
  const QColor primary = AppTheme::color(ThemeUtils::getPosTheme().primaryColor);
  // The bounds are areas in scaled pixels, set below the drawn size: 700 of the button's 840 units
  // in width leaves room for the label and the edges.
  EXPECT_GT(pixelsNear(shot, primary, 8), wi(700) * hi(80)) << "the Log In button";
  EXPECT_GT(pixelsNear(shot, Qt::white, 4), wi(1400) * hi(100)) << "the two white fields";
  EXPECT_LT(pixelsNear(shot, QColor(0xF0, 0xF0, 0xF0), 4), 2000) << "no grey window face";
}

// A theme change recolours the page already drawn, a new design scale lays it out anew, and what
// was typed stays.
TEST_F(LoginPageTest, FollowsTheThemeAndTheScaleAndKeepsWhatWasTyped) {
  open("pos");
  auto* login = page<LoginPage>();
  ASSERT_NE(login, nullptr);
  login->userNameField()->setText("owner");
  settle(50);
  const QColor before = AppTheme::color(ThemeUtils::getPosTheme().primaryColor);
  AppTheme red = ThemeUtils::getPosTheme();
  // Only the primary colour differs from the current theme, so any change in the picture comes
  // from it.
  red.primaryColor = QColor(0xC0, 0x39, 0x2B).rgba();
  ThemeScope::set(root, red);
  settle(50);
  const QImage redShot = screenshot(window.get(), "login_page_red");
  EXPECT_GT(pixelsNear(redShot, AppTheme::color(red.primaryColor), 8), wi(700) * hi(80)) << "the Log In button";
  // Not zero, as a few blended pixels may come close to the old colour by chance.
  EXPECT_LT(pixelsNear(redShot, before, 8), 200) << "nothing in the old primary colour";

  // The scale is set before the window is resized, so the new layout is measured with the new
  // factor.
  ScreenUtil::setScreenSize({1920, 1080});
  window->resize(1920, 1080);
  settle(50);
  EXPECT_EQ(byName(login, "LoginPageUserName")->width(), wi(840));
  EXPECT_EQ(byName(login, "LoginPageLogIn")->width(), wi(840));
  // At 1280 wide, 840 units are 840 × 0.625 = 525 pixels. Without this check the two widths above
  // would also match if the scale had never changed.
  EXPECT_NE(wi(840), 525) << "another scale than 1280 wide";
  EXPECT_EQ(login->userNameField()->text(), "owner");
  screenshot(window.get(), "login_page_1920");
  // Only the password is typed now; the user name is the one entered before the theme and the
  // scale changed.
  login->passwordField()->setText("pw");
  cloud->reply("POST", "/api/v1/mobile/login", FakeReply::json(branchesReply({{"b1", "Main"}}, "c1")));
  tap(login, "LoginPageLogIn");
  EXPECT_TRUE(waitForPath("/start-up")) << "the Log In button made at the new scale signs in";
}

}  // namespace
