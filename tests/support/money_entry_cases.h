#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "ui/shared_widgets/number_entry/money_entry.h"

// The keys of a number pad and what they leave: every pad that takes money, a tip, a percentage
// or a quantity runs these rows, by its own keys, and ends on the same value. A row starts from
// the pad's empty value (0) unless it names a start; `refused` lists the keys (by position)
// that change nothing.
struct MoneyEntryCase {
  const char* name;
  MoneyEntry::Field field;
  qint64 start;
  QStringList keys;
  qint64 cents;
  QList<int> refused = {};
};

// Rows for any field: the keys, the backspace and clear.
inline const QList<MoneyEntryCase> kMoneyEntryCommonCases = {
    {"BackDropsTheLastDigit", MoneyEntry::Field::amount, 0, {"1", "2", "3", "6", "back"}, 123},
    {"BackOfOneDigitGivesZero", MoneyEntry::Field::amount, 0, {"5", "back"}, 0},
    {"BackAtZeroStaysZero", MoneyEntry::Field::amount, 0, {"back", "back", "7"}, 7},
    {"DoubleZeroShiftsTwoDigits", MoneyEntry::Field::amount, 0, {"4", "5", "00"}, 4500},
    {"LeadingZerosCountForNothing", MoneyEntry::Field::amount, 0, {"0", "00", "0", "1", "2"}, 12},
    {"ClearStartsAgain", MoneyEntry::Field::amount, 0, {"1", "2", "3", "6", "clear", "9"}, 9},
};

// Rows at each field's limit.
inline const QList<MoneyEntryCase> kMoneyEntryLimitCases = {
    {"AmountTakesNineDigits", MoneyEntry::Field::amount, 0,
     {"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}, 987654321, {9}},
    {"AmountRefusesDoubleZeroAtTheLimit", MoneyEntry::Field::amount, 0,
     {"1", "2", "3", "4", "5", "6", "7", "8", "00", "9"}, 123456789, {8}},
    {"AmountTakesDoubleZeroUpToTheLimit", MoneyEntry::Field::amount, 0,
     {"1", "2", "3", "4", "5", "6", "7", "00", "1"}, 123456700, {8}},
    {"AmountAfterARefusalBackStillWorks", MoneyEntry::Field::amount, 0,
     {"1", "2", "3", "4", "5", "6", "7", "8", "9", "1", "back", "5"}, 123456785, {9}},
    {"TipTakesSevenDigits", MoneyEntry::Field::tip, 0, {"1", "2", "3", "4", "5", "6", "7", "8", "00"}, 1234567, {7, 8}},
    {"TipBackOfTwelveThirtySix", MoneyEntry::Field::tip, 1236, {"back"}, 123},
    {"PercentStopsAtOneHundred", MoneyEntry::Field::percent, 0, {"1", "2", "5", "0", "0"}, 1250, {4}},
    {"PercentTakesOneHundredExactly", MoneyEntry::Field::percent, 0, {"1", "00", "00", "1"}, 10000, {3}},
    {"QuantityTakesFourDigits", MoneyEntry::Field::quantity, 0, {"1", "2", "3", "4", "5", "00"}, 1234, {4, 5}},
    {"WholePercentRefusesAKeyPastOneHundred", MoneyEntry::Field::wholePercent, 0, {"1", "5", "0", "2"}, 15, {2, 3}},
    {"WholePercentTakesOneHundredExactly", MoneyEntry::Field::wholePercent, 0, {"1", "00", "0"}, 100, {2}},
    {"WholePercentBackAfterARefusal", MoneyEntry::Field::wholePercent, 0, {"9", "9", "9", "back", "5"}, 95, {2}},
    {"WholePercentBackAndClear", MoneyEntry::Field::wholePercent, 0, {"4", "5", "back", "clear", "7"}, 7},
};

// The rows of one field. A pad with no clear key (`hasClear` false) leaves out the rows that
// press it.
inline QList<MoneyEntryCase> moneyEntryCases(MoneyEntry::Field field, bool hasClear = true) {
  QList<MoneyEntryCase> out;
  const auto take = [&](const MoneyEntryCase& row) {
    if (hasClear || !row.keys.contains(QStringLiteral("clear"))) out << row;
  };
  // The common rows type four digits: a field that holds fewer has rows of its own.
  for (MoneyEntryCase row : kMoneyEntryCommonCases) {
    if (MoneyEntry::limitOf(field).ceiling < 9999) break;
    row.field = field;
    take(row);
  }
  for (const MoneyEntryCase& row : kMoneyEntryLimitCases)
    if (row.field == field) take(row);
  return out;
}
