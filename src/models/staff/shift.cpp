#include "models/staff/shift.h"

#include "utils/record_kit.h"

namespace schedule {

POS_RECORD_FIELDS(Shift,
  POS_FIELD(id), POS_FIELD(start), POS_FIELD(end), POS_FIELD(title), POS_FIELD(color),
  POS_FIELD(allDay), POS_FIELD(customValue), POS_FIELD(staffTypeID), POS_FIELD(staffID),
  POS_FIELD(branchID), POS_FIELD(shiftTypeID))

}  // namespace schedule

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<schedule::Shift>);
