#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The cash-register entry of money and percentages: the digits of the text
// are whole cents (the last two are the decimals), so digits come in from the
// right. After every edit the text is read again and shown formatted; an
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

  // The one entry engine of every number pad: `cents` with the digits of a key ("0" … "9",
  // "00") appended on the right; nullopt when the key is no digits or the amount would be
  // refused (the pad keeps the amount it had).
  static std::optional<qint64> appendKey(qint64 cents, const QString& key);
  // `cents` with its last digit dropped (the backspace key).
  static qint64 dropDigit(qint64 cents) { return cents / 10; }
  // Whether an amount of so many cents is kept: its whole part, rounded, has fewer than 13 digits.
  static bool accepts(qint64 cents) { return _accepts(cents); }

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
