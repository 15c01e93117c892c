#pragma once

#include "models/setting/reward_setting.h"

// One reward offer of the redeem dialog and how many of it the member takes. The dialog
// changes the quantity in place; it never goes below 0.
struct RewardSelection {
  RewardSettingCredit credit;
  qint64 quantity = 0;

  void increase() { ++quantity; }
  void decrease() {
    if (quantity > 0) --quantity;
  }
};
