/*
 * Field table of the whole close-out report, which gathers the section records of the other report
 * models into one record.
 */
#include "models/report/closeout.h"

#include "utils/record_kit.h"

// The period and the sections held as single records are marked required; the sections held as
// lists, and the texts such as `staff` and `terminal`, are not. A new field must be added here as
// well as in the struct, under the same name.
POS_RECORD_FIELDS(Closeout,
  POS_FIELD(from).required(), POS_FIELD(to).required(), POS_FIELD(branchName),
  POS_FIELD(branchPhone), POS_FIELD(branchAddress), POS_FIELD(staff), POS_FIELD(terminal),
  POS_FIELD(closeOutBy), POS_FIELD(closeOutSummary).required(),
  POS_FIELD(cashPaymentSummary).required(), POS_FIELD(creditCardPaymentSummary).required(),
  POS_FIELD(otherPaymentSummary).required(), POS_FIELD(customPaymentSummary).required(),
  POS_FIELD(giftCardPurchaseSummary).required(),
  POS_FIELD(certificatePurchaseSummary).required(),
  POS_FIELD(membershipPurchaseSummary).required(), POS_FIELD(averageSales).required(),
  POS_FIELD(foodSales).required(), POS_FIELD(surchargeSummary).required(),
  POS_FIELD(salesCategory).required(), POS_FIELD(taxSummary).required(),
  POS_FIELD(orderSummaries), POS_FIELD(originSummaries), POS_FIELD(payoutSummary),
  POS_FIELD(voidPayoutSummary), POS_FIELD(tipsSummary).required(), POS_FIELD(voidOrders),
  POS_FIELD(voidCardOrders), POS_FIELD(combinedOrders), POS_FIELD(deletedDishes),
  POS_FIELD(unpaidOrder).required(), POS_FIELD(cakeSummary).required(),
  POS_FIELD(pickUpCakeSummary).required(), POS_FIELD(discountSummary),
  POS_FIELD(taxInfo).required(), POS_FIELD(creditCardTips).required())
