#pragma once

#include <QString>
#include <optional>

#include "models/pos_terminal_setting.h"
#include "utils/json.h"
#include "utils/record.h"

// A printer chosen in a tablet's device settings.
struct DeviceSettingPrinter {
  std::optional<QString> printerId;
  std::optional<QString> printerName;
  std::optional<QString> printerIp;

  // The printer as a local-printer option of the terminal settings (the name is not carried).
  PosTerminalLocalPrinterSettingOption toPosTerminalLocalPrinterSettingOption() const;

  POS_RECORD(DeviceSettingPrinter)
};

// The card terminal of a tablet's device settings.
struct DeviceSettingCCTerminal {
  std::optional<QString> ccTerminalType;  // "pax", "dejavoo", "spin", "codepay", …
  std::optional<QString> terminalIp;
  std::optional<bool> isIDTech;
  std::optional<Json> idTechInfo;  // any JSON value, kept unchanged
  std::optional<QString> currency;
  std::optional<QString> hardwareSerialNumber;
  bool requestSignature = true;
  POS_RECORD(DeviceSettingCCTerminal)
};

// A table-side tablet's own device settings, kept under "tabletOrderDeviceSetting".
// `isTesting` and `enableLocalServer` are required.
struct DeviceSetting {
  std::optional<QString> localServerIp;
  bool isTesting = false;
  bool enableLocalServer = false;
  std::optional<DeviceSettingPrinter> salesPrinter;
  std::optional<DeviceSettingPrinter> runnerPrinter;
  bool isBOPrinterFormat = false;
  std::optional<DeviceSettingCCTerminal> creditCardTerminal;
  POS_RECORD(DeviceSetting)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::optional<DeviceSettingCCTerminal>);
POS_FIELD_KIND(std::optional<DeviceSettingPrinter>);
