#include "models/menu/time_range.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(TimeRange, POS_FIELD(id), POS_FIELD(parentId), POS_FIELD(isParent),
                  POS_FIELD(branchId), POS_FIELD(companyId), POS_FIELD(name), POS_FIELD(start),
                  POS_FIELD(end), POS_FIELD(orderIndex))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<TimeRange>);
