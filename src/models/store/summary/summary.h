#pragma once

#include <optional>

#include "utils/record.h"


// The counts and totals of a period's orders, computed on the terminal and filled field by
// field; a new summary has every field null. Only written, never read.
struct Summary {
  std::optional<qint64> allOrderCount;
  std::optional<qint64> closeOrderCount;  // "paid"
  std::optional<qint64> openOrderCount;
  std::optional<qint64> voidOrderCount;
  std::optional<qint64> stayOrderCount;    // "stay" without a table
  std::optional<qint64> dineInOrderCount;  // "stay" with a table
  std::optional<qint64> barOrderCount;
  std::optional<qint64> togoOrderCount;
  std::optional<qint64> pickupOrderCount;
  std::optional<qint64> deliveryOrderCount;
  std::optional<qint64> numberOfGuests;
  std::optional<double> orderTotals;
  std::optional<double> paidAmount;
  std::optional<double> tipsAmount;
  std::optional<double> unpaidAmount;
  std::optional<double> voidAmount;
  std::optional<double> surchargeAmount;
  POS_RECORD(Summary)
};
