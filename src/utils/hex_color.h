#pragma once

#include <QString>
#include <stdexcept>

#include "utils/color_value.h"

// Colour codes of the store data: "6CBEBF", "#6CBEBF", "806CBEBF".
class HexColor {
 public:
  // Six digits (seven with "#") are opaque; eight carry their own alpha.
  // Throws std::invalid_argument when the text without its "#" is not hexadecimal.
  static ColorValue fromHex(const QString& hex);
};
