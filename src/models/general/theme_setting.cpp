#include "models/general/theme_setting.h"

POS_RECORD_FIELDS(ThemeSetting,
  POS_FIELD(onlineOrdering), POS_FIELD(onlineCatering), POS_FIELD(qrTable), POS_FIELD(queuing), POS_FIELD(tablet),
  POS_FIELD(allowOverride))
