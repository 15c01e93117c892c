// The support pages of the landscape POS: the help tiles with the configured remote-assistance
// command, the device groups from the fake Ostrel service, and the knowledge-base and back-office
// web pages on a local web site named by the environment, with the back office's passcode and
// its sign-ins dropped on leaving.
#include "ui/general/landscape_pos/pages/help_page/help_page.h"

#include <QLabel>
#include <QPushButton>
#include <QSslCertificate>

#include "platform/embedded_web_view.h"
#include "platform/remote_assistance.h"
#include "support/fake_cloud_server.h"
#include "support/fake_web_site.h"
#include "ui/general/landscape_pos/landscape_test_support.h"
#include "ui/general/landscape_pos/pages/back_office_page/back_office_page.h"
#include "ui/general/landscape_pos/pages/device_page/device_page.h"
#include "ui/general/landscape_pos/pages/help_center_page/embedded_site_page.h"
#include "utils/flavor_utils.h"

using namespace landscape;

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  void set(const char* name, const QByteArray& value) {
    if (!_old.contains(name)) _old.insert(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    if (value.isNull()) qunsetenv(name);
    else qputenv(name, value);
  }
  ~ScopedEnv() {
    for (auto it = _old.begin(); it != _old.end(); ++it) {
      if (it.value()) qputenv(it.key().constData(), *it.value());
      else qunsetenv(it.key().constData());
    }
  }

 private:
  QHash<QByteArray, std::optional<QByteArray>> _old;
};

DeviceInfo::Ptr _device(const char* type, const char* name = nullptr) {
  Json j = Json::object();
  if (type) j["productType"] = type;
  if (name) j["terminalName"] = name;
  return DeviceInfo::fromJson(j);
}

QStringList _names(const QList<DeviceInfo::Ptr>& devices) {
  QStringList out;
  for (const auto& d : devices) out.append(d->terminalName.value_or("-"));
  return out;
}

// What the pages' web views were asked, kept beyond their lives.
struct ViewLog {
  QList<QUrl> loaded;
  int made = 0;
  int forgotten = 0;
};

class RecordingWebView : public EmbeddedWebView {
 public:
  explicit RecordingWebView(std::shared_ptr<ViewLog> log) : _log(std::move(log)) { ++_log->made; }
  QCoro::Task<bool> initialize() override { co_return true; }
  void loadUrl(const QUrl& url) override { _log->loaded.append(url); }
  QWidget* widget() override {
    if (!_view) _view = new QLabel(QStringLiteral("site"));
    return _view;
  }
  void forgetSignIns() override { ++_log->forgotten; }

 private:
  std::shared_ptr<ViewLog> _log;
  QPointer<QLabel> _view;
};

}  // namespace

TEST(DevicePageGroups, ByProductTypeWithTheirIconsAndTitles) {
  const QList<DeviceInfo::Ptr> devices{
      _device(".NET Order Service", "server-1"), _device("POS", "Front"),       _device("Kiosk", "Lobby"),
      _device("Backup SERVICE", "spare"),        _device("pos", "lowercase"),   _device(".NET POS", "Bar"),
      _device(nullptr, "untyped"),               _device("Tablet Order", "T1"), _device("ZeviDIR", "Hand")};
  const DevicePage::Groups groups = DevicePage::groupsOf(devices);
  EXPECT_EQ(_names(groups.orderServices), (QStringList{"server-1", "spare"})) << "any letter case of service";
  EXPECT_EQ(_names(groups.posTerminals), (QStringList{"Front", "Bar"}));
  EXPECT_EQ(_names(groups.others), (QStringList{"Lobby", "lowercase", "untyped", "T1", "Hand"}));

  const struct {
    const char* type;
    char32_t icon;
    QString title;
  } rows[] = {
      {".NET Order Service", DevicePage::kStorageGlyph, "Order Service"},
      {"Service", DevicePage::kStorageGlyph, "Order Service"},
      {"Backup SERVICE", DevicePage::kDesktopGlyph, "Terminal spare"},
      {"Kiosk", DevicePage::kSmartphoneGlyph, "Terminal Lobby"},
      {"Tablet Order", DevicePage::kTabletGlyph, "Terminal T1"},
      {"ZeviDIR", DevicePage::kAndroidTabletGlyph, "Terminal Hand"},
      {nullptr, DevicePage::kDesktopGlyph, "Terminal N/A"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type ? row.type : "(none)");
    const auto d = _device(row.type, row.title.startsWith("Terminal ") && row.title != "Terminal N/A"
                                         ? row.title.mid(9).toUtf8().constData()
                                         : nullptr);
    EXPECT_EQ(DevicePage::getDeviceIcon(d->productType), row.icon);
    EXPECT_EQ(DevicePage::cardTitle(*d), row.title);
  }
  DeviceInfo stamped;
  stamped.lastUpdate = DateTime::fromFields(2026, 5, 14, 9, 5);
  EXPECT_EQ(DevicePage::lastUpdateText(stamped), "2026-05-14 09:05 AM");
  EXPECT_EQ(DevicePage::lastUpdateText(DeviceInfo{}), "N/A");
}

TEST(RemoteAssistanceCommand, ReadFromTheSettingsAndStartedWithAnArgumentList) {
  ScopedEnv env;
  QStringList started;
  RemoteAssistance::setStarterForTesting([&](const QString& program, const QStringList& args) {
    started = QStringList{program} + args;
    return true;
  });
  const struct {
    const char* name;
    QByteArray command;
    QByteArray args;
    std::optional<QStringList> expected;
  } rows[] = {
      {"none set", QByteArray(), QByteArray(), std::nullopt},
      {"a program alone", "/opt/assist/run", QByteArray(), QStringList{"/opt/assist/run"}},
      {"arguments kept as they are, shell signs and all", "/opt/assist/run", R"(["--id", "a b; rm -rf /", "$HOME"])",
       QStringList{"/opt/assist/run", "--id", "a b; rm -rf /", "$HOME"}},
      {"arguments that are not a list", "/opt/assist/run", "--id 5", std::nullopt},
      {"an argument that is not a text", "/opt/assist/run", "[1]", std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    env.set("POS_REMOTE_ASSIST_COMMAND", row.command);
    env.set("POS_REMOTE_ASSIST_ARGS", row.args);
    started.clear();
    EXPECT_EQ(RemoteAssistance::launch(), row.expected.has_value());
    if (row.expected) EXPECT_EQ(started, *row.expected);
    else EXPECT_TRUE(started.isEmpty());
  }
  RemoteAssistance::setStarterForTesting({});
}

TEST(EmbeddedSitePageAddress, FromTheBaseOfTheSetting) {
  EXPECT_EQ(EmbeddedSitePage::siteUrl("https://help.example.com/", "/en/knowledge")->toString(),
            "https://help.example.com/en/knowledge");
  EXPECT_EQ(EmbeddedSitePage::siteUrl("http://127.0.0.7:8123/app?x=1", "/passport/login")->toString(),
            "http://127.0.0.7:8123/app/passport/login");
  EXPECT_FALSE(EmbeddedSitePage::siteUrl("file:///etc/passwd", "/en/knowledge"));
  EXPECT_FALSE(EmbeddedSitePage::siteUrl("", "/en/knowledge"));
  ScopedEnv env;
  env.set("POS_BACK_OFFICE_DASHBOARD_URL", QByteArray());
  FlavorUtils::setFlavorForTesting("pos_uat");
  const QUrl uat = BackOfficePage::loginUrl().value_or(QUrl());
  FlavorUtils::setFlavorForTesting({});
  const QUrl prod = BackOfficePage::loginUrl().value_or(QUrl());
  EXPECT_NE(uat.host(), prod.host()) << "the test flavour has its own dashboard";
  EXPECT_EQ(uat.scheme(), "https");
  EXPECT_EQ(prod.path(), "/passport/login");
}

class SupportPagesTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
    site.page("/en/knowledge", "<html><body>Knowledge</body></html>");
    site.page("/passport/login", "<html><body>Sign in</body></html>");
    env.set("POS_KNOWLEDGE_BASE_URL", site.origin().toUtf8());
    env.set("POS_BACK_OFFICE_DASHBOARD_URL", site.origin().toUtf8());
    env.set("POS_SUPPORT_PHONE", "(555) 010-2030");
    env.set("POS_SUPPORT_GROUP_URL", "https://chat.example.com/join/demo");
    env.set("POS_REMOTE_ASSIST_COMMAND", QByteArray());
    EmbeddedWebView::installFactory([log = log] { return std::make_unique<RecordingWebView>(log); });
  }
  void TearDown() override {
    window.reset();
    settle(100);
    EmbeddedWebView::installFactory({});
    RemoteAssistance::setStarterForTesting({});
    LandscapeTest::TearDown();
  }
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  template <class P>
  P* top() const {
    Route* r = nav()->topPage();
    return r ? qobject_cast<P*>(r->widget()) : nullptr;
  }
  void enterPasscode(const QString& pin) {
    ASSERT_TRUE(waitFor([&] { return dialogOf<PosStaffPasscode>() != nullptr; }));
    for (QChar c : pin) tap(dialogOf<PosStaffPasscode>(), QString("PosPasscodeNumberButton_") + c);
    tap(dialogOf<PosStaffPasscode>(), "PosPasscodeEnterButton");
    advance(PosStaffPasscode::kSubmitDebounceMs + 100);
    pump();
  }

  FakeWebSite site;
  ScopedEnv env;
  std::shared_ptr<ViewLog> log = std::make_shared<ViewLog>();
};

TEST_F(SupportPagesTest, HelpTilesOpenTheKnowledgeBaseAndTheDevices) {
  ASSERT_TRUE(openHome());
  nav()->pushRoute(LandscapePosRouter::byPath("/help"));
  pump();
  auto* help = top<HelpPage>();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->findChild<QWidget*>("HelpPageRemoteAssist"), nullptr) << "no remote-assistance program set";
  auto* phone = help->findChild<HelpPageTile*>("HelpPageCallingAssist");
  ASSERT_NE(phone, nullptr);
  EXPECT_EQ(phone->options().description, "(555) 010-2030");
  auto* qr = help->findChild<HelpPageTile*>("HelpPageQRWechat");
  ASSERT_NE(qr, nullptr);
  EXPECT_FALSE(qr->options().picture.isNull()) << "the invitation as a QR code";
  for (int i = 0; i < 4; ++i) {
    auto* version = help->findChild<QLabel*>(QString("HelpPageVersion-%1").arg(i));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), HelpPage::versionText());
  }
  screenshot(window.get(), "help_page");

  // The knowledge base: a view of its own, loaded from the address of the environment.
  tap(help, "HelpPageHelpCenter");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return top<HelpCenterPage>() && !top<HelpCenterPage>()->isLoading();
  }));
  ASSERT_EQ(log->loaded.size(), 1);
  EXPECT_EQ(log->loaded.first(), QUrl(site.origin() + "/en/knowledge"));
  tap(top<HelpCenterPage>(), "HelpCenterPageHome");
  pump();
  EXPECT_EQ(pageNames(), QStringList{"MainRoute"}) << "home replaces the stack";
  nav()->pushRoute(LandscapePosRouter::byPath("/help-center"));
  ASSERT_TRUE(waitFor([&] { return log->loaded.size() == 2; })) << "every visit loads it anew";
  EXPECT_EQ(log->made, 2);
}

TEST_F(SupportPagesTest, TheRemoteAssistanceTileStartsTheConfiguredCommand) {
  env.set("POS_REMOTE_ASSIST_COMMAND", "/opt/assist/run");
  env.set("POS_REMOTE_ASSIST_ARGS", R"(["--quick"])");
  QStringList started;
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

TEST_F(SupportPagesTest, TheDevicePageGroupsTheBranchsDevices) {
  FakeCloudServer cloud;
  HttpClient::setExtraCaCertificates(QSslCertificate::fromData(cloud.caPem(), QSsl::Pem));
  env.set("POS_OSTREL_BASE_URL", cloud.baseUrl().toUtf8());
  const Json devices = Json::array({
      Json{{"productType", ".NET Order Service"}, {"ipAddress", "192.168.1.10"}, {"version", "4.2.0"},
           {"lastUpdate", "2026-05-14T14:05:00.000Z"}},
      Json{{"productType", "POS"}, {"terminalName", "Front"}, {"ipAddress", "192.168.1.21"}, {"version", "3.9.1"}},
      Json{{"productType", "POS"}, {"terminalName", "Bar"}},
      Json{{"productType", "Kiosk"}, {"terminalName", "Lobby"}},
  });
  cloud.reply("GET", "/ostrel-service/pos/device-info/" + kBranchId, FakeReply::json(Json{{"code", 0}, {"data", devices}}));
  ASSERT_TRUE(openHome());
  nav()->pushRoute(LandscapePosRouter::deviceRoute());
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return top<DevicePage>() && top<DevicePage>()->isLoaded();
  }, 8000));
  pump();
  DevicePage* page = top<DevicePage>();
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
  EXPECT_EQ(titles, (QStringList{"Terminal Front", "Terminal Bar"}));
  EXPECT_EQ(page->findChild<QLabel*>("DevicePageCall")->text(),
            i18n("pos.devicePage.callForAssistance") + ": (555) 010-2030");
  screenshot(window.get(), "device_page");
  HttpClient::setExtraCaCertificates({});
}

TEST_F(SupportPagesTest, TheBackOfficeOpensForAManagerAndForgetsItsSignIn) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("2345"));  // a server, without the right

  // Nobody with the right: the page goes back without a site.
  nav()->pushRoute(LandscapePosRouter::byPath("/backOffice"));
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
  ASSERT_EQ(log->loaded.size(), 1);
  EXPECT_EQ(log->loaded.first(), QUrl(site.origin() + "/passport/login"));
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
  EXPECT_EQ(log->made, 2) << "a new view each visit";
}
