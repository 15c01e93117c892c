/*
 * Lists the fields of the terminal totals and of the EBT balance answer for record conversion;
 * amounts are numbers here, not texts.
 */
#include "models/payment/credit_card_summary.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(CreditCardSummary,
  POS_FIELD(saleAmount),
  POS_FIELD(returnAmount),
  POS_FIELD(voidAmount),
  POS_FIELD(totalAmount),
  POS_FIELD(count),
  POS_FIELD(terminalIP),
  POS_FIELD(terminalPort))

POS_RECORD_FIELDS(EbtBalanceInquiry,
  POS_FIELD(isSuccess),
  POS_FIELD(message),
  POS_FIELD(account),
  POS_FIELD(ebtFoodBalance),
  POS_FIELD(ebtCashBalance))
