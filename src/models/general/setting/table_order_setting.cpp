#include "models/general/setting/table_order_setting.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(TableOrderSetting, POS_FIELD(enabled), POS_FIELD(id))
