#pragma once

#include "utils/record.h"


// Whether the store shows ready pickup orders on a pickup screen; without one no order can be
// marked ready.
struct PickupScreenSetting {
  bool usePickupScreen = false;
  POS_RECORD(PickupScreenSetting)
};
