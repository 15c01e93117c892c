#pragma once

#include <QString>
#include <optional>

#include "utils/json.h"
#include "utils/record_kit.h"

// A printer chosen in the tablet's device setting.
struct DeviceSettingPrinter {
  std::optional<QString> printerId;
  std::optional<QString> printerName;
  std::optional<QString> printerIp;
  POS_RECORD(DeviceSettingPrinter)
};

// The tablet's card terminal.
struct DeviceSettingCCTerminal {
  std::optional<QString> ccTerminalType;
  std::optional<QString> terminalIp;
  std::optional<bool> isIDTech;
  std::optional<Json> idTechInfo;  // the stored "idTech" record, as read
  std::optional<QString> currency;
  std::optional<QString> hardwareSerialNumber;
  bool requestSignature = true;
  POS_RECORD(DeviceSettingCCTerminal)
};

// The self-order device's setting, stored under "tabletOrderDeviceSetting".
struct DeviceSetting {
  std::optional<QString> localServerIp;
  std::optional<bool> isTesting;
  std::optional<bool> enableLocalServer;
  std::optional<DeviceSettingPrinter> salesPrinter;
  std::optional<DeviceSettingPrinter> runnerPrinter;
  bool isBOPrinterFormat = false;
  std::optional<DeviceSettingCCTerminal> creditCardTerminal;
  POS_RECORD(DeviceSetting)
};
