#pragma once

#include <QString>
#include <optional>

#include "models/setting/rate_setting.h"
#include "utils/record.h"

// Links a discount rule to one order type.
struct DiscountSettingOrderType {
  std::optional<QString> discountSettingId;
  std::optional<qint64> orderTypeId;
  POS_RECORD(DiscountSettingOrderType)
};

// Links a discount rule to one payment type.
struct DiscountSettingPaymentType {
  std::optional<QString> discountSettingId;
  std::optional<qint64> paymentTypeId;
  POS_RECORD(DiscountSettingPaymentType)
};

// A named discount preset of the store.
struct DiscountSetting : RateSetting {
  ReadOnlyList<DiscountSettingOrderType> orderTypes;      // carried only
  ReadOnlyList<DiscountSettingPaymentType> paymentTypes;  // carried only

  POS_RECORD(DiscountSetting)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<DiscountSetting>);
POS_FIELD_KIND(ReadOnlyList<DiscountSettingOrderType>);
POS_FIELD_KIND(ReadOnlyList<DiscountSettingPaymentType>);
