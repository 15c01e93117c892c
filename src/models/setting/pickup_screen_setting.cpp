#include "models/setting/pickup_screen_setting.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(PickupScreenSetting, POS_FIELD(usePickupScreen))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::optional<PickupScreenSetting>);
