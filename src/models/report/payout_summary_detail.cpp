#include "models/report/payout_summary_detail.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(PayoutSummaryDetail,
  POS_FIELD(staff), POS_FIELD(name), POS_FIELD(description), POS_FIELD(amount))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<PayoutSummaryDetail>);
