#pragma once

#include <QString>

#include "utils/date_time.h"

// LDML date patterns with fixed en_US names, never the process locale:
// "MM/dd/yyyy hh:mm a" -> "03/07/2025 02:05 PM", "MMM dd, yyyy" -> "Mar 07, 2025".
//
// Letters: y (yy two digits), M (MMM "Mar", MMMM "March", MMMMM "M"), d, E (up to EEE "Fri",
// EEEE "Friday", EEEEE "F"), h (1-12), H (0-23), k (1-24), K (0-11), m, s, S (fraction of a
// second), a ("AM"/"PM"). A run of n letters pads numbers to n digits. Text in single quotes is
// literal ('' is a quote); any other character is copied. The value's own wall clock is used
// (local or UTC, as the value is).
class DatePattern {
 public:
  static QString format(const DateTime& value, const QString& pattern);
};
