#include "models/company/company_payment_type.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(CompanyPaymentType,
  POS_FIELD(companyID), POS_FIELD(paymentTypeID), POS_FIELD(isEnabled))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<CompanyPaymentType>);
