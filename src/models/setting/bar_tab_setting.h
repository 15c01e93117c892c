#pragma once

#include <QString>

#include "utils/record.h"


// Whether and by how much a bar tab is pre-authorised on the guest's card. The JSON keys differ
// from the field names (see the field table). Amounts are dollars.
struct BarTabSetting {
  bool enableBarTabPreAuthorization = false;
  QString defaultTabName;   // carried only
  QString initialAuthMode;  // "fixed", "first", "120_percent_first"
  double initialAuthAmount = 0.0;
  QString incrementalAuthMode;  // "excess", "fixed", "fixed_buffer"
  double incrementalAuthIncrement = 0.0;
  double incrementalAuthBuffer = 0.0;
  QString largeTransactionAuthMode;  // "fixed", "inc_fixed", "twice_inc_fixed"
  double largeTransactionAuthTriggerAmount = 0.0;
  double largeTransactionIncrement = 0.0;

  // The first pre-authorisation of a tab for a send whose lines total `sendTotal`: by
  // `initialAuthMode`, at least 1 and rounded up to a whole dollar.
  double initialPreAuthAmount(double sendTotal) const;
  // Whether a send whose lines total `sendTotal` is a large transaction.
  bool isLargeTransaction(double sendTotal) const;
  // How much more to authorise on a tab that already holds `authorized`: the large-transaction
  // increment for a large send, else by `incrementalAuthMode`; rounded up to a whole dollar,
  // 0 when nothing is to be authorised.
  double incrementalAuthAmount(double sendTotal, double orderTotal, double authorized) const;

  POS_RECORD(BarTabSetting)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(BarTabSetting);
