#include "models/report/basic_summary.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(BasicSummary,
  POS_FIELD(name), POS_FIELD(count), POS_FIELD(amount))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<BasicSummary>);
