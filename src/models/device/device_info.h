#pragma once

#include <QString>
#include <optional>

#include "utils/date_time.h"
#include "utils/record.h"

// A terminal's registration in the Ostrel service's device list. Compared by identity.
struct DeviceInfo {
  std::optional<QString> companyId;
  std::optional<QString> branchId;
  std::optional<QString> macAddress;
  std::optional<QString> productType;  // "POS", "ZeviDIR", "Kiosk", "Tablet Order", …
  std::optional<QString> terminalName;
  std::optional<QString> deviceId;
  std::optional<QString> version;
  std::optional<QString> osVersion;
  std::optional<QString> ipAddress;
  std::optional<DateTime> lastUpdate;
  POS_IDENTITY_RECORD(DeviceInfo)
};
