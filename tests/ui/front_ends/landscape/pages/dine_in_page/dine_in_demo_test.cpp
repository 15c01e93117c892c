/*
 * Takes one long walk through the demo store, from the login page to a seated table and back to
 * it, by tapping widgets found by object name. Pages and dialogs appear asynchronously, so a step
 * waits for the new path or dialog before the next one touches it. The path is that of the topmost
 * page and stays the same under a dialog, while top() also sees dialogs. The order from the first
 * visit is kept and compared with the one the second visit opens.
 */
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_page.h"

#include <QLineEdit>

#include "models/store/data/demo_store.h"
#include "providers/order_provider/taking_order.h"
#include "services/staff_service/staff_service.h"
#include "ui/app/app_startup.h"
#include "ui/front_ends/landscape/landscape_pos.h"
#include "ui/front_ends/landscape/pages/main_page/main_page.h"
#include "ui/front_ends/landscape/pages/dine_in_page/floor_plan/floor_table.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/shared_pages/start_pages_test_base.h"

// The floor of the demo store, reached as a newcomer reaches it: the demo account, the branch,
// the dine-in button; a tap on a free table seats a demo order there. No server is asked.
class DineInDemoTest : public StartPagesTest {
 protected:
  void SetUp() override {
    StartPagesTest::SetUp();
    AppStartup::installSeams();
    useOneTestScreen();
  }
  void TearDown() override {
    landscape::MainPage::resetForTesting();
    StartPagesTest::TearDown();
  }
  // Empty while there is no page, so a wait can poll it at any moment.
  QString path() const { return nav()->topPage() ? nav()->topPage()->path() : QString(); }
  QWidget* top() const { return nav()->top() ? nav()->top()->widget() : nullptr; }
};

TEST_F(DineInDemoTest, TheDemoFloorShowsItsTablesAndAFreeTableOpensANewDineInOrder) {
  EXPECT_TRUE(LocalStorage::setPosMode("pos"));
  window = std::make_unique<QWidget>();
  window->resize(1280, 800);
  auto* layout = new QVBoxLayout(window.get());
  layout->setContentsMargins(0, 0, 0, 0);
  root = new landscape::LandscapePOS(window.get());
  layout->addWidget(root);
  window->show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(waitFor([&] { return path() == "/login"; }));
  // The sign-in data comes from the demo settings, so the test follows them if they change.
  const DemoAccount demo = DemoAccount::settings();
  auto* login = qobject_cast<LoginPage*>(nav()->topPage()->widget());
  ASSERT_NE(login, nullptr);
  login->userNameField()->setText(demo.userName);
  login->passwordField()->setText(demo.password);
  tap(login, "LoginPageLogIn");
  ASSERT_TRUE(waitFor([&] { return path() == "/start-up"; }));
  tap(nav()->topPage()->widget(), "StartUpPageBranch-0");
  // The home page can be on top before it has a frame, and its buttons are tapped next, so both
  // are awaited.
  ASSERT_TRUE(waitFor([&] {
    auto* home = qobject_cast<landscape::MainPage*>(nav()->topPage()->widget());
    return home && home->frame();
  }, 8000));

  tap(top(), "homeButton_dinein");
  ASSERT_TRUE(waitFor([&] { return path() == "/dine-in"; }));
  auto* page = qobject_cast<landscape::DineInPage*>(nav()->topPage()->widget());
  ASSERT_NE(page, nullptr);
  // The page opens before its tables exist. Once T1 is there the rest are checked without waiting,
  // and with EXPECT, so that one missing table doesn't hide another.
  ASSERT_TRUE(waitFor([&] { return page->findChild<landscape::FloorTable*>("TableButton_T1") != nullptr; }));
  for (const char* name : {"T1", "T2", "T3", "T4", "T5", "T6", "B1", "B2"})
    EXPECT_NE(page->findChild<landscape::FloorTable*>(QString("TableButton_") + name), nullptr) << name;
  EXPECT_EQ(page->shownSection()->state()->id, "fs-main");
  screenshot(window.get(), "dine_in_demo_floor");

  // Nobody has entered a passcode yet, so a free table asks for that first, then for the number of
  // guests, and only then opens the order.
  tap(page, "TableButton_T3");
  ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::PosStaffPasscode*>(top()) != nullptr; }, 3000));
  // top() is read again for each key, so the taps go to whatever is on top at that moment.
  for (QChar c : QString("1234")) tap(top(), QString("PosPasscodeNumberButton_") + c);
  tap(top(), "PosPasscodeEnterButton");
  ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::NumberInputPopup*>(top()) != nullptr; }, 3000));
  tap(top(), "NumberInputButton_4");
  tap(top(), "NumberInputConfirmButton");
  ASSERT_TRUE(waitFor([&] { return path() == "/taking-order"; }, 5000));
  // The path alone doesn't prove that the order is loaded, so its state is awaited separately
  // before it is read.
  ASSERT_TRUE(waitFor([&] { return TakingOrder::read()->state() != nullptr; }));
  // This shared pointer keeps the first order alive for the comparison of ids after its page is
  // gone.
  const Order::Ptr order = TakingOrder::read()->state();
  EXPECT_EQ(order->orderType, "stay");
  EXPECT_EQ(order->tableName, "T3");
  EXPECT_EQ(order->numOfGuest, 4);
  EXPECT_EQ(StaffService::read()->state()->nickName, "Manager");
  // Covers everything since the start, login included.
  EXPECT_TRUE(server->requests().isEmpty()) << "the demo store needs no server";
  screenshot(window.get(), "dine_in_demo_taking_order");

  // Back on the floor, a tap on the seated table opens its order again: the manager, signed in
  // by the first tap, is not asked again, no guests are asked and no second order is seated.
  nav()->pop();
  ASSERT_TRUE(waitFor([&] { return path() == "/dine-in"; }));
  // Looked up again instead of relying on the pointer from before the order page was opened.
  page = qobject_cast<landscape::DineInPage*>(nav()->topPage()->widget());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitFor([&] { return page->findChild<landscape::FloorTable*>("TableButton_T3") != nullptr; }));
  settle(300);
  tap(page, "TableButton_T3");
  // Any of the three outcomes ends the wait, so an unwanted dialog fails below with its own
  // message instead of as a bare timeout after 15 seconds.
  ASSERT_TRUE(waitFor([&] {
    return path() == "/taking-order" || qobject_cast<landscape::NumberInputPopup*>(top()) != nullptr ||
           qobject_cast<landscape::PosStaffPasscode*>(top()) != nullptr;
  }, 15000));
  EXPECT_EQ(qobject_cast<landscape::PosStaffPasscode*>(top()), nullptr) << "the signed-in manager is not asked again";
  EXPECT_EQ(qobject_cast<landscape::NumberInputPopup*>(top()), nullptr) << "a seated table asks for no guests";
  ASSERT_TRUE(waitFor([&] { return path() == "/taking-order"; }, 5000));
  ASSERT_NE(TakingOrder::read()->state(), nullptr);
  EXPECT_EQ(TakingOrder::read()->state()->id, order->id);
  // Together with the equal id this shows that the second tap reopened the order and added none.
  EXPECT_EQ(TakingOrder::read()->openDemoOrders().size(), 1);
}
