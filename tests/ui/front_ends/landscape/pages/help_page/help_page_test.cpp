// The support pages of the landscape POS: the help tiles with the configured remote-assistance
// command, the device groups from the fake Ostrel service, and the knowledge-base and back-office
// web pages on a local web site named by the environment, with the back office's passcode and
// its sign-ins dropped on leaving.
#include "ui/front_ends/landscape/pages/help_page/help_page_test_support.h"

// Grouping looks for "service" in any letter case but for "POS" only in capitals, so "pos" lands
// among the others, as does a device without a type.
TEST(DevicePageGroups, ByProductTypeWithTheirIconsAndTitles) {
  const QList<DeviceInfo::Ptr> devices{
      _device(".NET Order Service", "server-1"), _device("POS", "Front"),       _device("Kiosk", "Lobby"),
      _device("Backup SERVICE", "spare"),        _device("pos", "lowercase"),   _device(".NET POS", "Bar"),
      _device(nullptr, "untyped"),               _device("Tablet Order", "T1"), _device("ZeviDIR", "Hand")};
  const DevicePage::Groups groups = DevicePage::groupsOf(devices);
  EXPECT_EQ(_names(groups.orderServices), (QStringList{"server-1", "spare"})) << "any letter case of service";
  EXPECT_EQ(_names(groups.posTerminals), (QStringList{"Front", "Bar"}));
  EXPECT_EQ(_names(groups.others), (QStringList{"Lobby", "lowercase", "untyped", "T1", "Hand"}));

  // Icon and title are stricter than the grouping: "Backup SERVICE" is listed with the order
  // services, yet its card gets the desktop icon and a terminal title because the capitals don't
  // match there.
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
    // The device's name is taken from the expected title by cutting the nine characters of
    // "Terminal ", so "Terminal spare" gives "spare". Other rows build a device without a name.
    // The temporary byte array lives until the call has returned, so the pointer stays valid.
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

// The settings are read at every launch, which lets one test walk through several of them.
// Arguments must be a JSON list of texts; anything else refuses the launch as a whole rather than
// starting the program with part of them.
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
    // The starter isn't called for a refused row, so the previous row's command would still be
    // here and hide a wrong start.
    started.clear();
    EXPECT_EQ(RemoteAssistance::launch(), row.expected.has_value());
    if (row.expected) EXPECT_EQ(started, *row.expected);
    else EXPECT_TRUE(started.isEmpty());
  }
  // A plain test has no fixture to put the real starter back.
  RemoteAssistance::setStarterForTesting({});
}

// The path is appended to the base: a trailing slash isn't doubled, a base path such as /app is
// kept, and the query is dropped. A base that isn't a web address, or an empty one, yields no
// address.
TEST(EmbeddedSitePageAddress, FromTheBaseOfTheSetting) {
  EXPECT_EQ(EmbeddedSitePage::siteUrl("https://help.example.com/", "/en/knowledge")->toString(),
            "https://help.example.com/en/knowledge");
  EXPECT_EQ(EmbeddedSitePage::siteUrl("http://127.0.0.7:8123/app?x=1", "/passport/login")->toString(),
            "http://127.0.0.7:8123/app/passport/login");
  EXPECT_FALSE(EmbeddedSitePage::siteUrl("file:///etc/passwd", "/en/knowledge"));
  EXPECT_FALSE(EmbeddedSitePage::siteUrl("", "/en/knowledge"));
  ScopedEnv env;
  // Without the setting, the address comes from the flavour, which is switched between the two
  // calls.
  env.set("POS_BACK_OFFICE_DASHBOARD_URL", QByteArray());
  FlavorUtils::setFlavorForTesting("pos_uat");
  const QUrl uat = BackOfficePage::loginUrl().value_or(QUrl());
  FlavorUtils::setFlavorForTesting({});
  const QUrl prod = BackOfficePage::loginUrl().value_or(QUrl());
  // A missing address would become an empty QUrl on both sides, and two empty hosts would fail
  // here too.
  EXPECT_NE(uat.host(), prod.host()) << "the test flavour has its own dashboard";
  EXPECT_EQ(uat.scheme(), "https");
  EXPECT_EQ(prod.path(), "/passport/login");
}

// The fixture leaves the remote assistance command unset, so its tile must be absent while the
// phone and QR tiles show the configured support contacts.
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
  // The version stands in four labels, which must agree.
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
  // The log is shared with the test, so it can still be read after the page and its view are gone.
  ASSERT_EQ(log->loaded.size(), 1);
  EXPECT_EQ(log->loaded.first(), QUrl(site.origin() + "/en/knowledge"));
  tap(top<HelpCenterPage>(), "HelpCenterPageHome");
  pump();
  EXPECT_EQ(pageNames(), QStringList{"MainRoute"}) << "home replaces the stack";
  nav()->pushRoute(LandscapePosRouter::byPath("/help-center"));
  // The first view went with its page, so this visit builds a second one and loads the address
  // again; the log adds up both.
  ASSERT_TRUE(waitFor([&] { return log->loaded.size() == 2; })) << "every visit loads it anew";
  EXPECT_EQ(log->made, 2);
}
