#pragma once

#include <QString>

#include "models/report/average_sales.h"
#include "models/report/cake_summary.h"
#include "models/report/card_order_summary.h"
#include "models/report/cash_payment_summary.h"
#include "models/report/close_out_summary.h"
#include "models/report/credit_card_payment_summary.h"
#include "models/report/credit_card_tip_summary.h"
#include "models/report/discount_detail.h"
#include "models/report/food_sales.h"
#include "models/report/order_summary.h"
#include "models/report/payment_summary.h"
#include "models/report/payout_summary_detail.h"
#include "models/report/retired_summary.h"
#include "models/report/tax_info.h"
#include "models/report/tax_summary.h"
#include "models/report/tips_summary.h"
#include "models/report/unpaid_summary.h"
#include "models/report/void_payout_summary_detail.h"
#include "utils/record.h"

// The close-out report of one period, as the store server computes it. The period and every
// section are required: a reply that lacks one gives no report at all. Read only; never changed.
struct Closeout {
  DateTime from;
  DateTime to;
  QString branchName;
  QString branchPhone;
  QString branchAddress;
  QString staff;     // not empty: a shift report for this staff member
  QString terminal;  // empty: all terminals
  QString closeOutBy;
  CloseOutSummary closeOutSummary;
  CashPaymentSummary cashPaymentSummary;
  CreditCardPaymentSummary creditCardPaymentSummary;
  OrderSummary otherPaymentSummary;
  OrderSummary customPaymentSummary;
  CardOrderSummary giftCardPurchaseSummary;
  CardOrderSummary certificatePurchaseSummary;
  CardOrderSummary membershipPurchaseSummary;
  AverageSales averageSales;
  FoodSales foodSales;
  PaymentSummary surchargeSummary;
  FoodSales salesCategory;
  TaxSummary taxSummary;
  ReadOnlyList<OrderSummary> orderSummaries;
  ReadOnlyList<OrderSummary> originSummaries;
  ReadOnlyList<PayoutSummaryDetail> payoutSummary;
  ReadOnlyList<VoidPayoutSummaryDetail> voidPayoutSummary;
  TipsSummary tipsSummary;
  ReadOnlyList<RetiredSummary> voidOrders;
  ReadOnlyList<RetiredSummary> voidCardOrders;
  ReadOnlyList<RetiredSummary> combinedOrders;
  ReadOnlyList<RetiredSummary> deletedDishes;
  UnpaidSummary unpaidOrder;
  CakeSummary cakeSummary;
  CakeSummary pickUpCakeSummary;
  ReadOnlyList<DiscountDetail> discountSummary;
  TaxInfo taxInfo;
  CreditCardTipSummary creditCardTips;

  POS_RECORD(Closeout)
};
