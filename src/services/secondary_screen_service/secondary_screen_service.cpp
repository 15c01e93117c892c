/*
 * Turns page requests from the order flow into route messages for the customer's display and keeps
 * that display's state. Each page hook takes the same path: it asks _sendsToPresentation, stores
 * the new route name in the state, then gives the page's JSON to _send. When the check fails the
 * hook returns early and the state keeps its previous page and order. The sender and the settings
 * source are static, shared by all instances, while order, images, colour and cancel flag belong
 * to the instance's state.
 */
#include "services/secondary_screen_service/secondary_screen_service.h"

#include <exception>

#include "local_storage/local_storage.h"
#include "models/customer_screens/secondary_screen_service/secondary_screen_receipt_data.h"
#include "utils/async/providers.h"
#include "utils/log_categories.h"

namespace {

SecondaryScreenService::SettingsSource& _settingsSource() {
  static SecondaryScreenService::SettingsSource source;
  return source;
}

// An installed source wins, and an exception it throws reaches the caller; only the stored read
// falls back to defaults.
PosTerminalSetting _settings() {
  if (_settingsSource()) return _settingsSource()();
  try {
    return LocalStorage::posTerminalSetting().value_or(PosTerminalSetting{});
  } catch (const std::exception&) {
    return PosTerminalSetting{};  // a stored record that does not read: the defaults (no card hand-over)
  }
}

SecondaryScreenService::PresentationSender& _presentationSender() {
  static SecondaryScreenService::PresentationSender sender;
  return sender;
}

}  // namespace

void SecondaryScreenService::setPresentationSender(PresentationSender sender) { _presentationSender() = std::move(sender); }

void SecondaryScreenService::presentationStarted(QList<QString> adImages, std::optional<QString> themeColor) {
  setState(state().copyWith([&](SecondaryScreenData& d) {
    d.hasSecondaryScreen = true;
    d.adImageUrls = ReadOnlyList<QString>(std::move(adImages));
    d.themeColor = std::move(themeColor);
  }));
}

void SecondaryScreenService::presentationEnded() {
  // Only the flag drops: order, images, colour and a cancel request already raised stay in the
  // state.
  setState(state().copyWith([](SecondaryScreenData& d) { d.hasSecondaryScreen = false; }));
}

// The sender is tested here because _send calls it unchecked, and calling an empty std::function
// throws.
bool SecondaryScreenService::_sendsToPresentation() const {
  return state().hasSecondaryScreen && _presentationSender() && LocalStorage::posMode() == QLatin1String("pos");
}

// Delivery failures end here in the log, so the caller isn't told and the state already names the
// new page.
void SecondaryScreenService::_send(const QString& routeName, Json data) {
  try {
    if (!_presentationSender()(Json{{"routeName", routeName.toStdString()}, {"data", std::move(data)}}))
      qCInfo(lcServices) << "presentation display: the" << routeName << "page was not delivered";
  } catch (const std::exception& e) {
    qCWarning(lcServices) << "presentation display: the" << routeName << "page was not sent:" << e.what();
  }
}

void SecondaryScreenService::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<SecondaryScreenService>(); });
}

std::shared_ptr<SecondaryScreenService> SecondaryScreenService::read() {
  return Providers::read<SecondaryScreenService>(providerName);
}

void SecondaryScreenService::setSettingsSource(SettingsSource source) { _settingsSource() = std::move(source); }

QCoro::Task<> SecondaryScreenService::showSecondaryScreenOrderPage(Order::Ptr order) {
  if (!_sendsToPresentation()) co_return;
  // The state must change before the send, since the message body is the whole state, and the
  // receipt page later takes its order from here.
  setState(state().copyWith([&](SecondaryScreenData& d) {
    d.order = order;
    d.currentRouterName = QStringLiteral("order");
  }));
  _send(QStringLiteral("order"), state().toJson());
}

QCoro::Task<> SecondaryScreenService::showSecondaryScreenMainPage(bool reload) {
  Q_UNUSED(reload);
  if (!_sendsToPresentation()) co_return;
  setState(state().copyWith([](SecondaryScreenData& d) { d.currentRouterName = QStringLiteral("main"); }));
  // Starting from an explicit array keeps the data a list even when there are no images.
  Json images = Json::array();
  for (const QString& image : state().adImageUrls) images.push_back(image.toStdString());
  _send(QStringLiteral("main"), std::move(images));
}

QCoro::Task<> SecondaryScreenService::showSecondaryScreenReceiptPage() {
  if (!_sendsToPresentation()) co_return;
  setState(state().copyWith([](SecondaryScreenData& d) { d.currentRouterName = QStringLiteral("receipt"); }));
  SecondaryScreenReceiptData receipt;
  receipt.order = state().order;
  receipt.themeColor = state().themeColor;
  _send(QStringLiteral("receipt"), receipt.toJson());
}

bool SecondaryScreenService::doPaymentOnSecondaryScreen() { return doPaymentOnSecondaryScreen(_settings().paymentSetting); }

bool SecondaryScreenService::doPaymentOnSecondaryScreen(const PosTerminalPaymentSetting& payment) {
  // The terminal type outranks the tip setting: "clover" with requestTip true gives false, "pax"
  // with requestTip true gives true.
  if (payment.terminalType == QLatin1String("adyenTerminal") || payment.terminalType == QLatin1String("clover")) {
    return false;
  }
  return payment.requestTip;
}

void SecondaryScreenService::setRequestCancelPayment() {
  if (!state().hasSecondaryScreen) return;
  setState(state().copyWith([](SecondaryScreenData& d) { d.requestCancelPayment = true; }));
}

// Needs no running display, so a request raised earlier can still be cleared after
// presentationEnded.
void SecondaryScreenService::resetRequestCancelPayment() {
  setState(state().copyWith([](SecondaryScreenData& d) { d.requestCancelPayment = false; }));
}
