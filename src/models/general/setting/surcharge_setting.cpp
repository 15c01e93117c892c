#include "models/general/setting/surcharge_setting.h"

POS_RECORD_FIELDS(SurchargeSettingOrderType,
  POS_FIELD(surchargeSettingId), POS_FIELD(orderTypeId))

POS_RECORD_FIELDS(SurchargeSettingPaymentType,
  POS_FIELD(surchargeSettingId), POS_FIELD(paymentTypeId))

POS_RECORD_FIELDS(SurchargeSetting,
  POS_FIELD(id), POS_FIELD(companyId), POS_FIELD(branchId), POS_FIELD(name), POS_FIELD(rate),
  POS_FIELD(rateType), ::rec::field(&Self::auto_, "auto"), POS_FIELD(index), POS_FIELD(orderTypes),
  POS_FIELD(paymentTypes))

bool SurchargeSetting::isPercentage() const { return rateType == 1; }
