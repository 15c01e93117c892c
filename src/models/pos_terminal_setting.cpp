/*
 * Lists the stored fields of the terminal's settings, from single sections up to the whole
 * `PosTerminalSetting`, and converts the receipt printer kind to and from its stored name. The
 * sections nest: the top record holds the general setting, which holds its own sections in turn.
 */
#include "models/pos_terminal_setting.h"

#include "utils/record_kit.h"

// Entries without `required()` lean on the member initialisers in the header: settings stored
// without `menu` get font sizes of 14 and visible icons. Changing an initialiser therefore changes
// what older stored settings read as. `branchName`, `general` and `generalSetting` are marked
// required at each level, so no default stands in for them.
POS_RECORD_FIELDS(PosTerminalLocalPrinterSettingOption,
  POS_FIELD(id), POS_FIELD(ip), POS_FIELD(height), POS_FIELD(width), POS_FIELD(beep), POS_FIELD(commandSet))

POS_RECORD_FIELDS(PosTerminalGeneralSettingGeneral,
  POS_FIELD(branchName).required(), POS_FIELD(terminalName), POS_FIELD(googleAPIKey))

POS_RECORD_FIELDS(PosTerminalGeneralSettingMenu,
  POS_FIELD(showCategoryIcons), POS_FIELD(showItemImages), POS_FIELD(showItemPrices), POS_FIELD(menuFontSize),
  POS_FIELD(categoryFontSize), POS_FIELD(itemFontSize), POS_FIELD(modifierFontSize))

POS_RECORD_FIELDS(PosTerminalGeneralSettingOrder, POS_FIELD(showSendTime), POS_FIELD(showCombinedSplits))

POS_RECORD_FIELDS(PosTerminalGeneralSettingNotification,
  POS_FIELD(notificationSound), POS_FIELD(notificationPlayCount), POS_FIELD(continuousSound))

POS_RECORD_FIELDS(PosTerminalGeneralSettingOther, POS_FIELD(destinationAfterOrder), POS_FIELD(stayOnOrderAfterSend))

POS_RECORD_FIELDS(PosTerminalGeneralSettingHome, POS_FIELD(autoLogout))

POS_RECORD_FIELDS(PosTerminalGeneralSetting,
  POS_FIELD(general).required(), POS_FIELD(menu), POS_FIELD(order), POS_FIELD(notification), POS_FIELD(other),
  POS_FIELD(home))

POS_RECORD_FIELDS(PosTerminalDeviceSetting,
  POS_FIELD(callerId), POS_FIELD(secondDisplay), POS_FIELD(weightScale), POS_FIELD(lineDisplay),
  POS_FIELD(lineDisplayCommandSet), POS_FIELD(secondDisplaySignature))

POS_RECORD_FIELDS(PosTerminalPaymentSetting,
  POS_FIELD(terminalType), POS_FIELD(ipAddress), POS_FIELD(hardwareSerialNumber), POS_FIELD(requestSignature),
  POS_FIELD(requestTip), POS_FIELD(clover2ndDisplay), POS_FIELD(magtekSetting))

POS_RECORD_FIELDS(PosTerminalServerSetting, POS_FIELD(localServer))

POS_RECORD_FIELDS(PosTerminalLocalPrinterSetting,
  POS_FIELD(salesPrinters), POS_FIELD(runnerPrinters), POS_FIELD(packerPrinters), POS_FIELD(reportPrinters),
  POS_FIELD(isBOPrinterFormat))

POS_RECORD_FIELDS(PosTerminalSetting,
  POS_FIELD(generalSetting).required(), POS_FIELD(deviceSetting), POS_FIELD(paymentSetting),
  POS_FIELD(serverSetting), POS_FIELD(localPrinterSetting), POS_FIELD(sharedPrinterSetting))

QString printerTypeName(PrinterType type) {
  // There is no `default` case, so a compiler that checks enum switches can point out a newly
  // added kind.
  switch (type) {
    case PrinterType::localPrinter:
      return QStringLiteral("localPrinter");
    case PrinterType::ipPrinter:
      return QStringLiteral("ipPrinter");
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return QStringLiteral("localPrinter");
}

// Reverses `printerTypeName`, so a new kind needs its name in both functions.
std::optional<PrinterType> printerTypeFromName(const QString& name) {
  // The match is exact and case-sensitive: "ipPrinter" is found, "IPPrinter" is not. An unknown or
  // empty name gives no value, leaving the choice of a fallback to the caller.
  if (name == u"localPrinter") return PrinterType::localPrinter;
  if (name == u"ipPrinter") return PrinterType::ipPrinter;
  return std::nullopt;
}

// The prefixed form is not a stored name; `printerTypeFromName` does not accept it.
QString toString(PrinterType type) { return QStringLiteral("PrinterType.") + printerTypeName(type); }

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(PosTerminalDeviceSetting);
POS_FIELD_KIND_DEFINE(PosTerminalGeneralSetting);
POS_FIELD_KIND_DEFINE(PosTerminalGeneralSettingGeneral);
POS_FIELD_KIND_DEFINE(PosTerminalGeneralSettingHome);
POS_FIELD_KIND_DEFINE(PosTerminalGeneralSettingMenu);
POS_FIELD_KIND_DEFINE(PosTerminalGeneralSettingNotification);
POS_FIELD_KIND_DEFINE(PosTerminalGeneralSettingOrder);
POS_FIELD_KIND_DEFINE(PosTerminalGeneralSettingOther);
POS_FIELD_KIND_DEFINE(PosTerminalLocalPrinterSetting);
POS_FIELD_KIND_DEFINE(PosTerminalPaymentSetting);
POS_FIELD_KIND_DEFINE(PosTerminalServerSetting);
// One list kind serves the four printer lists of the local printer setting and
// `sharedPrinterSetting`.
POS_FIELD_KIND_DEFINE(ReadOnlyList<PosTerminalLocalPrinterSettingOption>);
