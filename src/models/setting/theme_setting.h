#pragma once

#include <QString>
#include <optional>

#include "utils/color_value.h"
#include "utils/record.h"

// The branch's theme colours per ordering channel, from the Ostrel service.
struct ThemeSetting {
  std::optional<QString> onlineOrdering;
  std::optional<QString> onlineCatering;
  std::optional<QString> qrTable;
  std::optional<QString> queuing;
  std::optional<QString> tablet;      // "#B82A23"
  std::optional<bool> allowOverride;  // carried only

  // The tablet colour; none when it is absent or not a hexadecimal colour text.
  std::optional<ColorValue> tabletColor() const;

  POS_RECORD(ThemeSetting)
};
