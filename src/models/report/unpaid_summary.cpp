#include "models/report/unpaid_summary.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(UnpaidSummaryDetail,
  POS_FIELD(seq), POS_FIELD(name), POS_FIELD(total), POS_FIELD(unpaid))

POS_RECORD_FIELDS(UnpaidSummary,
  POS_FIELD(total), POS_FIELD(unpaid), POS_FIELD(details))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<UnpaidSummaryDetail>);
POS_FIELD_KIND_DEFINE(UnpaidSummary);
