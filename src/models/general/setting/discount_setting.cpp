/*
 * Lists the fields of the discount records, with the member auto_ under the key "auto", a reserved
 * word in C++, and takes a missing rateType as not a percentage.
 */
#include "models/general/setting/discount_setting.h"

POS_RECORD_FIELDS(DiscountSettingOrderType,
  POS_FIELD(discountSettingId), POS_FIELD(orderTypeId))

POS_RECORD_FIELDS(DiscountSettingPaymentType,
  POS_FIELD(discountSettingId), POS_FIELD(paymentTypeId))

POS_RECORD_FIELDS(DiscountSetting,
  POS_FIELD(id), POS_FIELD(companyId), POS_FIELD(branchId), POS_FIELD(name), POS_FIELD(rate),
  POS_FIELD(rateType), ::rec::field(&Self::auto_, "auto"), POS_FIELD(index), POS_FIELD(orderTypes),
  POS_FIELD(paymentTypes))

bool DiscountSetting::isPercentage() const { return rateType == 1; }
