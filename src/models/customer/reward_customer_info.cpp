/*
 * Converts a customer's loyalty account, the level it holds and that level's benefits to and from
 * JSON. The records nest, with benefit and birthday items inside the level and the level inside
 * the account.
 */
#include "models/customer/reward_customer_info.h"

#include "utils/record_kit.h"

namespace reward_lv {

POS_RECORD_FIELDS(InStoreBenefit, POS_FIELD(id), POS_FIELD(description), POS_FIELD(limit))

POS_RECORD_FIELDS(BdayRewardDiscItem, POS_FIELD(rewardLvId), POS_FIELD(menuItemId))

}  // namespace reward_lv

// The shared rows cover the members that POS_REWARD_LEVEL_MEMBERS adds to the struct, so the two
// macros have to change together.
POS_RECORD_FIELDS(RewardLv,
  POS_FIELD(id), POS_FIELD(companyID), POS_FIELD(name), POS_REWARD_LEVEL_FIELD_ROWS)

POS_RECORD_FIELDS(RewardCustomerInfo,
  POS_FIELD(customerID), POS_FIELD(referralID), POS_FIELD(referralReference),
  POS_FIELD(companyID), POS_FIELD(branchID), POS_FIELD(points), POS_FIELD(prepaidAmt),
  POS_FIELD(lifetimePoints), POS_FIELD(lifetimePrepaidAmt), POS_FIELD(giftCardAmt),
  POS_FIELD(lifetimeGiftCardAmt), POS_FIELD(rewardLvId), POS_FIELD(createDate),
  POS_FIELD(lastPurchaseDate), POS_FIELD(rewardLv), POS_FIELD(freeItemOpportunities))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::optional<ReadOnlyList<reward_lv::BdayRewardDiscItem>>);
POS_FIELD_KIND_DEFINE(std::optional<ReadOnlyList<reward_lv::InStoreBenefit>>);
POS_FIELD_KIND_DEFINE(std::optional<RewardLv>);
