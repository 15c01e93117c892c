#include "models/floor_plan_setting.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(FloorPlanSetting,
  POS_FIELD(duration), POS_FIELD(seqNum), POS_FIELD(time), POS_FIELD(waiter), POS_FIELD(amountDue))
