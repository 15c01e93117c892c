#pragma once

#include <QString>

#include "utils/record.h"


// One group of card payments.
struct CreditCardPaymentSummaryDetail {
  QString name;
  qint64 count = 0;
  double amount = 0;
  double tips = 0;
  double tax = 0;
  double fees = 0;
  double deliveryFee = 0;
  double total = 0;
  POS_RECORD(CreditCardPaymentSummaryDetail)
};

// Card payments, in store and online.
struct CreditCardPaymentSummary {
  qint64 count = 0;
  qint64 onlineCount = 0;
  double amount = 0;
  double totalAmt = 0;
  double tips = 0;
  double tax = 0;
  double creditCardFees = 0;
  double deliveryFee = 0;
  double creditCardSale = 0;
  double giftCardCC = 0;
  double certificateCC = 0;
  double totalCC = 0;
  double totalRefund = 0;
  ReadOnlyList<CreditCardPaymentSummaryDetail> details;
  ReadOnlyList<CreditCardPaymentSummaryDetail> onlineDetails;
  POS_RECORD(CreditCardPaymentSummary)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(CreditCardPaymentSummary);
POS_FIELD_KIND(ReadOnlyList<CreditCardPaymentSummaryDetail>);
