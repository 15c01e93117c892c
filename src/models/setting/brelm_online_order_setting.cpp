#include "models/setting/brelm_online_order_setting.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(BrelmOnlineOrderSetting, POS_FIELD(autoPrintReceipt))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::optional<BrelmOnlineOrderSetting>);
