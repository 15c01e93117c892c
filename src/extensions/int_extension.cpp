/*
 * Formats whole numbers as money or as a rough duration, choosing the unit by size.
 */
#include "extensions/int_extension.h"

#include "extensions/double_extension.h"
#include "utils/math_utils.h"
#include "utils/number_text.h"

namespace IntExtension {

QString toMoney(qint64 n) { return MathUtils::currencyFormat(static_cast<double>(n)); }

QString toDurationString(qint64 minutes) {
  // Both bounds are exclusive: 1440 minutes is still shown in hours and 60 still in minutes. Days
  // are not rounded, hours are rounded to two decimals.
  if (minutes > 1440)
    return u'>' + NumberText::shortest(static_cast<double>(minutes) / 1440) + QStringLiteral(" day(s)");
  if (minutes > 60)
    return NumberText::shortest(DoubleExtension::roundToPrecision(static_cast<double>(minutes) / 60)) +
           QStringLiteral(" hr(s)");
  if (minutes >= 1) return QString::number(minutes) + QStringLiteral(" min(s)");
  return QStringLiteral("<1 min");
}

}  // namespace IntExtension
