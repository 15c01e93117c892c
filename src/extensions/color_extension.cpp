/*
 * Replaces a colour's alpha with the nearest of 256 steps, leaving the input untouched.
 */
#include "extensions/color_extension.h"

#include <algorithm>
#include <cmath>

namespace ColorExtension {

ColorValue withAlphaOpacity(const ColorValue& color, double opacity) {
  ColorValue out = color;
  // NaN is caught first because clamp would pass it through. An opacity of 0.5 becomes 128 / 255.
  const double clamped = std::isnan(opacity) ? 0 : std::clamp(opacity, 0.0, 1.0);
  out.a = std::round(clamped * 255) / 255.0;
  return out;
}

}  // namespace ColorExtension
