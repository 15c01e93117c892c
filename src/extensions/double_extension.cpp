#include "extensions/double_extension.h"

#include <cmath>

#include "extensions/string_extension.h"
#include "utils/math_utils.h"
#include "utils/number_text.h"

namespace DoubleExtension {

qint64 toCents(double x) { return qint64(std::llround(x * 100.0 + (x < 0 ? -1e-7 : 1e-7))); }


double roundToPrecision(double x) {
  if (!std::isfinite(x)) return x;
  const double y = x * 100 + 0.000000001;
  const double cents = std::round(y) / 100;
  double result = cents;
  NumberText::parse(NumberText::fixed(cents, 2), result);
  return result;
}

double truncateToPrecision(double x) {
  if (!std::isfinite(x)) return x;
  // The nudge roundToPrecision gives: 3/100 × 15.00 is 0.44999… in binary and is cut to
  // 0.45, not 0.44; 0.305 still cuts to 0.30.
  const double cents = std::floor(std::fabs(x) * 100 + 0.000000001);
  if (cents == 0) return 0.0;
  double result = std::copysign(cents / 100, x);
  NumberText::parse(NumberText::fixed(result, 2), result);
  return result;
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
