#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// The names that the settings screens show for the stored terminal-type codes; codes are
// compared exactly, and an unknown code has no name ("").
class TerminalTypeUtils {
 public:
  // Landscape terminal settings: "none" None, "pax" Pax, "dejavoo" Dejavoo, "clover" Clover,
  // "cardconnect" CardConnect, "adyenTerminal" Adyen, "magtek" Magtek, "spin" SPin,
  // "local" Local, "codepay" Codepay.
  static QString getPosDisplayTerminalType(const QString& code);
  // Self-order (tablet) device settings: "pax", "dejavoo", "adyenCardReader",
  // "adyenTerminal", "magtek".
  static QString getSelfOrderDisplayTerminalType(const QString& code);
  // The Adyen card-reader option is never offered: completes with false.
  static QCoro::Task<bool> supportAdyenCardReader();
};
