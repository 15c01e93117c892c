#include "models/setting/table_order_setting.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(TableOrderSetting, POS_FIELD(enabled), POS_FIELD(id))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::optional<TableOrderSetting>);
