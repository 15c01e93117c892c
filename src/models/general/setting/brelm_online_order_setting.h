#pragma once

#include "utils/record.h"


// The print switch of online orders of the store's own online ordering ("onlineOrderSettings").
struct BrelmOnlineOrderSetting {
  bool autoPrintReceipt = false;
  POS_RECORD(BrelmOnlineOrderSetting)
};
