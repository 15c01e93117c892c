#include "models/store/summary/summary_data.h"

SummaryData SummaryData::copyWith(Changes changes) const {
  SummaryData copy = *this;
  if (changes.summary) copy.summary = std::move(changes.summary);
  if (changes.orders) copy.orders = std::move(changes.orders);
  if (changes.payouts) copy.payouts = std::move(changes.payouts);
  return copy;
}
