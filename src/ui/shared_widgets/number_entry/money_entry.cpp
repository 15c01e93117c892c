#include "ui/shared_widgets/number_entry/money_entry.h"

#include <QtCore/qnamespace.h>

namespace {

constexpr qint64 _tenTo(int digits) {
  qint64 out = 1;
  for (int i = 0; i < digits; ++i) out *= 10;
  return out;
}

}  // namespace

MoneyEntry::Limit MoneyEntry::limitOf(Field field) {
  switch (field) {
    case Field::amount: return {9, _tenTo(9) - 1};
    case Field::tip: return {7, _tenTo(7) - 1};
    case Field::percent: return {5, 100'00};
    case Field::wholePercent: return {3, 100};
    case Field::quantity: return {4, _tenTo(4) - 1};
  }
  return {0, 0};
}

bool MoneyEntry::accepts(Field field, qint64 cents) {
  const Limit limit = limitOf(field);
  return cents >= 0 && cents < _tenTo(limit.digits) && cents <= limit.ceiling;
}

MoneyEntry::MoneyEntry(Field field, qint64 cents) : _field(field) { setCents(cents); }

bool MoneyEntry::setCents(qint64 cents) {
  if (!accepts(_field, cents)) return false;
  _cents = cents;
  return true;
}

bool MoneyEntry::key(QStringView key) {
  if (key == u"back") {
    _cents /= 10;
    return true;
  }
  if (key == u"clear") {
    _cents = 0;
    return true;
  }
  if (key != u"00" && (key.size() != 1 || key[0] < u'0' || key[0] > u'9')) return false;
  qint64 next = _cents;
  // The value holds at most 9 digits here, so this never overflows.
  for (const QChar c : key) next = next * 10 + (c.unicode() - u'0');
  if (!accepts(_field, next)) return false;
  _cents = next;
  return true;
}

QString MoneyEntry::keyOfKeyboard(int qtKey) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return QString(QChar(u'0' + (qtKey - Qt::Key_0)));
  if (qtKey == Qt::Key_Backspace) return QStringLiteral("back");
  return {};
}
