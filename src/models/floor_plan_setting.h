#pragma once

#include "utils/record.h"


// Which information lines the floor plan shows on each table; stored under
// "floorPlanSetting". A plain mutable record: the floor-plan footer flips its switches.
struct FloorPlanSetting {
  bool duration = false;   // how long the table has been seated
  bool seqNum = false;     // the order's sequence number
  bool time = false;       // the time
  bool waiter = false;     // the server's name
  bool amountDue = false;  // the amount due
  POS_RECORD(FloorPlanSetting)
};
