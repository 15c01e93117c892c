#include "services/device_setting_service/device_setting_service.h"

#include "extensions/string_extension.h"
#include "local_storage/local_storage.h"
#include "utils/async/providers.h"
#include "utils/log_categories.h"

namespace {
DeviceSettingService::Hooks& _hooks() {
  static DeviceSettingService::Hooks hooks;
  return hooks;
}

// A server address typed on a settings page becomes "serverIp" only when it is an IP address.
void _storeServerIp(const QString& address) {
  if (StringExtension::isIpAddress(address)) {
    if (!LocalStorage::setServerIp(address)) LocalStorage::logNotStored(LocalStorage::Keys::serverIp);
  } else {
    qCWarning(lcServices) << "device setting: the server address is not an IP address; it is not stored";
  }
}

std::optional<DeviceSetting> _stored() {
  try {
    return LocalStorage::tabletOrderDeviceSetting();
  } catch (const std::exception& e) {
    qCWarning(lcServices) << "device setting: the stored setting does not read:" << e.what();
  }
  return std::nullopt;
}

// The card terminal from the stored choice of type and address.
DeviceSettingCCTerminal _terminalFromStoredChoice() {
  std::optional<CreditCardTerminal> choice;
  try {
    choice = LocalStorage::creditCardTerminal();
  } catch (const std::exception&) {
  }
  const QString type = choice ? choice->type.value_or(QString()) : QString();
  DeviceSettingCCTerminal terminal;
  terminal.requestSignature = true;
  if (type == "cardconnect") {
    terminal.ccTerminalType = type;
    terminal.isIDTech = true;
    try {
      terminal.idTechInfo = LocalStorage::idTech();
    } catch (const std::exception&) {
    }
    return terminal;
  }
  terminal.ccTerminalType = type;
  terminal.terminalIp = choice ? std::optional<QString>(choice->ip.value_or(QString())) : std::nullopt;
  terminal.isIDTech = false;
  terminal.hardwareSerialNumber = LocalStorage::hardwareSerialNumber();
  return terminal;
}

void _storeChoice(std::optional<QString> CreditCardTerminal::*field, const QString& value) {
  CreditCardTerminal choice;
  try {
    if (auto stored = LocalStorage::creditCardTerminal()) choice = *stored;
  } catch (const std::exception&) {
  }
  choice.*field = value;
  if (!LocalStorage::setCreditCardTerminal(choice)) LocalStorage::logNotStored(LocalStorage::Keys::creditCardTerminal);
}
}  // namespace

void DeviceSettingService::defineProvider() {
  Providers::define(kProviderName, [] { return std::make_shared<DeviceSettingService>(); });
}

void DeviceSettingService::setHooks(Hooks hooks) { _hooks() = std::move(hooks); }

DeviceSettingService::DeviceSettingService(QObject* parent) : StateHolder(parent), _state(build()) {}

DeviceSetting DeviceSettingService::build() {
  const std::optional<DeviceSetting> stored = _stored();
  DeviceSetting setting;
  setting.localServerIp = stored && stored->localServerIp ? stored->localServerIp : LocalStorage::serverIp();
  setting.isTesting = stored ? stored->isTesting : LocalStorage::creditCardTestMode();
  setting.enableLocalServer = stored ? stored->enableLocalServer : LocalStorage::enableLocalServer();
  setting.salesPrinter = stored ? stored->salesPrinter : std::nullopt;
  setting.runnerPrinter = stored ? stored->runnerPrinter : std::nullopt;
  setting.isBOPrinterFormat = false;
  setting.creditCardTerminal =
      stored && stored->creditCardTerminal ? stored->creditCardTerminal : _terminalFromStoredChoice();
  if (!LocalStorage::setTabletOrderDeviceSetting(setting)) LocalStorage::logNotStored(LocalStorage::Keys::tabletOrderDeviceSetting);
  return setting;
}

void DeviceSettingService::setDeviceSetting(const DeviceSetting& setting) {
  _state = setting;
  emit changed();
  const Hooks& hooks = _hooks();
  _storeServerIp(setting.localServerIp.value_or(QString()));
  if (!LocalStorage::setEnableLocalServer(setting.enableLocalServer)) LocalStorage::logNotStored(LocalStorage::Keys::enableLocalServer);
  if (!LocalStorage::setCreditCardTestMode(setting.isTesting)) LocalStorage::logNotStored(LocalStorage::Keys::creditCardTestMode);
  const auto& terminal = setting.creditCardTerminal;
  if (!LocalStorage::setHardwareSerialNumber(terminal ? terminal->hardwareSerialNumber.value_or(QString()) : QString())) LocalStorage::logNotStored(LocalStorage::Keys::hardwareSerialNumber);

  const QString type = terminal ? terminal->ccTerminalType.value_or(QString()) : QString();
  const QString ip = terminal ? terminal->terminalIp.value_or(QString()) : QString();
  if (hooks.setCardTerminalType) hooks.setCardTerminalType(type);
  else _storeChoice(&CreditCardTerminal::type, type);
  if (hooks.setCardTerminalIp) hooks.setCardTerminalIp(ip);
  else _storeChoice(&CreditCardTerminal::ip, ip);

  if (hooks.registerTerminal) hooks.registerTerminal();

  std::optional<PosTerminalSetting> current;
  try {
    current = LocalStorage::posTerminalSetting();
  } catch (const std::exception& e) {
    qCWarning(lcServices) << "device setting: the stored terminal settings do not read:" << e.what();
  }
  if (current) {
    PosTerminalSetting next = *current;
    next.paymentSetting = PosTerminalPaymentSetting{};
    next.paymentSetting.terminalType = type;
    next.paymentSetting.ipAddress = ip;
    next.paymentSetting.hardwareSerialNumber = std::nullopt;
    next.paymentSetting.requestSignature = false;
    next.paymentSetting.requestTip = false;
    next.paymentSetting.clover2ndDisplay = false;
    next.paymentSetting.magtekSetting = "None";
    if (hooks.setPosTerminalSetting) {
      hooks.setPosTerminalSetting(next);
    } else {
      if (!LocalStorage::setPosTerminalSetting(next)) LocalStorage::logNotStored(LocalStorage::Keys::posTerminalSetting);
      const QString server = next.serverSetting.localServer.value_or(QString());
      if (!server.isEmpty()) _storeServerIp(server);
    }
  }
  if (hooks.invalidateServerIp) hooks.invalidateServerIp();
  if (!LocalStorage::setTabletOrderDeviceSetting(_state)) LocalStorage::logNotStored(LocalStorage::Keys::tabletOrderDeviceSetting);
}
