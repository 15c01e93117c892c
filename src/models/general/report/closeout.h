#pragma once

#include <QString>

#include "models/general/report/average_sales.h"
#include "models/general/report/cake_summary.h"
#include "models/general/report/card_order_summary.h"
#include "models/general/report/cash_payment_summary.h"
#include "models/general/report/close_out_summary.h"
#include "models/general/report/credit_card_payment_summary.h"
#include "models/general/report/credit_card_tip_summary.h"
#include "models/general/report/discount_detail.h"
#include "models/general/report/food_sales.h"
#include "models/general/report/order_summary.h"
#include "models/general/report/payment_summary.h"
#include "models/general/report/payout_summary_detail.h"
#include "models/general/report/retired_summary.h"
#include "models/general/report/tax_info.h"
#include "models/general/report/tax_summary.h"
#include "models/general/report/tips_summary.h"
#include "models/general/report/unpaid_summary.h"
#include "models/general/report/void_payout_summary_detail.h"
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
