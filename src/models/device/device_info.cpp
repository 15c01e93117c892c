#include "models/device/device_info.h"

#include "utils/record_kit.h"

POS_IDENTITY_RECORD_FIELDS(DeviceInfo, POS_FIELD(companyId), POS_FIELD(branchId),
                           POS_FIELD(macAddress), POS_FIELD(productType), POS_FIELD(terminalName),
                           POS_FIELD(deviceId), POS_FIELD(version), POS_FIELD(osVersion),
                           POS_FIELD(ipAddress), POS_FIELD(lastUpdate))
