#include "utils/math_utils.h"

#include <cmath>

#include "extensions/double_extension.h"
#include "utils/number_text.h"

QString MathUtils::currencyFormat(double amount) {
  const double rounded = DoubleExtension::roundToPrecision(amount);
  if (!std::isfinite(rounded)) return NumberText::shortest(rounded);
  // A value that rounds to zero shows as "$0.00", never "-$0.00".
  const bool negative = rounded < 0;
  const QString digits = NumberText::fixed(std::fabs(rounded), 2);
  const qsizetype dot = digits.indexOf(u'.');
  const QString whole = digits.left(dot);
  QString grouped;
  grouped.reserve(whole.size() + whole.size() / 3);
  for (qsizetype i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += u',';
    grouped += whole[i];
  }
  return (negative ? QStringLiteral("-$") : QStringLiteral("$")) + grouped + digits.mid(dot);
}
