#pragma once

#include <QString>

#include <optional>

#include "models/customer/reward_level_fields.h"
#include "utils/record.h"

// The benefit and birthday-item records of the company's level list (RewardLevel); distinct
// from the records of the same names that belong to a member's level (RewardLv).
namespace reward_level {

struct InStoreBenefit {
  std::optional<QString> id;
  std::optional<QString> rewardLvId;
  std::optional<QString> description;
  POS_RECORD(InStoreBenefit)
};

struct BdayRewardDiscItem {
  std::optional<QString> rewardLvId;
  std::optional<QString> menuItemId;
  POS_RECORD(BdayRewardDiscItem)
};

}  // namespace reward_level

// One level of the company's loyalty levels.
struct RewardLevel {
  std::optional<QString> id;
  std::optional<QString> companyID;
  std::optional<QString> name;
  POS_REWARD_LEVEL_MEMBERS(reward_level)
  POS_RECORD(RewardLevel)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::optional<ReadOnlyList<reward_level::BdayRewardDiscItem>>);
POS_FIELD_KIND(std::optional<ReadOnlyList<reward_level::InStoreBenefit>>);
