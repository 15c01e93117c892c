#pragma once

#include "utils/record.h"


// The print switch of online orders of the store's own online ordering ("onlineOrderSettings").
struct BrelmOnlineOrderSetting {
  bool autoPrintReceipt = false;
  POS_RECORD(BrelmOnlineOrderSetting)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::optional<BrelmOnlineOrderSetting>);
