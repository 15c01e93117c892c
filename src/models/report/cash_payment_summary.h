#pragma once

#include <QString>

#include "utils/record.h"


// Cash taken and cash left in the drawer.
struct CashPaymentSummary {
  qint64 count = 0;
  double cashIn = 0;
  double tips = 0;
  double deliveryFee = 0;
  double sale = 0;
  double payout = 0;
  double giftCardCash = 0;
  double certificateCash = 0;
  double memberCash = 0;
  double cashRemain = 0;
  double tax = 0;
  double serviceCharge = 0;
  POS_RECORD(CashPaymentSummary)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(CashPaymentSummary);
