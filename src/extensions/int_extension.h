#pragma once

#include <QString>
#include <QtGlobal>

// Operations on a whole number; the first argument is the value.
namespace IntExtension {

// The number as dollars: 12 -> "$12.00".
QString toMoney(qint64 n);

// Minutes as an age or a length: "<1 min", "60 min(s)", "1.5 hr(s)", ">2.0 day(s)".
QString toDurationString(qint64 minutes);

}  // namespace IntExtension
