#pragma once

#include <functional>
#include <optional>

#include "models/pos_setting/device_setting.h"
#include "models/pos_terminal_setting.h"
#include "utils/async/state_holder.h"

// The tablet's device setting: built from the stored preferences, and applied
// to every place that depends on it.
class DeviceSettingService : public StateHolder {
  Q_OBJECT
 public:
  static constexpr const char* kProviderName = "deviceSettingServiceProvider";
  static void defineProvider();

  // What applying a setting needs from the state holders above this layer.
  // The providers install them; until then the preferences are written directly.
  struct Hooks {
    std::function<void(const QString&)> setCardTerminalType;  // CreditCardTerminalService::setType
    std::function<void(const QString&)> setCardTerminalIp;    // CreditCardTerminalService::setIp
    std::function<void()> registerTerminal;                   // TerminalService::registerTerminal, not awaited
    std::function<void(const PosTerminalSetting&)> setPosTerminalSetting;
    std::function<void()> invalidateServerIp;                 // serverIpProvider
  };
  static void setHooks(Hooks hooks);

  explicit DeviceSettingService(QObject* parent = nullptr);
  const DeviceSetting& state() const { return _state; }

  // The setting made from "tabletOrderDeviceSetting" and its fall-backs; stored.
  static DeviceSetting build();
  void setDeviceSetting(const DeviceSetting& setting);

 private:
  DeviceSetting _state;
};
