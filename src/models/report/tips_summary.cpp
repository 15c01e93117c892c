#include "models/report/tips_summary.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(TipsSummaryDetail,
  POS_FIELD(name), POS_FIELD(deliveryFee), POS_FIELD(tips), POS_FIELD(serviceCharge),
  POS_FIELD(total))

POS_RECORD_FIELDS(TipsSummary,
  POS_FIELD(deliveryFee), POS_FIELD(tips), POS_FIELD(serviceCharge), POS_FIELD(total),
  POS_FIELD(details))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<TipsSummaryDetail>);
POS_FIELD_KIND_DEFINE(TipsSummary);
