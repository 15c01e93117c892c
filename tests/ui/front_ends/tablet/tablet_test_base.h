#pragma once

// The table-side tablet opened on its own at its 2048 × 1536 design size, against the fake store
// server with the demo store; the store's events come through the handler lists from recorded
// frames of company "c1" for the terminal "pos-1".
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "models/pos_setting/tablet_order_setting.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "services/staff_service/staff_service.h"
#include "services/store/lock/lock_service.h"
#include "services/store/order/order_service.h"
#include "services/theme_service/theme_service.h"
#include "ui/front_ends/tablet/pages/home_page/tablet_home_page.h"
#include "ui/front_ends/tablet/tablet_root.h"
#include "ui/front_ends/tablet/tablet_routes.h"
#include "ui/shared_pages/start_pages_test_base.h"
#include "utils/async/fake_clock.h"

#include "providers/udp_event_provider/store_event_fixtures.h"
#include "support/run_task.h"

class TabletTest : public StartPagesTest {
 protected:
  void SetUp() override {
    StartPagesTest::SetUp();
    StaffService::defineProvider();
    TakingOrder::defineProviders();
    LanguageCode::defineProvider();
    OrderService::defineProvider();
    LockService::defineProvider();
    Providers::define(AppWideProviders::tabletOrderMode, [] { return std::make_shared<TabletOrderMode>(); });
    HttpClient::setDefaultDeadlineMs(15000);
    // The store's image store is a loopback address where nothing listens, unless a test serves it.
    _oldLogoBase = qgetenv("POS_LOGO_BASE_URL");
    qputenv("POS_LOGO_BASE_URL", "http://127.0.0.1:1");
    server->reply("GET", "/api/data", FakeReply::json(demoPayload()));
    ASSERT_TRUE(LocalStorage::setDeviceId(QStringLiteral("pos-1")));
    StoreEventCipher::storeKey(store_event_fixtures::kKey);
  }
  void TearDown() override {
    StartPagesTest::TearDown();
    if (_oldLogoBase.isEmpty()) qunsetenv("POS_LOGO_BASE_URL");
    else qputenv("POS_LOGO_BASE_URL", _oldLogoBase);
  }
  // The demo store's data as if the store server had just sent it.
  void loadStoreData() {
    ASSERT_TRUE(LocalStorage::setEnableLocalServer(true));
    ASSERT_TRUE(runTask(DataService::read()->getDataFromPos()));
  }
  // A branch of company "c1", the company of the recorded event frames.
  void storeBranch(const QString& companyId = QStringLiteral("c1")) {
    Branch branch;
    branch.id = QString::fromLatin1(DemoStore::branchId);
    branch.name = QStringLiteral("Demo Noodle House");
    ASSERT_TRUE(LocalStorage::setBranch(branch));
    ASSERT_TRUE(LocalStorage::setBranchId(*branch.id));
    ASSERT_TRUE(LocalStorage::setCompanyId(companyId));
  }
  void setMode(const char* mode) {
    TabletOrderSetting setting;
    setting.mode = QString::fromLatin1(mode);
    AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->setState(setting);
  }
  void openTablet(QSize size = {2048, 1536}) {
    ASSERT_TRUE(LocalStorage::setPosMode("tablet_order"));
    window = std::make_unique<QWidget>();
    window->resize(size);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    tablet = new tablet::TabletOrder(window.get());
    root = tablet;
    layout->addWidget(tablet);
    window->show();
    QCoreApplication::processEvents();
  }
  // The tablet on its home page once the page has prepared it. The preparation runs as the page
  // opens: with the local server on it fetches the store data, signs in the ordering staff member
  // and stores the tablet's mode again, so what a test sets afterwards is not undone by it.
  void openTabletAtHome(QSize size = {2048, 1536}) {
    openTablet(size);
    ASSERT_TRUE(waitForPage("TabletOrderHomeRoute"));
    ASSERT_TRUE(waitFor(
        [&] {
          auto* home = page<tablet::TabletOrderHomePage>();
          return home && home->isReady();
        },
        10000));
  }
  // The tablet holds order `id` as open; the store server has it with `statusOnServer`.
  void holdOrder(const char* id, const char* statusOnServer) {
    Json order = FakeStoreServer::newOrder(QString::fromLatin1(id));
    order["orderStatus"] = statusOnServer;
    server->putOrder(order);
    auto current = OrderService::build();
    current->id = QString::fromLatin1(id);
    current->orderStatus = QStringLiteral("open");
    OrderService::read()->setState(current);
  }
  // A PNG of one colour, as the store's image store serves a picture.
  static QByteArray pngOf(QColor colour, QSize size) {
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
  }
  // A press on a widget of the tablet, as a finger gives it.
  void touch(QWidget* widget) {
    QTest::mousePress(widget, Qt::LeftButton, {}, widget->rect().center());
    QTest::mouseRelease(widget, Qt::LeftButton, {}, widget->rect().center());
  }
  QPointer<tablet::TabletOrder> tablet;

 private:
  QByteArray _oldLogoBase;
};
