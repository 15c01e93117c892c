#include "models/store/payment/card_text_mask.h"

namespace CardTextMask {

QString lastFour(const QString& number) {
  QString digits;
  for (const QChar c : number) {
    if (c.isDigit()) digits.append(c);
  }
  if (digits.isEmpty()) return number.trimmed();
  return digits.right(4);
}

QString cardNumber(const QString& number) {
  // Every character but the last four digits becomes "*", so nothing of a full number
  // survives whatever its separators.
  QString out(number.size(), u'*');
  qsizetype kept = 0;
  for (qsizetype i = number.size() - 1; i >= 0 && kept < 4; --i) {
    if (number.at(i).isDigit()) {
      out[i] = number.at(i);
      ++kept;
    }
  }
  return out;
}

QString hidden(const QString& text) { return text.isEmpty() ? QString() : QStringLiteral("***"); }

}  // namespace CardTextMask
