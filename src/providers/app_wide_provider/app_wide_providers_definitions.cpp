// The app-wide holders defined, with the device-setting hooks, and read by name; the kiosk's
// first data load and the floor's first section.
#include "providers/app_wide_provider/app_wide_providers.h"

#include <QLoggingCategory>

#include <atomic>
#include <exception>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "providers/language/language_code.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/device_setting_service/device_setting_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "utils/alert_sink.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "services/store/terminal/terminal_service.h"

Q_DECLARE_LOGGING_CATEGORY(lcPosAppState)

namespace AppWideProviders {

std::optional<QString> firstSectionId(const QString& floorType) {
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data) return std::nullopt;
  // The first match in payload order wins, and null entries are passed over. For "bar" and the
  // kinds dinein, bar, bar, the id of the second section is returned.
  for (const auto& section : data->floorSections) {
    if (section && section->floorType == floorType) return section->id;
  }
  return std::nullopt;
}

QCoro::Task<bool> runKioskHomeInitialLoad() {
  try {
    const bool loaded = co_await DataService::read()->getDataFromPos();
    // A load that reports failure ends here without a toast and leaves the signed-in staff member
    // alone; only an exception leads to the message below.
    if (!loaded) co_return false;
    std::optional<Staff> selfOrder;
    if (const auto data = DataService::storeData()) {
      for (const Staff& staff : data->staffs) {
        if (staff.nickName == QStringLiteral("Self order")) {
          selfOrder = staff;
          break;
        }
      }
    }
    // Runs even when there is no payload or nobody has that nickname; setStaff then gets none and
    // the load still counts as done.
    co_await StaffService::read()->setStaff(std::move(selfOrder));
    co_return true;
  } catch (const std::exception& e) {
    qCWarning(lcPosAppState).noquote() << "The kiosk's first data load failed:" << e.what();
  }
  // Reached only through the catch above, since both ways out of the try block return. An
  // exception from setStaff ends up here too, not just one from the data load.
  AlertSink::toast(QStringLiteral("Please set local server first."), 3000, AlertSink::ToastPosition::center);
  co_return true;
}

namespace {

// Registers a factory for H under the name. The arguments are callables, not values: they are
// copied into the factory and called when it runs, so a start value is read from storage or the
// payload when the holder is made and not when defineAll is called. With no callable, H is built
// by its default constructor.
template <class H, class... Args>
void _define(const QString& name, Args... args) {
  Providers::define(name, [=] {
    if constexpr (sizeof...(Args) == 0) {
      return std::make_shared<H>();
    } else {
      return std::make_shared<H>(args()...);
    }
  });
}

}  // namespace

void defineAll() {
  _define<ValueHolder<QString>>(serverIp, [] {
    const QString address = LocalStorage::serverIp();
    qCInfo(lcPosAppState).noquote() << "Server address:" << address;
    return address;
  });
  _define<ValueHolder<std::optional<Branch>>>(branch, [] { return LocalStorage::branch(); });
  // Starts from the same stored address as serverIp but is a holder of its own, so the hook that
  // invalidates serverIp does not name it.
  _define<ValueHolder<QString>>(localServerIp, [] { return LocalStorage::serverIp(); });
  _define<ValueHolder<bool>>(enableLocalServer, [] { return LocalStorage::enableLocalServer(); });
  _define<ValueHolder<bool>>(creditCardTestMode, [] { return LocalStorage::creditCardTestMode(); });
  _define<ValueHolder<std::optional<FloorPlanSetting>>>(
      tableStatusSetting, [] { return std::optional<FloorPlanSetting>(LocalStorage::floorPlanSetting()); });
  // The start section depends on the payload in use when the holder is made; if none is loaded by
  // then, it starts as none. The bar section below works the same way.
  _define<ValueHolder<std::optional<QString>>>(selectedDineInSection, [] { return firstSectionId("dinein"); });
  _define<ValueHolder<std::optional<QString>>>(selectedBarSection, [] { return firstSectionId("bar"); });
  _define<ValueHolder<bool>>(barAskForName);
  _define<ValueHolder<bool>>(showOrderPreview);
  _define<ValueHolder<bool>>(toggleMoreSettings);
  _define<IsNoReceipt>(isNoReceipt);
  _define<IsCancellingCCPayment>(isCancellingCCPayment);
  _define<CustomerPhoneNumber>(customerPhoneNumber);
  _define<CurrentCustomer>(currentCustomer);
  _define<CustomerAddressMap>(customerAddressMap);
  _define<WindowsBoWebView>(windowsBoWebView);
  _define<CommonRefreshKey>(commonRefreshKey);
  _define<MenuRefreshKey>(menuRefreshKey);
  _define<LanguageRefreshKey>(languageRefreshKey);
  _define<ReceiptSize>(receiptSize);
  _define<IsMenuItemAdded>(isMenuItemAdded);
  _define<IsTabletQRCodeLogin>(isTabletQRCodeLogin);
  _define<QRCodeLoginInfoState>(qRCodeLoginInfoState);
  _define<VerifyCodeRateLimiter>(verifyCodeRateLimiter);
  _define<CreditCardPaymentRes>(creditCardPaymentRes);
  _define<CreditCardTerminalService>(creditCardTerminalService);
  _define<TabletOrderMode>(tabletOrderMode);
  _define<ValueHolder<Member>>(member);
  // Does not go through _define, which would call the function and pass on its result.
  // FutureHolder gets the function itself as the load to run.
  Providers::define(kioskHomeInitialLoad, [] { return std::make_shared<FutureHolder<bool>>(&AppWideProviders::runKioskHomeInitialLoad); });
  defineOverviewSwitches();
  // The holder is looked up by name at each language change, so the callback keeps no pointer to
  // it.
  LanguageCode::setRefreshKeyRenewer([] { holder<LanguageRefreshKey>(languageRefreshKey)->renew(); });
}

void defineOverviewSwitches() {
  _define<ShowCurrentStaffOrders>(showCurrentStaffOrders);
  _define<ResetOrdersOverviewDateRange>(resetOrdersOverviewDateRange);
  _define<ShowScheduledOrdersOnly>(showScheduledOrdersOnly);
}

// Gives DeviceSettingService callbacks into holders and services that it would otherwise have to
// know itself. Each callback looks up its target when called, so the holders must be defined
// before a hook is used, not before it is installed.
void installDeviceSettingHooks() {
  DeviceSettingService::setHooks({
      .setCardTerminalType = [](const QString& type) { holder<CreditCardTerminalService>(creditCardTerminalService)->setType(type); },
      .setCardTerminalIp = [](const QString& ip) { holder<CreditCardTerminalService>(creditCardTerminalService)->setIp(ip); },
      .registerTerminal =
          [] {
            const auto service = TerminalService::read();
            // The task is spawned and not awaited, so the hook returns nothing about its outcome
            // to the device-setting code. The terminal settings save below is started in the same
            // way.
            spawn(service->registerTerminal(), service.get());
          },
      .setPosTerminalSetting =
          [](const PosTerminalSetting& setting) {
            const auto settings = PosTerminalSettings::read();
            spawn(settings->setPosTerminalSetting(setting), settings.get());
          },
      .invalidateServerIp = [] { Providers::invalidate(serverIp); },
  });
}

std::shared_ptr<ValueHolder<QString>> serverIpHolder() { return holder<ValueHolder<QString>>(serverIp); }
std::shared_ptr<ValueHolder<std::optional<Branch>>> branchHolder() {
  return holder<ValueHolder<std::optional<Branch>>>(branch);
}
std::shared_ptr<ValueHolder<QString>> localServerIpHolder() { return holder<ValueHolder<QString>>(localServerIp); }
// Meant for the switches defined as plain ValueHolder<bool>, such as barAskForName or
// enableLocalServer. Those with a class of their own, such as IsNoReceipt, are read through holder
// with that class.
std::shared_ptr<ValueHolder<bool>> flag(const QString& name) { return holder<ValueHolder<bool>>(name); }
std::shared_ptr<ValueHolder<std::optional<FloorPlanSetting>>> tableStatusSettingHolder() {
  return holder<ValueHolder<std::optional<FloorPlanSetting>>>(tableStatusSetting);
}
// Of the names defined above, selectedDineInSection and selectedBarSection have this holder type.
std::shared_ptr<ValueHolder<std::optional<QString>>> sectionHolder(const QString& name) {
  return holder<ValueHolder<std::optional<QString>>>(name);
}
std::shared_ptr<ValueHolder<Member>> memberHolder() { return holder<ValueHolder<Member>>(member); }
std::shared_ptr<FutureHolder<bool>> kioskHomeInitialLoadHolder() {
  return holder<FutureHolder<bool>>(kioskHomeInitialLoad);
}

}  // namespace AppWideProviders
