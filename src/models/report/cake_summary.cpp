#include "models/report/cake_summary.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(CakeDetail,
  POS_FIELD(orderNum), POS_FIELD(item), POS_FIELD(amount), POS_FIELD(deposit))

POS_RECORD_FIELDS(CakeSummary,
  POS_FIELD(count), POS_FIELD(total), POS_FIELD(deposit), POS_FIELD(details))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(CakeSummary);
POS_FIELD_KIND_DEFINE(ReadOnlyList<CakeDetail>);
