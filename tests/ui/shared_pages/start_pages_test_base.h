#pragma once

#include <QFile>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "local_storage/local_storage.h"
#include "models/store/data/demo_store.h"
#include "platform/network_info.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "services/cloud_service/cloud_test_base.h"
#include "services/discover_ip_service/store_server_discovery.h"
#include "services/theme_service/theme_utils.h"
#include "services/store/data/data_service.h"
#include "services/store/terminal/terminal_service.h"
#include "support/wait_for.h"
#include "ui/app/app_startup.h"
#include "ui/app/main_window.h"
#include "ui/front_ends/landscape/pages/main_page/main_page.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay.h"
#include "ui/runtime/translations.h"
#include "ui/shared_pages/login_page/login_page.h"
#include "ui/shared_pages/start_up_page/start_up_page.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "utils/async/debouncer.h"
#include "utils/async/providers.h"
#include "utils/json_text.h"
#include "support/source_dir.h"

// The start pages in a front end's root, against the HTTPS cloud fake and the fake store
// server. The machine's network, as the server search sees it, is 127.0.0.0/24, searched on the
// store server's port 5000 (where other tests' fake store servers may answer too). No branch is
// stored at the start: the root opens the login page. open() shows the program's own root of a
// front end, as the main window builds it; the front ends' own tests open theirs themselves.
class StartPagesTest : public CloudTestBase {
 protected:
  void SetUp() override {
    CloudTestBase::SetUp();
    EXPECT_TRUE(LocalStorage::setBranch(std::nullopt));
    EXPECT_TRUE(LocalStorage::setBranchId(QString()));
    EXPECT_TRUE(LocalStorage::setCompanyId(QString()));
    _oldLegacy = qgetenv("POS_LEGACY_TERMINAL_DIR");
    qunsetenv("POS_LEGACY_TERMINAL_DIR");
    NetworkInfoSource::install(
        std::make_shared<FixedNetworkInfoSource>(QList<NetworkInterfaceInfo>{{"lo-test", {"127.0.0.1"}}}));
    Translations::instance().load();
    DataService::setHooks({.registerDevice = []() -> QCoro::Task<bool> { co_return true; }, .isMainWindow = {}});
    DataService::defineProvider();
    TerminalService::defineProviders();
    PosTerminalSettings::defineProvider();
  }
  void TearDown() override {
    window.reset();
    settle(100);
    landscape::MainPage::resetForTesting();
    LoadingWidget::dismiss();
    Debouncer::reset();
    UdpEventManager::resetForTesting();
    DataService::resetForTesting();
    DataService::setHooks({});
    Providers::reset();
    NetworkInfoSource::install(nullptr);
    LoginPage::setQuitAction({});
    if (_oldLegacy.isEmpty()) qunsetenv("POS_LEGACY_TERMINAL_DIR");
    else qputenv("POS_LEGACY_TERMINAL_DIR", _oldLegacy);
    CloudTestBase::TearDown();
  }

  // The program's front end of `mode` in a 1280 × 800 window, with the seams the program installs
  // before it builds a root, once its start page has sent it to the login page.
  void open(const QString& mode) {
    AppStartup::installSeams();
    EXPECT_TRUE(LocalStorage::setPosMode(mode));
    window = std::make_unique<QWidget>();
    window->resize(1280, 800);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    root = Body::makeFrontEnd(mode, window.get());
    ASSERT_NE(root, nullptr) << mode.toStdString();
    layout->addWidget(root);
    window->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(waitForPath("/login")) << "no branch is stored: the login page, not " << shownPath().toStdString();
  }
  Navigator* nav() const { return root->navigator(); }
  // The top page's route name (the front ends' tests name their routes so).
  QString topPath() const { return nav()->topPage() ? nav()->topPage()->name() : QString(); }
  bool waitForPage(const QString& path, int ms = 8000) const {
    return waitFor([&] { return topPath() == path; }, ms);
  }
  // The top page's path, the same on every front end ("/login", "/start-up" …); a page the
  // hand-held's route generator made is named by its path.
  QString shownPath() const {
    const Route* top = nav()->topPage();
    if (!top) return {};
    return top->path().isEmpty() ? top->name() : top->path();
  }
  bool waitForPath(const QString& path, int ms = 8000) const {
    return waitFor([&] { return shownPath() == path; }, ms);
  }
  template <class Page>
  Page* page() const {
    return nav()->topPage() ? qobject_cast<Page*>(nav()->topPage()->widget()) : nullptr;
  }

  void typeLogin(const QString& user, const QString& password) {
    auto* login = page<LoginPage>();
    ASSERT_NE(login, nullptr);
    login->userNameField()->setText(user);
    login->passwordField()->setText(password);
    tap(login, "LoginPageLogIn");
  }

  // The demo store's payload, as the store server sends it.
  static Json demoPayload() {
    QFile file(sourcePath(QStringLiteral("/") + QString::fromLatin1(DemoStore::dataAsset)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    return parseJsonText(text.constData(), text.constData() + text.size())["data"];
  }

  // A mobile-login reply with these branches ({id, name}) of one company.
  static Json branchesReply(const QList<std::pair<QString, QString>>& branches, const QString& companyId) {
    Json list = Json::array();
    for (const auto& [id, name] : branches)
      list.push_back({{"id", id.toStdString()}, {"name", name.toStdString()}, {"companyId", companyId.toStdString()}});
    return {{"code", 0}, {"data", {{"branches", list}}}, {"message", "OK"}};
  }

  QString toast() const { return OverlayHost::current() ? OverlayHost::current()->text() : QString(); }

  std::unique_ptr<QWidget> window;
  QPointer<FrontEndRoot> root;

 private:
  QByteArray _oldLegacy;
};
