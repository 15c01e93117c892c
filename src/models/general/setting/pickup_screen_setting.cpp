#include "models/general/setting/pickup_screen_setting.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(PickupScreenSetting, POS_FIELD(usePickupScreen))
