#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

#include "models/floor_plan_setting.h"
#include "models/company/branch.h"
#include "models/customer/customer.h"
#include "models/customer/customer_address_map_dto.h"
#include "models/customer/member.h"
#include "models/customer/qr_code_login_info.h"
#include "models/pos_setting/tablet_order_setting.h"
#include "models/terminal/credit_card_terminal.h"
#include "models/store/payment/payment_response.h"
#include "utils/async/future_holder.h"
#include "utils/async/providers.h"
#include "utils/async/state_holder.h"
#include "utils/date_time.h"

class WebView;

// A flag that a screen sets and another reacts to.
class FlagHolder : public ValueHolder<bool> {
 public:
  using ValueHolder<bool>::ValueHolder;
};

class IsNoReceipt : public FlagHolder {
 public:
  void setIsNoReceipt(bool value) { setState(value); }
};

class IsCancellingCCPayment : public FlagHolder {
 public:
  void setIsCancellingCCPayment(bool value) { setState(value); }
};

class IsMenuItemAdded : public FlagHolder {
 public:
  void setIsMenuItemAdded() { setState(true); }
  void resetIsMenuItemAdded() { setState(false); }
};

class IsTabletQRCodeLogin : public FlagHolder {
 public:
  void setIsTabletQRCodeLogin(bool value) { setState(value); }
};

class CustomerPhoneNumber : public ValueHolder<std::optional<QString>> {
 public:
  void setCustomerPhoneNumber(std::optional<QString> phone) { setState(std::move(phone)); }
};

class CurrentCustomer : public ValueHolder<std::shared_ptr<Customer>> {
 public:
  void setCurrentCustomer(std::shared_ptr<Customer> customer) { setState(std::move(customer)); }
};

class CustomerAddressMap : public ValueHolder<CustomerAddressMapDto> {
 public:
  void setCustomerAddressMap(CustomerAddressMapDto map) { setState(std::move(map)); }
  void resetCustomerAddressMap() { setState(CustomerAddressMapDto{}); }
};

// The back-office page's web view, made once and kept for later visits.
class WindowsBoWebView : public ValueHolder<std::shared_ptr<WebView>> {
 public:
  void setBoWebViewController(std::shared_ptr<WebView> controller) { setState(std::move(controller)); }
};

// A key that screens rebuild on; every renewal gives a key never given before in this run.
class RefreshKey : public ValueHolder<quint64> {
 public:
  RefreshKey();
  static quint64 newKey();
  void renew() { setState(newKey()); }
  void setRefreshKey(quint64 key) { setState(key); }
};
class CommonRefreshKey : public RefreshKey {};
class MenuRefreshKey : public RefreshKey {};
// Renewed on every language change (the language holder renews it through its seam).
class LanguageRefreshKey : public RefreshKey {};

// The receipt paper size, stored as "receiptPaperSize".
class ReceiptSize : public ValueHolder<QString> {
 public:
  ReceiptSize();
  void setPaperSize(const QString& size);
};

class QRCodeLoginInfoState : public ValueHolder<std::optional<QRCodeLoginInfo>> {
 public:
  QCoro::Task<> setQRCodeLoginInfo(QRCodeLoginInfo info);
};

// When the next sign-in code may be asked for by text message; none: at once.
class VerifyCodeRateLimiter : public ValueHolder<std::optional<DateTime>> {
 public:
  static constexpr qint64 kLimitSeconds = 60;
  // Sets the limit to now + 60 s, unless a limit is set that has not passed yet.
  void setLimit();
  // Whether a code may be asked for now (no limit, or now after it).
  bool canRequest() const;
};

class CreditCardPaymentRes : public ValueHolder<std::shared_ptr<PaymentResponse>> {
 public:
  void setCreditCardPaymentRes(std::shared_ptr<PaymentResponse> response) { setState(std::move(response)); }
};

// The chosen card terminal, stored as "creditCardTerminal".
class CreditCardTerminalService : public ValueHolder<std::optional<CreditCardTerminal>> {
 public:
  CreditCardTerminalService();
  void setIp(const QString& ip);
  void setType(const QString& type);
};

// The tablet's ordering mode, stored as "tabletOrderSetting"; saving it signs in the tablet's
// staff member and chooses the terminals its service calls go to.
class TabletOrderMode : public ValueHolder<TabletOrderSetting> {
 public:
  TabletOrderMode();
  QCoro::Task<> setSetting(TabletOrderSetting setting);
};

// The switches of the orders overview. The two stored ones start from their preferences and
// keep their value across restarts.
// Only the signed-in staff member's orders; stored as "showCurrentStaffOrders" (default off).
class ShowCurrentStaffOrders : public FlagHolder {
 public:
  ShowCurrentStaffOrders();
  static std::shared_ptr<ShowCurrentStaffOrders> read();
  void setShowCurrentStaffOrders(bool value);
  void resetShowCurrentStaffOrders() { setShowCurrentStaffOrders(false); }
};

// Whether resetting the overview's filters also resets its date range; stored as
// "resetOrdersOverviewDateRange" (default on).
class ResetOrdersOverviewDateRange : public FlagHolder {
 public:
  ResetOrdersOverviewDateRange();
  static std::shared_ptr<ResetOrdersOverviewDateRange> read();
  void setResetOrdersOverviewDateRange(bool value);
};

// Only scheduled orders; not stored, off at start. The overview page sets it directly, then
// loads the orders again.
class ShowScheduledOrdersOnly : public FlagHolder {
 public:
  static std::shared_ptr<ShowScheduledOrdersOnly> read();
};

// The program-wide holders, each under its provider name, with typed accessors.
namespace AppWideProviders {

inline const QString serverIp = QStringLiteral("serverIpProvider");
inline const QString branch = QStringLiteral("branchProvider");
inline const QString localServerIp = QStringLiteral("localServerIpProvider");
inline const QString enableLocalServer = QStringLiteral("enableLocalServerProvider");
inline const QString creditCardTestMode = QStringLiteral("creditCardTestModeProvider");
inline const QString tableStatusSetting = QStringLiteral("tableStatusSettingProvider");
inline const QString selectedDineInSection = QStringLiteral("selectedDineInSection");
inline const QString selectedBarSection = QStringLiteral("selectedBarSection");
inline const QString barAskForName = QStringLiteral("barAskForNameProvider");
inline const QString showOrderPreview = QStringLiteral("showOrderPreview");
inline const QString toggleMoreSettings = QStringLiteral("toggleMoreSettingsProvider");
inline const QString isNoReceipt = QStringLiteral("isNoReceiptProvider");
inline const QString isCancellingCCPayment = QStringLiteral("isCancellingCCPaymentProvider");
inline const QString customerPhoneNumber = QStringLiteral("customerPhoneNumberProvider");
inline const QString currentCustomer = QStringLiteral("currentCustomerProvider");
inline const QString customerAddressMap = QStringLiteral("customerAddressMapProvider");
inline const QString windowsBoWebView = QStringLiteral("windowsBoWebViewProvider");
inline const QString commonRefreshKey = QStringLiteral("commonRefreshKeyProvider");
inline const QString menuRefreshKey = QStringLiteral("menuRefreshKeyProvider");
inline const QString languageRefreshKey = QStringLiteral("languageRefreshKeyProvider");
inline const QString receiptSize = QStringLiteral("receiptSizeProvider");
inline const QString isMenuItemAdded = QStringLiteral("isMenuItemAddedProvider");
inline const QString isTabletQRCodeLogin = QStringLiteral("isTabletQRCodeLoginProvider");
inline const QString qRCodeLoginInfoState = QStringLiteral("qRCodeLoginInfoStateProvider");
inline const QString verifyCodeRateLimiter = QStringLiteral("verifyCodeRateLimiterProvider");
inline const QString creditCardPaymentRes = QStringLiteral("creditCardPaymentResProvider");
inline const QString creditCardTerminalService = QStringLiteral("creditCardTerminalServiceProvider");
inline const QString tabletOrderMode = QStringLiteral("tabletOrderModeProvider");
inline const QString member = QStringLiteral("memberProvider");
inline const QString kioskHomeInitialLoad = QStringLiteral("kioskHomeInitialLoadProvider");
inline const QString showCurrentStaffOrders = QStringLiteral("showCurrentStaffOrdersProvider");
inline const QString resetOrdersOverviewDateRange = QStringLiteral("resetOrdersOverviewDateRangeProvider");
inline const QString showScheduledOrdersOnly = QStringLiteral("showScheduledOrdersOnlyProvider");

// Declares every holder above (once, at start-up or in a test), and installs the language
// refresh key as what the language holder renews.
void defineAll();
// Declares the three overview switches alone (defineAll declares them too).
void defineOverviewSwitches();
// Lets the tablet's device settings reach the holders above their layer: the card-terminal
// choice, the terminal registration, the terminal settings save and the server address.
void installDeviceSettingHooks();

// The id of the first floor section of the payload in use of that kind ("dinein", "bar");
// none without a payload or such a section.
std::optional<QString> firstSectionId(const QString& floorType);
// The kiosk's first data load: false when the data load reports failure; otherwise signs in
// the first staff member nicknamed "Self order" and gives true. A failure shows "Please set
// local server first." and gives true.
QCoro::Task<bool> runKioskHomeInitialLoad();

std::shared_ptr<ValueHolder<QString>> serverIpHolder();
std::shared_ptr<ValueHolder<std::optional<Branch>>> branchHolder();
std::shared_ptr<ValueHolder<QString>> localServerIpHolder();
std::shared_ptr<ValueHolder<bool>> flag(const QString& name);
std::shared_ptr<ValueHolder<std::optional<FloorPlanSetting>>> tableStatusSettingHolder();
std::shared_ptr<ValueHolder<std::optional<QString>>> sectionHolder(const QString& name);
std::shared_ptr<ValueHolder<Member>> memberHolder();
std::shared_ptr<FutureHolder<bool>> kioskHomeInitialLoadHolder();

// A holder by its provider name and class (IsNoReceipt under isNoReceipt …).
template <class T>
std::shared_ptr<T> holder(const QString& name) {
  return Providers::read<T>(name);
}

}  // namespace AppWideProviders
