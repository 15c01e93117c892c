#include "models/report/void_payout_summary_detail.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(VoidPayoutSummaryDetail,
  POS_FIELD(staff), POS_FIELD(category), POS_FIELD(deletedBy), POS_FIELD(Amount))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<VoidPayoutSummaryDetail>);
