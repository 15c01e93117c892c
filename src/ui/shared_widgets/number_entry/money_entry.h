#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

// The one entry engine behind every number and money pad: the value is an integer held as its
// digits, typed in from the right as on a till (for money the last two digits are the cents, so
// 4, 5, "00" give $0.04, $0.45, $45.00). Each kind of field has one digit limit, from one table:
// a digit or "00" that would take the value past it is refused and the value stays. "back" drops
// the last digit (the value divided by ten, never rounded); "clear" starts again from 0.
class MoneyEntry {
 public:
  enum class Field {
    amount,    // money in cents: at most 9 digits, $9,999,999.99
    tip,       // money in cents: at most 7 digits, $99,999.99
    percent,   // hundredths of a per cent: at most 5 digits and never above 100.00 %
    wholePercent,  // a whole per cent: at most 3 digits and never above 100 %
    quantity,  // a whole count: at most 4 digits, 9,999
  };

  struct Limit {
    int digits;       // the most digits the value may have
    qint64 ceiling;   // the highest value a key may reach
  };
  // The table: the limit of each kind of field.
  static Limit limitOf(Field field);

  // A starting value beyond the field's limit (or below 0) starts the entry at 0.
  explicit MoneyEntry(Field field, qint64 cents = 0);

  // A key of a pad: "0" to "9", "00", "back" or "clear". False when it is refused (a digit past
  // the limit, anything that is no key) and the value is as it was.
  bool key(QStringView key);
  // The value: cents for money, hundredths for a percentage, the count for a quantity.
  qint64 cents() const { return _cents; }
  Field field() const { return _field; }
  // Sets the value as a suggestion or a preset does; refused (false) beyond the field's limit.
  bool setCents(qint64 cents);

  // Whether a value lies within the field's limit.
  static bool accepts(Field field, qint64 cents);
  // The digits a key of the keyboard types: "0" to "9" for the digit keys of the main row and the
  // number pad, "back" for Backspace, an empty text for every other key.
  static QString keyOfKeyboard(int qtKey);

 private:
  Field _field;
  qint64 _cents = 0;
};
