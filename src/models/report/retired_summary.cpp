#include "models/report/retired_summary.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(RetiredSummary,
  POS_FIELD(seq), POS_FIELD(name), POS_FIELD(name2), POS_FIELD(comment), POS_FIELD(amount))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<RetiredSummary>);
