#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The money and percentage text of a typed field: the digits of the text
// are whole cents (the last two are the decimals), so digits come in from the
// right. (The keys of a number pad go through MoneyEntry.) After every edit the text is read again and shown formatted; an
// amount whose whole part, rounded, would have 13 or more digits is refused
// and the last accepted amount stays.
class MoneyMask {
 public:
  // Amount fields: "$ 1,234.50". Percent fields: "12.50 %".
  static MoneyMask money() { return MoneyMask("$ ", "", ","); }
  static MoneyMask percent() { return MoneyMask("", " %", ""); }
  MoneyMask(QString prefix, QString suffix, QString groupSeparator);

  // Reads an edited text; false (and nothing changes) when it is refused.
  bool setText(const QString& edited);
  void setCents(qint64 cents);
  void setValue(double value);

  qint64 cents() const { return _cents; }
  double value() const { return double(_cents) / 100.0; }
  QString text() const { return format(_cents); }
  QString format(qint64 cents) const;

  const QString& suffix() const { return _suffix; }

  // Whole parts of this many digits or more are refused.
  static constexpr int kRefusedWholeDigits = 13;

 private:
  static bool _accepts(qint64 cents);
  QString _prefix, _suffix, _group;
  qint64 _cents = 0;
};

// A digits-only mask with fixed separators: each '0' of the pattern takes one
// digit, other characters are written as they stand once a digit follows them
// ("000-000-0000" makes 1234567 into "123-456-7").
class DigitMask {
 public:
  explicit DigitMask(QString pattern) : _pattern(std::move(pattern)) {}
  static DigitMask phone() { return DigitMask("000-000-0000"); }
  QString apply(const QString& edited) const;
  // The digits of a masked text.
  static QString digitsOf(const QString& text);

 private:
  QString _pattern;
};
