#pragma once

#include <memory>

#include "models/store/shift/attendance.h"
#include "models/store/shift/shift.h"
#include "utils/record.h"

// A staff member's shift state: the attendance (open after clock-in, closed after clock-out)
// and the scheduled shift it belongs to (none when the member clocked in without one).
// Compared by identity.
struct ShiftResponse {
  Attendance::Ptr attendance;
  clockin::Shift::Ptr shift;
  POS_IDENTITY_RECORD(ShiftResponse)
};
