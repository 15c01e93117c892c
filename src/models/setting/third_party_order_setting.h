#pragma once

#include <optional>

#include "models/setting/brelm_online_order_setting.h"
#include "utils/record.h"

// Print switches of online orders, under "brelmOnlineOrderSettings" and "deliverectSetting".
struct ThirdPartyOrderSetting {
  bool autoPrintSalesReceipts = false;
  bool autoPrintReceipt = false;

  bool printsOnAccept() const { return autoPrintSalesReceipts || autoPrintReceipt; }

  // Whether accepting an online order into preparation prints its sales receipt at once.
  // An outside platform's order follows "deliverectSetting" when the store data has one, else
  // "onlineOrderSettings"; an order of the system's own platform follows
  // "brelmOnlineOrderSettings".
  static bool printsSalesReceiptOnAccept(
      bool isThirdPartyPlatform, bool isOwnPlatform,
      const std::optional<ThirdPartyOrderSetting>& deliverectSetting,
      const std::optional<BrelmOnlineOrderSetting>& onlineOrderSettings,
      const std::optional<ThirdPartyOrderSetting>& brelmOnlineOrderSettings);

  POS_RECORD(ThirdPartyOrderSetting)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::optional<ThirdPartyOrderSetting>);
