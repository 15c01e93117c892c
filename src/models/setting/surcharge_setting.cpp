/*
 * Builds the tables that convert surcharge presets and their order-type and payment-type links; as
 * the rate fields come from a shared macro, a change there alters this table's layout too.
 */
#include "models/setting/surcharge_setting.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(SurchargeSettingOrderType, POS_FIELD(surchargeSettingId), POS_FIELD(orderTypeId))

POS_RECORD_FIELDS(SurchargeSettingPaymentType, POS_FIELD(surchargeSettingId),
                  POS_FIELD(paymentTypeId))

POS_RECORD_FIELDS(SurchargeSetting, POS_RATE_SETTING_FIELDS, POS_FIELD(orderTypes), POS_FIELD(paymentTypes))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<SurchargeSetting>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<SurchargeSettingOrderType>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<SurchargeSettingPaymentType>);
