#pragma once

#include "utils/record.h"


// Whether the store shows ready pickup orders on a pickup screen; without one no order can be
// marked ready.
struct PickupScreenSetting {
  bool usePickupScreen = false;
  POS_RECORD(PickupScreenSetting)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::optional<PickupScreenSetting>);
