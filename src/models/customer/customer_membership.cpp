/*
 * Converts a customer's loyalty membership to and from JSON through one field table. The referral
 * reference goes through the any_json pair, so whatever JSON kind arrives is held and written back
 * as it came.
 */
#include "models/customer/customer_membership.h"

#include "models/customer/any_json_field.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(CustomerMembership,
  POS_FIELD(customerID), POS_FIELD(referralID),
  POS_FIELD(referralReference).custom(&any_json::read, &any_json::write), POS_FIELD(companyID),
  POS_FIELD(branchID), POS_FIELD(points), POS_FIELD(prepaidAmt), POS_FIELD(lifetimePoints),
  POS_FIELD(lifetimePrepaidAmt), POS_FIELD(giftCardAmt), POS_FIELD(lifetimeGiftCardAmt),
  POS_FIELD(rewardLvId), POS_FIELD(createDate), POS_FIELD(lastPurchaseDate),
  POS_FIELD(rewardLv))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::optional<CustomerMembership>);
