#pragma once

#include <QString>

#include <optional>

#include "utils/record_kit.h"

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
struct DiscountSetting {
  std::optional<QString> id;
  std::optional<QString> companyId;
  std::optional<QString> branchId;
  std::optional<QString> name;
  std::optional<double> rate;
  std::optional<qint64> rateType;  // 1: rate is a percentage, otherwise dollars
  std::optional<bool> auto_;       // "auto"; carried only
  std::optional<qint64> index;     // carried only
  ReadOnlyList<DiscountSettingOrderType> orderTypes;      // carried only
  ReadOnlyList<DiscountSettingPaymentType> paymentTypes;  // carried only

  // Whether `rate` is a percentage (12 is 12 %) rather than an amount in dollars.
  bool isPercentage() const;

  POS_RECORD(DiscountSetting)
};
