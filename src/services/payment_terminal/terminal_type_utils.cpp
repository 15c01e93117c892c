/*
 * Maps stored terminal-type codes to display names, with one table per settings screen, and
 * answers two yes-or-no questions about terminal types.
 */
#include "services/payment_terminal/terminal_type_utils.h"

#include <QHash>

QString TerminalTypeUtils::getPosDisplayTerminalType(const QString& code) {
  static const QHash<QString, QString> kNames = {
      {QStringLiteral("none"), QStringLiteral("None")},
      {QStringLiteral("pax"), QStringLiteral("Pax")},
      {QStringLiteral("dejavoo"), QStringLiteral("Dejavoo")},
      {QStringLiteral("clover"), QStringLiteral("Clover")},
      {QStringLiteral("cardconnect"), QStringLiteral("CardConnect")},
      {QStringLiteral("adyenTerminal"), QStringLiteral("Adyen")},
      {QStringLiteral("magtek"), QStringLiteral("Magtek")},
      {QStringLiteral("spin"), QStringLiteral("SPin")},
      {QStringLiteral("local"), QStringLiteral("Local")},
      {QStringLiteral("codepay"), QStringLiteral("Codepay")},
  };
  return kNames.value(code);
}

QString TerminalTypeUtils::getSelfOrderDisplayTerminalType(const QString& code) {
  // Kept apart from the table above because names differ by screen: "adyenTerminal" reads "Adyen
  // Terminal" here and "Adyen" there, and "clover" gives "" here.
  static const QHash<QString, QString> kNames = {
      {QStringLiteral("pax"), QStringLiteral("Pax")},
      {QStringLiteral("dejavoo"), QStringLiteral("Dejavoo")},
      {QStringLiteral("adyenCardReader"), QStringLiteral("Adyen Card Reader")},
      {QStringLiteral("adyenTerminal"), QStringLiteral("Adyen Terminal")},
      {QStringLiteral("magtek"), QStringLiteral("Magtek")},
  };
  return kNames.value(code);
}

// The co_return makes this a coroutine, so callers await it though nothing is waited for.
QCoro::Task<bool> TerminalTypeUtils::supportAdyenCardReader() { co_return false; }

// Exact match: "adyenTerminal" gives true, but "adyenCardReader", "codepay" and "" give false.
bool TerminalTypeUtils::usesAddress(const QString& code) {
  return code == QLatin1String("pax") || code == QLatin1String("dejavoo") || code == QLatin1String("adyenTerminal");
}
