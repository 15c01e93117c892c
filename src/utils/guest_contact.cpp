#include "utils/guest_contact.h"

#include <QRegularExpression>

namespace GuestContact {

QString phoneDigits(const QString& text) {
  QString digits;
  for (const QChar c : text)
    if (c >= u'0' && c <= u'9') digits.append(c);
  return digits;
}

QString maskPhone(const QString& typed) {
  const QString digits = phoneDigits(typed).left(kPhoneDigits);
  QString out;
  for (int i = 0; i < digits.size(); ++i) {
    if (i == 3 || i == 6) out.append(u'-');
    out.append(digits[i]);
  }
  return out;
}

bool emailMatches(const QString& text) {
  // \w limited to ASCII: letters, digits and the underscore.
  // Anchored to the whole text ("$" alone would let a trailing line break through).
  static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
      QStringLiteral("[A-Za-z0-9_]+([-+.][A-Za-z0-9_]+)*@[A-Za-z0-9_]+([-.][A-Za-z0-9_]+)*\\.[A-Za-z0-9_]+([-.][A-Za-z0-9_]+)*")));
  return pattern.match(text).hasMatch();
}

}  // namespace GuestContact
