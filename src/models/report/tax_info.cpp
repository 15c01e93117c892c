#include "models/report/tax_info.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(TaxInfo,
  POS_FIELD(taxableCount), POS_FIELD(taxableAmount), POS_FIELD(nonTaxableCount),
  POS_FIELD(nonTaxableAmount))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(TaxInfo);
