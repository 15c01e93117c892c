#pragma once

#include <QString>

#include "utils/record.h"


// One loyalty credit offer: points traded for prepaid credit.
struct RewardSettingCredit {
  QString id;
  QString title;
  double amount = 0.0;  // dollars of credit per redemption
  qint64 points = 0;    // points per redemption
  POS_RECORD(RewardSettingCredit)
};

// The loyalty programme's credit offers, from the customer cloud.
struct RewardSetting {
  ReadOnlyList<RewardSettingCredit> rewardCredits;
  POS_RECORD(RewardSetting)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<RewardSettingCredit>);
