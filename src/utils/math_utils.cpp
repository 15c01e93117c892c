#include "utils/math_utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "extensions/double_extension.h"
#include "utils/number_text.h"

QString MathUtils::currencyFormat(double amount) {
  const double rounded = DoubleExtension::roundToPrecision(amount);
  if (!std::isfinite(rounded)) return NumberText::shortest(rounded);
  // A value that rounds to zero shows as "$0.00", never "-$0.00". The text is put together in
  // one buffer: order lists and receipts format an amount for every row they show.
  const bool negative = rounded < 0;
  char digits[400];
  const auto written = std::to_chars(digits, digits + sizeof digits, std::fabs(rounded), std::chars_format::fixed, 2);
  if (written.ec != std::errc()) return NumberText::shortest(rounded);
  const char* dot = std::find(digits, written.ptr, '.');
  const std::ptrdiff_t whole = dot - digits;
  char out[sizeof digits + sizeof digits / 3 + 4];
  char* at = out;
  if (negative) *at++ = '-';
  *at++ = '$';
  for (std::ptrdiff_t i = 0; i < whole; ++i) {
    if (i > 0 && (whole - i) % 3 == 0) *at++ = ',';
    *at++ = digits[i];
  }
  at = std::copy(dot, static_cast<const char*>(written.ptr), at);
  return QString::fromLatin1(out, at - out);
}
