#include "models/report/card_order_summary.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(TotalSummary,
  POS_FIELD(name), POS_FIELD(count), POS_FIELD(total))

POS_RECORD_FIELDS(CardOrderSummary,
  POS_FIELD(name), POS_FIELD(count), POS_FIELD(total), POS_FIELD(voidedCount),
  POS_FIELD(voidedTotal), POS_FIELD(details))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(CardOrderSummary);
POS_FIELD_KIND_DEFINE(ReadOnlyList<TotalSummary>);
