#include "models/report/tax_summary.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(TaxSummary,
  POS_FIELD(count), POS_FIELD(total), POS_FIELD(details))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(TaxSummary);
