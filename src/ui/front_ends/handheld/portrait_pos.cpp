#include "ui/front_ends/handheld/portrait_pos.h"

#include <QLabel>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "platform/front_end_metrics.h"
#include "providers/language/language_code.h"
#include "providers/udp_event_provider/handheld_event_listener.h"
#include "services/device_info_service/device_info_service.h"
#include "services/theme_service/theme_utils.h"
#include "ui/front_ends/handheld/pages/card_payment_page/credit_card_payment_page.h"
#include "ui/front_ends/handheld/pages/dine_in_page/dine_in_page.h"
#include "ui/front_ends/handheld/modal_openers.h"
#include "ui/front_ends/handheld/pages/home_page/home.h"
#include "ui/front_ends/handheld/pages/home_page/home_page.h"
#include "ui/front_ends/handheld/pages/orders_page/orders_page.h"
#include "ui/front_ends/handheld/pages/payment_page/payment_page.h"
#include "ui/front_ends/handheld/pages/split_check_page/split_check_page.h"
#include "ui/front_ends/handheld/pages/summary_page/summary_page.h"
#include "ui/front_ends/handheld/pages/taking_order_page/taking_order_page.h"
#include "ui/front_ends/handheld/pages/terminal_page/terminal_page.h"
#include "ui/front_ends/handheld/widgets/handpos_header_bar/handpos_header_bar.h"
#include "ui/shared_widgets/passcode_widget.h"
#include "ui/runtime/page_base.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_pages/login_page/login_page.h"
#include "ui/shared_pages/start_up_page/start_up_page.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/providers.h"
#include "utils/log_categories.h"

namespace handpos {
namespace {

RouteSpec _handposPage(const QString& path, std::function<QWidget*()> make) {
  return RouteSpec::page(path, path, [make = std::move(make)](const RouteSettings&) -> QWidget* { return make(); });
}

}  // namespace

RouteTable PortraitPOS::routeTable() {
  RouteTable table;
  table.add(_handposPage("/", [] { return new Home; }));
  table.add(_handposPage("/passcode", [] {
    auto* pad = new PasscodeWidget(false);
    pad->setObjectName("PasscodeWidget");
    return pad;
  }));
  table.add(_handposPage("/main", [] { return new HomePage; }));
  table.add(_handposPage("/login", [] { return new LoginPage; }));
  table.add(_handposPage("/orders", [] { return new OrdersPage; }));
  table.add(_handposPage("/summary", [] { return new SummaryPage; }));
  table.add(_handposPage("/terminal", [] { return new TerminalPage; }));
  table.add(_handposPage("/payment", [] { return new PaymentPage; }));
  table.add(RouteSpec::page(CreditCardPaymentPage::kRoute, CreditCardPaymentPage::kRoute, [](const RouteSettings& settings) -> QWidget* {
    const auto* args = settings.args<CreditCardPaymentArgs>();
    if (!args) throw RouteError("\"/credit-card-payment\" takes the card sale's amounts and completion");
    return new CreditCardPaymentPage(*args);
  }));
  table.add(_handposPage(SplitCheckPage::kRoute, [] { return new SplitCheckPage; }));
  table.add(_handposPage("/dine-in", [] { return new DineInPage; }));
  table.add(_handposPage("/takingOrder", [] { return new TakingOrderPage; }));
  table.setUnknownRoute([](const RouteSettings& settings) -> QWidget* {
    if (settings.name == QLatin1String("/order-preview")) {
      if (QWidget* const* page = settings.args<QWidget*>(); page && *page) return *page;
      throw RouteError("\"/order-preview\" takes the page to show as its argument");
    }
    if (settings.name == QLatin1String("/start-up")) return new StartUpPage;
    return new Home;
  });
  return table;
}

PortraitPOS::PortraitPOS(QWidget* parent) : FrontEndRoot(QStringLiteral("handpos"), routeTable(), QStringLiteral("/"), parent) {
  setObjectName("PortraitPOS");
  _applyTheme();
  // The font family follows the language: a switch to a Chinese second language takes its own
  // family, not the Latin one left from the start.
  _languageWatch = Providers::watch(LanguageCode::providerName, this, [this] { _applyTheme(); });
  installModalOpeners();
  // Once per root: rebuilding the pages (a new screen size) binds no second socket.
  setDeviceBrand(DeviceInfoService::getBrand());
  initSocket();
}

void PortraitPOS::_applyTheme() {
  AppTheme theme = ThemeUtils::getHandposTheme();
  theme.fontFamily = ThemeUtils::languageFontFamily(LanguageCode::current());
  ThemeScope::set(this, theme, FrontEnd::handheld);
}

void PortraitPOS::setDeviceBrand(const std::optional<QString>& brand) {
  if (!brand || brand->toLower() != QLatin1String("pax")) return;
  if (!LocalStorage::setDeviceBrand(QStringLiteral("pax"))) LocalStorage::logNotStored(LocalStorage::Keys::deviceBrand);
  if (!LocalStorage::setReceiptPaperSize(QStringLiteral("paxHandpos")))
    LocalStorage::logNotStored(LocalStorage::Keys::receiptPaperSize);
}

void PortraitPOS::initSocket() {
  if (_listener) return;
  _listener = new HandheldEventListener(this);
  if (!_listener->start()) qCWarning(lcUi) << "hand-held: the event datagrams cannot be heard";
}

}  // namespace handpos
