#include "models/store/shift/shift_response.h"

#include "utils/record_kit.h"

POS_IDENTITY_RECORD_FIELDS(ShiftResponse, POS_FIELD(attendance), POS_FIELD(shift))
