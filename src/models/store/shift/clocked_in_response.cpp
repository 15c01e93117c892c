#include "models/store/shift/clocked_in_response.h"

#include "utils/record_kit.h"

POS_IDENTITY_RECORD_FIELDS(ClockedInResponse,
  POS_FIELD(staffName), POS_FIELD(staffId).alt("staffID"), POS_FIELD(staffTypeId).alt("staffTypeID"))
