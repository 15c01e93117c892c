/*
 * Lists the fields of the device-setting records, where the setting nests two printers and a card
 * terminal, each of them optional; there is no further logic.
 */
#include "models/general/device_setting.h"

POS_RECORD_FIELDS(DeviceSettingPrinter, POS_FIELD(printerId), POS_FIELD(printerName), POS_FIELD(printerIp))

POS_RECORD_FIELDS(DeviceSettingCCTerminal,
  POS_FIELD(ccTerminalType), POS_FIELD(terminalIp), POS_FIELD(isIDTech), POS_FIELD(idTechInfo), POS_FIELD(currency),
  POS_FIELD(hardwareSerialNumber), POS_FIELD(requestSignature))

POS_RECORD_FIELDS(DeviceSetting,
  POS_FIELD(localServerIp), POS_FIELD(isTesting), POS_FIELD(enableLocalServer), POS_FIELD(salesPrinter),
  POS_FIELD(runnerPrinter), POS_FIELD(isBOPrinterFormat), POS_FIELD(creditCardTerminal))
