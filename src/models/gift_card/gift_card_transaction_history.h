#pragma once

#include <optional>

#include "models/company/branch.h"
#include "utils/date_time.h"
#include "utils/record.h"

// One entry of a gift card's history in the customer cloud.
struct GiftCardTransactionHistory {
  std::optional<Branch> branch;  // shown by its name, "N/A" without one
  double amt = 0;
  double balance = 0;
  std::optional<DateTime> tranDate;
  qint64 tranType = 0;  // 3 and 5 are expenses, every other type a credit

  POS_RECORD(GiftCardTransactionHistory)
};
