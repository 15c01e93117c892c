/*
 * Builds the tables that convert discount presets and their order-type and payment-type links; a
 * preset's table lists the fields shared through the rate setting first, then its own two lists.
 */
#include "models/setting/discount_setting.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(DiscountSettingOrderType, POS_FIELD(discountSettingId), POS_FIELD(orderTypeId))

POS_RECORD_FIELDS(DiscountSettingPaymentType, POS_FIELD(discountSettingId),
                  POS_FIELD(paymentTypeId))

POS_RECORD_FIELDS(DiscountSetting, POS_RATE_SETTING_FIELDS, POS_FIELD(orderTypes), POS_FIELD(paymentTypes))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<DiscountSetting>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<DiscountSettingOrderType>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<DiscountSettingPaymentType>);
