#include "models/customer/reward_level.h"

#include "utils/record_kit.h"

namespace reward_level {

POS_RECORD_FIELDS(InStoreBenefit, POS_FIELD(id), POS_FIELD(rewardLvId), POS_FIELD(description))

POS_RECORD_FIELDS(BdayRewardDiscItem, POS_FIELD(rewardLvId), POS_FIELD(menuItemId))

}  // namespace reward_level

POS_RECORD_FIELDS(RewardLevel,
  POS_FIELD(id), POS_FIELD(companyID), POS_FIELD(name), POS_REWARD_LEVEL_FIELD_ROWS)

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::optional<ReadOnlyList<reward_level::BdayRewardDiscItem>>);
POS_FIELD_KIND_DEFINE(std::optional<ReadOnlyList<reward_level::InStoreBenefit>>);
