#pragma once

#include <QString>

#include <optional>

#include "models/customer/reward_level_fields.h"
#include "utils/record.h"

// The benefit and birthday-item records that belong to a member's level (RewardLv). The level
// list (RewardLevel) has records of the same names with other fields; they are distinct types.
namespace reward_lv {

struct InStoreBenefit {
  std::optional<QString> id;
  std::optional<QString> description;
  std::optional<qint64> limit;
  POS_RECORD(InStoreBenefit)
};

struct BdayRewardDiscItem {
  std::optional<QString> rewardLvId;
  std::optional<QString> menuItemId;
  POS_RECORD(BdayRewardDiscItem)
};

}  // namespace reward_lv

// The level a member holds. Unlike RewardLevel its name is never absent.
struct RewardLv {
  std::optional<QString> id;
  std::optional<QString> companyID;
  QString name;
  POS_REWARD_LEVEL_MEMBERS(reward_lv)
  POS_RECORD(RewardLv)
};

// One customer's loyalty account as the reward-customer resource returns it. Points are real
// numbers here; a fraction from the cloud stays.
struct RewardCustomerInfo {
  std::optional<QString> customerID;
  std::optional<QString> referralID;
  std::optional<QString> referralReference;
  std::optional<QString> companyID;
  std::optional<QString> branchID;
  std::optional<double> points;
  std::optional<double> prepaidAmt;
  std::optional<double> lifetimePoints;
  std::optional<double> lifetimePrepaidAmt;
  std::optional<double> giftCardAmt;
  std::optional<double> lifetimeGiftCardAmt;
  std::optional<QString> rewardLvId;
  std::optional<DateTime> createDate;
  std::optional<DateTime> lastPurchaseDate;
  std::optional<RewardLv> rewardLv;
  std::optional<qint64> freeItemOpportunities;
  POS_RECORD(RewardCustomerInfo)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::optional<ReadOnlyList<reward_lv::BdayRewardDiscItem>>);
POS_FIELD_KIND(std::optional<ReadOnlyList<reward_lv::InStoreBenefit>>);
POS_FIELD_KIND(std::optional<RewardLv>);
