#pragma once

#include "utils/color_value.h"

namespace ColorExtension {

// The same colour with alpha set to round(opacity * 255) / 255.
ColorValue withAlphaOpacity(const ColorValue& color, double opacity);

}  // namespace ColorExtension
