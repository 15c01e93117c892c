#include "ui/shared_pages/start_up_page/start_up_page.h"

#include <QScrollArea>
#include <QScrollBar>

#include "ui/shared_pages/start_pages_test_base.h"
#include "utils/json.h"

namespace {

class StartUpPageTest : public StartPagesTest {};

// From the login page to the front end's first page: the sign-in, the branch (bound in the
// cloud outside "handpos"), the server found by the search, the store data, the dispatch to the
// first page of the program's own front end (the landscape home page, the hand-held's passcode
// pad, the kiosk's and the tablet's home pages).
TEST_F(StartUpPageTest, TheStartUpRoadOfEveryMode) {
  const struct {
    const char* mode;
    bool kioskLogin;   // the kiosk pre-login instead of the mobile login
    bool bindsBranch;  // the cloud is asked to bind the branch
    const char* page;  // where the road ends
    int storeLoads;    // the start-up page's, and the landscape home page's own on the run's first
  } rows[] = {{"pos", false, true, "/", 2},
              {"handpos", false, false, "/passcode", 1},
              {"kiosk", true, true, "/home", 1},
              {"tablet_order", true, true, "/home", 2}};  // its home page reads the store as it opens
  const QString company = DemoStore::companyId;
  const QString branch = DemoStore::branchId;
  // The whole demo store comes over here four times; on a busy machine that outlasts the
  // short deadline the other request tests use.
  HttpClient::setDefaultDeadlineMs(15000);
  server->reply("GET", "/api/data", FakeReply::json(demoPayload()));
  cloud->reply("POST", "/api/v1/mobile/login", FakeReply::json(branchesReply({{branch, "Noodles"}, {"b2", "Second"}}, company)));
  cloud->reply("POST", "/api/v1/login/self-order/pre",
               FakeReply::json({{"code", 0},
                                {"data",
                                 {{"token", "t-123"},
                                  {"companyID", company.toStdString()},
                                  {"availableBranches", Json::array({{{"id", branch.toStdString()}, {"name", "Noodles"}}})}}}}));
  cloud->reply("POST", "/api/v1/login/self-order/post", FakeReply::json({{"code", 0}, {"data", true}}));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    cloud->clearRequests();
    server->clearRequests();
    EXPECT_TRUE(LocalStorage::setBranch(std::nullopt));
    EXPECT_TRUE(LocalStorage::setServerIp(QString()));
    EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
    CloudService::setSelfOrderLoginData(std::nullopt);
    DataService::resetForTesting();
    UdpEventManager::resetForTesting();
    open(row.mode);
    ASSERT_EQ(shownPath(), "/login") << "no branch is stored";
    typeLogin("owner@example.com", "secret");
    ASSERT_TRUE(waitForPath("/start-up"));
    EXPECT_FALSE(LocalStorage::isDemoMode()) << "a real login leaves demo mode";
    auto* startUp = page<StartUpPage>();
    ASSERT_NE(startUp, nullptr);
    EXPECT_EQ(startUp->step(), 0);
    ASSERT_EQ(cloud->requests().size(), 1);
    EXPECT_EQ(cloud->requests().first().path,
              row.kioskLogin ? "/api/v1/login/self-order/pre" : "/api/v1/mobile/login");
    EXPECT_EQ(cloud->requests().first().json()["Passcode"], "secret");

    tap(startUp, "StartUpPageBranch-0");
    ASSERT_TRUE(waitFor([&] { return startUp->step() == 1; }, 5000));
    EXPECT_EQ(LocalStorage::branchId(), branch);
    EXPECT_EQ(LocalStorage::companyId(), company);
    ASSERT_TRUE(LocalStorage::branch());
    EXPECT_EQ(LocalStorage::branch()->name, "Noodles");
    const QList<FakeRequest> binds = cloud->requests("POST", "/api/v1/login/self-order/post");
    ASSERT_EQ(binds.size(), row.bindsBranch ? 1 : 0);
    if (row.bindsBranch) {
      EXPECT_EQ(binds.first().header("company_id"), company.toUtf8());
      EXPECT_EQ(binds.first().header("branch_id"), branch.toUtf8());
      EXPECT_EQ(binds.first().header("authorization"), row.kioskLogin ? "Bearer t-123" : "");
    }

    // The search runs from the start; the fake store server answers on 5000.
    const QString row0 = "StartUpPageServer-" + server->host();
    ASSERT_TRUE(waitFor([&] { return startUp->findChild<QWidget*>(row0) != nullptr; }, 7000));
    const int listed = int(startUp->discovery()->servers().count(server->host()));
    EXPECT_EQ(listed, 1);
    tap(startUp, row0);
    EXPECT_EQ(OverlayHost::current()->shown(), OverlayHost::Shown::loading);
    ASSERT_TRUE(waitForPath(row.page, 10000));
    EXPECT_EQ(LocalStorage::serverIp(), server->host());
    EXPECT_TRUE(LocalStorage::enableLocalServer());
    ASSERT_TRUE(DataService::storeData());
    EXPECT_TRUE(waitFor([&] { return server->requests("GET", "/api/data").size() >= row.storeLoads; }, 5000));
    // The first page may read the store once more of its own as it opens (the kiosk's does when
    // it opens before the start-up page's read has been taken in); never more than that.
    EXPECT_GE(server->requests("GET", "/api/data").size(), row.storeLoads);
    EXPECT_LE(server->requests("GET", "/api/data").size(), 2);
    EXPECT_TRUE(waitFor([] { return OverlayHost::current()->shown() == OverlayHost::Shown::nothing; }, 3000));
    EXPECT_EQ(nav()->stack().size(), 1) << "the start pages are gone";
    // The next row is another terminal: what this front end still has on its way (its first
    // page's store loads) ends before that one starts.
    window.reset();
    EXPECT_TRUE(waitFor([] { return spawnedStepsRunning() == 0; }, 10000)) << spawnedStepsRunning();
  }
}

TEST_F(StartUpPageTest, ARefusedBranchStaysOnTheBranchStepWithTheCloudsMessage) {
  open("pos");
  CloudService::setSelfOrderLoginData(
      Json{{"companyID", "c9"}, {"availableBranches", Json::array({{{"id", "b7"}, {"name", "Seven"}, {"companyID", "c9"}}})}});
  nav()->replace(RouteSettings::named("/start-up"));
  auto* startUp = page<StartUpPage>();
  ASSERT_NE(startUp, nullptr);
  cloud->replyOnce("POST", "/api/v1/login/self-order/post",
                   FakeReply::json({{"code", 3}, {"message", "This branch has no free licence"}}));
  tap(startUp, "StartUpPageBranch-0");
  ASSERT_TRUE(waitFor([&] { return toast() == "This branch has no free licence"; }, 5000));
  EXPECT_EQ(OverlayHost::current()->position(), OverlayHost::Position::center);
  EXPECT_EQ(startUp->step(), 0);
  EXPECT_FALSE(LocalStorage::branch()) << "nothing is stored";
  EXPECT_EQ(LocalStorage::branchId(), "");

  // No answer object (a refused status): nothing shown, the step unchanged.
  LoadingWidget::dismiss();
  cloud->replyOnce("POST", "/api/v1/login/self-order/post", FakeReply::empty(500));
  tap(startUp, "StartUpPageBranch-0");
  ASSERT_TRUE(cloud->waitForRequests(2));
  settle(200);
  EXPECT_EQ(startUp->step(), 0);
  EXPECT_EQ(OverlayHost::current()->shown(), OverlayHost::Shown::nothing);
}

TEST_F(StartUpPageTest, AStoreThatDoesNotLoadLeavesTheServerStepUsable) {
  EXPECT_TRUE(LocalStorage::setPosMode("handpos"));
  open("handpos");
  CloudService::setSelfOrderLoginData(
      Json{{"companyID", "c9"}, {"availableBranches", Json::array({{{"id", "b7"}, {"name", "Seven"}, {"companyID", "c9"}}})}});
  nav()->replace(RouteSettings::named("/start-up"));
  auto* startUp = page<StartUpPage>();
  tap(startUp, "StartUpPageBranch-0");
  ASSERT_TRUE(waitFor([&] { return startUp->step() == 1; }, 3000)) << "no cloud call on the hand-held";
  EXPECT_TRUE(cloud->requests().isEmpty());
  EXPECT_EQ(LocalStorage::branchId(), "b7");
  server->reply("GET", "/api/data", FakeReply::text("broken", 500));
  const QString row0 = "StartUpPageServer-" + server->host();
  ASSERT_TRUE(waitFor([&] { return startUp->findChild<QWidget*>(row0) != nullptr; }, 7000));
  tap(startUp, row0);
  ASSERT_TRUE(server->waitForRequests("GET", "/api/data", 1, 5000));
  ASSERT_TRUE(waitFor([] { return OverlayHost::current()->shown() == OverlayHost::Shown::nothing; }, 5000));
  EXPECT_EQ(shownPath(), "/start-up");
  EXPECT_EQ(startUp->step(), 1);
  EXPECT_EQ(LocalStorage::serverIp(), server->host()) << "what was written stays";
  EXPECT_FALSE(nav()->maybePop()) << "no way back from this page";
  // The list still works: the second tap reaches the server again.
  tap(startUp, row0);
  EXPECT_TRUE(server->waitForRequests("GET", "/api/data", 2, 5000));
}

TEST_F(StartUpPageTest, BothStepsAsDrawn) {
  open("pos");
  Json branches = Json::array();
  for (int i = 1; i <= 6; ++i)
    branches.push_back({{"id", "b" + std::to_string(i)}, {"name", "Branch " + std::to_string(i)}, {"companyID", "c1"}});
  CloudService::setSelfOrderLoginData(Json{{"companyID", "c1"}, {"availableBranches", branches}});
  nav()->replace(RouteSettings::named("/start-up"));
  auto* startUp = page<StartUpPage>();
  ASSERT_NE(startUp, nullptr);
  QCoreApplication::processEvents();
  auto* list = byName<QScrollArea>(startUp, "StartUpPageBranchStepList");
  EXPECT_EQ(list->height(), 5 * hi(178)) << "five rows show; the sixth is reached by scrolling";
  EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(byName(startUp, "StartUpPageBranchStep")->width(), wi(840));
  EXPECT_EQ(byName(startUp, "StartUpPageBranchStepTitle")->height(), hi(96));
  const QImage branchShot = screenshot(window.get(), "start_up_page_branches");
  const QColor primary = AppTheme::color(ThemeUtils::getPosTheme().primaryColor);
  EXPECT_GT(pixelsNear(branchShot, primary, 6), wi(800) * hi(80)) << "the title bar in the primary colour";

  const QString row0 = "StartUpPageServer-" + server->host();
  ASSERT_TRUE(waitFor([&] { return startUp->findChild<QWidget*>(row0) != nullptr; }, 7000));
  cloud->reply("POST", "/api/v1/login/self-order/post", FakeReply::json({{"code", 0}}));
  tap(startUp, "StartUpPageBranch-0");
  ASSERT_TRUE(waitFor([&] { return startUp->step() == 1; }, 5000));
  byName(startUp, "StartUpPageRefresh");
  screenshot(window.get(), "start_up_page_servers");
}

// A theme change recolours the steps already drawn and a new design scale sizes them anew; the
// rows listed and the step shown stay.
TEST_F(StartUpPageTest, FollowsTheThemeAndTheScale) {
  open("pos");
  CloudService::setSelfOrderLoginData(Json{{"companyID", "c1"},
                                           {"availableBranches", Json::array({{{"id", "b1"}, {"name", "Main"}, {"companyID", "c1"}},
                                                                              {{"id", "b2"}, {"name", "Second"}, {"companyID", "c1"}}})}});
  nav()->replace(RouteSettings::named("/start-up"));
  auto* startUp = page<StartUpPage>();
  ASSERT_NE(startUp, nullptr);
  QCoreApplication::processEvents();
  const QColor before = AppTheme::color(ThemeUtils::getPosTheme().primaryColor);
  AppTheme red = ThemeUtils::getPosTheme();
  red.primaryColor = QColor(0xC0, 0x39, 0x2B).rgba();
  ThemeScope::set(root, red);
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  const QImage redShot = screenshot(window.get(), "start_up_page_red");
  EXPECT_GT(pixelsNear(redShot, AppTheme::color(red.primaryColor), 6), wi(800) * hi(80)) << "the title bar";
  EXPECT_LT(pixelsNear(redShot, before, 6), 200) << "nothing in the old primary colour";

  ScreenUtil::setScreenSize({1920, 1080});
  window->resize(1920, 1080);
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(byName(startUp, "StartUpPageBranchStep")->width(), wi(840));
  EXPECT_EQ(byName(startUp, "StartUpPageBranchStepTitle")->height(), hi(96));
  EXPECT_EQ(byName(startUp, "StartUpPageBranch-1")->height(), hi(178));
  EXPECT_EQ(startUp->step(), 0);
  screenshot(window.get(), "start_up_page_1920");
}

}  // namespace
