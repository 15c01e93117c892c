#include "ui/front_ends/kiosk/pages/settings_page/kiosk_terminal_view.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "extensions/string_extension.h"
#include "local_storage/local_storage.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/discover_ip_service/discover_ip_service.h"
#include "services/discover_ip_service/store_server_discovery.h"
#include "services/store/payment/payment_service.h"
#include "services/store/terminal/terminal_service.h"
#include "ui/front_ends/kiosk/pages/settings_page/kiosk_setting_rows.h"
#include "ui/front_ends/kiosk/widgets/kiosk_code_pad.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/settings_access_code.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/settings_controls.h"
#include "ui/shared_widgets/toggle_switch.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace kiosk {

TerminalView::TerminalView(QWidget* parent) : QWidget(parent) {
  setObjectName("TerminalView");
  _addresses = {LocalStorage::serverIp()};
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  _serverBox = SettingsControls::comboBox(QStringLiteral("KioskSettingServerIp"), SettingRows::labelPx(), wi(322), hi(42));
  connect(_serverBox, &QComboBox::activated, this, [this](int index) {
    if (index >= 0) pickAddress(_serverBox->itemData(index).toString());
  });
  _serverRow = SettingRows::add(column, this, QStringLiteral("KioskSettingServerIpRow"), QStringLiteral("Local Server IP"),
                                _serverBox, &_serverDivider);
  _fillAddresses();

  // Made-up card approvals are for the test programs only: a shipped kiosk has no such switch
  // (and would charge on its terminal whatever is stored).
  if (PaymentService::testModeAllowed()) {
    const auto testMode = AppWideProviders::flag(AppWideProviders::creditCardTestMode);
    SettingRows::add(column, this, QStringLiteral("KioskSettingTestModeRow"), QStringLiteral("Credit Card Terminal Testing Mode"),
                     SettingRows::toggle(QStringLiteral("KioskSettingCreditCardTestMode"), testMode->state(), [](bool on) {
                       if (!LocalStorage::setCreditCardTestMode(on)) LocalStorage::logNotStored(LocalStorage::Keys::creditCardTestMode);
                       AppWideProviders::flag(AppWideProviders::creditCardTestMode)->setState(on);
                     }));
  }
  const auto localServer = AppWideProviders::flag(AppWideProviders::enableLocalServer);
  SettingRows::add(column, this, QStringLiteral("KioskSettingLocalServerRow"), QStringLiteral("Enable Local Server"),
                   SettingRows::toggle(QStringLiteral("KioskSettingEnableLocalServer"), localServer->state(), [this](bool on) {
                     if (!LocalStorage::setEnableLocalServer(on)) LocalStorage::logNotStored(LocalStorage::Keys::enableLocalServer);
                     AppWideProviders::flag(AppWideProviders::enableLocalServer)->setState(on);
                     _showServerRow();
                   }));
  _showServerRow();
  PrimaryColorButton::Options change;
  change.key = QStringLiteral("KioskSettingChangeCode");
  change.text = QStringLiteral("Change");
  change.fontSize = spi(18);
  change.width = wi(160);
  change.height = hi(42);
  auto* changeButton = new PrimaryColorButton(change, this);
  connect(changeButton, &QPushButton::clicked, this, [this] { spawn(_changeCode(), this); });
  SettingRows::add(column, this, QStringLiteral("KioskSettingAccessCodeRow"), QStringLiteral("Settings Access Code"), changeButton);

  // The name this kiosk has at the store server: typed here to give it one, as the landscape's
  // terminal settings do; Set Terminal sends it.
  _nameField = new QLineEdit(LocalStorage::terminalName());
  _nameField->setObjectName("KioskSettingTerminalName");
  _nameField->setAlignment(Qt::AlignCenter);
  _nameField->setPlaceholderText(LocalStorage::deviceId());
  _nameField->setFont(KitStyle::font(ThemeScope::current(), spi(20)));
  _nameField->setFixedSize(wi(322), hi(50));
  SettingRows::add(column, this, QStringLiteral("KioskSettingTerminalNameRow"), QStringLiteral("Terminal Name"), _nameField);

  column->addSpacing(hi(40));
  PrimaryColorButton::Options set;
  set.key = QStringLiteral("KioskSettingSetTerminal");
  set.text = QStringLiteral("Set Terminal");
  set.fontSize = spi(18);
  set.width = wi(332);
  set.height = hi(48);
  auto* setButton = new PrimaryColorButton(set, this);
  column->addWidget(setButton, 0, Qt::AlignHCenter);
  GuardedAction::Options guard;
  guard.name = QStringLiteral("KioskSettingSetTerminal");
  guard.work = [field = QPointer<QLineEdit>(_nameField)](GuardedRun&) { return _register(field); };
  _setTerminal = GuardedAction::onClick(setButton, this, guard);
  column->addStretch(1);
  _discoverServer();
}

QString TerminalView::refusalOf(const TerminalService::Registration& done) {
  using R = TerminalService::Registered;
  if (done.result == R::named) return {};
  if (done.result == R::noName) return kNoName.arg(LocalStorage::deviceId());
  if (done.result == R::refused) return done.words.isEmpty() ? kNameRefused : kNameRefused + QStringLiteral(": ") + done.words;
  return kNoAnswer;
}

QCoro::Task<ActionAnswer> TerminalView::_register(QPointer<QLineEdit> field) {
  // A service of its own: only the stored name changes (it toasts "Set terminal successful").
  auto service = std::make_unique<TerminalService>();
  const QString typed = field ? field->text() : QString();
  const TerminalService::Registration done = co_await service->nameTerminal(typed);
  const QString refusal = refusalOf(done);
  if (refusal.isEmpty() && field) field->setText(done.name);
  co_return refusal.isEmpty() ? ActionAnswer::accepted() : ActionAnswer::refused(refusal);
}

QCoro::Task<> TerminalView::_changeCode() {
  if (_changingCode) co_return;
  QPointer<TerminalView> self(this);
  _changingCode = true;
  const auto say = [](const QString& text) { LoadingWidget::showMessage(text, 3000, LoadingWidget::Position::center); };
  // No code typed here is logged or shown: only whether the change was made.
  const std::optional<QString> code = co_await askKioskCode(this, QStringLiteral("KioskSettingNewCode"), kNewCodeTitle);
  if (!self) co_return;
  if (!code) {
    _changingCode = false;  // closed: nothing changes
    co_return;
  }
  if (!SettingsAccessCode::isValidCode(*code)) {
    _changingCode = false;
    say(kCodeNotFourDigits);
    co_return;
  }
  const std::optional<QString> again = co_await askKioskCode(this, QStringLiteral("KioskSettingRepeatCode"), kRepeatCodeTitle);
  if (!self) co_return;
  _changingCode = false;
  if (!again) co_return;
  if (!SettingsAccessCode::constantTimeEquals(*code, *again)) {
    say(kCodesDiffer);
    co_return;
  }
  say(SettingsAccessCode::setCode(*code) ? kCodeChanged : kCodeNotStored);
}

bool TerminalView::_discoverServer() {
  if (_scanned) return _scanning;
  _scanned = true;
  auto* scan = new DiscoverIpService(StoreServerDiscovery::port(), StoreServerDiscovery::kProbeTimeoutMs, this);
  auto found = std::make_shared<QStringList>();
  connect(scan, &DiscoverIpService::found, this, [found](const QString& host, bool reachable) {
    if (reachable && StringExtension::isIpAddress(host) && !found->contains(host)) found->append(host);
  });
  connect(scan, &DiscoverIpService::finished, this, [this, scan, found] {
    _scanning = false;
    scan->deleteLater();
    _addresses = *found;
    _fillAddresses();
  });
  if (!scan->start()) {
    // No network with an address: the list keeps the stored address, unsaid.
    qCInfo(lcUi) << "kiosk settings: no network to look for store servers on:" << scan->lastError();
    scan->deleteLater();
    return false;
  }
  _scanning = true;
  return true;
}

bool TerminalView::pickAddress(const QString& picked) {
  const QString address = picked.trimmed();
  if (!StringExtension::isIpAddress(address)) {
    LoadingWidget::showMessage(SettingsControls::notAnAddressText(picked), 3000, LoadingWidget::Position::center);
    _fillAddresses();
    return false;
  }
  if (!LocalStorage::setServerIp(address)) {
    LocalStorage::logNotStored(LocalStorage::Keys::serverIp);
    LoadingWidget::showMessage(QStringLiteral("The server could not be saved"), 3000, LoadingWidget::Position::center);
    _fillAddresses();
    return false;
  }
  AppWideProviders::localServerIpHolder()->setState(address);
  // The terminal settings hold the server address too: a later save of them must not put back
  // the one they were read with.
  PosTerminalSettings::read()->setServerSetting(PosTerminalServerSetting{address});
  // The next call to the store server goes to the new address.
  Providers::invalidate(AppWideProviders::serverIp);
  _fillAddresses();
  return true;
}

void TerminalView::_fillAddresses() {
  QList<SettingsControls::Entry> entries;
  for (const QString& a : _addresses) entries.append({a, a});
  SettingsControls::fill(_serverBox, entries, AppWideProviders::localServerIpHolder()->state());
}

void TerminalView::_showServerRow() {
  const bool on = AppWideProviders::flag(AppWideProviders::enableLocalServer)->state();
  _serverRow->setVisible(on);
  _serverDivider->setVisible(on);
}

}  // namespace kiosk
