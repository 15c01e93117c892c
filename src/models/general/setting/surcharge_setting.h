#pragma once

#include <QString>

#include <optional>

#include "utils/record_kit.h"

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
struct SurchargeSetting {
  std::optional<QString> id;
  std::optional<QString> companyId;
  std::optional<QString> branchId;
  std::optional<QString> name;
  std::optional<double> rate;
  std::optional<qint64> rateType;  // 1: rate is a percentage, otherwise dollars
  std::optional<bool> auto_;       // "auto"; carried only
  std::optional<qint64> index;     // carried only
  ReadOnlyList<SurchargeSettingOrderType> orderTypes;      // carried only
  ReadOnlyList<SurchargeSettingPaymentType> paymentTypes;  // carried only

  // Whether `rate` is a percentage (12 is 12 %) rather than an amount in dollars.
  bool isPercentage() const;

  POS_RECORD(SurchargeSetting)
};
