#include "ui/shared_widgets/money_mask.h"

#include <cmath>

MoneyMask::MoneyMask(QString prefix, QString suffix, QString groupSeparator)
    : _prefix(std::move(prefix)), _suffix(std::move(suffix)), _group(std::move(groupSeparator)) {}

bool MoneyMask::_accepts(qint64 cents) {
  // The whole part rounded to a whole number: 999,999,999,999.50 rounds up to 13 digits.
  const qint64 whole = (cents + 50) / 100;
  return whole < 1'000'000'000'000LL;
}

bool MoneyMask::setText(const QString& edited) {
  QString digits = DigitMask::digitsOf(edited);
  while (digits.size() > 1 && digits.startsWith('0')) digits.remove(0, 1);
  if (digits.size() > 16) return false;
  const qint64 cents = digits.isEmpty() ? 0 : digits.toLongLong();
  if (!_accepts(cents)) return false;
  _cents = cents;
  return true;
}

void MoneyMask::setCents(qint64 cents) {
  if (cents >= 0 && _accepts(cents)) _cents = cents;
}

void MoneyMask::setValue(double value) { setCents(qint64(std::llround(value * 100.0))); }

QString MoneyMask::format(qint64 cents) const {
  const QString whole = QString::number(cents / 100);
  QString grouped;
  for (int i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += _group;
    grouped += whole[i];
  }
  return _prefix + grouped + "." + QString::number(cents % 100).rightJustified(2, '0') + _suffix;
}

QString DigitMask::digitsOf(const QString& text) {
  QString digits;
  for (QChar c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

QString DigitMask::apply(const QString& edited) const {
  const QString digits = digitsOf(edited);
  QString out, pending;
  int next = 0;
  for (QChar p : _pattern) {
    if (next >= digits.size()) break;
    if (p == '0') {
      out += pending + digits[next++];
      pending.clear();
    } else {
      pending += p;
    }
  }
  return out;
}
