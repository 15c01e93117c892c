#pragma once

#include <QString>

class MathUtils {
 public:
  // The amount rounded to cents (DoubleExtension::roundToPrecision) in the fixed
  // en_US currency form: "$0.00", "$1,234.50", "-$3.10".
  static QString currencyFormat(double amount);
};
