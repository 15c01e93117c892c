#pragma once

// The kiosk opened on its own as a 540 × 960 portrait screen (half its design size) shows it,
// against the fake store server with the demo store.
#include <QPointer>
#include <QVBoxLayout>

#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/taking_order.h"
#include "providers/payment_provider/payment_state_link.h"
#include "providers/tip_selection_notifier/tip_select.h"
#include "services/staff_service/staff_service.h"
#include "services/store/option/combo_service.h"
#include "services/store/option/modifier_service.h"
#include "services/store/option/variant_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/payment_service.h"
#include "services/store/promotion/promotion_service.h"
#include "providers/payment_provider/payment_notifier.h"
#include "ui/front_ends/kiosk/kiosk_exclusive_dialog.h"
#include "ui/front_ends/kiosk/kiosk_root.h"
#include "ui/front_ends/kiosk/kiosk_settings_access.h"
#include "ui/shared_pages/start_pages_test_base.h"
#include "utils/sp_utils.h"

class KioskTest : public StartPagesTest {
 protected:
  void SetUp() override {
    StartPagesTest::SetUp();
    defineKioskProviders();
    kiosk::KioskSettingsAccess::resetForTesting();
    HttpClient::setDefaultDeadlineMs(15000);
    server->reply("GET", "/api/data", FakeReply::json(demoPayload()));
  }
  // The holders the kiosk's pages read, as the program declares them at its start.
  static void defineKioskProviders() {
    AppWideProviders::defineAll();
    StaffService::defineProvider();
    TakingOrder::defineProviders();
    OrderService::defineProvider();
    ModifierService::defineProvider();
    ComboService::defineProvider();
    VariantService::defineProvider();
    PaymentService::defineProvider();
    PromotionService::defineProvider();
    PaymentNotifier::defineProvider();
    PaymentStateLink::defineProviders();
    TipSelect::defineProvider();
    LanguageCode::defineProvider();
  }
  void TearDown() override {
    kiosk::dismissPortraitKioskExclusiveDialog();
    kiosk::KioskSettingsAccess::resetForTesting();
    Translations::instance().setLocale(QString::fromLatin1(Translations::kFallbackLocale));
    StartPagesTest::TearDown();
  }
  void storeDemoBranch() {
    Branch branch;
    branch.id = QString::fromLatin1(DemoStore::branchId);
    branch.name = QStringLiteral("Demo Noodle House");
    ASSERT_TRUE(LocalStorage::setBranch(branch));
    ASSERT_TRUE(LocalStorage::setBranchId(*branch.id));
    ASSERT_TRUE(LocalStorage::setCompanyId(QString::fromLatin1(DemoStore::companyId)));
  }
  void openKiosk(QSize size = {540, 960}) {
    ASSERT_TRUE(LocalStorage::setPosMode("kiosk"));
    // Each kiosk of a test loads the store afresh (the load is kept for the program's run).
    Providers::invalidate(AppWideProviders::kioskHomeInitialLoad);
    window = std::make_unique<QWidget>();
    window->resize(size);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    kiosk = new kiosk::PortraitKiosk(window.get());
    root = kiosk;
    layout->addWidget(kiosk);
    window->show();
    QCoreApplication::processEvents();
  }
  // The configured path of the top page.
  QString path() const { return kiosk ? kiosk->currentPath() : QString(); }
  bool waitForPath(const QString& p, int ms = 15000) const {
    return waitFor([&] { return path() == p; }, ms);
  }
  // Opens the kiosk with the demo branch and waits for the attract page with its content.
  void openAtHome(QSize size = {540, 960}) {
    storeDemoBranch();
    openKiosk(size);
    ASSERT_TRUE(waitForPath("/home"));
    // The attract page's content comes with the store's data (fetched and read as it opens).
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskHomePageStart") != nullptr; }, 10000));
  }
  // A touch somewhere in the kiosk (as a guest's finger gives it).
  void touch() {
    QWidget* target = nav()->topPage() ? nav()->topPage()->widget() : kiosk.data();
    QTest::mousePress(target, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(5, 5));
  }
  // The widget of that object name in the kiosk's window, or nullptr.
  template <class T>
  T* find(const QString& name) const {
    return window ? window->findChild<T*>(name) : nullptr;
  }
  // The text a request sent, its query and body decoded.
  static QString requestText(const FakeRequest& r) {
    QByteArray raw = r.rawQuery + "&" + r.body;
    raw.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(raw));
  }
  // The same, only while it shows (a closed dialog's content may linger until deleted).
  template <class T>
  T* shown(const QString& name) const {
    if (!window) return nullptr;
    for (T* w : window->findChildren<T*>(name))
      if (w->isVisible()) return w;
    return nullptr;
  }
  // A tap on the widget of that name that shows (a closed dialog's copy may linger).
  // Under load a widget may show, or take its action, a little after the state that brings it
  // (a footer or a page is built again on the next turn of the event loop, a guarded button
  // comes back when its run has ended), so it is waited for, shown and enabled.
  void tapShown(const QString& name) {
    waitFor([&] { return shownEnabled(name) != nullptr; }, 15000);
    QWidget* target = shownEnabled(name);
    if (!target) target = shown<QWidget>(name);  // a tap on a disabled one does nothing, as a finger's
    ASSERT_NE(target, nullptr) << name.toStdString();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
  }
  // The widget of that name that shows and takes taps, or nullptr.
  QWidget* shownEnabled(const QString& name) const {
    if (!window) return nullptr;
    for (QWidget* w : window->findChildren<QWidget*>(name))
      if (w->isVisible() && w->isEnabled()) return w;
    return nullptr;
  }
  // Two quick taps on the same widget (the second only while it is still there).
  void tapTwice(const QString& name) {
    waitFor([&] { return shownEnabled(name) != nullptr; });
    QPointer<QWidget> target = shownEnabled(name);
    if (!target) target = shown<QWidget>(name);
    ASSERT_FALSE(target.isNull()) << name.toStdString();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    if (target) QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
  }
  Route* exclusiveDialog() const { return kiosk::portraitKioskExclusiveDialog(); }

  QPointer<kiosk::PortraitKiosk> kiosk;
};
