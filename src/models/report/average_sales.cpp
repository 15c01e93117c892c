#include "models/report/average_sales.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(AverageSales,
  POS_FIELD(orderCount), POS_FIELD(perOrder), POS_FIELD(dineinCount), POS_FIELD(perDinein))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(AverageSales);
