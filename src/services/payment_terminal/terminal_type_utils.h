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
  // Whether a terminal of that type is reached at a network address of its own (PAX, Dejavoo,
  // the Adyen terminal): the settings pages ask for one, and without one it takes no card.
  static bool usesAddress(const QString& code);
  // The Adyen card-reader option is never offered: completes with false.
  static QCoro::Task<bool> supportAdyenCardReader();
};
