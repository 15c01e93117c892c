#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Operations on a dollar amount or another real number; the first argument is the value.
namespace DoubleExtension {

// Rounds to cents: round(x * 100 + 1e-9) / 100, halves away from zero, passed once
// through a two-decimal text. 1.005 -> 1.01, -0.125 -> -0.12.
double roundToPrecision(double x);

// Cuts after the second decimal, toward zero, with roundToPrecision's nudge against binary
// error: 3.456 -> 3.45, -3.456 -> -3.45, 0.03 * 15 (0.44999…) -> 0.45.
double truncateToPrecision(double x);

// Dollars as whole cents, halves away from zero, with a nudge against binary error:
// 0.1 + 0.2 -> 30, 1.005 -> 101, -0.125 -> -13. Money is compared and summed in these.
qint64 toCents(double x);

// "$1,234.50", "-$3.10".
QString toMoney(double x);

// The money text with everything but digits, "." and "," removed: 1234.5 -> "1,234.50".
QString toMoneyNoCurrency(double x);

// Minutes as h:mm: 125 -> "2:05".
QString toTimeString(double minutes);

}  // namespace DoubleExtension

namespace NullableDoubleExtension {

// True when x is present and not 0 (NaN counts as not zero).
bool isNotNullOrZero(std::optional<double> x);

}  // namespace NullableDoubleExtension
