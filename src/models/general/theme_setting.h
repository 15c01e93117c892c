#pragma once

#include <QString>
#include <optional>

#include "utils/record_kit.h"

// The tablet's theme record of the Ostrel service: colour texts per channel.
struct ThemeSetting {
  std::optional<QString> onlineOrdering;
  std::optional<QString> onlineCatering;
  std::optional<QString> qrTable;
  std::optional<QString> queuing;
  std::optional<QString> tablet;
  std::optional<bool> allowOverride;
  POS_RECORD(ThemeSetting)
};
