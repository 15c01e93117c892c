#pragma once

#include <QString>
#include <optional>

#include "utils/record.h"


// This terminal's own settings, kept under the preference "posTerminalSetting".
// A missing section reads as its default section (the member initialisers below);
// `generalSetting`, its `general` and `branchName` are required.

// One printer choice: a store printer with its address and label options.
struct PosTerminalLocalPrinterSettingOption {
  QString id;
  QString ip;
  std::optional<double> height;  // label height in inches
  std::optional<double> width;   // label width in inches
  qint64 beep = 0;
  QString commandSet = QStringLiteral("tspl");  // "tspl" or "zpl"
  POS_RECORD(PosTerminalLocalPrinterSettingOption)
};

struct PosTerminalGeneralSettingGeneral {
  QString branchName;
  std::optional<QString> terminalName;
  std::optional<QString> googleAPIKey;
  POS_RECORD(PosTerminalGeneralSettingGeneral)
};

struct PosTerminalGeneralSettingMenu {
  bool showCategoryIcons = true;
  bool showItemImages = true;
  bool showItemPrices = true;
  qint64 menuFontSize = 14;
  qint64 categoryFontSize = 14;
  qint64 itemFontSize = 14;
  qint64 modifierFontSize = 14;
  POS_RECORD(PosTerminalGeneralSettingMenu)
};

struct PosTerminalGeneralSettingOrder {
  bool showSendTime = false;
  bool showCombinedSplits = false;
  POS_RECORD(PosTerminalGeneralSettingOrder)
};

struct PosTerminalGeneralSettingNotification {
  bool notificationSound = true;
  qint64 notificationPlayCount = 3;
  bool continuousSound = false;
  POS_RECORD(PosTerminalGeneralSettingNotification)
};

struct PosTerminalGeneralSettingOther {
  QString destinationAfterOrder = QStringLiteral("New Order");  // "New Order", "Home", "Previous Page"
  bool stayOnOrderAfterSend = false;
  POS_RECORD(PosTerminalGeneralSettingOther)
};

struct PosTerminalGeneralSettingHome {
  bool autoLogout = false;
  POS_RECORD(PosTerminalGeneralSettingHome)
};

struct PosTerminalGeneralSetting {
  PosTerminalGeneralSettingGeneral general;
  PosTerminalGeneralSettingMenu menu;
  PosTerminalGeneralSettingOrder order;
  PosTerminalGeneralSettingNotification notification;
  PosTerminalGeneralSettingOther other;
  PosTerminalGeneralSettingHome home;
  POS_RECORD(PosTerminalGeneralSetting)
};

// Serial ports of the devices this terminal drives.
struct PosTerminalDeviceSetting {
  std::optional<QString> callerId;
  std::optional<QString> secondDisplay;
  std::optional<QString> weightScale;
  std::optional<QString> lineDisplay;
  std::optional<QString> lineDisplayCommandSet;  // "POS7300" or "CD5220"
  bool secondDisplaySignature = false;
  POS_RECORD(PosTerminalDeviceSetting)
};

struct PosTerminalPaymentSetting {
  QString terminalType = QStringLiteral("none");
  std::optional<QString> ipAddress;
  std::optional<QString> hardwareSerialNumber;
  bool requestSignature = false;
  bool requestTip = false;
  bool clover2ndDisplay = false;
  // "None", "Current Screen", "On Terminal" or "On Terminal (Except Dinein)".
  QString magtekSetting = QStringLiteral("None");
  POS_RECORD(PosTerminalPaymentSetting)
};

struct PosTerminalServerSetting {
  std::optional<QString> localServer;
  POS_RECORD(PosTerminalServerSetting)
};

// A missing list reads as one blank option; a list given empty stays empty.
struct PosTerminalLocalPrinterSetting {
  ReadOnlyList<PosTerminalLocalPrinterSettingOption> salesPrinters = {PosTerminalLocalPrinterSettingOption{}};
  ReadOnlyList<PosTerminalLocalPrinterSettingOption> runnerPrinters = {PosTerminalLocalPrinterSettingOption{}};
  ReadOnlyList<PosTerminalLocalPrinterSettingOption> packerPrinters = {PosTerminalLocalPrinterSettingOption{}};
  ReadOnlyList<PosTerminalLocalPrinterSettingOption> reportPrinters = {PosTerminalLocalPrinterSettingOption{}};
  bool isBOPrinterFormat = true;  // true: image receipts in the back-office layout; false: ESC/POS text
  POS_RECORD(PosTerminalLocalPrinterSetting)
};

struct PosTerminalSetting {
  PosTerminalGeneralSetting generalSetting;
  PosTerminalDeviceSetting deviceSetting;
  PosTerminalPaymentSetting paymentSetting;
  PosTerminalServerSetting serverSetting;
  PosTerminalLocalPrinterSetting localPrinterSetting;
  // The store server's printer mapping as edited on this terminal.
  ReadOnlyList<PosTerminalLocalPrinterSettingOption> sharedPrinterSetting;
  POS_RECORD(PosTerminalSetting)
};

// Receipt printer kinds of the hand-held; the name is what "printerType" stores.
enum class PrinterType { localPrinter, ipPrinter };

QString printerTypeName(PrinterType type);           // "localPrinter"
std::optional<PrinterType> printerTypeFromName(const QString& name);
QString toString(PrinterType type);                  // "PrinterType.localPrinter"

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(PosTerminalDeviceSetting);
POS_FIELD_KIND(PosTerminalGeneralSetting);
POS_FIELD_KIND(PosTerminalGeneralSettingGeneral);
POS_FIELD_KIND(PosTerminalGeneralSettingHome);
POS_FIELD_KIND(PosTerminalGeneralSettingMenu);
POS_FIELD_KIND(PosTerminalGeneralSettingNotification);
POS_FIELD_KIND(PosTerminalGeneralSettingOrder);
POS_FIELD_KIND(PosTerminalGeneralSettingOther);
POS_FIELD_KIND(PosTerminalLocalPrinterSetting);
POS_FIELD_KIND(PosTerminalPaymentSetting);
POS_FIELD_KIND(PosTerminalServerSetting);
POS_FIELD_KIND(ReadOnlyList<PosTerminalLocalPrinterSettingOption>);
