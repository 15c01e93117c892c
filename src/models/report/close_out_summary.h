#pragma once

#include <QString>

#include "models/report/order_summary.h"
#include "utils/record.h"

// The close-out report's headline totals with the sales by order type.
struct CloseOutSummary {
  double grossSales = 0;
  double netSales = 0;
  double totalSales = 0;
  double paid = 0;
  double unpaid = 0;
  double tax = 0;
  double tips = 0;
  double serviceCharge = 0;
  double creditCardFees = 0;
  double payout = 0;
  double discount = 0;
  double comp = 0;
  double refund = 0;
  double Return = 0;
  double itemSales = 0;
  double giftCardSales = 0;
  double certificateSales = 0;
  double membershipSales = 0;
  double deliveryFee = 0;
  double total = 0;
  double salesAtBottom = 0;
  OrderSummary orderTypeSales;
  POS_RECORD(CloseOutSummary)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(CloseOutSummary);
