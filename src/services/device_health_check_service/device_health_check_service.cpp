#include "services/device_health_check_service/device_health_check_service.h"

#include "extensions/string_extension.h"
#include "local_storage/local_storage.h"
#include "platform/command_runner.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

DeviceHealthCheckService::DeviceHealthCheckService(std::shared_ptr<CommandRunner> runner, SettingSource source,
                                                   QObject* parent)
    : StateHolder(parent),
      _runner(runner ? std::move(runner) : std::make_shared<ProcessCommandRunner>()),
      _source(source ? std::move(source) : SettingSource([]() -> std::optional<PosTerminalSetting> {
        try {
          return LocalStorage::posTerminalSetting();
        } catch (const std::exception& e) {
          qCWarning(lcServices) << "health check: stored terminal settings do not read:" << e.what();
          return std::nullopt;
        }
      })) {
  spawn(_build(), this);
}

DeviceHealthCheckService::~DeviceHealthCheckService() { _timer.cancel(); }

void DeviceHealthCheckService::defineProvider() {
  Providers::define(kProviderName, [] { return std::make_shared<DeviceHealthCheckService>(); });
}

QStringList DeviceHealthCheckService::collectAddresses(const PosTerminalSetting& setting) {
  QStringList out;
  const auto add = [&](const auto& options) {
    for (const PosTerminalLocalPrinterSettingOption& option : options)
      if (!option.id.isEmpty() && !option.ip.isEmpty() && !out.contains(option.ip)) out.append(option.ip);
  };
  const PosTerminalLocalPrinterSetting& local = setting.localPrinterSetting;
  add(local.packerPrinters);
  add(local.salesPrinters);
  add(local.reportPrinters);
  add(local.runnerPrinters);
  add(setting.sharedPrinterSetting);
  const QString terminal = setting.paymentSetting.ipAddress.value_or(QString());
  if (!terminal.isEmpty() && !out.contains(terminal)) out.append(terminal);
  return out;
}

QCoro::Task<bool> DeviceHealthCheckService::ping(CommandRunner& runner, QString address) {
  if (address.toLower().contains("local")) co_return true;
  // Only a checked address ever reaches the command line.
  if (!StringExtension::isIpAddress(address)) co_return false;
  try {
    const QStringList arguments = QStringList() << "-c" << "1" << "-W" << "1" << address;
    const CommandResult result = co_await runner.run(QStringLiteral("ping"), arguments, QByteArray(), 5000);
    co_return result.started && result.exitCode == 0;
  } catch (const std::exception& e) {
    qCWarning(lcServices) << "health check: ping failed to run:" << e.what();
  }
  co_return false;
}

QCoro::Task<DeviceHealthMap> DeviceHealthCheckService::getDeviceHealthStatus() {
  DeviceHealthMap map;
  const std::optional<PosTerminalSetting> setting = _source();
  if (!setting) co_return map;
  std::shared_ptr<CommandRunner> runner = _runner;  // kept alive across the awaits
  for (const QString& address : collectAddresses(*setting)) {
    const bool reachable = co_await ping(*runner, address);
    map.append({address, reachable});
  }
  co_return map;
}

QCoro::Task<> DeviceHealthCheckService::_build() {
  QPointer<DeviceHealthCheckService> self(this);
  DeviceHealthMap first = co_await getDeviceHealthStatus();
  if (!self) co_return;
  _state = AsyncValue<DeviceHealthMap>::data(std::move(first));
  emit changed();
  _timer = Clock::instance().repeating(kIntervalMs, this, [this] { spawn(_tick(), this); });
}

QCoro::Task<> DeviceHealthCheckService::_tick() {
  QPointer<DeviceHealthCheckService> self(this);
  DeviceHealthMap next = co_await getDeviceHealthStatus();
  if (!self) co_return;
  _state = AsyncValue<DeviceHealthMap>::data(std::move(next));
  emit changed();
}
