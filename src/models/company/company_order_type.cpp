#include "models/company/company_order_type.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(CompanyOrderType,
  POS_FIELD(companyID), POS_FIELD(orderTypeID), POS_FIELD(isEnabled), POS_FIELD(orderType))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<CompanyOrderType>);
