#pragma once

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "models/store/data/demo_store.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/data_hourly_sync_provider/data_hourly_sync.h"
#include "providers/order_provider/taking_order.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "services/http/http_test_base.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "support/wait_for.h"
#include "ui/app/app_startup.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/front_ends/landscape/landscape_pos.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/main_page/main_page.h"
#include "ui/front_ends/landscape/pages/main_page/main_page_content.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "utils/async/debouncer.h"
#include "utils/async/fake_clock.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/async/throttle.h"
#include "utils/json_text.h"
#include "support/source_dir.h"

// The main page afresh, on one 1280x800 screen and with no second window.
inline void useOneTestScreen() {
  landscape::MainPage::resetForTesting();
  // The layout lengths are taken from the first window of a run: each test's own window.
  ResponsiveUtils::resetForTesting();
  landscape::MainPage::setWindowSystem({.screens = [] { return QList<QRect>{QRect(0, 0, 1280, 800)}; },
                                        .programScreen = [] { return QRect(0, 0, 1280, 800); },
                                        .createWindow = {},
                                        .placeWindow = {}});
}

// The landscape POS against the fake store server, on virtual time. The demo store's payload
// stands for the store; its branch is stored, so the home page loads it from the fake server.
class LandscapeTest : public HttpTestBase {
 protected:
  static inline const QString kBranchId = QStringLiteral("d3a0b4a9c7e14f28b5d6a3e9c2f18b47");
  static inline const QString kCompanyId = QStringLiteral("d3a0c0de5e1f4b7a9c2e8f6b1a4d7c90");

  void SetUp() override {
    HttpTestBase::SetUp();
    AppStartup::installSeams();
    Translations::instance().load();
    Translations::instance().setLocale("en_US");
    DataService::setHooks({.registerDevice = []() -> QCoro::Task<bool> { co_return true; }, .isMainWindow = {}});
    useOneTestScreen();
    CustomerFacingDisplayRelay::setCustomerWindow(false, 0);
    EXPECT_TRUE(LocalStorage::setBranch(Branch::fromJson(Json{{"id", kBranchId.toStdString()}, {"name", "Demo Noodle House"},
                                               {"companyID", kCompanyId.toStdString()}})));
    EXPECT_TRUE(LocalStorage::setBranchId(kBranchId));
    EXPECT_TRUE(LocalStorage::setCompanyId(kCompanyId));
    EXPECT_TRUE(LocalStorage::setIsDemoMode(false));
    // Requests keep their deadlines on the program's clock, which these tests move on by
    // seconds at a time (the home page's pauses, debounces, notices): with the short deadline
    // of the HTTP tests, a request still on its way on a busy machine ran out whenever the
    // clock was moved past it. Tests of a deadline set their own.
    HttpClient::setDefaultDeadlineMs(600000);
    _scoped = std::make_unique<ScopedClock>(clock);
  }
  void TearDown() override {
    window.reset();
    settle(100);
    LoadingWidget::dismiss();
    Debouncer::reset();
    Throttle::reset();
    UdpEventManager::resetForTesting();
    landscape::MainPage::resetForTesting();
    CustomerFacingDisplayRelay::setCustomerWindow(false, 0);
    _scoped.reset();
    DataService::resetForTesting();
    DataService::setHooks({});
    Providers::reset();
    HttpTestBase::TearDown();
  }

  // The demo store's payload, as the store server sends it (its "data" object).
  static Json payload() {
    QFile file(sourcePath(QStringLiteral("/") + QString::fromLatin1(DemoStore::dataAsset)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    return parseJsonText(text.constData(), text.constData() + text.size())["data"];
  }
  // The store in use without the server.
  static void useStore(const Json& data) { DataService::applyNow(Data::fromJson(data), kBranchId); }

  // The root in a window of that size.
  landscape::LandscapePOS* open(QSize size = {1280, 800}) {
    window = std::make_unique<QWidget>();
    window->resize(size);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    root = new landscape::LandscapePOS(window.get());
    layout->addWidget(root);
    window->show();
    QCoreApplication::processEvents();
    return root;
  }
  Navigator* nav() const { return root->navigator(); }
  QStringList pageNames() const {
    QStringList out;
    for (Route* r : nav()->stack())
      if (r->isPage()) out.append(r->name());
    return out;
  }
  landscape::MainPage* mainPage() const {
    for (Route* r : nav()->stack())
      if (auto* page = qobject_cast<landscape::MainPage*>(r->widget())) return page;
    return nullptr;
  }
  // Opens the home page with the store answered at once, and waits for its frame.
  bool openHome(QSize size = {1280, 800}) {
    server->reply("GET", "/api/data", FakeReply::json(payload()));
    open(size);
    return waitForHome();
  }
  // Waits until the home page's load has an attempt behind it and sleeps its pause.
  // Advancing the clock before that would run out the request's own deadline instead, and
  // the pause would then never end.
  bool waitForAttemptPause(int timeoutMs = 8000) {
    return waitFor([&] { return clock.hasTimerDueIn(landscape::MainPage::kAttemptPauseMs); }, timeoutMs);
  }
  // Lets the home page's load finish: the fetch on real time, then its 2-s pause at once.
  bool waitForHome() {
    if (!waitFor([&] { return DataService::storeData() != nullptr; }, 8000)) return false;
    if (!waitForAttemptPause()) return false;
    clock.advance(landscape::MainPage::kAttemptPauseMs);
    return waitFor([&] { return mainPage() && mainPage()->frame(); }, 8000);
  }
  // Virtual time in steps, letting the event loop run between them.
  void advance(qint64 ms, qint64 step = 100) {
    for (qint64 done = 0; done < ms; done += step) {
      clock.advance(std::min(step, ms - done));
      QCoreApplication::processEvents();
    }
  }
  static std::optional<Staff> staffWithPin(const QString& pin) {
    for (const Staff& s : DataService::storeData()->staffs)
      if (s.posPin == pin) return s;
    return std::nullopt;
  }
  static std::optional<Staff> signedIn() { return StaffService::read()->state(); }
  static void signIn(const std::optional<Staff>& staff) { HttpTestBase::run(StaffService::read()->setStaff(staff)); }
  static void putOrderOnScreen(const Json& order) { TakingOrder::read()->updateState(Order::fromJson(order)); }
  // What the pages that pay for or split an order ask of the store on the way: no split checks,
  // no schedule and no card transactions; prints and log lines are taken.
  void replyToPaymentCalls() {
    server->reply("GET", "/v2/order/split/*", FakeReply::json(Json::array()));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
    server->reply("POST", "/v2/order/print", FakeReply::empty(200));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array()));
  }
  Route* topDialog() const {
    Route* top = nav()->top();
    return top && !top->isPage() ? top : nullptr;
  }
  template <class W>
  W* dialogOf() const {
    Route* top = topDialog();
    return top ? qobject_cast<W*>(top->widget()) : nullptr;
  }

  FakeClock clock;
  std::unique_ptr<QWidget> window;
  QPointer<landscape::LandscapePOS> root;

 private:
  std::unique_ptr<ScopedClock> _scoped;
};
