// The support pages' remote assistance tile, the device page and the back office.
#include "ui/front_ends/landscape/pages/help_page/help_page_test_support.h"

TEST_F(SupportPagesTest, TheRemoteAssistanceTileStartsTheConfiguredCommand) {
  // The fixture leaves this variable unset, and without it the help page has no such tile, so it
  // must be set before the page is opened.
  env.set("POS_REMOTE_ASSIST_COMMAND", "/opt/assist/run");
  env.set("POS_REMOTE_ASSIST_ARGS", R"(["--quick"])");
  QStringList started;
  // The starter stands in for the real process launch, so nothing runs on the test machine.
  // Returning true reports a successful start.
  RemoteAssistance::setStarterForTesting([&](const QString& program, const QStringList& args) {
    started = QStringList{program} + args;
    return true;
  });
  ASSERT_TRUE(openHome());
  nav()->pushRoute(LandscapePosRouter::byPath("/help"));
  pump();
  ASSERT_NE(top<HelpPage>(), nullptr);
  tap(top<HelpPage>(), "HelpPageRemoteAssist");
  EXPECT_EQ(started, (QStringList{"/opt/assist/run", "--quick"}));
}

// Device data travels the real HTTP client path to a local fake cloud. Four devices split into one
// order service, two terminals and one other; the kiosk falls into the last group because its type
// names neither a service nor a POS.
TEST_F(SupportPagesTest, TheDevicePageGroupsTheBranchsDevices) {
  FakeCloudServer cloud;
  // The fake cloud presents a certificate from its own authority, which the client has to accept
  // before the page sends its request.
  HttpClient::setExtraCaCertificates(QSslCertificate::fromData(cloud.caPem(), QSsl::Pem));
  env.set("POS_OSTREL_BASE_URL", cloud.baseUrl().toUtf8());
  const Json devices = Json::array({
      Json{{"productType", ".NET Order Service"}, {"ipAddress", "192.168.1.10"}, {"version", "4.2.0"},
           {"lastUpdate", "2026-05-14T14:05:00.000Z"}},
      Json{{"productType", "POS"}, {"terminalName", "Front"}, {"ipAddress", "192.168.1.21"}, {"version", "3.9.1"}},
      Json{{"productType", "POS"}, {"terminalName", "Bar"}},
      Json{{"productType", "Kiosk"}, {"terminalName", "Lobby"}},
  });
  // The list sits under "data" in an envelope whose code is 0.
  cloud.reply("GET", "/ostrel-service/pos/device-info/" + kBranchId, FakeReply::json(Json{{"code", 0}, {"data", devices}}));
  ASSERT_TRUE(openHome());
  nav()->pushRoute(LandscapePosRouter::deviceRoute());
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return top<DevicePage>() && top<DevicePage>()->isLoaded();
  }, 8000));
  pump();
  DevicePage* page = top<DevicePage>();
  // A missing group gives an empty text, so the comparison fails with a readable message instead
  // of crashing on a null widget.
  const auto groupText = [&](const char* key) {
    auto* group = page->findChild<QWidget*>(QString("DevicePageGroup-%1").arg(key));
    return group ? group->findChild<QLabel*>("DevicePageGroupName")->text() : QString();
  };
  EXPECT_EQ(groupText("orderService"), i18n("pos.devicePage.orderService") + " (1)");
  EXPECT_EQ(groupText("posTerminals"), i18n("pos.devicePage.posTerminals") + " (2)");
  EXPECT_EQ(groupText("others"), i18n("pos.devicePage.others") + " (1)");
  auto* terminals = page->findChild<QWidget*>("DevicePageCards-posTerminals");
  ASSERT_NE(terminals, nullptr);
  QStringList titles;
  for (auto* title : terminals->findChildren<QLabel*>("DevicePageCardTitle")) titles.append(title->text());
  // Cards keep the order in which the service listed the devices; they aren't sorted by name.
  EXPECT_EQ(titles, (QStringList{"Terminal Front", "Terminal Bar"}));
  EXPECT_EQ(page->findChild<QLabel*>("DevicePageCall")->text(),
            i18n("pos.devicePage.callForAssistance") + ": (555) 010-2030");
  screenshot(window.get(), "device_page");
  // The extra certificates are static state of the client and would otherwise stay in force for
  // later tests in the same process.
  HttpClient::setExtraCaCertificates({});
}

// Three visits share one view log: the first is refused at the passcode, the other two are
// approved. The signed-in server lacks the right, so each visit has to ask for a passcode of
// someone who has it.
TEST_F(SupportPagesTest, TheBackOfficeOpensForAManagerAndForgetsItsSignIn) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("2345"));  // a server, without the right

  // Nobody with the right: the page goes back without a site.
  nav()->pushRoute(LandscapePosRouter::byPath("/backOffice"));
  // The passcode dialog comes before the web view, so closing it must leave nothing in the log.
  ASSERT_TRUE(waitFor([&] { return dialogOf<PosStaffPasscode>() != nullptr; }));
  tap(dialogOf<PosStaffPasscode>(), "PosPasscodeClose");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return !top<BackOfficePage>() && !dialogOf<PosStaffPasscode>();
  })) << pageNames().join(",").toStdString();
  EXPECT_TRUE(log->loaded.isEmpty()) << "no site without the right";

  // The manager's passcode: the dashboard's sign-in page from the address of the environment.
  nav()->pushRoute(LandscapePosRouter::byPath("/backOffice"));
  enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return top<BackOfficePage>() && !top<BackOfficePage>()->isLoading();
  }));
  EXPECT_TRUE(top<BackOfficePage>()->isApproved());
  // One load in total also shows that the refused visit added none.
  ASSERT_EQ(log->loaded.size(), 1);
  EXPECT_EQ(log->loaded.first(), QUrl(site.origin() + "/passport/login"));
  // Sign-ins must survive while the page is open; they are dropped on leaving, which the next step
  // waits for.
  EXPECT_EQ(log->forgotten, 0);
  screenshot(window.get(), "back_office_page");

  // Home: the sign-ins go with the page; the next visit asks again and starts at the sign-in page.
  tap(top<BackOfficePage>(), "BackOfficePageHome");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return log->forgotten == 1;
  }));
  EXPECT_EQ(pageNames(), QStringList{"MainRoute"});
  nav()->pushRoute(LandscapePosRouter::byPath("/backOffice"));
  enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] { return log->loaded.size() == 2; }));
  // Three visits with two views made: the refused one built none.
  EXPECT_EQ(log->made, 2) << "a new view each visit";
}
