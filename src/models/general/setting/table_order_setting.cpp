#include "models/general/setting/table_order_setting.h"

POS_RECORD_FIELDS(TableOrderSetting,
  POS_FIELD(enabled), POS_FIELD(id))
