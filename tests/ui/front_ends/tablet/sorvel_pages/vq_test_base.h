#pragma once

// The branded tablet (the company id is the branded client's) at its 2048 × 1536 design size,
// against the fake store server with the demo store (and its "Self order" staff member) and the
// fake customer cloud, which also answers as the back-end of the phone and QR-code sign-ins.
#include "ui/front_ends/tablet/tablet_test_base.h"

#include <QLineEdit>

#include "services/customer_service/customer_service.h"
#include "services/store/party/party_service.h"
#include "ui/app/app_startup.h"
#include "ui/front_ends/tablet/sorvel_pages/home_page/vq_home_page.h"
#include "ui/front_ends/tablet/sorvel_pages/membership_page/vq_membership_page.h"
#include "ui/runtime/settings_access_code.h"
#include "ui/shared_pages/passcode_page.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "utils/async/debouncer.h"

class VqTest : public TabletTest {
 protected:
  void SetUp() override {
    TabletTest::SetUp();
    // The services and holders the program declares at its start (the customer service of the
    // start and member pages among them), not a list of this test's own.
    AppStartup::installSeams();
    SettingsAccessCode::resetForTesting();
    storeBranch();
    // The stored setting that makes this company's tablet the branded one.
    ASSERT_TRUE(LocalStorage::setSorvelCompanyId(QStringLiteral("c1")));
    _oldVerify = qgetenv("POS_VERIFICATION_BASE_URL");
    qputenv("POS_VERIFICATION_BASE_URL", cloud->baseUrl().toUtf8());
    serveStore();
  }
  void TearDown() override {
    Debouncer::reset();
    window.reset();
    Translations::instance().setLocale(QStringLiteral("en_US"));
    if (_oldVerify.isEmpty()) qunsetenv("POS_VERIFICATION_BASE_URL");
    else qputenv("POS_VERIFICATION_BASE_URL", _oldVerify);
    TabletTest::TearDown();
  }
  // The demo store with its "Self order" staff member (kSelfOrderStaff, may take orders), or
  // without one when told so, and the branch's second language.
  static constexpr qint64 kSelfOrderStaff = 25;
  void serveStore(bool selfOrderStaff = true, std::optional<QString> secondLanguage = std::nullopt) {
    Json payload = demoPayload();
    if (!selfOrderStaff) {
      Json others = Json::array();
      for (const Json& staff : payload["staffs"])
        if (staff["nickName"] != "Self order") others.push_back(staff);
      payload["staffs"] = others;
    }
    if (secondLanguage) payload["posDisplaySetting"]["secondLanguage"] = secondLanguage->toStdString();
    server->reply("GET", "/api/data", FakeReply::json(payload));
    ASSERT_TRUE(LocalStorage::setEnableLocalServer(true));
  }
  static std::shared_ptr<FloorSectionTable> table(const char* name) {
    auto t = std::make_shared<FloorSectionTable>();
    t->id = QStringLiteral("id-") + name;
    t->name = QString::fromLatin1(name);
    return t;
  }
  static Json party(const char* id, QList<const char*> orderIds) {
    Json orders = Json::array();
    for (const char* order : orderIds) orders.push_back({{"orderID", order}});
    return {{"id", id}, {"name", id}, {"orders", orders}};
  }
  void setSetting(const TabletOrderSetting& setting) {
    AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->setState(setting);
  }
  TabletOrderSetting setting() const {
    return AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->state();
  }
  // A guest tablet bound to table `name`.
  void bindTable(const char* name) {
    TabletOrderSetting s;
    s.mode = "useTableSide";
    s.userLockedTableSection = table(name);
    setSetting(s);
  }
  tablet::VQTabletOrderHomePage* openHome() {
    openTablet();
    EXPECT_TRUE(waitForPage("VQTabletOrderHomeRoute"));
    auto* home = page<tablet::VQTabletOrderHomePage>();
    EXPECT_NE(home, nullptr);
    EXPECT_TRUE(waitFor([&] { return home && home->isReady(); }, 8000));
    return home;
  }
  // The membership page opened straight over the branded home page.
  tablet::VQTabletOrderMembershipPage* openMembership(std::optional<qint64> guests) {
    openHome();
    nav()->pushRoute(tablet::TabletOrderRouter::vqMembership(guests));
    EXPECT_TRUE(waitForPage("VQTabletOrderMembershipRoute"));
    return page<tablet::VQTabletOrderMembershipPage>();
  }
  template <class W = QWidget>
  W* shown(const QString& name) const {
    return window->findChild<W*>(name);
  }
  void typeCode(const QString& code) {
    auto* passcode = page<PasscodePage>();
    ASSERT_NE(passcode, nullptr);
    for (const QChar d : code) tap(passcode, QStringLiteral("PasscodePageButton-") + d);
    tap(passcode, "PasscodePageButton-enter");
    QCoreApplication::processEvents();
  }
  QList<FakeRequest> created() const { return server->requests("POST", "/api/order"); }
  QStringList stackNames() const {
    QStringList names;
    for (Route* route : nav()->stack()) names << route->name();
    return names;
  }

 private:
  QByteArray _oldVerify;
};
