/*
 * Field tables of the card-payment section and of its group rows, with the conversions for holding
 * the section or a list of rows.
 */
#include "models/report/credit_card_payment_summary.h"

#include "utils/record_kit.h"

// A row calls its fee `fees`, the section calls it `creditCardFees`; keep the two names apart.
POS_RECORD_FIELDS(CreditCardPaymentSummaryDetail,
  POS_FIELD(name), POS_FIELD(count), POS_FIELD(amount), POS_FIELD(tips), POS_FIELD(tax),
  POS_FIELD(fees), POS_FIELD(deliveryFee), POS_FIELD(total))

POS_RECORD_FIELDS(CreditCardPaymentSummary,
  POS_FIELD(count), POS_FIELD(onlineCount), POS_FIELD(amount), POS_FIELD(totalAmt),
  POS_FIELD(tips), POS_FIELD(tax), POS_FIELD(creditCardFees), POS_FIELD(deliveryFee),
  POS_FIELD(creditCardSale), POS_FIELD(giftCardCC), POS_FIELD(certificateCC), POS_FIELD(totalCC),
  POS_FIELD(totalRefund), POS_FIELD(details), POS_FIELD(onlineDetails))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(CreditCardPaymentSummary);
// Serves both `details` and `onlineDetails`.
POS_FIELD_KIND_DEFINE(ReadOnlyList<CreditCardPaymentSummaryDetail>);
