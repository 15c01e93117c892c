#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <exception>

#include "local_storage/item_name_util.h"
#include "local_storage/store_data_cache.h"
#include "models/vesk/data/data.h"
#include "models/vesk/data/demo_store.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/data_hourly_sync_provider/data_hourly_sync.h"
#include "providers/language/language_utils.h"
#include "providers/order_provider/taking_order.h"
#include "providers/order_provider/taking_order_payment_host.h"
#include "providers/payment_provider/payment_state_link.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "receipt_generator/printer_pool.h"
#include "services/demo_store/demo_store_loader.h"
#include "services/http/log/log_service.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "services/staff_service/staff_service.h"
#include "services/vesk/payment/payment_printer.h"
#include "services/vesk/data/data_service.h"
#include "services/vesk/terminal/terminal_service.h"
#include "ui/shared_pages/staff_passcode_dialog/staff_passcode_dialog.h"
#include "ui/runtime/translations.h"
#include "ui/runtime/ui_runtime.h"
#include "utils/sp_utils.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("pos_terminal");
  QApplication::setApplicationVersion(POS_VERSION);

  // The preferences first: writes before the store is open are dropped.
  SpUtil::getInstance();
  // Process-wide seams, before anything reads the store data or logs.
  ItemNameUtil::installCatalogueNames();
  LogService::installAsErrorLog();
  if (!UiRuntime::initialize()) qWarning() << "start-up: the translation tables could not be read";
  LanguageUtils::setLocaleSource([] { return Translations::instance().locale(); });
  PrinterPool::initPrinterPool();
  // The state holders every screen reads, and the seams they fill in the layers below.
  DataService::defineProvider();
  StaffService::defineProvider();
  TerminalService::defineProviders();
  PosTerminalSettings::defineProvider();
  DataHourlySync::defineProvider();
  LastSyncTime::defineProvider();
  AppWideProviders::defineAll();
  TakingOrder::defineProviders();
  PosTerminalSettings::setCustomerDisplayRelay([](const PosTerminalSetting& setting) {
    try {
      CustomerFacingDisplayRelay::updateSettings(setting);
    } catch (const std::exception& e) {
      qWarning() << "customer window:" << e.what();
    }
  });
  AppWideProviders::installDeviceSettingHooks();
  // The payment services work on the order on screen and print through the print dispatch.
  PaymentOrderHost::install(std::make_shared<TakingOrderPaymentHost>());
  PaymentPrinter::install(std::make_shared<DispatchPaymentPrinter>());
  PaymentStateLink::defineProviders();
  PaymentStateLink::start();
  StaffPasscodeDialog::install();

  QWidget root;
  root.setObjectName("MyApp");
  root.setWindowTitle("POS Terminal");
  root.resize(1280, 800);
  auto* layout = new QVBoxLayout(&root);
  auto* status = new QLabel(&root);
  status->setAlignment(Qt::AlignCenter);
  layout->addWidget(status);

  if (DemoStoreLoader::isDemoMode()) {
    try {
      DemoStoreLoader::load();
      const auto& cache = StoreDataCache::instance();
      status->setText(QString("%1 (demo)\n%2 menus, %3 items, %4 staff")
                          .arg(DemoStore::branchName)
                          .arg(cache.menus().size())
                          .arg(cache.menuItemMap().size())
                          .arg(cache.staffMapper().size()));
    } catch (const std::exception& e) {
      qWarning() << "start-up:" << e.what();
      status->setText("The demo store could not be loaded.");
    }
  }

  UiRuntime::installRoot(&root, QSizeF(1280, 800));
  root.show();
  return app.exec();
}
