#include "models/menu/sales_category.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(SalesCategory, POS_FIELD(id), POS_FIELD(branchID), POS_FIELD(companyID),
                  POS_FIELD(name), POS_FIELD(isDeleted), POS_FIELD(isParent), POS_FIELD(parentId))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<SalesCategory>);
