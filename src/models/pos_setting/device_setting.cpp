/*
 * Lists the stored fields of a tablet's device settings, its printers and its card terminal, and
 * turns a chosen printer into the option type that the terminal settings use. The card terminal's
 * `idTechInfo` goes through its own reader and writer, which pass the JSON through.
 */
#include "models/pos_setting/device_setting.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(DeviceSettingPrinter, POS_FIELD(printerId), POS_FIELD(printerName),
                  POS_FIELD(printerIp))

namespace {

// Whatever the key holds is kept, not only objects.
std::optional<Json> _readAny(const Json& value) { return value; }
// An unset value is written as a default-constructed `Json`, since there is nothing to pass on.
Json _writeAny(const std::optional<Json>& value) { return value ? *value : Json(); }

}  // namespace

POS_RECORD_FIELDS(DeviceSettingCCTerminal, POS_FIELD(ccTerminalType), POS_FIELD(terminalIp),
                  POS_FIELD(isIDTech), POS_FIELD(idTechInfo).custom(_readAny, _writeAny),
                  POS_FIELD(currency), POS_FIELD(hardwareSerialNumber), POS_FIELD(requestSignature))

POS_RECORD_FIELDS(DeviceSetting, POS_FIELD(localServerIp), POS_FIELD(isTesting).required(),
                  POS_FIELD(enableLocalServer).required(), POS_FIELD(salesPrinter),
                  POS_FIELD(runnerPrinter), POS_FIELD(isBOPrinterFormat),
                  POS_FIELD(creditCardTerminal))

PosTerminalLocalPrinterSettingOption DeviceSettingPrinter::toPosTerminalLocalPrinterSettingOption()
    const {
  // A missing id or address becomes an empty text, because the option has no optional for them.
  // Label size stays unset, and the beep and command set repeat the option's own defaults.
  return PosTerminalLocalPrinterSettingOption{.id = printerId.value_or(QString()),
                                              .ip = printerIp.value_or(QString()),
                                              .height = std::nullopt,
                                              .width = std::nullopt,
                                              .beep = 0,
                                              .commandSet = QStringLiteral("tspl")};
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::optional<DeviceSettingCCTerminal>);
POS_FIELD_KIND_DEFINE(std::optional<DeviceSettingPrinter>);
