#pragma once

#include <QString>
#include <optional>

// The fields a discount preset and a surcharge preset of the store have alike; each preset
// record adds its own order-type and payment-type rows.
struct RateSetting {
  std::optional<QString> id;
  std::optional<QString> companyId;
  std::optional<QString> branchId;
  std::optional<QString> name;
  std::optional<double> rate;
  std::optional<qint64> rateType;  // 1: rate is a percentage, otherwise dollars
  std::optional<bool> auto_;       // "auto"; carried only
  std::optional<qint64> index;     // carried only

  // Whether `rate` is a percentage (12 is 12 %) rather than an amount in dollars.
  bool isPercentage() const { return rateType == 1; }
};

// The rows of a preset's table, in the store's order of keys.
#define POS_RATE_SETTING_FIELDS                                                              \
  POS_FIELD(id), POS_FIELD(companyId), POS_FIELD(branchId), POS_FIELD(name), POS_FIELD(rate), \
      POS_FIELD(rateType), ::rec::field<Self>(&Self::auto_, "auto"), POS_FIELD(index)
