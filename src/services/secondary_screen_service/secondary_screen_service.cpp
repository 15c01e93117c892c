#include "services/secondary_screen_service/secondary_screen_service.h"

#include <exception>

#include "local_storage/local_storage.h"
#include "utils/async/providers.h"

namespace {

SecondaryScreenService::SettingsSource& _settingsSource() {
  static SecondaryScreenService::SettingsSource source;
  return source;
}

PosTerminalSetting _settings() {
  if (_settingsSource()) return _settingsSource()();
  try {
    return LocalStorage::posTerminalSetting().value_or(PosTerminalSetting{});
  } catch (const std::exception&) {
    return PosTerminalSetting{};  // a stored record that does not read: the defaults (no card hand-over)
  }
}

}  // namespace

void SecondaryScreenService::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<SecondaryScreenService>(); });
}

std::shared_ptr<SecondaryScreenService> SecondaryScreenService::read() {
  return Providers::read<SecondaryScreenService>(providerName);
}

void SecondaryScreenService::setSettingsSource(SettingsSource source) { _settingsSource() = std::move(source); }

QCoro::Task<> SecondaryScreenService::showSecondaryScreenOrderPage(Order::Ptr order) {
  Q_UNUSED(order);
  (void)LocalStorage::posMode();
  co_return;
}

QCoro::Task<> SecondaryScreenService::showSecondaryScreenMainPage(bool reload) {
  Q_UNUSED(reload);
  (void)LocalStorage::posMode();
  co_return;
}

QCoro::Task<> SecondaryScreenService::showSecondaryScreenReceiptPage() {
  (void)LocalStorage::posMode();
  co_return;
}

bool SecondaryScreenService::doPaymentOnSecondaryScreen() { return doPaymentOnSecondaryScreen(_settings().paymentSetting); }

bool SecondaryScreenService::doPaymentOnSecondaryScreen(const PosTerminalPaymentSetting& payment) {
  if (payment.terminalType == QLatin1String("adyenTerminal") || payment.terminalType == QLatin1String("clover")) {
    return false;
  }
  return payment.requestTip;
}

void SecondaryScreenService::setRequestCancelPayment() {
  if (!state().hasSecondaryScreen) return;
  setState(state().copyWith([](SecondaryScreenData& d) { d.requestCancelPayment = true; }));
}

void SecondaryScreenService::resetRequestCancelPayment() {
  setState(state().copyWith([](SecondaryScreenData& d) { d.requestCancelPayment = false; }));
}
