/*
 * Holds settings and short-lived state for the whole program in value holders that screens read
 * and set. The stored ones load from LocalStorage when they are built; their setters change the
 * state first and then write it to storage, so a failed write is logged and the new value still
 * holds for this run. The tablet mode goes further: it looks up its staff member in the loaded
 * store data, hands the result to StaffService and then passes the chosen terminals to
 * LocalStorage.
 */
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

Q_LOGGING_CATEGORY(lcPosAppState, "pos.appstate")

RefreshKey::RefreshKey() : ValueHolder<quint64>(newKey()) {}

// One counter serves the common, menu and language keys alike, so no two of them get the same
// number from here. It is atomic, so calls from several threads also get different keys. The first
// call gives 1, the next 2.
quint64 RefreshKey::newKey() {
  static std::atomic<quint64> next{1};
  return next++;
}

ReceiptSize::ReceiptSize() : ValueHolder<QString>(LocalStorage::receiptPaperSize()) {}

void ReceiptSize::setPaperSize(const QString& size) {
  setState(size);
  if (!LocalStorage::setReceiptPaperSize(size)) LocalStorage::logNotStored(LocalStorage::Keys::receiptPaperSize);
}

QCoro::Task<> QRCodeLoginInfoState::setQRCodeLoginInfo(QRCodeLoginInfo info) {
  // The first value (none) is there at once.
  setState(std::move(info));
  // Nothing is awaited above; this statement is what makes the function a coroutine that gives a
  // task.
  co_return;
}

void VerifyCodeRateLimiter::setLimit() {
  const DateTime now = Clock::instance().now();
  // A limit equal to now still counts as running, which matches canRequest. With a limit of
  // 12:01:00, a call at 12:00:30 or at 12:01:00 sharp changes nothing, and one at 12:01:01 moves
  // it to 12:02:01.
  if (state() && !state()->isBefore(now)) return;
  setState(now.addSeconds(kLimitSeconds));
}

bool VerifyCodeRateLimiter::canRequest() const { return !state() || Clock::instance().now().isAfter(*state()); }

CreditCardTerminalService::CreditCardTerminalService()
    : ValueHolder<std::optional<CreditCardTerminal>>(LocalStorage::creditCardTerminal()) {}

void CreditCardTerminalService::setIp(const QString& ip) {
  // Starts from the current terminal, or an empty one when none is chosen, so that setting the
  // address keeps the type. setType does the same the other way round.
  CreditCardTerminal next = state().value_or(CreditCardTerminal{});
  next.ip = ip;
  setState(next);
  if (!LocalStorage::setCreditCardTerminal(next)) LocalStorage::logNotStored(LocalStorage::Keys::creditCardTerminal);
}

void CreditCardTerminalService::setType(const QString& type) {
  CreditCardTerminal next = state().value_or(CreditCardTerminal{});
  next.type = type;
  setState(next);
  if (!LocalStorage::setCreditCardTerminal(next)) LocalStorage::logNotStored(LocalStorage::Keys::creditCardTerminal);
}

ShowCurrentStaffOrders::ShowCurrentStaffOrders() : FlagHolder(LocalStorage::showCurrentStaffOrdersOnly()) {}

std::shared_ptr<ShowCurrentStaffOrders> ShowCurrentStaffOrders::read() {
  return Providers::read<ShowCurrentStaffOrders>(AppWideProviders::showCurrentStaffOrders);
}

void ShowCurrentStaffOrders::setShowCurrentStaffOrders(bool value) {
  setState(value);
  if (!LocalStorage::setShowCurrentStaffOrdersOnly(value)) {
    LocalStorage::logNotStored(LocalStorage::Keys::showCurrentStaffOrders);
  }
}

ResetOrdersOverviewDateRange::ResetOrdersOverviewDateRange()
    : FlagHolder(LocalStorage::resetOrdersOverviewDateRange()) {}

std::shared_ptr<ResetOrdersOverviewDateRange> ResetOrdersOverviewDateRange::read() {
  return Providers::read<ResetOrdersOverviewDateRange>(AppWideProviders::resetOrdersOverviewDateRange);
}

void ResetOrdersOverviewDateRange::setResetOrdersOverviewDateRange(bool value) {
  setState(value);
  if (!LocalStorage::setResetOrdersOverviewDateRange(value)) {
    LocalStorage::logNotStored(LocalStorage::Keys::resetOrdersOverviewDateRange);
  }
}

std::shared_ptr<ShowScheduledOrdersOnly> ShowScheduledOrdersOnly::read() {
  return Providers::read<ShowScheduledOrdersOnly>(AppWideProviders::showScheduledOrdersOnly);
}

namespace {

std::optional<qint64> _signedInStaffId() {
  try {
    const std::optional<Staff>& staff = StaffService::read()->state();
    // The id is itself optional, so nobody signed in and a staff member without an id both give
    // none.
    return staff ? staff->id : std::nullopt;
  } catch (const std::logic_error&) {
    return std::nullopt;  // no staff service in this program
  }
}

}  // namespace

TabletOrderMode::TabletOrderMode() {
  TabletOrderSetting setting = LocalStorage::tabletOrderSetting();
  // A stored staff id wins. The signed-in one only fills a gap, and only in memory: storage is not
  // written until setSetting.
  if (!setting.staffId) setting.staffId = _signedInStaffId();
  setState(std::move(setting));
}

QCoro::Task<> TabletOrderMode::setSetting(TabletOrderSetting setting) {
  setState(setting);
  if (!LocalStorage::setTabletOrderSetting(setting)) LocalStorage::logNotStored(LocalStorage::Keys::tabletOrderSetting);
  const std::shared_ptr<const Data> data = DataService::storeData();
  // Without store data the setting is already in force and stored, but the signed-in staff member
  // and the terminals stay as they were.
  if (!data) co_return;
  std::optional<Staff> staff;
  int matches = 0;
  for (const Staff& candidate : data->staffs) {
    // The first test matters because two empty optionals compare equal: without it, an unset
    // staffId would match staff who have no id.
    if (setting.staffId && candidate.id == setting.staffId) {
      ++matches;
      staff = candidate;
    }
  }
  // Only a single match signs someone in. For staffId 7 and staff ids 3, 7, 7 there are two
  // matches, so setStaff gets none, just as with no match.
  if (matches != 1) staff.reset();
  co_await StaffService::read()->setStaff(std::move(staff));
  LocalStorage::notifierPOSs(setting.servicePosIds.list());
}
