#pragma once

#include <QString>
#include <optional>

#include "models/setting/rate_setting.h"
#include "utils/record.h"

// Links a surcharge rule to one order type.
struct SurchargeSettingOrderType {
  std::optional<QString> surchargeSettingId;
  std::optional<qint64> orderTypeId;
  POS_RECORD(SurchargeSettingOrderType)
};

// Links a surcharge rule to one payment type.
struct SurchargeSettingPaymentType {
  std::optional<QString> surchargeSettingId;
  std::optional<qint64> paymentTypeId;
  POS_RECORD(SurchargeSettingPaymentType)
};

// A named surcharge preset of the store.
struct SurchargeSetting : RateSetting {
  ReadOnlyList<SurchargeSettingOrderType> orderTypes;      // carried only
  ReadOnlyList<SurchargeSettingPaymentType> paymentTypes;  // carried only

  POS_RECORD(SurchargeSetting)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<SurchargeSetting>);
POS_FIELD_KIND(ReadOnlyList<SurchargeSettingOrderType>);
POS_FIELD_KIND(ReadOnlyList<SurchargeSettingPaymentType>);
