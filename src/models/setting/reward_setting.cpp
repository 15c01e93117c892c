#include "models/setting/reward_setting.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(RewardSettingCredit, POS_FIELD(id), POS_FIELD(title), POS_FIELD(amount),
                  POS_FIELD(points))

POS_RECORD_FIELDS(RewardSetting, POS_FIELD(rewardCredits))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<RewardSettingCredit>);
