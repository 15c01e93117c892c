#pragma once

// The fields that RewardLv and RewardLevel share after `name`, in declaration order, and the
// matching rows of their field tables. `NS` is the namespace that holds the record's own
// BdayRewardDiscItem and InStoreBenefit.
#define POS_REWARD_LEVEL_MEMBERS(NS)                                        \
  std::optional<qint64> minPoints;                                         \
  std::optional<QString> color;                                            \
  std::optional<bool> discount;                                            \
  std::optional<QString> discountDesc;                                     \
  std::optional<double> discountPerc;                                      \
  std::optional<bool> multiplyPoints;                                      \
  std::optional<QString> pointMultiplierDesc;                              \
  std::optional<double> pointMultiplier;                                   \
  std::optional<bool> bdayReward;                                          \
  std::optional<QString> bdayRewardDesc;                                   \
  std::optional<bool> bdayRewardItemDisc;                                  \
  std::optional<double> bdayRewardItemDiscPerc;                            \
  std::optional<double> bdayRewardItemDiscMax;                             \
  std::optional<qint64> bdayRewardItemLimit;                               \
  std::optional<bool> bdayRewardOrderDisc;                                 \
  std::optional<double> bdayRewardOrderDiscPerc;                           \
  std::optional<double> bdayRewardOrderDiscMax;                            \
  std::optional<bool> bdayRewardPoint;                                     \
  std::optional<double> bdayRewardPointMultiplier;                         \
  std::optional<bool> inStoreBenefit;                                      \
  std::optional<ReadOnlyList<NS::BdayRewardDiscItem>> bdayRewardDiscItems; \
  std::optional<ReadOnlyList<NS::InStoreBenefit>> inStoreBenefits;

#define POS_REWARD_LEVEL_FIELD_ROWS                                                        \
  POS_FIELD(minPoints), POS_FIELD(color), POS_FIELD(discount), POS_FIELD(discountDesc),    \
  POS_FIELD(discountPerc), POS_FIELD(multiplyPoints), POS_FIELD(pointMultiplierDesc),      \
  POS_FIELD(pointMultiplier), POS_FIELD(bdayReward), POS_FIELD(bdayRewardDesc),            \
  POS_FIELD(bdayRewardItemDisc), POS_FIELD(bdayRewardItemDiscPerc),                        \
  POS_FIELD(bdayRewardItemDiscMax), POS_FIELD(bdayRewardItemLimit),                        \
  POS_FIELD(bdayRewardOrderDisc), POS_FIELD(bdayRewardOrderDiscPerc),                      \
  POS_FIELD(bdayRewardOrderDiscMax), POS_FIELD(bdayRewardPoint),                           \
  POS_FIELD(bdayRewardPointMultiplier), POS_FIELD(inStoreBenefit),                         \
  POS_FIELD(bdayRewardDiscItems), POS_FIELD(inStoreBenefits)
