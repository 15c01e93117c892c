#include "ui/general/landscape_pos/landscape_pos.h"

#include "models/vesk/data/demo_store.h"
#include "services/staff_service/staff_service.h"
#include "ui/general/app_startup.h"
#include "ui/general/landscape_pos/pages/main_page/main_page.h"
#include "ui/general/landscape_pos/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/shared_pages/start_pages_test_base.h"

namespace {

// A newcomer's first run in demo mode, through the landscape POS's own pages: the login page,
// the demo account, the branch, the home page on the demo store, a staff passcode that signs
// in, order entry and the way home through the app bar.
class LandscapeDemoTest : public StartPagesTest {
 protected:
  void SetUp() override {
    StartPagesTest::SetUp();
    AppStartup::installSeams();
    landscape::MainPage::resetForTesting();
    landscape::MainPage::setWindowSystem({.screens = [] { return QList<QRect>{QRect(0, 0, 1280, 800)}; },
                                          .programScreen = [] { return QRect(0, 0, 1280, 800); },
                                          .createWindow = {},
                                          .placeWindow = {}});
  }
  void TearDown() override {
    landscape::MainPage::resetForTesting();
    StartPagesTest::TearDown();
  }
  void openLandscape() {
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    window = std::make_unique<QWidget>();
    window->resize(1280, 800);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    root = new landscape::LandscapePOS(window.get());
    layout->addWidget(root);
    window->show();
    QCoreApplication::processEvents();
  }
  QString path() const { return nav()->topPage() ? nav()->topPage()->path() : QString(); }
  QWidget* top() const { return nav()->top() ? nav()->top()->widget() : nullptr; }
};

TEST_F(LandscapeDemoTest, TheDemoStoreFromTheLoginToOrderEntryAndHome) {
  openLandscape();
  ASSERT_TRUE(waitFor([&] { return path() == "/login"; })) << "no branch is stored yet";
  const DemoAccount demo = DemoAccount::settings();
  auto* login = qobject_cast<LoginPage*>(nav()->topPage()->widget());
  ASSERT_NE(login, nullptr);
  login->userNameField()->setText(demo.userName);
  login->passwordField()->setText(demo.password);
  tap(login, "LoginPageLogIn");
  ASSERT_TRUE(waitFor([&] { return path() == "/start-up"; }));
  tap(nav()->topPage()->widget(), "StartUpPageBranch-0");
  ASSERT_TRUE(waitFor([&] {
    auto* home = qobject_cast<landscape::MainPage*>(nav()->topPage()->widget());
    return home && home->frame();
  }, 8000));
  EXPECT_EQ(nav()->topPage()->name(), "MainRoute");
  EXPECT_TRUE(LocalStorage::isDemoMode());
  EXPECT_TRUE(server->requests().isEmpty()) << "the demo store needs no server";
  EXPECT_NE(top()->findChild<QWidget*>("homeButton_togo"), nullptr);
  screenshot(window.get(), "landscape_demo_home");

  // To go: the passcode signs the manager in, and a demo order opens order entry.
  tap(top(), "homeButton_togo");
  ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::PosStaffPasscode*>(top()) != nullptr; }));
  for (QChar c : QString("1234")) tap(top(), QString("PosPasscodeNumberButton_") + c);
  screenshot(window.get(), "landscape_demo_passcode");
  tap(top(), "PosPasscodeEnterButton");
  ASSERT_TRUE(waitFor([&] { return path() == "/taking-order"; }, 5000));
  ASSERT_TRUE(StaffService::read()->state());
  EXPECT_EQ(StaffService::read()->state()->nickName, "Manager");
  screenshot(window.get(), "landscape_demo_taking_order");

  // In demo mode the bar shows only the language button on the right; home goes back.
  EXPECT_EQ(top()->findChild<QWidget*>("HeaderBarButton-dtw"), nullptr);
  EXPECT_NE(top()->findChild<QWidget*>("HeaderBarButton-language"), nullptr);
  tap(top(), "AppBarHomeButton");
  ASSERT_TRUE(waitFor([&] { return path() == "/"; }));
  EXPECT_EQ(nav()->stack().size(), 1);
  ASSERT_NE(top()->findChild<QWidget*>("MainPageSignOutButton"), nullptr);
  screenshot(window.get(), "landscape_demo_home_signed_in");
  tap(top(), "MainPageSignOut");
  EXPECT_FALSE(StaffService::read()->state());
}

}  // namespace
