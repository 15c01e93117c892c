/*
 * Turns a colour code into an ARGB value, putting "ff" in front of the short forms, so "6CBEBF" is
 * read as ff6CBEBF.
 */
#include "utils/hex_color.h"


ColorValue HexColor::fromHex(const QString& hex) {
  QString digits;
  if (hex.size() == 6 || hex.size() == 7) digits = QStringLiteral("ff");
  QString rest = hex;
  const qsizetype hash = rest.indexOf(u'#');
  if (hash >= 0) rest.remove(hash, 1);
  digits += rest;

  bool valid = !digits.isEmpty() && digits.size() <= 16;
  for (QChar c : digits) {
    const char16_t u = c.unicode();
    if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F'))) valid = false;
  }
  if (!valid) throw std::invalid_argument("Invalid hexadecimal colour: " + hex.toStdString());
  // Sixteen digits at most fit 64 bits, so this cannot overflow; the mask keeps the last eight.
  const quint64 v = digits.toULongLong(nullptr, 16);
  return ColorValue::fromArgb32(static_cast<quint32>(v & 0xffffffffu));
}
