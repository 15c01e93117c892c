#include "models/report/payment_summary.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(PaymentSummary,
  POS_FIELD(name), POS_FIELD(count), POS_FIELD(total), POS_FIELD(voidedCount),
  POS_FIELD(voidedTotal), POS_FIELD(details))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(PaymentSummary);
