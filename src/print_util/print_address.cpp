/*
 * Takes dotted IPv4 text by regular expression; other text goes to QHostAddress only if it holds a
 * colon and no whitespace.
 */
#include "print_util/print_address.h"

#include <QHostAddress>
#include <QRegularExpression>

bool isPrinterIpAddress(const QString& text) {
  static const QRegularExpression ipv4(
      QStringLiteral("^(25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d|0\\d{1,2})"
                     "(\\.(25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d|0\\d{1,2})){3}$"));
  if (text.isEmpty()) return false;
  if (ipv4.match(text).hasMatch()) return true;
  // Shortened forms such as "10.1" stop here and never reach QHostAddress.
  if (!text.contains(QLatin1Char(':'))) return false;
  for (QChar c : text) {
    if (c.isSpace()) return false;
  }
  QHostAddress address;
  return address.setAddress(text) && address.protocol() == QAbstractSocket::IPv6Protocol;
}
