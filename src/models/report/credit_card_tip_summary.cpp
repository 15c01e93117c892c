#include "models/report/credit_card_tip_summary.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(CreditCardTipSummary,
  POS_FIELD(count), POS_FIELD(processingFeePercentage), POS_FIELD(processingFee), POS_FIELD(total),
  POS_FIELD(tips), POS_FIELD(details))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(CreditCardTipSummary);
