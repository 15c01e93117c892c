#include "extensions/double_extension.h"

#include <cmath>

#include "extensions/string_extension.h"
#include "utils/math_utils.h"

namespace DoubleExtension {

qint64 toCents(double x) { return qint64(std::llround(x * 100.0 + (x < 0 ? -1e-7 : 1e-7))); }

// A whole number of cents divided by 100, and any double beyond, is already what writing it with
// two decimals and reading that back gives (where a double's step is under a cent, the quotient is
// the double nearest the two-decimal amount; where it is over, the two decimals are nearer the
// double than its neighbours): no text round trip is needed.
double roundToPrecision(double x) {
  if (!std::isfinite(x)) return x;
  const double y = x * 100 + 0.000000001;
  const double cents = std::round(y) / 100;
  return cents;
}

double truncateToPrecision(double x) {
  if (!std::isfinite(x)) return x;
  // The nudge roundToPrecision gives: 3/100 × 15.00 is 0.44999… in binary and is cut to
  // 0.45, not 0.44; 0.305 still cuts to 0.30.
  const double cents = std::floor(std::fabs(x) * 100 + 0.000000001);
  if (cents == 0) return 0.0;
  return std::copysign(cents / 100, x);
}

QString toMoney(double x) { return MathUtils::currencyFormat(x); }

QString toMoneyNoCurrency(double x) {
  return StringExtension::toNumericAndDecimalComma(MathUtils::currencyFormat(x));
}

QString toTimeString(double minutes) {
  if (!std::isfinite(minutes)) return QStringLiteral("0:00");
  const auto hours = static_cast<long long>(std::floor(minutes / 60));
  double rest = std::fmod(minutes, 60);
  if (rest < 0) rest += 60;
  const auto mins = static_cast<long long>(std::round(rest));
  return QString::number(hours) + u':' + QString::number(mins).rightJustified(2, u'0');
}

}  // namespace DoubleExtension

namespace NullableDoubleExtension {

bool isNotNullOrZero(std::optional<double> x) { return x.has_value() && *x != 0; }

}  // namespace NullableDoubleExtension
