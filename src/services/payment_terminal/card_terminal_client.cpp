#include "services/payment_terminal/card_terminal_client.h"

#include "extensions/string_extension.h"
#include "services/http/log/log_service.h"

QString unusableTerminalAddress(const QString& address, const QString& terminalName, const QString& logPrefix) {
  if (StringExtension::isIpAddress(address)) return {};
  const QString text = address.isEmpty()
                           ? QStringLiteral("The %1 terminal address is not set").arg(terminalName)
                           : QStringLiteral("The %1 terminal address is not an IP address").arg(terminalName);
  LogService::error(logPrefix + text);
  return text;
}

QString terminalUrlHost(const QString& address) {
  return address.contains(u':') ? u'[' + QString(address).replace(u'%', QStringLiteral("%25")) + u']' : address;
}
