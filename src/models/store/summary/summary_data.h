#pragma once

#include <QList>

#include <optional>

#include "models/store/payout/payout.h"
#include "models/store/summary/summary.h"
#include "models/store/summary/summary_order.h"

// What the summary-report state keeps: the summary, the orders and the payouts of a period.
// Each may be null; a new one has all three null. No JSON form.
struct SummaryData {
  std::optional<Summary> summary;
  std::optional<QList<SummaryOrder::Ptr>> orders;
  std::optional<QList<Payout>> payouts;

  // The fields to replace in copyWith; a field left null keeps the old value.
  struct Changes {
    std::optional<Summary> summary;
    std::optional<QList<SummaryOrder::Ptr>> orders;
    std::optional<QList<Payout>> payouts;
  };
  // data.copyWith({.orders = rows}); copyWith cannot clear a field.
  SummaryData copyWith(Changes changes) const;
};
