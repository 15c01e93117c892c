/*
 * Field table of the close-out headline totals, and the conversion that lets the close-out report
 * hold them as a section.
 */
#include "models/report/close_out_summary.h"

#include "utils/record_kit.h"

// Only the nested order-type group is marked required; the amounts are not.
POS_RECORD_FIELDS(CloseOutSummary,
  POS_FIELD(grossSales), POS_FIELD(netSales), POS_FIELD(totalSales), POS_FIELD(paid),
  POS_FIELD(unpaid), POS_FIELD(tax), POS_FIELD(tips), POS_FIELD(serviceCharge),
  POS_FIELD(creditCardFees), POS_FIELD(payout), POS_FIELD(discount), POS_FIELD(comp),
  POS_FIELD(refund), POS_FIELD(Return), POS_FIELD(itemSales), POS_FIELD(giftCardSales),
  POS_FIELD(certificateSales), POS_FIELD(membershipSales), POS_FIELD(deliveryFee),
  POS_FIELD(total), POS_FIELD(salesAtBottom), POS_FIELD(orderTypeSales).required())

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(CloseOutSummary);
