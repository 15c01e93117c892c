/*
 * Works out card authorisation amounts for a bar tab from its settings. One method gives the first
 * hold; for later sends another first asks whether the send is large, then falls back to the
 * incremental mode. Both round up to whole dollars through the same helper.
 */
#include "models/setting/bar_tab_setting.h"

#include <algorithm>
#include <cmath>

#include "extensions/double_extension.h"
#include "utils/record_kit.h"

// The keys must keep this exact spelling, "initail" included. The large-transaction pair is easy
// to swap: the key ending in "AuthFixAmount" is the trigger, "largeTransactionAmount" the
// increment.
POS_RECORD_FIELDS(BarTabSetting, POS_FIELD(enableBarTabPreAuthorization), POS_FIELD(defaultTabName),
                  POS_FIELD(initialAuthMode).key("initailPreAuthorization"),
                  POS_FIELD(initialAuthAmount).key("initailPreAuthorizationFixAmount"),
                  POS_FIELD(incrementalAuthMode).key("incrementalAuthTrigger"),
                  POS_FIELD(incrementalAuthIncrement).key("incrementalAuthTriggerFixAmount"),
                  POS_FIELD(incrementalAuthBuffer).key("incrementalAuthTriggerBufferAmount"),
                  POS_FIELD(largeTransactionAuthMode).key("largeTransactionAuthTrigger"),
                  POS_FIELD(largeTransactionAuthTriggerAmount).key("largeTransactionAuthFixAmount"),
                  POS_FIELD(largeTransactionIncrement).key("largeTransactionAmount"))

namespace {

// Up to a whole dollar, from the amount in cents so that 1.2 × 10 stays 12.
double _wholeDollarsUp(double amount) {
  return std::ceil(DoubleExtension::roundToPrecision(amount));
}

}  // namespace

double BarTabSetting::initialPreAuthAmount(double sendTotal) const {
  double amount = 0;
  if (initialAuthMode == QLatin1String("fixed")) {
    amount = initialAuthAmount;
  } else if (initialAuthMode == QLatin1String("first")) {
    amount = sendTotal;
  } else if (initialAuthMode == QLatin1String("120_percent_first")) {
    amount = sendTotal * 1.2;
  }
  // An unknown mode leaves 0 and so gives 1. With "120_percent_first", a send of 20.30 gives
  // 24.36, then 25.
  return _wholeDollarsUp(std::max(amount, 1.0));
}

bool BarTabSetting::isLargeTransaction(double sendTotal) const {
  if (largeTransactionAuthMode == QLatin1String("fixed")) {
    return sendTotal > largeTransactionAuthTriggerAmount;
  }
  if (largeTransactionAuthMode == QLatin1String("inc_fixed")) {
    return sendTotal > incrementalAuthIncrement;
  }
  if (largeTransactionAuthMode == QLatin1String("twice_inc_fixed")) {
    // With an increment of 50, a send of 100 is not yet large; 100.01 is.
    return sendTotal > 2 * incrementalAuthIncrement;
  }
  return false;
}

double BarTabSetting::incrementalAuthAmount(double sendTotal, double orderTotal,
                                            double authorized) const {
  double amount = 0;
  // Tested first, so a large send adds its increment even when the hold already covers the order.
  if (isLargeTransaction(sendTotal)) {
    amount = largeTransactionIncrement;
  } else if (incrementalAuthMode == QLatin1String("excess")) {
    amount = orderTotal - authorized;
  } else if (incrementalAuthMode == QLatin1String("fixed")) {
    if (orderTotal > 0) amount = incrementalAuthIncrement;
  } else if (incrementalAuthMode == QLatin1String("fixed_buffer")) {
    // Holding 50 with a buffer of 10, an order total of 60 adds nothing; 60.01 adds one increment.
    if (orderTotal > authorized + incrementalAuthBuffer) amount = incrementalAuthIncrement;
  }
  const double rounded = _wholeDollarsUp(amount);
  // In "excess" mode the amount is negative when the hold exceeds the order total; that becomes 0.
  return rounded > 0 ? rounded : 0.0;
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(BarTabSetting);
