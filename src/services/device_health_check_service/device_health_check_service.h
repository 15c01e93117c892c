#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <QCoro/QCoroTask>
#include <utility>

#include "models/pos_terminal_setting.h"
#include "utils/async/async_value.h"
#include "utils/async/clock.h"
#include "utils/async/state_holder.h"

class CommandRunner;

// Address -> reachable, in the order the addresses were collected.
using DeviceHealthMap = QList<std::pair<QString, bool>>;

// Pings the printers and the payment terminal named in the terminal settings
// every 120 s. Pings run one after another; "ping" is run with an argument list
// and only for a text that is an IP address.
class DeviceHealthCheckService : public StateHolder {
  Q_OBJECT
 public:
  static constexpr const char* kProviderName = "deviceHealthCheckServiceProvider";
  static constexpr qint64 kIntervalMs = 120000;
  using SettingSource = std::function<std::optional<PosTerminalSetting>()>;

  // Without a runner, real processes; without a source, the stored terminal settings.
  explicit DeviceHealthCheckService(std::shared_ptr<CommandRunner> runner = nullptr, SettingSource source = {},
                                    QObject* parent = nullptr);
  ~DeviceHealthCheckService() override;

  static void defineProvider();

  // Loading until the first measurement ends, then the latest map.
  const AsyncValue<DeviceHealthMap>& state() const { return _state; }

  // A fresh measurement.
  QCoro::Task<DeviceHealthMap> getDeviceHealthStatus();

  // The addresses to check: local printers (packer, sales, report, runner),
  // shared printers, then the payment terminal; options without id or ip are
  // skipped and a repeated address counts once.
  static QStringList collectAddresses(const PosTerminalSetting& setting);
  // One address: anything containing "local" is reachable without a ping.
  static QCoro::Task<bool> ping(CommandRunner& runner, QString address);

 private:
  QCoro::Task<> _build();
  QCoro::Task<> _tick();

  std::shared_ptr<CommandRunner> _runner;
  SettingSource _source;
  AsyncValue<DeviceHealthMap> _state;
  TimerHandle _timer;
};
