#include "models/report/cash_payment_summary.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(CashPaymentSummary,
  POS_FIELD(count), POS_FIELD(cashIn), POS_FIELD(tips), POS_FIELD(deliveryFee), POS_FIELD(sale),
  POS_FIELD(payout), POS_FIELD(giftCardCash), POS_FIELD(certificateCash), POS_FIELD(memberCash),
  POS_FIELD(cashRemain), POS_FIELD(tax), POS_FIELD(serviceCharge))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(CashPaymentSummary);
