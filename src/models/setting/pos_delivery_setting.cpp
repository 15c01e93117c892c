/*
 * Converts the delivery defaults and picks a preparation time by exact text, so "Pickup" with a
 * capital or an empty order type gets the delivery time.
 */
#include "models/setting/pos_delivery_setting.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(PosDeliverySetting, POS_FIELD(branchID), POS_FIELD(defaultPickupPrepTime),
                  POS_FIELD(defaultDeliveryPrepTime), POS_FIELD(defaultDeliveryFee))

qint64 PosDeliverySetting::defaultPrepTimeFor(const QString& orderType) const {
  return orderType == QLatin1String("pickup") ? defaultPickupPrepTime : defaultDeliveryPrepTime;
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::optional<PosDeliverySetting>);
